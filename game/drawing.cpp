// Text in the game font and the standing figure.
#include "drawing.h"

#include "content/u_const.h"
#include "engine/vexor.h"
#include "rules.h"
#include "u_game.h"

namespace {
// The body of every figure.
constexpr int32_t FigureBody = 0x0088FF;
} // namespace

void DrawGameText(const char* text, float x, float y, float scale, int32_t colour, int32_t alpha,
                  int32_t align) {
    // An empty text draws nothing.
    if (text == nullptr || text[0] == 0) return;
    // Alignment moves the left edge by half or all of the widest line.
    if (align == AlignCentre)
        x = float(double(x) - double(Text_GetWidth(GameFont, text, scale, 0)) / 2);
    else if (align == AlignRight)
        x = float(double(x) - double(Text_GetWidth(GameFont, text, scale, 0)));
    // The text itself.
    Text_Draw(GameFont, x, y, text, scale, 0, alpha, colour);
}

void DrawGameText(const std::string& text, float x, float y, float scale, int32_t colour,
                  int32_t alpha, int32_t align) {
    DrawGameText(text.c_str(), x, y, scale, colour, alpha, align);
}

void DrawFigure(int32_t colour, float x, float y) {
    const double left = (double(CamX) + x - 0.5) * TileSize;
    const double top = (double(CamY) + y + 1) * TileSize - FigureRows * TileSize;
    // Body.
    Pr2D_Rect(float(left), float(top), TileSize - 1, FigureRows * TileSize - 1, FigureBody, 255, 1);
    // Head, over the top of the body.
    Pr2D_Rect(float(left), float(top), TileSize - 1, TileSize - 1, colour, 255, 1);
}

void DrawKeyLetter(const char* letter, double x, double y) {
    const double k = M_Cos(NoticeTime);
    DrawGameText(letter, float(x - k), float(y - k), float(0.8 + 0.1 * k), Yellow, 255, AlignLeft);
}

void DryFilters() {
    Tex_Filter(&TexLevel, TexFilterCrisp);
    Tex_Filter(&TexBackdrop, TexFilterCrisp);
}
