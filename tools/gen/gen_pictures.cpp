// Writes the game's pictures:
//   Data/Textures/Cursor.tga   64 x 64 ring pointer with alpha, centred on the pointer
//   Data/Textures/Show.gif     640 x 480 dream landscape (fifth intro card, memory screen)
//   Data/Textures/fire.tga, wisp.tga, gate.tga   sprite sheets on magenta, frames in a row
//   Data/Gui/Gui.tga           button looks, window frame and panel frame; black is clear
//   Data/Engine/Icon.tga       32 x 32 window icon: a crescent over night water
// Usage: gen_pictures OUTPUT_ROOT
//        gen_pictures --check-contrast REPO_ROOT   (the texts drawn over Show.gif read)
#include "content/cp1251.h"
#include "content/story.h"
#include "content/u_const.h"
#include "content_io.h"
#include "engine/font_info.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr uint32_t Magenta = 0xFF00FF;
constexpr double Pi = 3.14159265358979;

Picture MakeCursor() {
    Picture p = MakePicture(64, 64, 0xFFFFFF, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double dx = x + 0.5 - 32, dy = y + 0.5 - 32, d = std::hypot(dx, dy);
            double ring = std::clamp(1.6 - std::fabs(d - 10), 0.0, 1.0);
            double glow = std::clamp(1 - std::fabs(d - 10) / 5, 0.0, 1.0) * 0.35;
            double dot = std::clamp(2.2 - d, 0.0, 1.0);
            double tick = 0;
            if ((std::fabs(dx) < 1 && std::fabs(dy) > 13 && std::fabs(dy) < 19) ||
                (std::fabs(dy) < 1 && std::fabs(dx) > 13 && std::fabs(dx) < 19))
                tick = 1;
            double a = std::max({ring, glow, dot, tick});
            double edge = std::clamp(std::fabs(d - 10) - 0.8, 0.0, 1.0); // dark outline
            uint32_t c = MixRgb(0xFFF4C0, 0x302010, ring > 0 ? edge * 0.5 : 0);
            PutPixel(p, x, y, c, uint8_t(std::lround(a * 255)));
        }
    return p;
}

// The intro draws the fifth card's lines over this picture, centred at x 320: "named" at
// y 224 and "based on ..." at y 276 in dark grey and dark red, the title at y 240 in white.
// Two wisps of pale moonlit mist lie behind the two small lines, just wider than their ink,
// so that each reads at 4.5 : 1 at least, and the title stands on the dark sky between
// them. The memory screen tiles the picture behind its tree and its yellow hint, so
// everything else stays dark and quiet, and the wisps fade out softly on every side but the
// title's.
struct Wisp {
    int X1, X2, Y1, Y2;   // the core, pale enough for the dark lines (their ink and a margin)
    int FadeUp, FadeDown; // rows over which the mist thins out above and below the core
};
constexpr Wisp Wisps[] = {
    {290, 349, 224, 243, 22, 3}, // "named": ink 295..344 x 228..240; the title's ink from 247
    {238, 402, 277, 295, 3, 22}, // "based on ...": ink 243..397 x 280..292; the title's to 274
};
constexpr int WispFadeSide = 40; // columns over which each wisp thins out at its ends
constexpr int PlaqueX1 = 238 - WispFadeSide, PlaqueX2 = 402 + WispFadeSide; // kept clear
constexpr int PlaqueY1 = 224 - 22, PlaqueY2 = 295 + 22;                     // of other marks

// How thick the mist is at a pixel: 1 in a wisp's core, thinning to 0 over its fade, the
// fade's outline broken by slow noise so that the wisp reads as a cloud, not a plate.
double MistAt(int x, int y) {
    double a = 0;
    for (const Wisp& w : Wisps) {
        const double dx = x < w.X1   ? double(w.X1 - x) / WispFadeSide
                          : x > w.X2 ? double(x - w.X2) / WispFadeSide
                                     : 0;
        const double dy = y < w.Y1   ? double(w.Y1 - y) / w.FadeUp
                          : y > w.Y2 ? double(y - w.Y2) / w.FadeDown
                                     : 0;
        const double d = std::hypot(dx, dy);
        if (d >= 1) continue;
        const double ragged =
            SmoothNoise(x / 14.0, y / 4.0, 54) * 0.7 + SmoothNoise(x / 5.0, y / 3.0, 55) * 0.3;
        const double t = std::clamp(1 - d * (0.8 + 0.6 * ragged), 0.0, 1.0);
        a = std::max(a, t * t * (3 - 2 * t));
    }
    return a;
}

