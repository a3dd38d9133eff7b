// Small helpers every part of the game shares: rounding, the random generator and reading a
// level cell. Each lives here once and is used everywhere.
#pragma once

#include <cstdint>

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). NaN gives 0 and values
// beyond the 32-bit range give its nearest end.
int32_t Round(double v);

// A uniform integer from 0 to n - 1; 0 when n <= 0.
int32_t Random(int32_t n);

// Restarts the random sequence from a seed (tests seed it to make runs repeatable).
void RandomSeed(uint64_t seed);

// Reseeds the random generator from a reading of the engine's clock in ms (when the intro
// ends); the same reading gives the same sequence, so a replay repeats the game's choices.
void RandomReseedFromClock(uint32_t clock_ms);

// The collision cell (x, y) of LevelGrid: 0 free, 1 solid. Every cell outside the grid,
// including every cell of an empty level, reads as solid.
uint8_t LevelCell(int32_t x, int32_t y);
