// The level loader.
#include "level.h"

#include "base/u_base.h"
#include "bmp.h"
#include "engine/vexor.h"
#include "game/u_game.h"
#include "language.h"
#include "u_const.h"
#include "u_util.h"

void LoadLevelFrom(const std::string& dataDir, const std::string& name) {
    // The backdrop, magenta keyed.
    const std::string backdrop = "Data/Levels/" + name + "_Mask.bmp";
    TexBackdrop = Tex_LoadFromFile(backdrop.c_str(), 0xFF00FF, 2);

    // The level picture; an unreadable one is an empty level.
    TBmpImage picture;
    BmpLoadFile(LanguageFile(dataDir, "Levels/" + name + ".bmp"), picture);
    const int32_t width = picture.Width;
    const int32_t height = picture.Height;

    // The foreground texture, transparent.
    TexLevel = Tex_CreateZero(width, height, 0);

    // The collision grid, every cell free.
    LevelGrid.Width = width;
    LevelGrid.Height = height;
    LevelGrid.Cells.assign(std::size_t(width) * std::size_t(height), 0);

    // Draw into the foreground texture.
    Tex_BeginRenderIn(TexLevel, 0, 1, 1);

    // No drips, bubbles or drops yet.
    DripCount = 0;
    BubbleCount = 0;
    DropCount = 0;

    // Every pixel by its colour, row by row from the top, each row from the left.
    const uint32_t* pixel = picture.Pixels.data();
    uint8_t* cell = LevelGrid.Cells.data();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x, ++pixel, ++cell) {
            const uint32_t c = *pixel;
            if (c == ColourFree) continue;
            if (c == ColourDrip) {
                if (DripCount < MaxDripSources) {
                    ++DripCount;
                    DripSources[DripCount] = TDripSource{x, y, Random(DripTicks)};
                }
            } else if (c == ColourStart) {
                PlayerX = float(x);
                PlayerY = float(y);
            } else {
                *cell = 1;
                Pr2D_Pixel(float(x), float(y), int32_t(c), 255);
            }
        }
    }

    // Back to the screen.
    Tex_EndRenderIn();

    // Release the picture (it goes out of scope); centre the camera on the start.
    // The start is also where a fall before any checkpoint respawns.
    StartX = PlayerX;
    StartY = PlayerY;
    CamX = float(CentredCamera(ViewCellsW, PlayerX));
    CamY = float(CentredCamera(ViewCellsH, PlayerY));
}

void LoadLevel(const std::string& name) {
    LoadLevelFrom("Data", name);
}
