// The base every part of the program may use: rounding, the random generator and the size
// of the screen. It includes nothing of ours, so that the toolkit, the content and the game
// can all lean on it without leaning on one another.
#pragma once

#include <cstdint>

// The screen the game draws on, in pixels, whatever the size of the window.
constexpr int ScreenW = 640;
constexpr int ScreenH = 480;

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). NaN gives 0 and values
// beyond the 32-bit range give its nearest end.
int32_t Round(double v);

// A uniform integer from 0 to n - 1; 0 when n <= 0.
int32_t Random(int32_t n);

// Restarts the random sequence from a seed (tests seed it to make runs repeatable).
void RandomSeed(uint64_t seed);

// Restarts the random sequence the program starts with (ResetGame).
void RandomReset();

// Reseeds the random generator from a reading of the engine's clock in ms (when the intro
// ends); the same reading gives the same sequence, so a replay repeats the game's choices.
void RandomReseedFromClock(uint32_t clock_ms);
