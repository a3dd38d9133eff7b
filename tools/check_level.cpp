// content_check, the level: the picture, what stands in it, its water, and where the player
// can stand, measured by the game's own rules of the figure and the tools' model of the
// movement built on them.
#include "content_check.h"

#include "base/u_base.h"
#include "content/level.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "game/play.h"
#include "game/rules.h"
#include "game/u_game.h"
#include "movement_model.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ContentCheck {

namespace {

// --- Level -----------------------------------------------------------------------------------

bool InLevel(int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < LevelGrid.Width && y < LevelGrid.Height;
}

// A rectangle against the level: 0 inside, 1 partly outside, 2 wholly outside.
int RectPlace(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (x2 < 0 || y2 < 0 || x1 >= LevelGrid.Width || y1 >= LevelGrid.Height) return 2;
    if (x1 < 0 || y1 < 0 || x2 >= LevelGrid.Width || y2 >= LevelGrid.Height) return 1;
    return 0;
}

std::string LevelSize() {
    return N(LevelGrid.Width) + " x " + N(LevelGrid.Height) + " cells";
}

} // namespace

void CheckLevel(const TBmpImage& picture) {
    const int32_t w = LevelGrid.Width, h = LevelGrid.Height;
    int64_t reds = 0, blues = 0;
    for (uint32_t c : picture.Pixels) {
        reds += c == ColourStart;
        blues += c == ColourDrip;
    }
    if (blues > MaxDripSources)
        Report(false, LevelFile,
               N(blues) + " drip sources (pure blue pixels); only the first " + N(MaxDripSources) +
                   " drip, the rest are plain free cells");
    if (reds == 0) {
        Report(true, LevelFile,
               "no start cell (a pure red pixel, 0xFF0000 as RGB); the player would start at "
               "cell (0, 0)");
    } else {
        const int32_t x = Round(PlayerX), y = Round(PlayerY);
        if (x < 1 || x > w - 2 || y < FigureRows || y > h - 2)
            Report(true, LevelFile,
                   "the start cell (" + N(x) + ", " + N(y) +
                       ") is too close to an edge: the game reads the cells from one column "
                       "left to one right and from " +
                       N(FigureRows) +
                       " rows above to one below it, so it must lie in columns 1 to " + N(w - 2) +
                       " and rows " + N(FigureRows) + " to " + N(h - 2));
        if (reds > 1)
            Report(false, LevelFile,
                   N(reds) + " start cells (pure red pixels); the last one, (" + N(x) + ", " +
                       N(y) + "), is used");
    }
}

void CheckPlacements() {
    for (std::size_t i = 0; i < MemZones.size(); ++i) {
        const TMemZone& z = MemZones[i];
        const std::string s = "Mem_" + N(i + 1);
        if (z.X1 > z.X2 || z.Y1 > z.Y2) {
            Report(true, Where(s, ""), "X1 > X2 or Y1 > Y2: the zone can never fire");
            continue;
        }
        const int place = RectPlace(z.X1, z.Y1, z.X2, z.Y2);
        if (place == 2)
            Report(true, Where(s, ""), "the zone lies outside the level (" + LevelSize() + ")");
        else if (place == 1)
            Report(false, Where(s, ""), "the zone reaches outside the level (" + LevelSize() + ")");
    }
    for (std::size_t i = 0; i < AnimSprites.size(); ++i) {
        const TAnimSprite& a = AnimSprites[i];
        if (!InLevel(a.X, a.Y))
            Report(true, Where("A_" + N(i + 1), "X"),
                   "the sprite at (" + N(a.X) + ", " + N(a.Y) + ") is outside the level (" +
                       LevelSize() + ")");
        if (a.W <= 0 || a.H <= 0 || a.W > 32767 || a.H > 32767)
            Report(false, Where("A_" + N(i + 1), "W"),
                   "the frame size " + N(a.W) + " x " + N(a.H) + " is not a usable size");
    }
    for (std::size_t i = 0; i < Heroes.size(); ++i) {
        const THero& hero = Heroes[i];
        const std::string s = "Hero_" + N(i + 1);
        if (!InLevel(hero.X, hero.Y) || !InLevel(hero.X, int64_t(hero.Y) + 1)) {
            Report(true, Where(s, "X"),
                   "the hero at (" + N(hero.X) + ", " + N(hero.Y) +
                       ") is outside the level, or has no row below its feet (" + LevelSize() +
                       ")");
            continue;
        }
        if (LevelCell(hero.X, hero.Y + 1) == 0)
            Report(false, Where(s, "Y"),
                   "the hero at (" + N(hero.X) + ", " + N(hero.Y) +
                       ") is not standing on solid ground: it falls at the first slow tick and "
                       "shows the notice of memory " +
                       N(FallingHeroMemory + 1) +
                       (IsMemory(FallingHeroMemory) ? "" : ", which the story does not have"));
        if (LevelCell(hero.X, hero.Y) == 1)
            Report(false, Where(s, "Y"), "the hero's feet are inside a solid cell");
    }
}

