// Drawing: sprites (whole, framed, a source part) and the 2D primitives, on screen or texture.
#include "vexor/platform/draw.h"

#include "vexor/platform/screen.h"

#include <cmath>
#include <numbers>

namespace {

// Circle outline corners at most.
constexpr int MaxSegments = 360;
// Spans of a filled circle handed to SDL in one call.
constexpr int SpanBatch = 256;

// Everything the drawing keeps.
struct DrawState {
    // Outline points of the circle being drawn, and the spans of a filled one.
    SDL_FPoint circlePoints[MaxSegments + 1];
    SDL_FRect spans[SpanBatch];
    // The stage of scaled copies on a software renderer, or null until one is needed; the copies
    // drawn through it.
    SDL_Texture* stage;
    int64_t stagedCopies;
};
DrawState Draw{};

// Sets the draw colour of the primitives; false when nothing would show.
bool VxPenColour(int32_t colour, int32_t alpha) {
    int a = VxAlpha(alpha);
    if (a == 0 || !VxCanDraw()) return false;
    VxBeforeDraw();
    uint8_t r, g, b;
    VxColourRGB(colour, &r, &g, &b);
    SDL_SetRenderDrawColor(VxRenderer(), r, g, b, static_cast<uint8_t>(a));
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Sprites

namespace {

// Cuts the source span [s0, s1) of texture pixels where it crosses whole pixels: at most three
// pieces, a part of one pixel, whole pixels, a part of one pixel. Returns the cut points.
int VxCutSpan(float s0, float s1, float cuts[4]) {
    int n = 0;
    cuts[n++] = s0;
    float in = std::ceil(s0), out = std::floor(s1);
    if (in > s0 && in < s1) cuts[n++] = in;
    if (out > cuts[n - 1] && out < s1) cuts[n++] = out;
    cuts[n++] = s1;
    return n;
}

// Draws a source part whose edges are not on whole texture pixels: SDL takes whole source
// pixels, so each piece between whole-pixel cuts is drawn on its own, onto whole screen pixels.
// Returns the screen pixels the pieces cover.
SDL_Rect VxBlitFractional(VxTex* t, float sx, float sy, float sw, float sh, float x, float y,
                          float w, float h) {
    float cx[4], cy[4];
    int nx = VxCutSpan(sx, sx + sw, cx), ny = VxCutSpan(sy, sy + sh, cy);
    float kx = w / sw, ky = h / sh;
    SDL_Rect covered{0, 0, 0, 0};
    for (int j = 0; j + 1 < ny; ++j) {
        float y0 = std::round(y + (cy[j] - sy) * ky), y1 = std::round(y + (cy[j + 1] - sy) * ky);
        for (int i = 0; i + 1 < nx; ++i) {
            float x0 = std::round(x + (cx[i] - sx) * kx),
                  x1 = std::round(x + (cx[i + 1] - sx) * kx);
            if (x1 <= x0 || y1 <= y0) continue;
            int u0 = static_cast<int>(std::floor(cx[i])), v0 = static_cast<int>(std::floor(cy[j]));
            SDL_Rect src{u0, v0, static_cast<int>(std::ceil(cx[i + 1])) - u0,
                         static_cast<int>(std::ceil(cy[j + 1])) - v0};
            SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopyF(VxRenderer(), t->sdl, &src, &dst);
            SDL_Rect piece{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                           static_cast<int>(y1 - y0)};
            SDL_UnionRect(&covered, &piece, &covered);
        }
    }
    return covered;
}

} // namespace

namespace {

// Draws the source part unturned with the texture's current blend mode and alpha; returns the
// target pixels it covers (before clipping).
SDL_Rect VxBlitStraight(VxTex* t, float sx, float sy, float sw, float sh, float x, float y, float w,
                        float h) {
    bool whole = std::floor(sx) == sx && std::floor(sy) == sy && std::floor(sw) == sw &&
                 std::floor(sh) == sh;
    if (!whole) return VxBlitFractional(t, sx, sy, sw, sh, x, y, w, h);
    SDL_Rect src{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw),
                 static_cast<int>(sh)};
    // Whole pixels edge by edge, as a graphics card covers them. The software renderer would
    // cut the place and the size apart, and pictures laid edge to edge at fractional places
    // (the memory screen's tiles while it opens) would show a black line between them.
    float x0 = std::round(x), y0 = std::round(y), x1 = std::round(x + w), y1 = std::round(y + h);
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderCopyF(VxRenderer(), t->sdl, &src, &dst);
    return SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                    static_cast<int>(y1 - y0)};
}

// The colour a texture is tinted with (text), as SDL keeps it.
struct VxTint {
    uint8_t r, g, b;
};

VxTint VxTintOf(SDL_Texture* tex) {
    VxTint c{255, 255, 255};
    SDL_GetTextureColorMod(tex, &c.r, &c.g, &c.b);
    return c;
}

// True when a blended copy is drawn through the stage (below): on a software renderer, onto
// the screen, enlarged or shrunk, when that gives the very same pixels. SDL blends a scaled
// copy one pixel at a time in a slow general loop; through the stage it stretches without
// blending, then blends one to one in a fast loop. Both loops round half-transparent pixels
// alike, except the fastest one, which SDL takes for a plain blend at full alpha without a
// tint: a crisp picture with half-transparent pixels drawn so stays on the direct way. A soft
// picture is stretched apart from its blending by SDL itself, so it always goes through it.
bool VxWantStage(const VxTex* t, float sw, float sh, float w, float h, int alpha) {
    if (!VxSoftwareRenderer() || VxTarget() != nullptr || (sw == w && sh == h)) return false;
    if (t->soft || t->cutout || alpha < 255) return true;
    VxTint c = VxTintOf(t->sdl);
    return (c.r & c.g & c.b) != 255;
}

// The stage: a screen-sized texture the source part is stretched into, without blending,
// before the covered pixels are blended onto the screen unscaled. Made when first needed.
SDL_Texture* VxStageTexture() {
    if (Draw.stage == nullptr) {
        Draw.stage = SDL_CreateTexture(VxRenderer(), VxPixelFormat, SDL_TEXTUREACCESS_TARGET,
                                       ScreenW, ScreenH);
        if (Draw.stage != nullptr) SDL_SetTextureBlendMode(Draw.stage, SDL_BLENDMODE_BLEND);
    }
    return Draw.stage;
}

// Draws the source part onto the screen through the stage; false when there is no stage.
bool VxBlitStaged(VxTex* t, float sx, float sy, float sw, float sh, float x, float y, float w,
                  float h, int alpha) {
    SDL_Texture* stage = VxStageTexture();
    if (stage == nullptr) return false;
    // Stretched into the stage as it is: untinted, unblended.
    VxTint tint = VxTintOf(t->sdl);
    SDL_SetRenderTarget(VxRenderer(), stage);
    SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(t->sdl, 255);
    SDL_SetTextureColorMod(t->sdl, 255, 255, 255);
    SDL_Rect covered = VxBlitStraight(t, sx, sy, sw, sh, x, y, w, h);
    SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t->sdl, tint.r, tint.g, tint.b);
    SDL_SetRenderTarget(VxRenderer(), VxScreen());
    // The covered pixels tinted and blended onto the screen, one to one.
    SDL_Rect screen{0, 0, ScreenW, ScreenH}, part;
    if (!SDL_IntersectRect(&covered, &screen, &part)) return true;
    SDL_SetTextureColorMod(stage, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(stage, static_cast<uint8_t>(alpha));
    SDL_RenderCopy(VxRenderer(), stage, &part, &part);
    ++Draw.stagedCopies;
    return true;
}

} // namespace