// The memory screen tiles the picture side by side and one over another: noise along x
// repeats every 640 columns (blended with its copy one width to the left), and the bottom
// rows fade into the sky of the top row, so that no tile's edge shows.
constexpr int ShowW = 640, ShowH = 480;
constexpr int ShowFadeRows = 36; // rows over which the hills' foot fades into the top sky

double WrappedNoise(double x, double scale, double y, uint32_t seed) {
    const double w = x / ShowW;
    return SmoothNoise(x / scale, y, seed) * (1 - w) +
           SmoothNoise((x - ShowW) / scale, y, seed) * w;
}

// The night sky at a pixel, with its slow clouds.
uint32_t ShowSky(int x, int y) {
    const double t = double(y) / ShowH;
    uint32_t c = MixRgb(0x060A1C, 0x2C2040, std::pow(t, 1.4));
    const double cloud = WrappedNoise(x, 90.0, y / 30.0, 41) * WrappedNoise(x, 40.0, y / 20.0, 42);
    return MixRgb(c, 0x4A4070, std::clamp(cloud - 0.25, 0.0, 1.0) * 0.4);
}

Picture MakeShow() {
    Picture p = MakePicture(ShowW, ShowH, 0);
    for (int y = 0; y < ShowH; ++y)
        for (int x = 0; x < ShowW; ++x) {
            uint32_t c = ShowSky(x, y);
            if (Noise2(x, y, 43) > 0.9975) c = MixRgb(c, 0xFFFFFF, 0.2 + 0.15 * Noise2(x, y, 44));
            // far and near hills
            double h1 =
                330 - 60 * WrappedNoise(x, 120.0, 0.5, 45) - 20 * WrappedNoise(x, 30.0, 1.5, 46);
            double h2 =
                390 - 50 * WrappedNoise(x, 80.0, 2.5, 47) - 12 * WrappedNoise(x, 20.0, 3.5, 48);
            if (y > h1) c = MixRgb(0x1C1830, 0x262040, WrappedNoise(x, 25.0, y / 9.0, 49) * 0.3);
            if (y > h2) c = MixRgb(0x0C0A14, 0x14101C, WrappedNoise(x, 25.0, y / 9.0, 50) * 0.5);
            // the foot of the hills fades into the sky of the top row
            if (y >= ShowH - ShowFadeRows)
                c = MixRgb(c, ShowSky(x, 0), double(y - (ShowH - ShowFadeRows) + 1) / ShowFadeRows);
            PutPixel(p, x, y, c);
        }
    // a dim moon with a faint halo, right of the plaque
    for (int y = 130; y < 250; ++y)
        for (int x = 470; x < 600; ++x) {
            double d = std::hypot(x - 535.0, y - 190.0);
            if (d < 30) {
                double shade = SmoothNoise(x / 10.0, y / 10.0, 51) * 0.15;
                BlendPixel(p, x, y, MixRgb(0x8A8470, 0x6A6658, shade),
                           std::clamp(30 - d, 0.0, 1.0));
            } else if (d < 60) {
                BlendPixel(p, x, y, 0x6A6090, (60 - d) / 60 * 0.2);
            }
        }
    // floating memories: small dim squares drifting up from the hills
    Rng r = MakeRng(52);
    for (int i = 0; i < 26; ++i) {
        int cx = 40 + NextInt(r, 560), cy = 160 + NextInt(r, 220), s = 3 + NextInt(r, 6);
        uint32_t col = MixRgb(0xFFE8A0, 0xA0E0FF, NextUnit(r));
        for (int y = cy - 3 * s; y <= cy + 3 * s; ++y)
            for (int x = cx - 3 * s; x <= cx + 3 * s; ++x) {
                if (x >= PlaqueX1 && x <= PlaqueX2 && y >= PlaqueY1 && y <= PlaqueY2) continue;
                double d = std::max(std::abs(x - cx), std::abs(y - cy));
                if (d <= s)
                    BlendPixel(p, x, y, col, 0.3);
                else
                    BlendPixel(p, x, y, col, 0.1 * (1 - (d - s) / (2.0 * s)));
            }
    }
    // a lone figure on the near hill, looking at the moon
    int fx = 140, fy = int(390 - 50 * WrappedNoise(140, 80.0, 2.5, 47) -
                           12 * WrappedNoise(140, 20.0, 3.5, 48));
    FillRect(p, fx - 4, fy - 44, fx + 4, fy, 0x020206);
    FillRect(p, fx - 5, fy - 56, fx + 5, fy - 46, 0x020206);
    // the two wisps of mist
    for (int y = PlaqueY1; y <= PlaqueY2; ++y)
        for (int x = PlaqueX1; x <= PlaqueX2; ++x) {
            const double a = MistAt(x, y);
            const double grain = SmoothNoise(x / 30.0, y / 6.0, 53) * 0.06;
            if (a > 0) BlendPixel(p, x, y, MixRgb(0xC4C0D4, 0xB0ACC4, grain * 8), a);
        }
    return p;
}

