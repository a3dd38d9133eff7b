// Fuzz target: the level loader on an arbitrary level picture, on the fake engine with its
// recording off. Checks the grid, the drip sources and the start the loader leaves behind.
#include "base/u_base.h"
#include "content/level.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "fake_engine.h"
#include "fuzz_files.h"
#include "game/u_game.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakeEngine_Install();
    Fake.Recording = false;
    FuzzWriteFile("Levels/level.bmp", data, size);
    LoadLevelFrom(FuzzDataDir(), "level");
    const TLevelGrid& g = LevelGrid;
    if (g.Width < 0 || g.Height < 0) std::abort();
    if (g.Cells.size() != size_t(g.Width) * size_t(g.Height)) std::abort();
    if (TexLevel == nullptr || TexLevel->width != g.Width || TexLevel->height != g.Height)
        std::abort();
    for (uint8_t c : g.Cells)
        if (c > 1) std::abort();
    if (DripCount < 0 || DripCount > MaxDripSources) std::abort();
    for (int32_t i = 1; i <= DripCount; ++i) {
        const TDripSource& d = DripSources[i];
        if (LevelCell(d.X, d.Y) != 0 || d.Timer < 0 || d.Timer >= 40) std::abort();
    }
    // The start is a free cell of the picture, or (0, 0) when it has none.
    if (!(PlayerX == 0 && PlayerY == 0) && LevelCell(int32_t(PlayerX), int32_t(PlayerY)) != 0)
        std::abort();
    if (CamX != float(40 - Round(PlayerX)) || CamY != float(30 - Round(PlayerY))) std::abort();
    if (BubbleCount != 0 || DropCount != 0) std::abort();
    return 0;
}
