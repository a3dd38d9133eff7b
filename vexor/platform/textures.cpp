// Textures: loading pictures, the colour key, frames, sampling and drawing into a texture.
#include "vexor/platform/textures.h"

#include "engine/vexor_contract.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Side of the largest texture when the renderer states no limit.
constexpr int DefaultMaxTexture = 16384;

// Everything the textures keep.
struct TextureState {
    // Every texture record; [0] is the shared empty texture. Records never move, so the game's
    // handles stay valid; `count` of them are in use.
    VxTex pool[MaxTextures];
    int count;
    // The texture being drawn into, or null while drawing goes to the screen.
    VxTex* target;
};
TextureState Textures{};

} // namespace

VxTex* const& VxTargetView = Textures.target;

// ---------------------------------------------------------------------------------------------
// Records

namespace {

// A fresh record, or the shared empty one when the store is full.
VxTex* VxNewTex() {
    if (Textures.count == 0) {
        Textures.pool[0] = VxTex{};
        Textures.count = 1;
    }
    if (Textures.count >= MaxTextures) return &Textures.pool[0];
    VxTex* t = &Textures.pool[Textures.count];
    *t = VxTex{};
    t->pub.id = Textures.count++;
    return t;
}

} // namespace

VxTex* VxTexOf(const VexTexture* handle) {
    uintptr_t at = reinterpret_cast<uintptr_t>(handle);
    uintptr_t base = reinterpret_cast<uintptr_t>(Textures.pool);
    if (at < base) return nullptr;
    uintptr_t offset = at - base;
    if (offset % sizeof(VxTex) != 0 ||
        offset / sizeof(VxTex) >= static_cast<uintptr_t>(Textures.count))
        return nullptr;
    return &Textures.pool[offset / sizeof(VxTex)];
}

bool VxTexHasPixels(const VexTexture* handle) {
    const VxTex* t = VxTexOf(handle);
    return t != nullptr && t->sdl != nullptr;
}

void VxFreeTextures() {
    for (int i = 0; i < Textures.count; ++i) {
        if (Textures.pool[i].sdl != nullptr) SDL_DestroyTexture(Textures.pool[i].sdl);
        std::free(Textures.pool[i].mirror);
        Textures.pool[i] = VxTex{};
    }
    Textures.count = 0;
    Textures.target = nullptr;
}

int VxTexturesMade() {
    return Textures.count;
}

void VxFreeTexturesFrom(int count) {
    if (count < 1) count = 0; // the shared empty texture goes with the rest
    for (int i = count; i < Textures.count; ++i) {
        if (Textures.target == &Textures.pool[i]) Textures.target = nullptr;
        if (Textures.pool[i].sdl != nullptr) SDL_DestroyTexture(Textures.pool[i].sdl);
        std::free(Textures.pool[i].mirror);
        Textures.pool[i] = VxTex{};
    }
    if (count < Textures.count) Textures.count = count;
}