int64_t VxStagedCopies() {
    return Draw.stagedCopies;
}

void VxFreeStage() {
    if (Draw.stage != nullptr) SDL_DestroyTexture(Draw.stage);
    Draw.stage = nullptr;
}

void VxBlit(VxTex* t, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
            int alpha, float angle) {
    if (t == nullptr || t->sdl == nullptr || t == VxTarget() || alpha <= 0 || !VxCanDraw()) return;
    if (!VxSaneRect(x, y, w, h) || !VxSaneRect(sx, sy, sw, sh)) return;
    VxBeforeDraw();
    double turn = std::isfinite(angle) ? angle : 0.0;
    // An opaque picture drawn unturned at full alpha covers what is under it: copied, not
    // blended, which gives the same pixels in a fraction of the time.
    bool copy = t->opaque && alpha >= 255 && turn == 0.0;
    if (!copy && turn == 0.0 && VxWantStage(t, sw, sh, w, h, alpha) &&
        VxBlitStaged(t, sx, sy, sw, sh, x, y, w, h, alpha))
        return;
    SDL_SetTextureAlphaMod(t->sdl, static_cast<uint8_t>(alpha));
    SDL_SetTextureBlendMode(t->sdl, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (turn == 0.0) {
        VxBlitStraight(t, sx, sy, sw, sh, x, y, w, h);
        return;
    }
    SDL_Rect src{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw),
                 static_cast<int>(sh)};
    SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyExF(VxRenderer(), t->sdl, &src, &dst, turn, nullptr, SDL_FLIP_NONE);
}

void VxSpriteWhole(VexTexture* tex, float x, float y, float w, float h, int32_t alpha,
                   float angle) {
    VxTex* t = VxTexOf(tex);
    if (t == nullptr) return;
    VxBlit(t, 0, 0, t->pub.width, t->pub.height, x, y, w, h, VxAlpha(alpha), angle);
}

