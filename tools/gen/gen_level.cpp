// Writes the level picture (collision map and foreground) and its backdrop:
//   Data/Levels/level.bmp       one pixel per cell: magenta free, red the start, blue drips,
//                               any other colour solid rock drawn in that colour
//   Data/Levels/level_Mask.bmp  the backdrop in the same cells (sky, hills, caves)
// Usage: gen_level OUTPUT_ROOT
#include "content_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int LevelW = 800;
constexpr int LevelH = 128;
constexpr uint32_t Free = 0xFF00FF;
constexpr uint32_t Start = 0xFF0000;
constexpr uint32_t Drip = 0x0000FF;

// A run of columns whose ground starts at one row (the first solid row).
struct Ground {
    int X1, X2, Top;
};

// The ground line from left to right; the walls at both ends are added separately.
constexpr Ground Grounds[] = {
    {6, 39, 64},    // start meadow with a camp fire
    {40, 42, 63},   // one-cell steps up
    {43, 45, 62},   //
    {46, 48, 61},   //
    {49, 51, 60},   //
    {52, 54, 59},   //
    {55, 85, 58},   // the old man's meadow
    {86, 125, 53},  // a ledge five rows up: jump
    {126, 134, 60}, // a dip seven rows deep, nine cells wide: jump over it; a fall into it
                    // (even from a jump's top) lands softly, and a jump leads out
    {135, 160, 55}, // the girl's bank
    {161, 183, 61}, // the girl's pool (water rows 55..60), banks level with the surface
    {184, 200, 55}, //
    {201, 208, 61}, // ledges down into the valley, six rows each
    {209, 216, 67}, //
    {217, 224, 73}, //
    {225, 232, 79}, // left bank of the deep pool
    {233, 262, 95}, // deep pool (water rows 79..94), banks level with the surface
    {263, 290, 79}, // right bank, the fisherman
    {291, 302, 73}, // ledges up out of the valley: jump
    {303, 314, 67}, //
    {315, 326, 61}, //
    {327, 345, 55}, //
    {346, 365, 49}, // the sleepwalker's plateau; he stands on its right edge
    {366, 420, 57}, // the lower field below it
    {421, 481, 52}, // the last rise, down to the lake
    {482, 619, 71}, // the lake under the cliff (water rows 52..70), banks level with the surface
    {620, 651, 52}, // its right bank and the bell tower's floor (under its stair)
    {652, 662, 22}, // the tower's buttress, its balcony on top
    {663, 668, 28}, // the stair down from the balcony, six rows a step: walk off
    {669, 674, 34}, //
    {675, 680, 40}, //
    {681, 686, 46}, //
    {687, 793, 52}, // the stair's foot, the low vault and the gate's field
};

// Floating rocks: rectangles of solid stone in the air, both corners included.
struct Rect {
    int X1, Y1, X2, Y2;
};
// The low vault's roof: rows 38..47 leave four rows over the ground, too low to jump; a
// passage in the roof runs over the vault's pit (VaultOpenings), high enough that a jump up
// into it, with Right pressed in the air at any moment, carries the player onto its floor of
// a single row of stone. It ends well before the gate,
// so that the watchman outside it and the gatekeeper in the gate stand out of each other's
// reach.
constexpr Rect VaultRoof = {697, 38, 754, 47};
constexpr Rect Floaters[] = {
    {20, 44, 34, 47},   // over the start meadow (drips onto stone)
    {166, 40, 180, 42}, // over the shallow pool (drips into water)
    {238, 64, 258, 72}, // the grotto's roof over the deep pool: a diver rising fast bumps it
                        // instead of shooting out of the water; it drips into the pool
    {268, 64, 282, 66}, // over the right bank (drips onto stone)
    {392, 38, 404, 40}, // a stepping stone in the sky above the field
    // the high ridge: stones up from the sleepwalker's plateau, the ridge, stones down to the
    // last rise (six or seven rows between neighbours, one jump each)
    {354, 43, 361, 44}, //
    {362, 37, 369, 38}, //
    {370, 31, 377, 32}, //
    {378, 25, 385, 26}, //
    {386, 21, 418, 23}, // the ridge itself
    {419, 27, 425, 28}, //
    {426, 33, 432, 34}, //
    {433, 39, 439, 40}, //
    {440, 45, 446, 46}, //
    // the bell tower: its walls and roof, and inside a stair of five stone blocks, each six
    // rows higher than the last and solid down to the floor: the riser stops a player who
    // walks on (no stepping off while the jump waits for its slow tick), nothing hangs over
    // a step, and a fall from a step lands on the one below it
    {626, 6, 627, 46},  // the left wall over the door
    {626, 4, 655, 5},   // the roof
    {652, 6, 655, 15},  // the right wall over the way out
    {632, 46, 635, 51}, //
    {636, 40, 639, 51}, //
    {640, 34, 643, 51}, //
    {644, 28, 647, 51}, //
    {648, 22, 651, 51}, // the top step runs out through the right wall onto the balcony
    VaultRoof,
};

