// Text: the game's bitmap fonts (a picture and a .vfi info file), drawn tinted and scaled.
#include "vexor/platform/text.h"

#include "engine/font_info.h"
#include "engine/vexor_contract.h"
#include "vexor/platform/draw.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"
#include "vexor/platform/textures.h"

#include <cmath>
#include <cstring>

namespace {

// One glyph of a font: its rectangle in the picture, where it is drawn, how far the pen moves.
struct VxGlyph {
    bool present;   // the info file gave this code
    int x, y, w, h; // rectangle in the font picture
    int xo, yo;     // offset from the pen at which it is drawn
    int advance;    // pen movement to the right, at scale 1
};

} // namespace

// A font as the engine keeps it; the game holds a pointer to it as VexFont.
struct VexFont {
    VxTex* tex;          // the picture, sampled smoothly; null for a font without glyphs
    int lineHeight;      // pixels down per carriage return, at scale 1
    VxGlyph glyphs[256]; // by Windows-1251 code
};

namespace {

// Carriage return: starts a new line.
constexpr unsigned char CarriageReturn = 13;

// Everything the text keeps.
struct TextState {
    // The fonts, and how many are in use ([0] is the empty one).
    VexFont fonts[MaxFonts];
    int count;
};
TextState Text{};

} // namespace

void VxFreeFonts() {
    for (int i = 0; i < Text.count; ++i)
        Text.fonts[i] = VexFont{};
    Text.count = 0;
}

int VxFontsMade() {
    return Text.count;
}

void VxFreeFontsFrom(int count) {
    for (int i = count; i < Text.count; ++i)
        Text.fonts[i] = VexFont{};
    if (count < Text.count) Text.count = count;
}

namespace {

// The engine's font behind a game handle, or null for one it never issued.
VexFont* VxFontOf(const VexFont* handle) {
    for (int i = 0; i < Text.count; ++i)
        if (handle == &Text.fonts[i]) return &Text.fonts[i];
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

VexFont* VxNewFont() {
    if (Text.count == 0) Text.count = 1;
    if (Text.count >= MaxFonts) return &Text.fonts[0];
    VexFont* f = &Text.fonts[Text.count++];
    *f = VexFont{};
    return f;
}

bool VxSharedFont(const VexFont* font) {
    return font == &Text.fonts[0];
}

void VxFontFinish(VexFont* f, VexTexture* picture, const char* info_path) {
    f->tex = VxTexOf(picture);
    char file[1024];
    VxContentPath(info_path, file, sizeof file);
    if (!VxReadFontInfo(f, file)) *f = VexFont{};
}

VexFont* VxLoadFont(const char* image_path, const char* info_path) {
    VexFont* f = VxNewFont();
    if (VxSharedFont(f) || image_path == nullptr || info_path == nullptr) return f;
    VexTexture* tex = VxTexLoad(image_path, -1);
    if (!VxTexHasPixels(tex)) return f;
    // Fonts are drawn scaled: sampled smoothly.
    VxTexFilter(&tex, TexFilterSoft);
    VxFontFinish(f, tex, info_path);
    return f;
}

int VxFontIndex(const VexFont* font) {
    const VexFont* f = VxFontOf(font);
    return f != nullptr ? static_cast<int>(f - Text.fonts) : -1;
}

namespace {

// Width in pixels of the widest line of `text`, at `scale` with `spacing` after each glyph.
float WidestLine(const VexFont* f, const char* text, float scale, float spacing) {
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

float VxTextWidth(VexFont* font, const char* text, float scale, float spacing) {
    const VexFont* f = VxFontOf(font);
    if (f == nullptr || f->tex == nullptr || text == nullptr || !(scale > 0 && scale < 1e6f))
        return 0;
    if (!std::isfinite(spacing)) spacing = 0;
    return WidestLine(f, text, scale, spacing);
}

void VxDrawText(VexFont* font, float x, float y, const char* text, float scale, float spacing,
                int32_t alpha, int32_t colour) {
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