// A sprite sheet of n frames of w x h pixels in one row, painted by a function of
// (frame, x, y) that returns magenta for the see-through pixels.
template <class Paint>
Picture MakeSheet(int frames, int w, int h, Paint paint) {
    Picture p = MakePicture(frames * w, h, Magenta);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                PutPixel(p, f * w + x, y, paint(f, x, y));
    return p;
}

Picture MakeFire() {
    // 3 x 4 cells: logs at the bottom, flames flickering above
    static const char* frames[4][4] = {
        {".o.", "oyo", "yRy", "lll"},
        {"o..", ".oy", "oyR", "lll"},
        {".o.", "yo.", "Ryo", "lll"},
        {"..o", "oy.", "yRy", "lll"},
    };
    return MakeSheet(4, 3, 4, [](int f, int x, int y) -> uint32_t {
        switch (frames[f][y][x]) {
        case 'o':
            return 0xF08020;
        case 'y':
            return 0xFFD850;
        case 'R':
            return 0xFFF4C8;
        case 'l':
            return 0x5A3A20;
        default:
            return Magenta;
        }
    });
}

Picture MakeWisp() {
    return MakeSheet(4, 3, 3, [](int f, int x, int y) -> uint32_t {
        bool centre = x == 1 && y == 1;
        bool arm = (x == 1) != (y == 1);
        if (centre) return f % 2 ? 0xE0FFFF : 0xB0F0FF;
        if (arm && ((f + x + y) % 4) < 2) return 0x60C0E0;
        return Magenta;
    });
}

Picture MakeGate() {
    // a stone arch 6 x 9 with a swirling light inside
    return MakeSheet(8, 6, 9, [](int f, int x, int y) -> uint32_t {
        bool stone = y <= 1 || x == 0 || x == 5;
        if (y == 0 && (x == 0 || x == 5)) return Magenta;
        if (stone) return (x + y) % 3 ? 0x6A6470 : 0x58525E;
        double a = std::sin((x * 1.3 + y * 0.9 + f * Pi / 4));
        return MixRgb(0x402870, 0xC8A0FF, 0.5 + 0.5 * a);
    });
}

// A bevelled box drawn into the GUI texture: light top-left edge, dark bottom-right.
void Bevel(Picture& p, int x1, int y1, int x2, int y2, uint32_t face, uint32_t light, uint32_t dark,
           bool pressed) {
    FillRect(p, x1, y1, x2, y2, face);
    uint32_t tl = pressed ? dark : light, br = pressed ? light : dark;
    FillRect(p, x1, y1, x2, y1, tl);
    FillRect(p, x1, y1, x1, y2, tl);
    FillRect(p, x1, y2, x2, y2, br);
    FillRect(p, x2, y1, x2, y2, br);
}