// The cave under the lower field: hollows carved out of the ground, both corners included,
// then rock put back inside them as ledges, banks and the pool's floor (CaveRocks); and the
// vault's pit.
constexpr Rect Hollows[] = {
    {368, 64, 419, 91}, // the cave's hall
    {380, 57, 383, 63}, // the shaft down from the field, far enough from the plateau
    {410, 57, 419, 63}, // the way up and out, just before the last rise
    {405, 60, 409, 63}, // headroom over the last ledge but one: a jump straight up from it
                        // rises high enough, and Right in the air then carries onto the next
    {720, 52, 731, 89}, // the pit in the low vault, too deep to fall into and live
};
constexpr Rect CaveRocks[] = {
    {368, 69, 385, 91}, // the ledge under the shaft
    {386, 78, 387, 91}, // the pool's left bank, level with its surface
    {399, 78, 404, 91}, // its right bank, where the echo stands
    {405, 72, 409, 91}, // three ledges up, six rows each
    {410, 66, 414, 91}, //
    {415, 60, 419, 91}, //
};

struct Cell {
    int X, Y;
};
constexpr Cell StartCell = {12, 63};
// Drips only where water gathers: one into the girl's pool, two into the deep pool.
constexpr Cell Drips[] = {
    {172, 43}, {244, 73}, {252, 73}, {393, 64}, // from the cave's ceiling into its pool
};

// The pools: open columns X1..X2, water rows Y1 (the surface) to Y2 (above the floor).
constexpr Rect Pools[] = {
    {161, 55, 183, 60}, // the girl's pool
    {233, 79, 262, 94}, // the deep pool
    {388, 78, 398, 91}, // the cave's pool
    {482, 52, 619, 70}, // the lake under the cliff, and the way under it
};

bool InGround(int x, int y) {
    if (x < 6 || x >= LevelW - 6 || y >= LevelH - 6) return true;
    for (const Ground& g : Grounds)
        if (x >= g.X1 && x <= g.X2) return y >= g.Top;
    return true;
}

bool InRect(const Rect& r, int x, int y) {
    return x >= r.X1 && x <= r.X2 && y >= r.Y1 && y <= r.Y2;
}

// Inside the cave: its hall and the rock put back in it, below the field's earth.
bool InCave(int x, int y) {
    return x >= 366 && x <= 420 && y >= 64;
}

// The bell tower: brick walls, roof and the stair's blocks over its floor, and the dark
// inside behind them.
constexpr Rect Tower = {626, 4, 655, 51};
constexpr Rect TowerInside = {628, 6, 651, 51};

bool InTower(int x, int y) {
    return InRect(Tower, x, y);
}

// Brick in rows two cells high, each brick four cells long, every other row shifted.
uint32_t BrickColour(int x, int y, bool inside) {
    const int row = y / 2, shift = (row % 2) * 2;
    const bool mortar = (y % 2 == 1) || ((x + shift) % 4 == 0);
    const double n = Noise2((x + shift) / 4, row, 41) * 0.5 + Noise2(x, y, 42) * 0.2;
    if (inside) return mortar ? 0x141218 : Rgb(46 + 26 * n, 30 + 16 * n, 30 + 14 * n);
    return mortar ? Rgb(70, 62, 58) : Rgb(128 + 50 * n, 70 + 26 * n, 54 + 20 * n);
}

