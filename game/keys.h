// The keys the game reads, as the engine numbers them (Windows virtual-key codes).
#pragma once

#include <cstdint>

constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40;
constexpr uint8_t KeyDigit1 = 49; // the digits 1 to 9 follow
constexpr uint8_t KeyA = 65, KeyD = 68, KeyE = 69, KeyR = 82, KeyS = 83, KeyT = 84, KeyW = 87;
