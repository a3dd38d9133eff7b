// Level cells and story indices.
#include "u_util.h"

#include "base/u_base.h"
#include "u_const.h"

uint8_t LevelCell(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= LevelGrid.Width || y >= LevelGrid.Height) return 1;
    return LevelGrid.Cells[static_cast<std::size_t>(y) * LevelGrid.Width + x];
}

int32_t CentredCamera(int32_t viewCells, float at) {
    return viewCells / 2 - Round(at);
}
