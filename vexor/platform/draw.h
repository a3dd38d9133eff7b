// Drawing: sprites (whole, framed, a source part) and the 2D primitives, on the screen or into a
// texture; the screen read back as the player sees it.
#pragma once

#include "engine/vexor_types.h"
#include "vexor/platform/textures.h"

#include <SDL.h>

#include <cstdint>

#pragma GCC visibility push(hidden)

// Draws part of a texture (src in texture pixels, may be fractional) into dst.
void VxBlit(VxTex* tex, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
            int alpha, float angle);
// SSprite_Draw: the whole texture.
void VxSpriteWhole(VexTexture* tex, float x, float y, float w, float h, int32_t alpha, float angle);
// ASprite_Draw: one frame, numbered from 1 and taken cyclically.
void VxSpriteFrame(VexTexture* tex, float x, float y, float w, float h, int32_t frame,
                   int32_t alpha, float angle);
// CSprite_Draw: the part src of the texture (the whole of it when src is null).
void VxSpritePart(VexTexture* tex, float x, float y, float w, float h, const VexRect* src,
                  int32_t alpha, float angle);
// Pr2D_Rect, Pr2D_Circle, Pr2D_Line: fill 1 filled, 0 an outline one pixel wide.
void VxDrawRect(float x, float y, float w, float h, int32_t colour, int32_t alpha, int32_t fill);
void VxDrawCircle(float x, float y, float radius, int32_t colour, int32_t alpha, int32_t segments,
                  int32_t fill);
void VxDrawLine(float x1, float y1, float x2, float y2, int32_t colour, int32_t alpha);

// Reads the current screen picture into a new 640 x 480 ARGB8888 surface (caller frees); the
// pixels buffered into a texture are written first.
SDL_Surface* VxReadScreen();
// Forgets the screen-sized stage of scaled copies (before the renderer goes).
void VxFreeStage();
// Scaled copies drawn through the stage so far (the tests read it).
int64_t VxStagedCopies();

#pragma GCC visibility pop
