// Text: the game's bitmap fonts (a picture and a .vfi info file), drawn tinted and scaled.
#include "vx_internal.h"

#include "engine/font_info.h"

#include <cmath>
#include <cstring>

// One glyph of a font: its rectangle in the picture, where it is drawn, how far the pen moves.
struct VxGlyph {
    bool present;   // the info file gave this code
    int x, y, w, h; // rectangle in the font picture
    int xo, yo;     // offset from the pen at which it is drawn
    int advance;    // pen movement to the right, at scale 1
};

// A font as the engine keeps it; the game holds a pointer to it as VexFont.
struct VexFont {
    VxTex* tex;          // the picture, sampled smoothly; null for a font without glyphs
    int lineHeight;      // pixels down per carriage return, at scale 1
    VxGlyph glyphs[256]; // by Windows-1251 code
};

// Largest number of fonts; further loads give the shared empty font [0].
constexpr int MaxFonts = 64;

namespace {

// The fonts, and how many are in use ([0] is the empty one).
VexFont VxFonts[MaxFonts];
int VxFontCount = 0;

} // namespace

// Carriage return: starts a new line.
constexpr unsigned char CarriageReturn = 13;

void VxFreeFonts() {
    for (int i = 0; i < VxFontCount; ++i)
        VxFonts[i] = VexFont{};
    VxFontCount = 0;
}

int VxFontsMade() {
    return VxFontCount;
}

void VxFreeFontsFrom(int count) {
    for (int i = count; i < VxFontCount; ++i)
        VxFonts[i] = VexFont{};
    if (count < VxFontCount) VxFontCount = count;
}

namespace {

VexFont* VxNewFont() {
    if (VxFontCount == 0) VxFontCount = 1;
    if (VxFontCount >= MaxFonts) return &VxFonts[0];
    VexFont* f = &VxFonts[VxFontCount++];
    *f = VexFont{};
    return f;
}

// The engine's font behind a game handle, or null for one it never issued.
VexFont* VxFontOf(const VexFont* handle) {
    for (int i = 0; i < VxFontCount; ++i)
        if (handle == &VxFonts[i]) return &VxFonts[i];
    return nullptr;
}

// Reads the info file with the project's one reader of it, keeping the glyphs that lie inside
// the font's picture; false when it is missing or does not start with the header.
bool VxReadFontInfo(VexFont* f, const char* path) {
    static TFontInfo info; // 7 KiB: off the stack, and loading never runs twice at once
    if (!FontInfoLoad(path, info, f->tex->pub.width, f->tex->pub.height)) return false;
    f->lineHeight = info.Height;
    for (int c = 0; c < 256; ++c) {
        const TFontGlyph& g = info.Glyphs[c];
        f->glyphs[c] = VxGlyph{g.Present, g.X, g.Y, g.W, g.H, g.XOffset, g.YOffset, g.Advance};
    }
    return true;
}

} // namespace

void VxHashArg(const VexFont* font) {
    const VexFont* f = VxFontOf(font);
    VxHashWord(f != nullptr ? static_cast<uint64_t>(f - VxFonts) : 0xFFFFFFFFFFFFFFFFull);
}

VX_API VexFont* Text_LoadFontFromFile(const char* image_path, const char* info_path, int32_t a,
                                      int32_t flags) {
    VxHashCall(VxTag("Text_LoadFontFromFile"), image_path, info_path, a, flags);
    if (VxEngineOwn == 0) VxNoteContent(info_path);
    (void)a;
    (void)flags;
    VexFont* f = VxNewFont();
    if (f == &VxFonts[0] || image_path == nullptr || info_path == nullptr) return f;
    VexTexture* tex = Tex_LoadFromFile(image_path, -1, 0);
    VxTex* t = VxTexOf(tex);
    if (t == nullptr || t->sdl == nullptr) return f;
    // Fonts are drawn scaled: sampled smoothly.
    Tex_Filter(&tex, TexFilterSoft);
    f->tex = t;
    char file[1024];
    VxPlatformPath(info_path, file, sizeof file);
    if (!VxReadFontInfo(f, file)) *f = VexFont{};
    return f;
}

namespace {

// Width in pixels of the widest line of `text`, at `scale` with `spacing` after each glyph.
float VxTextWidth(const VexFont* f, const char* text, float scale, float spacing) {
    float widest = 0, pen = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if (*p == CarriageReturn) {
            pen = 0;
            continue;
        }
        const VxGlyph& g = f->glyphs[*p];
        if (!g.present) continue;
        pen += (g.advance + spacing) * scale;
        if (pen > widest) widest = pen;
    }
    return widest;
}

} // namespace

VX_API float Text_GetWidth(VexFont* font, const char* text, float scale, float spacing) {
    VxHashCall(VxTag("Text_GetWidth"), font, text, scale, spacing);
    const VexFont* f = VxFontOf(font);
    if (f == nullptr || f->tex == nullptr || text == nullptr || !(scale > 0 && scale < 1e6f))
        return 0;
    if (!std::isfinite(spacing)) spacing = 0;
    return VxTextWidth(f, text, scale, spacing);
}

VX_API void Text_Draw(VexFont* font, float x, float y, const char* text, float scale, float spacing,
                      int32_t alpha, int32_t colour) {
    VxHashCall(VxTag("Text_Draw"), font, x, y, text, scale, spacing, alpha, colour);
    const VexFont* f = VxFontOf(font);
    int a = VxAlpha(alpha);
    if (f == nullptr || f->tex == nullptr || text == nullptr || a == 0) return;
    if (!(scale > 0 && scale < 1e6f) || !VxSaneRect(x, y, 1, 1)) return;
    if (!std::isfinite(spacing)) spacing = 0;
    uint8_t r, g, b;
    VxColourRGB(colour, &r, &g, &b);
    SDL_SetTextureColorMod(f->tex->sdl, r, g, b);
    float pen_x = x, pen_y = y;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if (*p == CarriageReturn) {
            pen_x = x;
            pen_y += f->lineHeight * scale;
            continue;
        }
        const VxGlyph& gl = f->glyphs[*p];
        if (!gl.present) continue;
        if (gl.w > 0 && gl.h > 0)
            VxBlit(f->tex, gl.x, gl.y, gl.w, gl.h, pen_x + gl.xo * scale, pen_y + gl.yo * scale,
                   gl.w * scale, gl.h * scale, a, 0);
        pen_x += (gl.advance + spacing) * scale;
    }
}
