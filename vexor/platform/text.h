// Text: bitmap fonts (a picture and a .vfi info file, read by the project's one reader of it),
// drawn tinted and scaled; a carriage return starts a new line at the same left edge.
#pragma once

#include "engine/vexor_types.h"

#include <cstdint>

#pragma GCC visibility push(hidden)

// A fresh font without glyphs, or the shared empty font [0] when the store is full.
VexFont* VxNewFont();
// True for the shared empty font, which never gets glyphs.
bool VxSharedFont(const VexFont* font);
// Gives a fresh font its picture (one with pixels, sampled smoothly) and its glyphs from the info
// file (the game's path); a missing or headerless file leaves it without glyphs.
void VxFontFinish(VexFont* font, VexTexture* picture, const char* info_path);
// The whole loading of a font for the engine's own screens: the picture (sampled smoothly) and
// the info file, as Text_LoadFontFromFile loads one for the game.
VexFont* VxLoadFont(const char* image_path, const char* info_path);

// Text_Draw: `text` from (x, y), its left edge and top, in `colour` at `alpha`.
void VxDrawText(VexFont* font, float x, float y, const char* text, float scale, float spacing,
                int32_t alpha, int32_t colour);
// Text_GetWidth: the width of the widest line, in pixels; 0 for a font the engine never issued.
float VxTextWidth(VexFont* font, const char* text, float scale, float spacing);

// Largest number of fonts; further loads give the shared empty font [0].
constexpr int MaxFonts = 64;
// The font's place in the store, or -1 for one the engine never issued.
int VxFontIndex(const VexFont* font);
// Forgets every font (at VxClose).
void VxFreeFonts();
// How many fonts were made; VxFreeFontsFrom(n) forgets those made after that count.
int VxFontsMade();
void VxFreeFontsFrom(int count);

#pragma GCC visibility pop
