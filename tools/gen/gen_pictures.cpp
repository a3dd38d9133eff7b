// Writes the game's pictures:
//   Data/Textures/Cursor.tga   64 x 64 ring pointer with alpha, centred on the pointer
//   Data/Textures/Show.gif     640 x 480 night sky that tiles (fifth intro card, memory screen)
//   Data/Textures/fire.tga, wisp.tga, gate.tga   sprite sheets on magenta, frames in a row
//   Data/Gui/Gui.tga           button looks, window frame and panel frame; black is clear
//   Data/Engine/Icon.tga       32 x 32 window icon: a crescent over night water
// Usage: gen_pictures OUTPUT_ROOT
//        gen_pictures --check-contrast REPO_ROOT   (the texts drawn over Show.gif read)
//        gen_pictures --check-tiling               (Show.gif tiles without a seam)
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

// Show.gif is the fifth intro card's picture and the memory screen's background, which
// tiles it three by three and pans it with the view: a night sky with nothing in it that one
// would see twice. Every part of it repeats every ShowW columns and every ShowH rows (its
// noise on lattices that wrap, its haze band slanted by exactly one height a width, its stars
// drawn round the edges), so that no tile's edge shows at any pan. It stays dark: the
// memory screen's plates and texts lie over it, and the card's two dim lines (the game's dark
// grey and dark red) read over it about as well as over black; the places of their ink are
// kept free of stars.
constexpr int ShowW = 640, ShowH = 480;

struct InkBox {
    int X1, Y1, X2, Y2;
};
constexpr InkBox CardDimInk[] = {
    {295, 228, 344, 240}, // "named", at y 224
    {243, 280, 397, 292}, // "based on ...", at y 276
};
constexpr int StarClearance = 6; // pixels between a star and the dim lines' ink