void VxSpriteFrame(VexTexture* tex, float x, float y, float w, float h, int32_t frame,
                   int32_t alpha, float angle) {
    VxTex* t = VxTexOf(tex);
    if (t == nullptr) return;
    int fw = t->frameW, fh = t->frameH;
    int cols = fw > 0 ? t->pub.width / fw : 0;
    int rows = fh > 0 ? t->pub.height / fh : 0;
    int64_t count = static_cast<int64_t>(cols) * rows;
    if (count <= 0) {
        VxBlit(t, 0, 0, t->pub.width, t->pub.height, x, y, w, h, VxAlpha(alpha), angle);
        return;
    }
    // Frames count from 1, cyclically: 0 is the last one, -1 the one before it.
    int64_t i = ((static_cast<int64_t>(frame) - 1) % count + count) % count;
    float sx = static_cast<float>(i % cols * fw), sy = static_cast<float>(i / cols * fh);
    VxBlit(t, sx, sy, fw, fh, x, y, w, h, VxAlpha(alpha), angle);
}

void VxSpritePart(VexTexture* tex, float x, float y, float w, float h, const VexRect* src,
                  int32_t alpha, float angle) {
    VxTex* t = VxTexOf(tex);
    if (t == nullptr) return;
    if (src == nullptr) {
        VxBlit(t, 0, 0, t->pub.width, t->pub.height, x, y, w, h, VxAlpha(alpha), angle);
        return;
    }
    VxBlit(t, src->x, src->y, src->w, src->h, x, y, w, h, VxAlpha(alpha), angle);
}

// ---------------------------------------------------------------------------------------------
// Primitives

void VxDrawRect(float x, float y, float w, float h, int32_t colour, int32_t alpha, int32_t fill) {
    if (!VxSaneRect(x, y, w, h) || !VxPenColour(colour, alpha)) return;
    if (fill != 0 || w <= 2 || h <= 2) {
        SDL_FRect r{x, y, w, h};
        SDL_RenderFillRectF(VxRenderer(), &r);
        return;
    }
    // An outline one pixel wide inside the rectangle, each pixel drawn once.
    SDL_FRect sides[4] = {
        {x, y, w, 1}, {x, y + h - 1, w, 1}, {x, y + 1, 1, h - 2}, {x + w - 1, y + 1, 1, h - 2}};
    SDL_RenderFillRectsF(VxRenderer(), sides, 4);
}

namespace {

// Target height in pixels: the texture drawn into, or the screen.
int VxTargetHeight() {
    return VxTarget() != nullptr ? VxTarget()->pub.height : ScreenH;
}

// A filled circle as one horizontal span per pixel row, so that no pixel is blended twice.
void VxFillCircle(float cx, float cy, float r) {
    int top = static_cast<int>(std::floor(cy - r)), bottom = static_cast<int>(std::ceil(cy + r));
    if (top < 0) top = 0;
    if (bottom > VxTargetHeight()) bottom = VxTargetHeight();
    int n = 0;
    for (int row = top; row < bottom; ++row) {
        float dy = row + 0.5f - cy;
        if (dy * dy >= r * r) continue;
        float half = std::sqrt(r * r - dy * dy);
        Draw.spans[n++] = SDL_FRect{cx - half, static_cast<float>(row), 2 * half, 1};
        if (n == SpanBatch) {
            SDL_RenderFillRectsF(VxRenderer(), Draw.spans, n);
            n = 0;
        }
    }
    if (n > 0) SDL_RenderFillRectsF(VxRenderer(), Draw.spans, n);
}

} // namespace

void VxDrawCircle(float x, float y, float radius, int32_t colour, int32_t alpha, int32_t segments,
                  int32_t fill) {
    if (!VxNear(x) || !VxNear(y) || !(radius > 0 && radius < FarAway)) return;
    if (!VxPenColour(colour, alpha)) return;
    if (fill != 0) {
        VxFillCircle(x, y, radius);
        return;
    }
    int n = segments < 3 ? 3 : segments > MaxSegments ? MaxSegments : segments;
    for (int i = 0; i <= n; ++i) {
        double a = 2.0 * std::numbers::pi * i / n;
        Draw.circlePoints[i] = SDL_FPoint{static_cast<float>(x + radius * std::cos(a)),
                                          static_cast<float>(y + radius * std::sin(a))};
    }
    SDL_RenderDrawLinesF(VxRenderer(), Draw.circlePoints, n + 1);
}

void VxDrawLine(float x1, float y1, float x2, float y2, int32_t colour, int32_t alpha) {
    if (!VxNear(x1) || !VxNear(y1) || !VxNear(x2) || !VxNear(y2)) return;
    if (!VxPenColour(colour, alpha)) return;
    SDL_RenderDrawLineF(VxRenderer(), x1, y1, x2, y2);
}

// ---------------------------------------------------------------------------------------------
// The screen read back

SDL_Surface* VxReadScreen() {
    if (VxRenderer() == nullptr) return nullptr;
    VxFlushPixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ScreenW, ScreenH, 32, VxPixelFormat);
    if (s == nullptr) return nullptr;
    SDL_Texture* was = SDL_GetRenderTarget(VxRenderer());
    SDL_SetRenderTarget(VxRenderer(), VxScreen());
    SDL_RenderReadPixels(VxRenderer(), nullptr, VxPixelFormat, s->pixels, s->pitch);
    SDL_SetRenderTarget(VxRenderer(), was);
    return s;
}