namespace {

// True when the renderer can hold a w x h texture; otherwise says so on stderr.
bool VxFitsTexture(int w, int h, const char* what) {
    SDL_RendererInfo info{};
    if (VxRenderer() != nullptr) SDL_GetRendererInfo(VxRenderer(), &info);
    int max_w = info.max_texture_width > 0 ? info.max_texture_width : DefaultMaxTexture;
    int max_h = info.max_texture_height > 0 ? info.max_texture_height : DefaultMaxTexture;
    if (w <= max_w && h <= max_h) return true;
    std::fprintf(stderr, "VEXOR: %s is %d x %d, larger than the largest texture (%d x %d)\n", what,
                 w, h, max_w, max_h);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Loading

namespace {

// True when the bytes hold a whole TGA picture of a kind SDL_image reads: its header and every
// pixel, plain or run-length. SDL_image would take a cut file and invent the missing pixels.
bool VxTgaComplete(const uint8_t* d, size_t n) {
    if (n < 18) return false;
    size_t map_bytes = d[1] != 0 ? (d[5] | d[6] << 8) * ((d[7] + 7) / 8) : 0;
    size_t at = 18 + d[0] + map_bytes;
    size_t left = static_cast<size_t>(d[12] | d[13] << 8) * (d[14] | d[15] << 8);
    size_t bpp = (d[16] + 7) / 8;
    int type = d[2];
    if (left == 0 || bpp == 0) return false;
    if (type >= 1 && type <= 3) return n >= at + left * bpp;
    if (type < 9 || type > 11) return false;
    while (left > 0) {
        if (at >= n) return false;
        uint8_t packet = d[at++];
        size_t count = (packet & 0x7F) + 1u;
        at += packet & 0x80 ? bpp : count * bpp;
        if (at > n) return false;
        left -= count < left ? count : left;
    }
    return true;
}

} // namespace

SDL_Surface* VxLoadPicture(const char* path) {
    size_t size = 0;
    void* data = SDL_LoadFile(path, &size);
    if (data == nullptr) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* raw = rw != nullptr ? IMG_Load_RW(rw, 0) : nullptr;
    // A TGA has no signature: it is tried last, and only when it is whole.
    if (raw == nullptr && rw != nullptr && VxTgaComplete(static_cast<uint8_t*>(data), size)) {
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        raw = IMG_LoadTGA_RW(rw);
    }
    if (rw != nullptr) SDL_RWclose(rw);
    SDL_free(data);
    if (raw == nullptr) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, VxPixelFormat, 0);
    SDL_FreeSurface(raw);
    return argb;
}

namespace {

// Makes every pixel of exactly the colour `key` (0x00BBGGRR) fully transparent.
void VxApplyColourKey(SDL_Surface* s, int32_t key) {
    if (key < 0 || key > 0xFFFFFF) return;
    uint32_t rgb = (key & 0xFF) << 16 | (key & 0xFF00) | (key >> 16 & 0xFF);
    for (int y = 0; y < s->h; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & 0xFFFFFF) == rgb) row[x] = rgb;
    }
}

// Which alphas an ARGB8888 surface holds: whether all are 255, whether all are 0 or 255.
void VxAlphaKinds(const SDL_Surface* s, bool* opaque, bool* cutout) {
    *opaque = *cutout = true;
    for (int y = 0; y < s->h && *cutout; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint32_t a = row[x] >> 24;
            if (a != 255) *opaque = false;
            if (a != 0 && a != 255) *cutout = false;
        }
    }
}

} // namespace

VexTexture* VxTexFromSurface(SDL_Surface* s, const char* what) {
    if (s == nullptr || s->w <= 0 || s->h <= 0 || !VxOpen() || !VxFitsTexture(s->w, s->h, what))
        return &VxNewTex()->pub;
    SDL_Texture* sdl =
        SDL_CreateTexture(VxRenderer(), VxPixelFormat, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (sdl == nullptr) return &VxNewTex()->pub;
    VxTex* t = VxNewTex();
    if (t == &Textures.pool[0]) {
        SDL_DestroyTexture(sdl);
        return &t->pub;
    }
    SDL_UpdateTexture(sdl, nullptr, s->pixels, s->pitch);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeNearest);
    t->sdl = sdl;
    if (s->format->format == VxPixelFormat) VxAlphaKinds(s, &t->opaque, &t->cutout);
    t->pub.width = s->w;
    t->pub.height = s->h;
    return &t->pub;
}

VexTexture* VxTexLoad(const char* path, int32_t colour_key) {
    if (path == nullptr) return &VxNewTex()->pub;
    char file[1024];
    VxContentPath(path, file, sizeof file);
    SDL_Surface* s = VxLoadPicture(file);
    if (s != nullptr) VxApplyColourKey(s, colour_key);
    VexTexture* tex = VxTexFromSurface(s, file);
    SDL_FreeSurface(s);
    return tex;
}

