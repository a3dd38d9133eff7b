// Writes the two fonts with FreeType:
//   Data/Gui/Thefont.tga       the GUI's 7 x 10 font: frame n holds Windows-1251 code n + 31,
//                              32 frames a row, white glyphs on black (black is clear)
//   Data/Fonts/Font.tga        the game font's glyphs, white with coverage in alpha
//   Data/Fonts/FontInfo.vfi    its info file (docs/font-format.md)
//   Data/Engine/MenuFont.tga   the engine's own font for its menu (Latin and Cyrillic),
//   Data/Engine/MenuFont.vfi   in the same format, smaller
// Usage: gen_fonts FIXED_6X10.pcf.gz DEJAVU.ttf OUTPUT_ROOT
#include "content/cp1251.h"
#include "content_io.h"
#include "gui/vexorgui.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int GameFontPixels = 24; // glyph size at scale 1
constexpr int GameFontLine = 32;   // line height at scale 1
constexpr int MenuFontPixels = 16; // the engine's menu font: glyph size and line height
constexpr int MenuFontLine = 20;
constexpr int AtlasW = 512;

// One atlas font to write: its size and its two files.
struct AtlasFont {
    int pixels;        // glyph size at scale 1
    int line;          // line height at scale 1
    const char* image; // path of the picture under the output root
    const char* info;  // path of the info file
};
constexpr AtlasFont GameFont = {GameFontPixels, GameFontLine, "Data/Fonts/Font.tga",
                                "Data/Fonts/FontInfo.vfi"};
constexpr AtlasFont MenuFont = {MenuFontPixels, MenuFontLine, "Data/Engine/MenuFont.tga",
                                "Data/Engine/MenuFont.vfi"};

// Copies a rendered glyph bitmap into a picture: white, with coverage as alpha (or as
// opaque white on black when 'opaque' is set).
void Blit(Picture& p, const FT_Bitmap& b, int x0, int y0, bool opaque) {
    for (unsigned y = 0; y < b.rows; ++y)
        for (unsigned x = 0; x < b.width; ++x) {
            const unsigned char* row = b.buffer + int(y) * b.pitch;
            int a = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                       : row[x];
            if (a == 0) continue;
            if (opaque)
                PutPixel(p, x0 + int(x), y0 + int(y), 0xFFFFFF, 255);
            else
                PutPixel(p, x0 + int(x), y0 + int(y), 0xFFFFFF, uint8_t(a));
        }
}

// The 6x10 font draws its dots as little diamonds, which read as crosses (a colon like a
// double dagger); these glyphs are redrawn with square dots, row by row in their 7 x 10 frame.
struct TouchUp {
    unsigned char Code;
    const char* Rows[GUI_GlyphH];
};
constexpr TouchUp TouchUps[] = {
    {'.', {"", "", "", "", "", "", "", ".##", ".##", ""}},
    {':', {"", "", ".##", ".##", "", "", "", ".##", ".##", ""}},
    {';', {"", "", ".##", ".##", "", "", "", ".##", "..#", ".#"}},
};

// The GUI font's picture: frames of the toolkit's glyph size, GuiFontCols a row, for the codes
// 32 to 255.
constexpr int GuiFontCols = 32, GuiFontRows = 7;

void ApplyTouchUps(Picture& p) {
    for (const TouchUp& t : TouchUps) {
        const int frame = t.Code - 31, x0 = (frame - 1) % GuiFontCols * GUI_GlyphW,
                  y0 = (frame - 1) / GuiFontCols * GUI_GlyphH;
        for (int y = 0; y < GUI_GlyphH; ++y) {
            const std::string row = t.Rows[y];
            for (int x = 0; x < GUI_GlyphW; ++x) {
                const bool lit = x < int(row.size()) && row[size_t(x)] == '#';
                PutPixel(p, x0 + x, y0 + y, lit ? 0xFFFFFF : 0x000000, lit ? 255 : 0);
            }
        }
    }
}