// In one of the cave's hollows (the hall, the shaft, the way out).
bool InHollow(int x, int y) {
    for (const Rect& r : Hollows)
        if (InRect(r, x, y)) return true;
    return false;
}

// The cliff over the lake: two walls standing in the water down to row 62, the way under
// them along the lake's floor, and a crack between them open to the air. Their tops are
// ragged, from row 31 to 37, out of reach of a jump from the bank (row 51) or the water.
// Towards the crack, and towards the open water past the second wall, each wall's underside
// rises a row a column (FunnelCols): a swimmer the water lifts against the rock there is not
// stopped by the next column and drifts on, up into the air. The crack is wider than a
// swimmer carried on by Right drifts before the water lifts him clear of the second wall.
constexpr Rect CliffWalls[] = {{502, 31, 531, 62}, {544, 31, 575, 62}};
constexpr int FunnelCols = 8;
constexpr int LakeSurface = 52;
// A stone wedged in the crack high over the water: a swimmer who shoots up out of it bumps
// the stone instead of flying high, so that he falls back softly.
constexpr Rect CrackStone = {532, 44, 543, 45};

bool InCliff(int x, int y) {
    for (const Rect& r : CliffWalls)
        if (InRect(r, x, y)) {
            const int top = r.Y1 + int(6.99 * SmoothNoise(x / 6.0, 0.5, 60));
            const int bottom = r.Y2 - std::max(0, x - (r.X2 - FunnelCols));
            return y >= top && y <= bottom;
        }
    return InRect(CrackStone, x, y);
}

// The low vault's openings in its roof: the passage over the pit, the gap up into it from
// the vault's floor and the gap down out of it beyond the pit.
constexpr Rect VaultOpenings[] = {
    {712, 40, 739, 46}, // the passage over the pit, its floor a single row of stone
    {712, 47, 715, 47}, // the way up: a jump from the floor under it, with Right
    {736, 47, 739, 47}, // the way down, beyond the pit
};

bool InVaultOpening(int x, int y) {
    for (const Rect& r : VaultOpenings)
        if (InRect(r, x, y)) return true;
    return false;
}

// In the vault: its roof with the passage in it, and the four rows under it.
bool UnderVaultRoof(int x, int y) {
    return x >= VaultRoof.X1 && x <= VaultRoof.X2 && y >= VaultRoof.Y1 && y <= VaultRoof.Y2 + 4;
}

bool IsSolid(int x, int y) {
    for (const Rect& r : CaveRocks)
        if (InRect(r, x, y)) return true;
    for (const Rect& r : Hollows)
        if (InRect(r, x, y)) return false;
    if (InVaultOpening(x, y)) return false;
    if (InGround(x, y) || InCliff(x, y)) return true;
    for (const Rect& r : Floaters)
        if (InRect(r, x, y)) return true;
    return false;
}

// Stone colours by depth below the open cell above, with grain and cracks.
uint32_t RockColour(int x, int y, int depth, bool underWater) {
    double n = SmoothNoise(x / 5.0, y / 3.0, 11) * 0.6 + Noise2(x, y, 12) * 0.4;
    if (depth <= 1 && !underWater) {
        // grass: a bright top row, a darker second row
        double g = depth == 0 ? 150 + 50 * n : 110 + 30 * n;
        return Rgb(40 + 30 * n, g, 40 + 20 * n);
    }
    // under water: dark silt, so that no pale floor shows through the water and every pool
    // looks as deep as it is
    if (depth <= 5 && underWater) return Rgb(22 + 14 * n, 30 + 16 * n, 36 + 16 * n);
    if (depth <= 5) return Rgb(110 + 40 * n, 76 + 26 * n, 48 + 16 * n); // earth
    double band = SmoothNoise(x / 23.0, y / 4.0, 13);
    double crack = Noise2(x, y, 14) < 0.05 ? -30 : 0;
    double base = 88 + 50 * n + 20 * band + crack - std::min(30, (depth - 6)) * 0.8;
    return Rgb(base * 1.02, base * 0.95, base * 0.92);
}

