// content_check, the memory screen where it opens: E opens it centred on the memory just
// recalled, and a memory's node is drawn only when every memory on its chain of links from
// memory 1 is known. A zone's memory whose chain passes through a memory that only an answer
// unlocks, or through a zone met later on the way, leaves the player an empty sky: the panel
// of a memory that is not drawn and, once it is closed, nothing to see. The same holds for the
// memory the game makes current when a hero starts to fall.
//
// "Met before" is decided by the columns along the way: the level is taken to be walked from
// the start cell outwards, and a zone is met before a place when its nearest column to the
// start is nearer than the place's own. A falling hero's place is the nearest column within
// talking reach of him (closing his talk makes him step off). Its limits: a way that turns
// back (a height reached over its far end, a cave entered from its way out) and a zone off
// the way that a player may pass by are judged by their columns as if walked in order, so a
// finding is certain but a clean tree is only as good as the level's way runs one way.
#include "content_check.h"

#include "content/u_const.h"
#include "content/u_util.h"
#include "game/play.h"
#include "game/talk.h"
#include "game/u_game.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace ContentCheck {

namespace {

// Columns from the start cell to the nearest column of x1..x2 (0 when it holds the start).
int32_t FromStart(int32_t x1, int32_t x2) {
    const int32_t start = int32_t(std::lround(StartX));
    if (start < x1) return x1 - start;
    if (start > x2) return start - x2;
    return 0;
}

// The link that leads to each memory (-1 for none; the first one when there are several).
std::vector<int32_t> Parents() {
    std::vector<int32_t> parent(Memories.size(), -1);
    for (std::size_t i = 0; i < Memories.size(); ++i)
        for (const TQuestion& q : Memories[i].Questions)
            if (ValidMemory(q.Target) && parent[std::size_t(q.Target)] < 0 && q.Target != 0)
                parent[std::size_t(q.Target)] = int32_t(i);
    return parent;
}

// The zone met first that recalls memory m, or -1 when no zone does.
int32_t FirstZoneOf(int32_t m) {
    int32_t best = -1;
    for (std::size_t z = 0; z < MemZones.size(); ++z)
        if (MemZones[z].Memory == m &&
            (best < 0 || FromStart(MemZones[z].X1, MemZones[z].X2) <
                             FromStart(MemZones[best].X1, MemZones[best].X2)))
            best = int32_t(z);
    return best;
}

// Why memory m is not drawn for a player at `distance` columns from the start, having entered
// the zones nearer than that and asked nothing: empty when it is drawn. m itself counts as
// known (it is the memory just recalled).
std::string WhyHidden(int32_t m, int32_t distance, const std::vector<int32_t>& parent) {
    std::vector<bool> seen(Memories.size(), false);
    for (int32_t up = m; up != 0;) {
        seen[std::size_t(up)] = true;
        const int32_t p = parent[std::size_t(up)];
        if (p < 0) return "no chain of links from memory 1 leads to memory " + N(up + 1);
        if (seen[std::size_t(p)]) return "its chain of links runs in a circle";
        if (p != 0) {
            const int32_t z = FirstZoneOf(p);
            if (z < 0)
                return "it hangs below memory " + N(p + 1) +
                       ", which no zone recalls (only an answer)";
            if (FromStart(MemZones[z].X1, MemZones[z].X2) >= distance)
                return "it hangs below memory " + N(p + 1) + ", whose zone [Mem_" + N(z + 1) +
                       "] lies no nearer the start";
        }
        up = p;
    }
    return "";
}

} // namespace

void CheckTreeOpenings() {
    if (Memories.empty()) return;
    const std::vector<int32_t> parent = Parents();
    int listed = 0;
    for (std::size_t z = 0; z < MemZones.size(); ++z) {
        const int32_t m = MemZones[z].Memory;
        if (!ValidMemory(m) || FirstZoneOf(m) != int32_t(z)) continue;
        const std::string why = WhyHidden(m, FromStart(MemZones[z].X1, MemZones[z].X2), parent);
        if (!why.empty() && listed++ < MaxListed)
            Report(false, Where("Mem_" + N(z + 1), "Id"),
                   "entering the zone, memory " + N(m + 1) +
                       " is not drawn on the memory screen: " + why +
                       "; E would open on an empty sky");
    }
    // A hero who steps off when his talk closes, or stands on nothing from the start, falls and
    // makes the fixed memory current.
    for (std::size_t h = 0; h < Heroes.size(); ++h) {
        const THero& hero = Heroes[h];
        const bool unsupported = LevelCell(hero.X, hero.Y + 1) == 0;
        if (hero.Action != ActionStepRight && !unsupported) continue;
        const std::string where = Where("Hero_" + N(h + 1), unsupported ? "Y" : "U");
        const int32_t m = FallingHeroMemory;
        if (!ValidMemory(m)) {
            Report(false, where,
                   "the hero can fall, and his fall makes memory " + N(m + 1) +
                       " current, which the story does not have");
            continue;
        }
        // Where the fall can first happen: at the start, or within talking reach of him.
        const int32_t reach = int32_t(TalkReach);
        const int32_t distance = unsupported ? 0 : FromStart(hero.X - reach, hero.X + reach);
        const int32_t z = FirstZoneOf(m);
        std::string why;
        if (m != 0 && z < 0)
            why = "no zone recalls it (only an answer)";
        else if (m != 0 && FromStart(MemZones[z].X1, MemZones[z].X2) >= distance)
            why = "its zone [Mem_" + N(z + 1) + "] lies no nearer the start than the fall";
        else
            why = WhyHidden(m, distance, parent);
        if (!why.empty() && listed++ < MaxListed)
            Report(false, where,
                   "the hero can fall, which makes memory " + N(m + 1) +
                       " current, and it is not drawn on the memory screen then: " + why +
                       "; E would open on an empty sky");
    }
}

} // namespace ContentCheck
