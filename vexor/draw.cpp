// Drawing: sprites (whole, framed, a source part) and the 2D primitives, on screen or texture.
#include "vx_internal.h"

#include <cmath>
#include <numbers>

// Coordinates beyond this are no picture anyone sees; SDL is never handed larger ones.
constexpr float FarAway = 1.0e6f;
// Circle outline corners at most.
constexpr int MaxSegments = 360;
// Spans of a filled circle handed to SDL in one call.
constexpr int SpanBatch = 256;

namespace {

// Outline points of the circle being drawn, and the spans of a filled one.
SDL_FPoint VxCirclePoints[MaxSegments + 1];
SDL_FRect VxSpans[SpanBatch];
// The stage of scaled copies on a software renderer, or null until one is needed.
SDL_Texture* VxStage = nullptr;

} // namespace

int VxAlpha(int32_t alpha) {
    return alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
}

void VxColourRGB(int32_t colour, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = colour & 0xFF;
    *g = colour >> 8 & 0xFF;
    *b = colour >> 16 & 0xFF;
}

bool VxCanDraw() {
    if (VxRenderer == nullptr) return false;
    // The screen of a frame that is run but not drawn takes nothing; textures take all.
    return VxTarget == nullptr ? !VxSkipDrawing : VxTarget->sdl != nullptr;
}

namespace {

bool VxNear(float v) {
    return v > -FarAway && v < FarAway;
} // false for NaN

} // namespace

bool VxSaneRect(float x, float y, float w, float h) {
    return VxNear(x) && VxNear(y) && w > 0 && h > 0 && w < FarAway && h < FarAway;
}

namespace {

// Sets the draw colour of the primitives; false when nothing would show.
bool VxPenColour(int32_t colour, int32_t alpha) {
    int a = VxAlpha(alpha);
    if (a == 0 || !VxCanDraw()) return false;
    VxBeforeDraw();
    uint8_t r, g, b;
    VxColourRGB(colour, &r, &g, &b);
    SDL_SetRenderDrawColor(VxRenderer, r, g, b, static_cast<uint8_t>(a));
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
            SDL_RenderCopyF(VxRenderer, t->sdl, &src, &dst);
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
    SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyF(VxRenderer, t->sdl, &src, &dst);
    // The software renderer cuts the destination to whole pixels so.
    return SDL_Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                    static_cast<int>(h)};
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
    if (!VxSoftwareRenderer || VxTarget != nullptr || (sw == w && sh == h)) return false;
    if (t->soft || t->cutout || alpha < 255) return true;
    VxTint c = VxTintOf(t->sdl);
    return (c.r & c.g & c.b) != 255;
}

// The stage: a screen-sized texture the source part is stretched into, without blending,
// before the covered pixels are blended onto the screen unscaled. Made when first needed.
SDL_Texture* VxStageTexture() {
    if (VxStage == nullptr) {
        VxStage = SDL_CreateTexture(VxRenderer, VxPixelFormat, SDL_TEXTUREACCESS_TARGET, ScreenW,
                                    ScreenH);
        if (VxStage != nullptr) SDL_SetTextureBlendMode(VxStage, SDL_BLENDMODE_BLEND);
    }
    return VxStage;
}

// Draws the source part onto the screen through the stage; false when there is no stage.
bool VxBlitStaged(VxTex* t, float sx, float sy, float sw, float sh, float x, float y, float w,
                  float h, int alpha) {
    SDL_Texture* stage = VxStageTexture();
    if (stage == nullptr) return false;
    // Stretched into the stage as it is: untinted, unblended.
    VxTint tint = VxTintOf(t->sdl);
    SDL_SetRenderTarget(VxRenderer, stage);
    SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(t->sdl, 255);
    SDL_SetTextureColorMod(t->sdl, 255, 255, 255);
    SDL_Rect covered = VxBlitStraight(t, sx, sy, sw, sh, x, y, w, h);
    SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t->sdl, tint.r, tint.g, tint.b);
    SDL_SetRenderTarget(VxRenderer, VxScreen);
    // The covered pixels tinted and blended onto the screen, one to one.
    SDL_Rect screen{0, 0, ScreenW, ScreenH}, part;
    if (!SDL_IntersectRect(&covered, &screen, &part)) return true;
    SDL_SetTextureColorMod(stage, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(stage, static_cast<uint8_t>(alpha));
    SDL_RenderCopy(VxRenderer, stage, &part, &part);
    ++VxStagedCopies;
    return true;
}

} // namespace

int64_t VxStagedCopies = 0;

void VxFreeStage() {
    if (VxStage != nullptr) SDL_DestroyTexture(VxStage);
    VxStage = nullptr;
}

void VxBlit(VxTex* t, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
            int alpha, float angle) {
    if (t == nullptr || t->sdl == nullptr || t == VxTarget || alpha <= 0 || !VxCanDraw()) return;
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
    SDL_RenderCopyExF(VxRenderer, t->sdl, &src, &dst, turn, nullptr, SDL_FLIP_NONE);
}

