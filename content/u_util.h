// Reading the level: a collision cell of the grid. Every part of the game that asks whether a
// cell is solid asks here, so that the rule for cells outside the level lives once.
#pragma once

#include <cstdint>

// The collision cell (x, y) of LevelGrid: 0 free, 1 solid. Every cell outside the grid,
// including every cell of an empty level, reads as solid.
uint8_t LevelCell(int32_t x, int32_t y);