Picture MakeGui() {
    Picture p = MakePicture(144, 72, 0x000000); // black is the see-through key
    // three button looks: at rest, under the pointer, held down
    const uint32_t faces[3] = {0x28324A, 0x3A4C70, 0x1C2436};
    for (int look = 0; look < 3; ++look) {
        int y = 24 * look;
        Bevel(p, 0, y + 1, 31, y + 22, faces[look], 0x8094C0, 0x0A0C14, look == 2);
        FillRect(p, 1, y + 2, 30, y + 2, MixRgb(faces[look], 0xFFFFFF, 0.15));
        // rounded ends: leave the outer corner pixels clear
        for (int cy : {y + 1, y + 22})
            for (int cx : {0, 31})
                PutPixel(p, cx, cy, 0x000000);
    }
    // window frame (64..111 x 0..47): caption band on top, body below
    Bevel(p, 64, 0, 111, 47, 0x141A2C, 0x7080B0, 0x080A10, false);
    FillRect(p, 65, 1, 110, 19, 0x2A3C66);
    FillRect(p, 65, 20, 110, 21, 0x7080B0);
    FillRect(p, 65, 22, 110, 22, 0x0A0C14);
    // panel frame (112..143 x 0..31): rounded plate with a thin light rim
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double cx = std::clamp(x + 0.5, 6.0, 26.0), cy = std::clamp(y + 0.5, 6.0, 26.0);
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d > 6) continue;
            uint32_t c = d > 4.8 ? 0x8090B8 : 0x182038;
            PutPixel(p, 112 + x, y, c);
        }
    return p;
}

// --- The texts over Show.gif ---------------------------------------------------------------

// Relative luminance of a 0xRRGGBB colour, and the contrast ratio of two luminances.
double Luminance(uint32_t rgb) {
    auto lin = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(int(rgb >> 16)) + 0.7152 * lin(int((rgb >> 8) & 255)) +
           0.0722 * lin(int(rgb & 255));
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The game font as the engine draws it: its picture, and the info file's glyph rectangles in
// it, offsets and advances.
struct GameFont {
    Picture Atlas;
    TFontGlyph Glyphs[256] = {};
};

bool LoadGameFont(const std::string& root, GameFont& f) {
    if (!ReadTga32(OutPath(root, "Data/Fonts/Font.tga"), f.Atlas)) return false;
    TFontInfo info;
    if (!FontInfoLoad(OutPath(root, "Data/Fonts/FontInfo.vfi"), info, f.Atlas.W, f.Atlas.H))
        return false;
    std::copy(std::begin(info.Glyphs), std::end(info.Glyphs), std::begin(f.Glyphs));
    return true;
}

// One line of text in a colour at a scale, its left edge or centre at x, its top at y: every
// screen pixel its glyphs cover with at least half their alpha is handed to 'ink'.
template <class Ink>
void ForInk(const GameFont& f, const std::string& cp1251, double x, double y, double scale,
            bool centred, Ink ink) {
    double width = 0;
    for (unsigned char c : cp1251)
        if (f.Glyphs[c].Present) width += f.Glyphs[c].Advance * scale;
    double pen = centred ? x - width / 2 : x;
    for (unsigned char c : cp1251) {
        const TFontGlyph& g = f.Glyphs[c];
        if (!g.Present) continue;
        const double gx = pen + g.XOffset * scale, gy = y + g.YOffset * scale;
        for (int py = int(std::floor(gy)); py < int(std::ceil(gy + g.H * scale)); ++py)
            for (int px = int(std::floor(gx)); px < int(std::ceil(gx + g.W * scale)); ++px) {
                const int ax = g.X + int((px + 0.5 - gx) / scale);
                const int ay = g.Y + int((py + 0.5 - gy) / scale);
                if (ax < g.X || ay < g.Y || ax >= g.X + g.W || ay >= g.Y + g.H) continue;
                if (f.Atlas.Rgba[(size_t(ay) * f.Atlas.W + ax) * 4 + 3] >= 128) ink(px, py);
            }
        pen += g.Advance * scale;
    }
}

// The lowest contrast of a text's ink over the picture (shifted by dx, dy and tiled).
double LowestContrast(const Picture& show, const GameFont& f, const std::string& text,
                      uint32_t colour, double x, double y, double scale, bool centred, int dx,
                      int dy) {
    const double lt = Luminance(colour);
    double lowest = 1e9;
    ForInk(f, text, x, y, scale, centred, [&](int px, int py) {
        const int sx = ((px - dx) % 640 + 640) % 640, sy = ((py - dy) % 480 + 480) % 480;
        lowest = std::min(lowest, Contrast(lt, Luminance(PixelRgb(show, sx, sy))));
    });
    return lowest;
}

// Checks that the texts the game draws over Show.gif read at 4.5 : 1 at least: the fifth
// intro card's three lines at full opacity, and the memory screen's hint at every view the
// story's memories bring to rest. Prints each shortfall; false when there is one.
bool CheckShowContrast(const std::string& root) {
    GameFont font;
    if (!LoadGameFont(root, font)) {
        std::printf("the game font under %s/Data/Fonts is missing\n", root.c_str());
        return false;
    }
    const Picture show = Unindex(Quantise(MakeShow()));
    constexpr double Needed = 4.5;
    bool ok = true;
    auto report = [&](const std::string& what, double c) {
        std::printf("%-44s lowest contrast %5.2f\n", what.c_str(), c);
        if (c < Needed) ok = false;
    };
    // The fifth card, in the colours and places the intro gives its lines; the title at its
    // largest scale.
    const TLogo& card = Logos[5];
    report("card 5, upper line (dark grey)",
           LowestContrast(show, font, card.Line1, 0x404040, 320, 224, 0.7, true, 0, 0));
    report("card 5, title (white)", LowestContrast(show, font, card.Line2, 0xFFFFFF, 320, 240,
                                                   card.Scale * 1.2 * 1.2, true, 0, 0));
    report("card 5, lower line (dark red)",
           LowestContrast(show, font, card.Line3, 0x702C00, 320, 276, 0.7, true, 0, 0));
    // The memory screen's hint over the tiled picture, with each memory selected: at rest the
    // tiles start at the view offset's remainders less 960 and 720.
    LoadStoryFrom(OutPath(root, "Data"), "story");
    double lowest = 1e9;
    for (const TMyMemory& m : Memories) {
        const int sx = 320 - m.X, sy = 240 - m.Y;
        lowest =
            std::min(lowest, LowestContrast(show, font, Utf8ToCp1251("[ESC] - выход"), 0xFFFF00, 8,
                                            8, 0.4, false, sx % 640 - 320, sy % 480 - 240));
    }
    if (!Memories.empty()) report("memory screen hint (yellow), every selection", lowest);
    return ok;
}

} // namespace