// The pool whose water holds the cell, or null.
const Rect* PoolAt(int x, int y) {
    for (const Rect& r : Pools)
        if (x >= r.X1 && x <= r.X2 && y >= r.Y1 && y <= r.Y2) return &r;
    return nullptr;
}

bool IsWaterCell(int x, int y) {
    return PoolAt(x, y) != nullptr;
}

Picture MakeLevel() {
    Picture p = MakePicture(LevelW, LevelH, Free);
    for (int x = 0; x < LevelW; ++x) {
        int depth = 0;
        bool underWater = false;
        for (int y = 0; y < LevelH; ++y) {
            if (!IsSolid(x, y)) {
                depth = 0;
                underWater = IsWaterCell(x, y);
                continue;
            }
            // the border walls and the deep rock carry no grass
            int d = (y == 0 || x < 6 || x >= LevelW - 6) ? 99 : depth;
            uint32_t c = RockColour(x, y, d, underWater);
            if (InCave(x, y) && d <= 5 && !underWater) // bare wet stone: no grass, no earth
                c = MixRgb(RockColour(x, y, 8, false), 0x305048, 0.3);
            if (InTower(x, y)) c = BrickColour(x, y, false);
            if (InRect(TowerInside, x, y)) // the ledges: worn pale stone slabs
                c = d == 0 ? Rgb(196 + 30 * Noise2(x, y, 44), 184, 150)
                           : Rgb(132 + 30 * Noise2(x, y, 45), 120, 104);
            if (x >= VaultRoof.X1 && x <= VaultRoof.X2 && d <= 1 &&
                UnderVaultRoof(x, y - 1 - d)) // no grass in the dark under the roof
                c = RockColour(x, y, 3, false);
            if (InRect(VaultRoof, x, y) && y > VaultRoof.Y1) // the vault's roof: grey masonry
                c = MixRgb(BrickColour(x, y, false), 0x9A9A96, 0.75);
            if (InCliff(x, y) && (d > 1 || InRect(CrackStone, x, y))) // the cliff: grey, mossy
                c = MixRgb(RockColour(x, y, 8, false), 0x406048,
                           0.25 + 0.3 * SmoothNoise(x / 4.0, y / 4.0, 43));
            if (c == Free || c == Start || c == Drip) c ^= 0x010101;
            PutPixel(p, x, y, c);
            ++depth;
        }
    }
    for (const Cell& d : Drips)
        PutPixel(p, d.X, d.Y, Drip);
    PutPixel(p, StartCell.X, StartCell.Y, Start);
    return p;
}

// Hills: a silhouette line at row base - amplitude * noise.
int HillLine(int x, double base, double amp, double scale, uint32_t seed) {
    double h =
        SmoothNoise(x / scale, 0.5, seed) * 0.7 + SmoothNoise(x / (scale / 3), 1.5, seed) * 0.3;
    return int(base - amp * h);
}