// Value noise whose lattice of cells `cell` pixels wide wraps round the picture.
double WrappedNoise(double x, double y, int cell, uint32_t seed) {
    const int nx = ShowW / cell, ny = ShowH / cell;
    const double gx = x / cell, gy = y / cell;
    const int x0 = int(std::floor(gx)), y0 = int(std::floor(gy));
    double fx = gx - x0, fy = gy - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        return Noise2(((i % nx) + nx) % nx, ((j % ny) + ny) % ny, seed);
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

// How thick the haze band is at a pixel, 0..1: a slanted band, one height down every width,
// across the picture's corners and as far from its middle (and the card's lines) as it goes.
double HazeAt(int x, int y) {
    constexpr double Slope = double(ShowH) / ShowW, Centre = ShowH / 2.0, HalfWidth = 46;
    double off = std::fmod(y - Slope * x - Centre, double(ShowH));
    if (off < 0) off += ShowH;
    const double across = std::min(off, ShowH - off) / std::hypot(1.0, Slope);
    const double band = std::exp(-(across / HalfWidth) * (across / HalfWidth));
    return band * (0.45 + 0.55 * WrappedNoise(x, y, 40, 61) * WrappedNoise(x, y, 80, 62));
}

Picture MakeShow() {
    Picture p = MakePicture(ShowW, ShowH, 0);
    // The sky, darker and lighter in slow patches, and the haze.
    for (int y = 0; y < ShowH; ++y)
        for (int x = 0; x < ShowW; ++x) {
            const double shade = 0.55 * WrappedNoise(x, y, 160, 63) +
                                 0.3 * WrappedNoise(x, y, 80, 64) +
                                 0.15 * WrappedNoise(x, y, 40, 65);
            const uint32_t sky = MixRgb(0x020310, 0x090B22, shade);
            PutPixel(p, x, y, MixRgb(sky, 0x262848, 0.38 * HazeAt(x, y)));
        }
    // The stars: mostly faint, thicker in the haze, none on the card's dim lines; a brighter
    // one glows into its four neighbours. Drawn round the edges, so the tiles meet.
    Rng r = MakeRng(66);
    for (int i = 0; i < 900; ++i) {
        const int x = NextInt(r, ShowW), y = NextInt(r, ShowH);
        const double light = NextUnit(r), keep = NextUnit(r);
        if (keep > 0.3 + 0.7 * HazeAt(x, y)) continue;
        bool onInk = false;
        for (const InkBox& b : CardDimInk)
            onInk = onInk || (x >= b.X1 - StarClearance && x <= b.X2 + StarClearance &&
                              y >= b.Y1 - StarClearance && y <= b.Y2 + StarClearance);
        if (onInk) continue;
        const double a = 0.25 + 0.75 * light * light * light;
        BlendPixel(p, x, y, 0x626A82, a);
        if (a > 0.7)
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                BlendPixel(p, (x + dx + ShowW) % ShowW, (y + dy + ShowH) % ShowH, 0x4A5068, 0.3);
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

// Checks that the texts the game draws over Show.gif read: the fifth intro card's white
// title and the memory screen's yellow hint (at every view the story's memories bring to
// rest) at 4.5 : 1 at least; the card's two dim lines, in the game's dark grey and dark red
// that read only about 2 : 1 even over black, at nine tenths of what they read over black.
// Prints each figure; false when one falls short.
bool CheckShowContrast(const std::string& root) {
    GameFont font;
    if (!LoadGameFont(root, font)) {
        std::printf("the game font under %s/Data/Fonts is missing\n", root.c_str());
        return false;
    }
    const Picture show = Unindex(Quantise(MakeShow()));
    constexpr double Needed = 4.5, DimShare = 0.9;
    bool ok = true;
    auto report = [&](const std::string& what, double c, double needed) {
        std::printf("%-44s lowest contrast %5.2f (needs %4.2f)\n", what.c_str(), c, needed);
        if (c < needed) ok = false;
    };
    auto onBlack = [](uint32_t colour) { return DimShare * Contrast(Luminance(colour), 0); };
    // The fifth card, in the colours and places the intro gives its lines; the title at its
    // largest scale.
    const TLogo& card = Logos[5];
    report("card 5, upper line (dark grey)",
           LowestContrast(show, font, card.Line1, 0x404040, 320, 224, 0.7, true, 0, 0),
           onBlack(0x404040));
    report("card 5, title (white)",
           LowestContrast(show, font, card.Line2, 0xFFFFFF, 320, 240, card.Scale * 1.2 * 1.2, true,
                          0, 0),
           Needed);
    report("card 5, lower line (dark red)",
           LowestContrast(show, font, card.Line3, 0x702C00, 320, 276, 0.7, true, 0, 0),
           onBlack(0x702C00));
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
    if (!Memories.empty()) report("memory screen hint (yellow), every selection", lowest, Needed);
    return ok;
}

// Checks that Show.gif tiles without a seam: across the edge where one tile meets the next
// (its last column beside its first, its last row over its first) neighbouring pixels differ
// no more, on average, than across the most different pair of neighbouring columns or rows
// inside it. Prints the figures; false when an edge stands out.
bool CheckShowTiling() {
    const Picture show = Unindex(Quantise(MakeShow()));
    auto step = [&](int x1, int y1, int x2, int y2) {
        const uint32_t a = PixelRgb(show, x1, y1), b = PixelRgb(show, x2, y2);
        int d = 0;
        for (int shift : {0, 8, 16})
            d += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
        return d;
    };
    auto columns = [&](int x1, int x2) {
        double sum = 0;
        for (int y = 0; y < show.H; ++y)
            sum += step(x1, y, x2, y);
        return sum / show.H;
    };
    auto rows = [&](int y1, int y2) {
        double sum = 0;
        for (int x = 0; x < show.W; ++x)
            sum += step(x, y1, x, y2);
        return sum / show.W;
    };
    double inColumns = 0, inRows = 0;
    for (int x = 0; x + 1 < show.W; ++x)
        inColumns = std::max(inColumns, columns(x, x + 1));
    for (int y = 0; y + 1 < show.H; ++y)
        inRows = std::max(inRows, rows(y, y + 1));
    const double acrossX = columns(show.W - 1, 0), acrossY = rows(show.H - 1, 0);
    std::printf("step across the side edges %5.2f, inside at most %5.2f\n", acrossX, inColumns);
    std::printf("step across the top edge   %5.2f, inside at most %5.2f\n", acrossY, inRows);
    return acrossX <= inColumns && acrossY <= inRows;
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
    if (argc == 2 && std::string(argv[1]) == "--check-tiling") return CheckShowTiling() ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_pictures OUTPUT_ROOT | --check-contrast REPO_ROOT | "
                             "--check-tiling\n");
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
