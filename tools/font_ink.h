// The fonts' pictures as the content tools read them, to tell which characters a font can
// draw: a pixel is lit when it is opaque and not black (black is clear in the GUI's font).
// The GUI's font is cut into GUI_GlyphW x GUI_GlyphH frames, left to right, then top to
// bottom, frame n holding the Windows-1251 code n + 31; the game font's glyphs are the
// rectangles its info file gives.
//
// Header only, for font_coverage_check and content_check.
#pragma once

#include "gui/vexorgui.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A picture reduced to its lit pixels.
struct TInkPicture {
    int32_t W = 0, H = 0;
    std::vector<uint8_t> Lit; // W * H, 1 where the pixel is lit, rows from the top
};

// Reads a 32-bit uncompressed TGA, as gen_fonts writes the fonts; false for any other file.
inline bool ReadInkTga(const std::string& path, TInkPicture& out) {
    out = TInkPicture{};
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    const std::string d = s.str();
    if (d.size() < 18 || d[2] != 2 || uint8_t(d[16]) != 32) return false;
    out.W = uint8_t(d[12]) | uint8_t(d[13]) << 8;
    out.H = uint8_t(d[14]) | uint8_t(d[15]) << 8;
    const bool top = (uint8_t(d[17]) & 0x20) != 0;
    const std::size_t start = 18 + uint8_t(d[0]);
    if (d.size() < start + std::size_t(out.W) * std::size_t(out.H) * 4) return false;
    out.Lit.resize(std::size_t(out.W) * std::size_t(out.H));
    for (int32_t y = 0; y < out.H; ++y)
        for (int32_t x = 0; x < out.W; ++x) {
            const int32_t row = top ? y : out.H - 1 - y;
            const std::size_t o =
                start + (std::size_t(row) * std::size_t(out.W) + std::size_t(x)) * 4;
            const bool lit = uint8_t(d[o + 3]) > 0 && (d[o] | d[o + 1] | d[o + 2]) != 0;
            out.Lit[std::size_t(y) * std::size_t(out.W) + std::size_t(x)] = lit ? 1 : 0;
        }
    return true;
}

// Whether a rectangle of the picture holds a lit pixel; parts outside the picture hold none.
inline bool RectInked(const TInkPicture& p, int32_t x0, int32_t y0, int32_t w, int32_t h) {
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x)
            if (x >= 0 && y >= 0 && x < p.W && y < p.H &&
                p.Lit[std::size_t(y) * std::size_t(p.W) + std::size_t(x)] != 0)
                return true;
    return false;
}

// Whether the GUI's font draws a character: the space always, a code below it never, any
// other code when its frame has ink.
inline bool GuiGlyphInked(const TInkPicture& font, unsigned char c) {
    if (c == ' ') return true;
    if (c < ' ') return false;
    const int32_t perRow = font.W / GUI_GlyphW;
    if (perRow <= 0) return false;
    const int32_t frame = c - 32; // counted from 0
    return RectInked(font, frame % perRow * GUI_GlyphW, frame / perRow * GUI_GlyphH, GUI_GlyphW,
                     GUI_GlyphH);
}