// The window icon: a rounded night-blue square, a pale crescent, two lines of water.
Picture MakeIcon() {
    constexpr int Side = 32;
    Picture p = MakePicture(Side, Side, 0, 0);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            double cx = x + 0.5, cy = y + 0.5;
            // Rounded corners of radius 6, smoothed over a pixel.
            double qx = std::max(std::fabs(cx - 16) - 10, 0.0),
                   qy = std::max(std::fabs(cy - 16) - 10, 0.0);
            double inside = std::clamp(6.5 - std::hypot(qx, qy), 0.0, 1.0);
            if (inside <= 0) continue;
            uint32_t c = MixRgb(0x101838, 0x283c70, cy / Side);
            double moon = std::clamp(7.5 - std::hypot(cx - 17, cy - 12), 0.0, 1.0) *
                          std::clamp(std::hypot(cx - 20.5, cy - 9.5) - 6.0, 0.0, 1.0);
            c = MixRgb(c, 0xF0E8B0, moon);
            double wave1 = 22 + 1.5 * std::sin(cx * Pi / 5),
                   wave2 = 26 + 1.5 * std::sin(cx * Pi / 5 + 2);
            double water = std::max(std::clamp(1.2 - std::fabs(cy - wave1), 0.0, 1.0),
                                    std::clamp(1.2 - std::fabs(cy - wave2), 0.0, 1.0) * 0.7);
            c = MixRgb(c, 0x70B8E8, water);
            PutPixel(p, x, y, c, uint8_t(std::lround(inside * 255)));
        }
    return p;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check-contrast")
        return CheckShowContrast(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_pictures OUTPUT_ROOT | --check-contrast REPO_ROOT\n");
        return 2;
    }
    const std::string root = argv[1];
    bool ok = WriteTga32(OutPath(root, "Data/Textures/Cursor.tga"), MakeCursor()) &&
              WriteGif(OutPath(root, "Data/Textures/Show.gif"), MakeShow()) &&
              WriteTga32(OutPath(root, "Data/Textures/fire.tga"), MakeFire()) &&
              WriteTga32(OutPath(root, "Data/Textures/wisp.tga"), MakeWisp()) &&
              WriteTga32(OutPath(root, "Data/Textures/gate.tga"), MakeGate()) &&
              WriteTga32(OutPath(root, "Data/Gui/Gui.tga"), MakeGui()) &&
              WriteTga32(OutPath(root, "Data/Engine/Icon.tga"), MakeIcon());
    return ok ? 0 : 1;
}
