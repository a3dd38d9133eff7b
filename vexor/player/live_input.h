// The player's live devices (the keyboard through the bindings, the mouse, the pads): what the
// player holds on them now, paused or not, and handing it to the game, recorded.
#pragma once

#include <cstdint>

#pragma GCC visibility push(hidden)

// A key or button of the player's live devices: noted as held or not, and given to the game
// when `to_game` (never while the game is paused).
void VxLiveKey(uint8_t key, bool down, bool to_game);
void VxLiveButton(int button, bool down, bool to_game);
// Makes the game's keys and buttons what the player holds now: lets go of those the player
// no longer holds (after a pause) and, with `press`, presses those held (after a catch-up).
void VxLiveSync(bool press);
// Sets what the player holds on the keyboard and the mouse, read from the devices (the pads
// keep their own).
void VxLiveHeld(const bool keys[256], const bool buttons[4]);
// Forgets what the player holds (at the start and end of the player's layer).
void VxResetLive();

#pragma GCC visibility pop