bool MakeGuiFont(FT_Library lib, const char* path, const std::string& root) {
    FT_Face face;
    if (FT_New_Face(lib, path, 0, &face)) return false;
    if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    int ascent = int(face->size->metrics.ascender >> 6);
    Picture p = MakePicture(GuiFontCols * GUI_GlyphW, GuiFontRows * GUI_GlyphH, 0x000000, 0);
    for (int code = 32; code <= 255; ++code) {
        int frame = code - 31, col = (frame - 1) % GuiFontCols, row = (frame - 1) / GuiFontCols;
        FT_UInt gi = FT_Get_Char_Index(face, CodePointFromCp1251(uint8_t(code)));
        if (gi == 0 || FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) continue;
        FT_GlyphSlot g = face->glyph;
        Blit(p, g->bitmap, col * GUI_GlyphW + g->bitmap_left,
             row * GUI_GlyphH + ascent - g->bitmap_top, true);
    }
    FT_Done_Face(face);
    ApplyTouchUps(p);
    return WriteTga32(OutPath(root, "Data/Gui/Thefont.tga"), p);
}

bool MakeAtlasFont(FT_Library lib, const char* path, const std::string& root,
                   const AtlasFont& font) {
    FT_Face face;
    if (FT_New_Face(lib, path, 0, &face)) return false;
    FT_Set_Pixel_Sizes(face, 0, font.pixels);
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int top =
        (font.line - int((face->size->metrics.ascender - face->size->metrics.descender) >> 6)) / 2;
    Picture p = MakePicture(AtlasW, 256, 0xFFFFFF, 0);
    std::string info = "vfi 1\n# DejaVu Sans Condensed, " + std::to_string(font.pixels) +
                       " px, Windows-1251 codes\nheight " + std::to_string(font.line) + "\n";
    int penX = 1, penY = 1, rowH = 0;
    for (int code = 32; code <= 255; ++code) {
        if (code == 127 || code == 0x98) continue;
        char32_t cp = CodePointFromCp1251(uint8_t(code));
        FT_UInt gi = FT_Get_Char_Index(face, cp);
        if (gi == 0 || FT_Load_Glyph(face, gi, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = face->glyph;
        int w = int(g->bitmap.width), h = int(g->bitmap.rows);
        int advance = int((g->advance.x + 32) >> 6);
        int xo = std::max(0, g->bitmap_left), yo = std::max(0, top + ascent - g->bitmap_top);
        if (w == 0 || h == 0) {
            info +=
                "glyph " + std::to_string(code) + " 0 0 0 0 0 0 " + std::to_string(advance) + "\n";
            continue;
        }
        if (penX + w + 1 > AtlasW) {
            penX = 1;
            penY += rowH + 2;
            rowH = 0;
        }
        Blit(p, g->bitmap, penX, penY, false);
        info += "glyph " + std::to_string(code) + " " + std::to_string(penX) + " " +
                std::to_string(penY) + " " + std::to_string(w) + " " + std::to_string(h) + " " +
                std::to_string(xo) + " " + std::to_string(yo) + " " + std::to_string(advance) +
                "\n";
        penX += w + 2;
        rowH = std::max(rowH, h);
    }
    FT_Done_Face(face);
    // crop the atlas to the rows used
    int usedH = penY + rowH + 1;
    Picture cropped = MakePicture(AtlasW, usedH, 0xFFFFFF, 0);
    std::copy(p.Rgba.begin(), p.Rgba.begin() + size_t(AtlasW) * usedH * 4, cropped.Rgba.begin());
    return WriteTga32(OutPath(root, font.image), cropped) &&
           WriteText(OutPath(root, font.info), info);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gen_fonts FIXED_6X10.pcf.gz DEJAVU.ttf OUTPUT_ROOT\n");
        return 2;
    }
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return 1;
    bool ok = MakeGuiFont(lib, argv[1], argv[3]) &&
              MakeAtlasFont(lib, argv[2], argv[3], GameFont) &&
              MakeAtlasFont(lib, argv[2], argv[3], MenuFont);
    FT_Done_FreeType(lib);
    if (!ok) std::fprintf(stderr, "gen_fonts: a font could not be read or written\n");
    return ok ? 0 : 1;
}
