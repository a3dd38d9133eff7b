// Textures: loading pictures, the colour key, frames, sampling, drawing into a texture, and the
// buffered pixels drawn into one (many Pr2D_Pixel calls cost about what writing them does).
#pragma once

#include "engine/vexor_types.h"
#include "vexor/platform/screen.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(hidden)

// A texture as the engine keeps it; the game's VexTexture is its first member.
struct VxTex {
    VexTexture pub;       // id, width, height: what the game reads
    SDL_Texture* sdl;     // null for an empty (0 x 0) texture
    bool target;          // sdl can be rendered into
    bool soft;            // sampled linearly
    int frameW, frameH;   // frame size; <= 0 means one frame, the whole texture
    uint32_t* mirror;     // CPU copy of the pixels for buffered Pr2D_Pixel, or null
    bool mirrorValid;     // mirror equals the texture's pixels (plus pending pixels)
    bool clear;           // every pixel is still transparent (made by Tex_CreateZero)
    bool opaque;          // every pixel is opaque (as loaded; drawing into it clears this)
    bool cutout;          // every pixel is opaque or wholly transparent (kept by opaque pixels)
    int dirtyY0, dirtyY1; // rows of pending pixels in mirror, [y0, y1); none when y0 >= y1
};

// Largest number of textures alive at once; further loads give the shared empty texture.
constexpr int MaxTextures = 4096;

// The texture being drawn into, as the textures keep it, for the inline readers below.
extern VxTex* const& VxTargetView;

// The texture being drawn into, or null while drawing goes to the screen.
inline VxTex* VxTarget() {
    return VxTargetView;
}
// True when a draw call may go ahead: a renderer, and a real target (the screen of a frame that
// is run but not drawn takes nothing; textures take all).
inline bool VxCanDraw() {
    if (VxRenderer() == nullptr) return false;
    return VxTargetView == nullptr ? !VxSkipDrawing() : VxTargetView->sdl != nullptr;
}

// The engine's record behind a game handle, or null for a handle it never issued.
VxTex* VxTexOf(const VexTexture* handle);
// True when the handle's texture has pixels (it can be drawn, sampled, drawn into).
bool VxTexHasPixels(const VexTexture* handle);

// Loads a picture file as an ARGB8888 surface, or null; `path` already in this platform's form.
SDL_Surface* VxLoadPicture(const char* path);
// Makes a texture record from a surface (null surface: an empty texture).
VexTexture* VxTexFromSurface(SDL_Surface* surface, const char* path_for_messages);
// Tex_LoadFromFile: a picture file (the game's path) with its colour key (-1 none).
VexTexture* VxTexLoad(const char* path, int32_t colour_key);
// Tex_CreateZero: a transparent texture to draw into.
VexTexture* VxTexCreate(int32_t width, int32_t height);
// Tex_SetFramesSize: cuts the texture into frames.
void VxTexFrames(VexTexture* tex, int16_t frame_w, int16_t frame_h);
// Tex_Filter: TexFilterSoft samples it smoothly, TexFilterCrisp pixel-crisp again.
void VxTexFilter(VexTexture** tex, int32_t flags);

// Tex_BeginRenderIn: drawing goes into the texture (into nothing for one without pixels).
void VxRenderInto(VexTexture* tex);
// Tex_EndRenderIn: drawing goes to the screen again.
void VxRenderToScreen();
// Ends drawing into a texture the game left open, so that the screen is whole again.
void VxEndStrayRenderIn();

// Pr2D_Pixel: one pixel, buffered when it goes into a texture.
void VxPixel(float x, float y, int32_t colour, int32_t alpha);
// Pr2D_Pixel with its short path inline, so that a picture of pixels costs about what writing
// them into memory does: an opaque pixel inside a texture whose buffer is up to date is written
// there; any other goes through VxPixel.
inline void VxPixelInline(float x, float y, int32_t colour, int32_t alpha) {
    VxTex* t = VxTargetView;
    if (t == nullptr) return VxPixel(x, y, colour, alpha);
    if (!(x >= 0 && y >= 0 && x < t->pub.width && y < t->pub.height)) return;
    if (alpha < 255 || !t->mirrorValid) return VxPixel(x, y, colour, alpha);
    uint32_t argb = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    t->mirror[static_cast<size_t>(iy) * t->pub.width + ix] = argb | 0xFF000000u;
    if (iy < t->dirtyY0) t->dirtyY0 = iy;
    if (iy >= t->dirtyY1) t->dirtyY1 = iy + 1;
}
// Writes the pixels buffered into the target texture; cheap when none are.
void VxFlushPixels();
// Before any other drawing into the target: flushes the pixels, and the buffer goes stale.
void VxBeforeDraw();

// Destroys every texture (at VxClose).
void VxFreeTextures();
// How many textures were made; VxFreeTexturesFrom(n) destroys those made after that count
// (the engine's own screens before the game's, so that the game's ids are the same).
int VxTexturesMade();
void VxFreeTexturesFrom(int count);

#pragma GCC visibility pop
