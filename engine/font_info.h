// The game font's info file (Data/Fonts/FontInfo.vfi), a text format of this project, and its
// one reader for the content tools that measure texts as the engine draws them.
//
// The format: a first record "vfi 1"; then "height H", the line height in pixels, and one
// record "glyph CODE X Y W H XOFFSET YOFFSET ADVANCE" a glyph: its Windows-1251 code, its
// rectangle in the font's picture, where it is drawn from the pen and how far it moves the pen.
// Blank lines and lines starting with '#' are comments; unknown or malformed records, codes
// outside 0..255 and rectangles outside the picture are skipped.
//
// Header only, with no dependency but the C library, so that any side may include it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// One glyph of the font.
struct TFontGlyph {
    bool Present = false; // the info file names this code
    int32_t X = 0, Y = 0; // its rectangle in the font's picture, pixels
    int32_t W = 0, H = 0; //
    int32_t XOffset = 0;  // drawn this far right of the pen
    int32_t YOffset = 0;  // and this far below the line's top
    int32_t Advance = 0;  // the pen moves this far
};

// Everything the info file says.
struct TFontInfo {
    int32_t Height = 0;          // line height, pixels
    TFontGlyph Glyphs[256] = {}; // by Windows-1251 code
};

// Reads one record (a line without its comment test) into the font. AtlasW and AtlasH are the
// picture's size, or -1 when unknown: then no rectangle is skipped for lying outside it.
inline void FontInfoRecord(const char* line, TFontInfo& info, int32_t atlasW, int32_t atlasH) {
    int c, x, y, w, h, xo, yo, a;
    if (std::sscanf(line, " height %d", &h) == 1) {
        if (h >= 0) info.Height = h;
        return;
    }
    if (std::sscanf(line, " glyph %d %d %d %d %d %d %d %d", &c, &x, &y, &w, &h, &xo, &yo, &a) != 8)
        return;
    if (c < 0 || c > 255 || x < 0 || y < 0 || w < 0 || h < 0) return;
    if ((atlasW >= 0 && x > atlasW - w) || (atlasH >= 0 && y > atlasH - h)) return;
    info.Glyphs[c] = TFontGlyph{true, x, y, w, h, xo, yo, a};
}

// Reads an info file; false when it is missing or does not start with "vfi 1".
inline bool FontInfoLoad(const std::string& path, TFontInfo& info, int32_t atlasW = -1,
                         int32_t atlasH = -1) {
    info = TFontInfo{};
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    char line[256];
    bool header = false;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        const char* p = line + std::strspn(line, " \t");
        if (*p == '#' || *p == '\r' || *p == '\n' || *p == '\0') continue;
        if (!header) {
            int version = 0;
            header = std::sscanf(p, "vfi %d", &version) == 1 && version == 1;
            if (!header) break;
            continue;
        }
        FontInfoRecord(p, info, atlasW, atlasH);
    }
    std::fclose(in);
    return header;
}

// Width in pixels of a text's widest line at a scale, as the engine measures it when the game
// draws it: each glyph the font has moves the pen by its advance, a carriage return (13) starts
// a new line.
inline double FontInfoTextWidth(const TFontInfo& info, const std::string& text, double scale) {
    double widest = 0, pen = 0;
    for (unsigned char c : text) {
        if (c == 13) {
            pen = 0;
            continue;
        }
        if (info.Glyphs[c].Present) pen += info.Glyphs[c].Advance * scale;
        if (pen > widest) widest = pen;
    }
    return widest;
}