VexTexture* VxTexCreate(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || !VxOpen() || !VxFitsTexture(width, height, "a new texture"))
        return &VxNewTex()->pub;
    SDL_Texture* sdl =
        SDL_CreateTexture(VxRenderer(), VxPixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (sdl == nullptr) return &VxNewTex()->pub;
    VxTex* t = VxNewTex();
    if (t == &Textures.pool[0]) {
        SDL_DestroyTexture(sdl);
        return &t->pub;
    }
    VxFlushPixels();
    SDL_Texture* was = SDL_GetRenderTarget(VxRenderer());
    SDL_SetRenderTarget(VxRenderer(), sdl);
    SDL_SetRenderDrawBlendMode(VxRenderer(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(VxRenderer(), 0, 0, 0, 0);
    SDL_RenderClear(VxRenderer());
    SDL_SetRenderDrawBlendMode(VxRenderer(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(VxRenderer(), was);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeNearest);
    t->sdl = sdl;
    t->target = true;
    t->clear = true;
    t->cutout = true;
    t->pub.width = width;
    t->pub.height = height;
    return &t->pub;
}

// ---------------------------------------------------------------------------------------------
// Frames and sampling

void VxTexFrames(VexTexture* tex, int16_t frame_w, int16_t frame_h) {
    VxTex* t = VxTexOf(tex);
    if (t == nullptr) return;
    t->frameW = frame_w;
    t->frameH = frame_h;
}

void VxTexFilter(VexTexture** tex, int32_t flags) {
    if (tex == nullptr) return;
    VxTex* t = VxTexOf(*tex);
    if (t == nullptr || t->sdl == nullptr) return;
    if (flags & TexFilterSoft)
        t->soft = true;
    else if (flags & TexFilterCrisp)
        t->soft = false;
    else
        return;
    SDL_SetTextureScaleMode(t->sdl, t->soft ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// ---------------------------------------------------------------------------------------------
// Drawing into a texture

namespace {

// Replaces a texture that cannot be drawn into by one that can, with the same pixels.
bool VxMakeTarget(VxTex* t) {
    if (t->target) return true;
    SDL_Texture* sdl = SDL_CreateTexture(VxRenderer(), VxPixelFormat, SDL_TEXTUREACCESS_TARGET,
                                         t->pub.width, t->pub.height);
    if (sdl == nullptr) return false;
    SDL_Texture* was = SDL_GetRenderTarget(VxRenderer());
    SDL_SetRenderTarget(VxRenderer(), sdl);
    SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(VxRenderer(), t->sdl, nullptr, nullptr);
    SDL_SetRenderTarget(VxRenderer(), was);
    SDL_DestroyTexture(t->sdl);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, t->soft ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    t->sdl = sdl;
    t->target = true;
    return true;
}

} // namespace

void VxRenderInto(VexTexture* tex) {
    if (VxRenderer() == nullptr) return;
    VxFlushPixels();
    VxTex* t = VxTexOf(tex);
    if (t == nullptr || t->sdl == nullptr || !VxMakeTarget(t)) {
        // Drawing into nothing: every call until Tex_EndRenderIn draws nothing.
        if (Textures.count == 0) VxNewTex();
        Textures.target = &Textures.pool[0];
        return;
    }
    Textures.target = t;
    t->opaque = false;
    SDL_SetRenderTarget(VxRenderer(), t->sdl);
}

void VxEndStrayRenderIn() {
    if (Textures.target != nullptr) {
        VxFlushPixels();
        Textures.target = nullptr;
    }
    SDL_SetRenderTarget(VxRenderer(), VxScreen());
}

void VxRenderToScreen() {
    if (VxRenderer() == nullptr) return;
    VxFlushPixels();
    Textures.target = nullptr;
    SDL_SetRenderTarget(VxRenderer(), VxScreen());
}

// ---------------------------------------------------------------------------------------------
// Pixels into a texture, buffered

namespace {

// Reads the target's pixels into its mirror (allocated the first time); false without memory.
bool VxFillMirror(VxTex* t) {
    int w = t->pub.width, h = t->pub.height;
    size_t bytes = static_cast<size_t>(w) * h * 4;
    if (t->mirror == nullptr) {
        t->mirror = static_cast<uint32_t*>(std::malloc(bytes));
        if (t->mirror == nullptr) return false;
    }
    if (t->clear)
        std::memset(t->mirror, 0, bytes);
    else
        SDL_RenderReadPixels(VxRenderer(), nullptr, VxPixelFormat, t->mirror, w * 4);
    t->mirrorValid = true;
    t->dirtyY0 = h;
    t->dirtyY1 = 0;
    return true;
}

// Straight-alpha "over" of one ARGB pixel, as SDL blends: colour by source alpha, alpha added.
uint32_t VxBlendOver(uint32_t dst, uint32_t src, int sa) {
    int ia = 255 - sa;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int s = src >> shift & 0xFF, d = dst >> shift & 0xFF;
        out |= static_cast<uint32_t>((s * sa + d * ia + 127) / 255) << shift;
    }
    int da = dst >> 24;
    return out | static_cast<uint32_t>(sa + (da * ia + 127) / 255) << 24;
}

// Buffers one pixel, inside the target texture, into its mirror; uploaded by VxFlushPixels.
inline void VxTargetPixel(int x, int y, uint32_t argb, int alpha) {
    VxTex* t = Textures.target;
    if (!t->mirrorValid && !VxFillMirror(t)) return;
    uint32_t& d = t->mirror[static_cast<size_t>(y) * t->pub.width + x];
    d = alpha >= 255 ? argb | 0xFF000000u : VxBlendOver(d, argb, alpha);
    if (alpha < 255) t->cutout = false;
    if (y < t->dirtyY0) t->dirtyY0 = y;
    if (y >= t->dirtyY1) t->dirtyY1 = y + 1;
}

// Pixels other than an opaque one into an up-to-date texture buffer; kept out of VxPixel so
// that its short path stays short.
[[gnu::noinline]] void VxPixelSlow(float x, float y, uint32_t argb, int32_t alpha) {
    int a = VxAlpha(alpha);
    VxTex* t = Textures.target;
    if (a == 0 || !VxCanDraw()) return;
    if (t != nullptr) {
        VxTargetPixel(static_cast<int>(x), static_cast<int>(y), argb, a);
        return;
    }
    if (!VxNear(x) || !VxNear(y)) return;
    SDL_SetRenderDrawColor(VxRenderer(), argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF,
                           static_cast<uint8_t>(a));
    SDL_RenderDrawPointF(VxRenderer(), std::floor(x), std::floor(y));
}

} // namespace

void VxPixel(float x, float y, int32_t colour, int32_t alpha) {
    uint32_t argb = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    VxTex* t = Textures.target;
    if (t == nullptr) {
        VxPixelSlow(x, y, argb, alpha);
        return;
    }
    // Into a texture: buffered, uploaded once before anything else is drawn into it. An opaque
    // pixel into the up-to-date buffer is the common case and the short path.
    if (!(x >= 0 && y >= 0 && x < t->pub.width && y < t->pub.height)) return;
    if (alpha < 255 || !t->mirrorValid) {
        VxPixelSlow(x, y, argb, alpha);
        return;
    }
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    t->mirror[static_cast<size_t>(iy) * t->pub.width + ix] = argb | 0xFF000000u;
    if (iy < t->dirtyY0) t->dirtyY0 = iy;
    if (iy >= t->dirtyY1) t->dirtyY1 = iy + 1;
}

void VxFlushPixels() {
    VxTex* t = Textures.target;
    if (t == nullptr || t->mirror == nullptr || t->dirtyY0 >= t->dirtyY1) return;
    SDL_Rect r{0, t->dirtyY0, t->pub.width, t->dirtyY1 - t->dirtyY0};
    const uint32_t* from = t->mirror + static_cast<size_t>(r.y) * t->pub.width;
    SDL_UpdateTexture(t->sdl, &r, from, t->pub.width * 4);
    t->dirtyY0 = t->pub.height;
    t->dirtyY1 = 0;
    t->clear = false;
}

void VxBeforeDraw() {
    VxTex* t = Textures.target;
    if (t == nullptr) return;
    VxFlushPixels();
    t->mirrorValid = false;
    t->clear = false;
    t->cutout = false;
}