// Water regions against the level picture and the way the game draws and counts water. The
// game paints a region from half a cell left of X1 and above Y1 to half a cell left of X2 and
// above Y2, and counts the player's breath while X1 <= PlayerX <= X2 and Y1 <= PlayerY <= Y2.
void CheckWater() {
    for (std::size_t i = 0; i < WaterRegs.size(); ++i) {
        const TWaterReg& r = WaterRegs[i];
        const std::string s = "W_" + N(i + 1);
        if (r.X1 > r.X2 || r.Y1 > r.Y2) {
            Report(true, Where(s, ""), "X1 > X2 or Y1 > Y2: the region holds no water");
            continue;
        }
        const int place = RectPlace(r.X1, r.Y1, r.X2, r.Y2);
        if (place != 0) {
            Report(true, Where(s, ""),
                   std::string("the water region ") + (place == 2 ? "lies" : "reaches") +
                       " outside the level (" + LevelSize() + ")");
            continue;
        }
        // Breath: where the player can stand in the region, his head (three rows above the
        // feet) must be under the painted surface.
        std::vector<std::string> dry;
        for (int32_t y = r.Y1; y <= r.Y2 && y < r.Y1 + HeadRows; ++y)
            for (int32_t x = r.X1; x <= r.X2; ++x)
                if (FigureFits(x, y) && LevelCell(x, y + 1) == 1)
                    dry.push_back("(" + N(x) + ", " + N(y) + ")");
        if (!dry.empty())
            Report(false, Where(s, ""),
                   "the player can stand in the water with his head above its surface and "
                   "drown there, at " +
                       ListOf(dry) + "; make the water at least four rows deep where it is " +
                       "counted, or keep shallows out of the region");
        // The painted water ends inside rock: the columns X1 - 1, X1 and X2 - 1 and the row
        // Y2 - 1, which it covers only in part, are solid from the surface down; column X1 is
        // also where the player could float outside the region while in the pool.
        std::vector<std::string> gaps;
        for (int32_t y = r.Y1; y < r.Y2; ++y)
            for (int32_t x : {r.X1 - 1, r.X1, r.X2 - 1})
                if (LevelCell(x, y) == 0) gaps.push_back("(" + N(x) + ", " + N(y) + ")");
        for (int32_t x = r.X1 + 1; x < r.X2 - 1; ++x)
            if (LevelCell(x, r.Y2 - 1) == 0) gaps.push_back("(" + N(x) + ", " + N(r.Y2 - 1) + ")");
        if (!gaps.empty())
            Report(false, Where(s, ""),
                   "the painted water does not meet the pool's banks and floor: free cells " +
                       ListOf(gaps) +
                       " (the game draws the region half a cell up and left of its cells, so "
                       "the columns X1 - 1, X1 and X2 - 1 and the row Y2 - 1 should be rock)");
    }
}

// A zone needs a place where the player can stand or swim inside it.
void CheckZonesReachable() {
    for (std::size_t z = 0; z < MemZones.size(); ++z) {
        const TMemZone& m = MemZones[z];
        if (m.X1 > m.X2 || m.Y1 > m.Y2 || RectPlace(m.X1, m.Y1, m.X2, m.Y2) == 2) continue;
        bool place = false;
        for (int32_t y = std::max(m.Y1, 0); y <= m.Y2 && y < LevelGrid.Height && !place; ++y)
            for (int32_t x = std::max(m.X1, 0); x <= m.X2 && x < LevelGrid.Width && !place; ++x)
                place = MovementModel::Standable(x, y);
        if (!place)
            Report(false, Where("Mem_" + N(z + 1), ""),
                   "no cell of the zone has room for the player standing or swimming");
    }
}

// A checkpoint saves the player's cell the moment he enters its zone, in the air too, and the
// rewind puts him back there standing still. From a cell of the zone with FatalDropRows or
// more of air below it (not water), that fall kills, and so would every rewind after it.
void CheckCheckpointFalls() {
    for (std::size_t z = 0; z < MemZones.size(); ++z) {
        const TMemZone& m = MemZones[z];
        if (m.NoCheckpoint || m.X1 > m.X2 || m.Y1 > m.Y2) continue;
        std::vector<std::string> deadly;
        for (int32_t y = std::max(m.Y1, 0); y <= m.Y2 && y < LevelGrid.Height; ++y)
            for (int32_t x = std::max(m.X1, 0); x <= m.X2 && x < LevelGrid.Width; ++x) {
                if (!FigureFits(x, y)) continue;
                int32_t rows = 0;
                bool wet = false;
                while (!wet && y + rows + 1 < LevelGrid.Height && LevelCell(x, y + rows + 1) == 0) {
                    ++rows;
                    wet = MovementModel::InWaterRegion(x, y + rows);
                }
                if (!wet && rows >= MovementModel::FatalDropRows)
                    deadly.push_back("(" + N(x) + ", " + N(y) + ")");
            }
        if (!deadly.empty())
            Report(false, Where("Mem_" + N(z + 1), ""),
                   "the checkpoint can be saved in the air " + N(MovementModel::FatalDropRows) +
                       " rows or more above the ground, at " + ListOf(deadly) +
                       ": the respawn there falls to its death, again at every rewind; keep "
                       "the zone's rows near the ground or mark it N=true");
    }
}

} // namespace ContentCheck