Picture MakeBackdrop() {
    Picture p = MakePicture(LevelW, LevelH, 0);
    for (int y = 0; y < LevelH; ++y)
        for (int x = 0; x < LevelW; ++x) {
            // sky: deep blue at the top to a pale violet dusk at the horizon
            double t = std::clamp(y / 70.0, 0.0, 1.0);
            uint32_t c = MixRgb(0x101838, 0xB08CB0, t * t);
            if (y > 50) c = MixRgb(c, 0xE0A080, std::clamp((y - 50) / 25.0, 0.0, 1.0) * 0.6);
            if (Noise2(x, y, 21) > 0.985 && y < 40) c = MixRgb(c, 0xFFFFF0, 0.5 + 0.5 * (1 - t));
            // far hills, then near hills
            if (y >= HillLine(x, 64, 26, 60, 22))
                c = MixRgb(0x5A5078, 0x7A6A90, Noise2(x, y, 23) * 0.3);
            if (y >= HillLine(x, 74, 22, 35, 24))
                c = MixRgb(0x3A3850, 0x4A4460, Noise2(x, y, 25) * 0.4);
            // underground: dark cave stone with a faint vein of light
            if (y >= HillLine(x, 86, 10, 20, 26)) {
                double n = SmoothNoise(x / 6.0, y / 6.0, 27) * 0.7 + Noise2(x, y, 28) * 0.3;
                c = Rgb(30 + 26 * n, 26 + 20 * n, 34 + 26 * n);
                if (SmoothNoise(x / 9.0, y / 9.0, 29) > 0.82) c = MixRgb(c, 0x60B0C0, 0.35);
            }
            // the cave: dark wet stone behind its hollows
            if (InHollow(x, y) && !IsSolid(x, y)) {
                double n = SmoothNoise(x / 5.0, y / 4.0, 32) * 0.7 + Noise2(x, y, 33) * 0.3;
                c = Rgb(22 + 20 * n, 24 + 22 * n, 30 + 24 * n);
            }
            // the crack between the cliff's walls, where a swimmer can breathe: dark stone
            if (x > CliffWalls[0].X2 && x < CliffWalls[1].X1 && y < LakeSurface &&
                InCliff(CliffWalls[0].X2, y) && InCliff(CliffWalls[1].X1, y)) {
                double n = SmoothNoise(x / 3.0, y / 4.0, 61) * 0.7 + Noise2(x, y, 62) * 0.3;
                c = Rgb(24 + 20 * n, 28 + 22 * n, 30 + 20 * n);
            }
            // under the low vault's roof and in its passage: dark stone
            if (UnderVaultRoof(x, y) && !IsSolid(x, y)) {
                double n = SmoothNoise(x / 5.0, y / 3.0, 63) * 0.7 + Noise2(x, y, 64) * 0.3;
                c = Rgb(34 + 22 * n, 30 + 18 * n, 28 + 16 * n);
            }
            // the bell tower's dark inside
            if (InRect(TowerInside, x, y) && !IsSolid(x, y)) c = BrickColour(x, y, true);
            // the pools: clear green-blue under the surface, darkening with depth
            if (const Rect* pool = PoolAt(x, y)) {
                double depth = double(y - pool->Y1) / std::max(1, pool->Y2 - pool->Y1);
                double n = SmoothNoise(x / 7.0, y / 3.0, 30) * 0.15;
                c = MixRgb(0x3A7890, 0x081830, std::clamp(depth * 1.15 + n, 0.0, 1.0));
                if (y == pool->Y1) c = MixRgb(c, 0x90C8D8, 0.35);
            }
            // grass in the open row over the ground: figures stand in it, not on its edge
            if (!IsSolid(x, y) && IsSolid(x, y + 1) && !IsSolid(x, y - 1) && !IsWaterCell(x, y) &&
                !IsWaterCell(x, y + 1) && !InHollow(x, y) && !(x >= Tower.X1 && x <= Tower.X2) &&
                !UnderVaultRoof(x, y) && !InRect(CrackStone, x, y + 1) && x >= 6 &&
                x < LevelW - 6) {
                double n = Noise2(x, y, 31);
                c = MixRgb(0x1E5A28, 0x3C8A3A, n);
            }
            PutPixel(p, x, y, c);
        }
    // a pale moon
    for (int y = 6; y <= 20; ++y)
        for (int x = 60; x <= 74; ++x) {
            double d = std::hypot(x - 67.0, y - 13.0);
            if (d <= 6.5)
                BlendPixel(p, x, y, 0xF4F0D8, std::min(1.0, 6.8 - d));
            else if (d <= 10)
                BlendPixel(p, x, y, 0xC0B0D0, (10 - d) / 16);
        }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_level OUTPUT_ROOT\n");
        return 2;
    }
    const std::string root = argv[1];
    bool ok = WriteBmp24(OutPath(root, "Data/Levels/level.bmp"), MakeLevel()) &&
              WriteBmp24(OutPath(root, "Data/Levels/level_Mask.bmp"), MakeBackdrop());
    return ok ? 0 : 1;
}
