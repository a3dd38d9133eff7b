// Questions about the content that many parts of the game ask: whether a level cell is solid,
// whether a point lies in a region of cells, and whether a story index names an element.
// Each rule lives here once.
#pragma once

#include "u_const.h"

#include <cstddef>
#include <cstdint>

// The collision cell (x, y) of LevelGrid: 0 free, 1 solid. Every cell outside the grid,
// including every cell of an empty level, reads as solid.
uint8_t LevelCell(int32_t x, int32_t y);

// Whether the point (x, y), in cells, lies in a region of whole cells (a TWaterReg or a
// TMemZone), both corners inclusive; compared in double.
template <typename Region>
bool InRegion(const Region& r, double x, double y) {
    return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2;
}

// The camera offset, in cells, that puts position `at` (cells) in the middle of a view
// `viewCells` wide along one axis: viewCells / 2 - Round(at).
int32_t CentredCamera(int32_t viewCells, float at);

// Whether an index names an element of Memories, Heroes or WaterRegs. Inline: the ticks ask
// for every bubble.
inline bool IsMemory(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < Memories.size();
}
inline bool IsHero(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < Heroes.size();
}
inline bool IsWaterRegion(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < WaterRegs.size();
}