VX_API void SSprite_Draw(VexTexture* tex, float x, float y, float w, float h, int32_t alpha,
                         float angle, int32_t fx) {
    VxHashCall(VxTag("SSprite_Draw"), tex, x, y, w, h, alpha, angle, fx);
    (void)fx;
    VxTex* t = VxTexOf(tex);
    if (t == nullptr) return;
    VxBlit(t, 0, 0, t->pub.width, t->pub.height, x, y, w, h, VxAlpha(alpha), angle);
}

VX_API void ASprite_Draw(VexTexture* tex, float x, float y, float w, float h, int32_t frame,
                         int32_t alpha, float angle, int32_t fx) {
    VxHashCall(VxTag("ASprite_Draw"), tex, x, y, w, h, frame, alpha, angle, fx);
    (void)fx;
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

VX_API void CSprite_Draw(VexTexture* tex, float x, float y, float w, float h, const VexRect* src,
                         int32_t alpha, float angle, int32_t fx) {
    VxHashCall(VxTag("CSprite_Draw"), tex, x, y, w, h, alpha, angle, fx);
    if (src != nullptr) VxHashCall(0, src->x, src->y, src->w, src->h);
    (void)fx;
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

VX_API void Pr2D_Rect(float x, float y, float w, float h, int32_t colour, int32_t alpha,
                      int32_t fill) {
    VxHashCall(VxTag("Pr2D_Rect"), x, y, w, h, colour, alpha, fill);
    if (!VxSaneRect(x, y, w, h) || !VxPenColour(colour, alpha)) return;
    if (fill != 0 || w <= 2 || h <= 2) {
        SDL_FRect r{x, y, w, h};
        SDL_RenderFillRectF(VxRenderer, &r);
        return;
    }
    // An outline one pixel wide inside the rectangle, each pixel drawn once.
    SDL_FRect sides[4] = {
        {x, y, w, 1}, {x, y + h - 1, w, 1}, {x, y + 1, 1, h - 2}, {x + w - 1, y + 1, 1, h - 2}};
    SDL_RenderFillRectsF(VxRenderer, sides, 4);
}

namespace {

// Target height in pixels: the texture drawn into, or the screen.
int VxTargetHeight() {
    return VxTarget != nullptr ? VxTarget->pub.height : ScreenH;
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
        VxSpans[n++] = SDL_FRect{cx - half, static_cast<float>(row), 2 * half, 1};
        if (n == SpanBatch) {
            SDL_RenderFillRectsF(VxRenderer, VxSpans, n);
            n = 0;
        }
    }
    if (n > 0) SDL_RenderFillRectsF(VxRenderer, VxSpans, n);
}

} // namespace

VX_API void Pr2D_Circle(float x, float y, float radius, int32_t colour, int32_t alpha,
                        int32_t segments, int32_t fill) {
    VxHashCall(VxTag("Pr2D_Circle"), x, y, radius, colour, alpha, segments, fill);
    if (!VxNear(x) || !VxNear(y) || !(radius > 0 && radius < FarAway)) return;
    if (!VxPenColour(colour, alpha)) return;
    if (fill != 0) {
        VxFillCircle(x, y, radius);
        return;
    }
    int n = segments < 3 ? 3 : segments > MaxSegments ? MaxSegments : segments;
    for (int i = 0; i <= n; ++i) {
        double a = 2.0 * std::numbers::pi * i / n;
        VxCirclePoints[i] = SDL_FPoint{static_cast<float>(x + radius * std::cos(a)),
                                       static_cast<float>(y + radius * std::sin(a))};
    }
    SDL_RenderDrawLinesF(VxRenderer, VxCirclePoints, n + 1);
}

VX_API void Pr2D_Line(float x1, float y1, float x2, float y2, int32_t colour, int32_t alpha,
                      int32_t fx) {
    VxHashCall(VxTag("Pr2D_Line"), x1, y1, x2, y2, colour, alpha, fx);
    (void)fx;
    if (!VxNear(x1) || !VxNear(y1) || !VxNear(x2) || !VxNear(y2)) return;
    if (!VxPenColour(colour, alpha)) return;
    SDL_RenderDrawLineF(VxRenderer, x1, y1, x2, y2);
}

// Pixels other than an opaque one into an up-to-date texture buffer; kept out of Pr2D_Pixel so
// that its short path stays short.
[[gnu::noinline]] static void VxPixelSlow(float x, float y, uint32_t argb, int32_t alpha) {
    int a = VxAlpha(alpha);
    VxTex* t = VxTarget;
    if (a == 0 || !VxCanDraw()) return;
    if (t != nullptr) {
        VxTargetPixel(static_cast<int>(x), static_cast<int>(y), argb, a);
        return;
    }
    if (!VxNear(x) || !VxNear(y)) return;
    SDL_SetRenderDrawColor(VxRenderer, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF,
                           static_cast<uint8_t>(a));
    SDL_RenderDrawPointF(VxRenderer, std::floor(x), std::floor(y));
}

VX_API void Pr2D_Pixel(float x, float y, int32_t colour, int32_t alpha) {
    VxHashCall(VxTag("Pr2D_Pixel"), x, y, colour, alpha);
    uint32_t argb = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    VxTex* t = VxTarget;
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
