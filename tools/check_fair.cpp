// content_check, a fair first play: places a first player cannot get past or out of without
// knowing more than the game shows him. Jumps with room over the head, pools that look as deep
// as they are, a checkpoint near every dead end and every deadly edge, memory texts whose
// shortened forms end a word. The level is read through the game's LevelGrid, and the tools' model
// of the movement stands in for the player.
#include "content_check.h"

#include "content/u_const.h"
#include "content/u_util.h"
#include "game/layout.h"
#include "game/rules.h"
#include "movement_model.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ContentCheck {

using namespace MovementModel;

namespace {

// --- Jumps -----------------------------------------------------------------------------------

// The head of a player standing at (x, y) can rise until the feet reach the top row of a ledge
// rise rows higher (row y + 1 - rise), where the walk steps onto it: the cells the head passes
// on the way, from the row over it (y - FigureRows) to the one it reaches (y + 2 - rise -
// FigureRows), are free.
bool Headroom(int32_t x, int32_t y, int32_t rise) {
    for (int32_t r = y - FigureRows; r >= y + 2 - rise - FigureRows; --r)
        if (LevelCell(x, r) == 1) return false;
    return true;
}

// A ledge: a run of ground places at one row, its columns X1..X2.
struct TLedge {
    int32_t X1, X2, Y;
};

std::vector<TLedge> Ledges() {
    std::vector<TLedge> out;
    for (int32_t y = FigureRows; y + 1 < LevelGrid.Height; ++y)
        for (int32_t x = 1; x + 1 < LevelGrid.Width; ++x) {
            if (!OnGround(x, y)) continue;
            if (!out.empty() && out.back().Y == y && out.back().X2 == x - 1)
                out.back().X2 = x;
            else
                out.push_back({x, x, y});
        }
    return out;
}

// --- Pools -----------------------------------------------------------------------------------

// A pool's floor drawn near its surface makes deep water look shallow: where the water is
// deeper than the figure, no floor cell within PaleFloorRows of the surface is pale.
constexpr int32_t PaleFloorRows = 8;
constexpr double PaleFloorLight = 128; // brightest floor, 0..255, that reads as dark

double Light(uint32_t bgr) {
    return 0.299 * (bgr & 0xFF) + 0.587 * ((bgr >> 8) & 0xFF) + 0.114 * ((bgr >> 16) & 0xFF);
}

// --- Dead ends -------------------------------------------------------------------------------

// A place the player can reach but from which no way leads on to the hero who starts the
// ending can only be left with R, which goes back to the last checkpoint: one must lie near.
constexpr int32_t CheckpointNearCols = 24;

// The places from which the hero can be reached (by cell index): backwards from where he
// stands, along the moves that led to each place.
std::vector<uint8_t> Onward(const TReach& r, const THero& hero) {
    std::vector<uint8_t> onward(r.Reached.size(), 0);
    std::vector<int32_t> stack;
    for (int32_t y = hero.Y - FigureRows; y <= hero.Y + FigureRows; ++y)
        for (int32_t x = hero.X - 2; x <= hero.X + 2; ++x)
            if (InLevel(x, y) && r.Reached[CellIndex(x, y)] && !onward[CellIndex(x, y)]) {
                onward[CellIndex(x, y)] = 1;
                stack.push_back(int32_t(CellIndex(x, y)));
            }
    while (!stack.empty()) {
        const int32_t i = stack.back();
        stack.pop_back();
        for (int32_t from : r.Back[size_t(i)])
            if (!onward[size_t(from)]) {
                onward[size_t(from)] = 1;
                stack.push_back(from);
            }
    }
    return onward;
}

// Every place the start reaches, and those of them from which the hero who starts the ending
// can be reached.
struct TWayOn {
    TReach Reach;
    std::vector<uint8_t> Onward;
};

// A checkpoint zone within CheckpointNearCols columns of column x, from which the way on is
// open.
bool CheckpointNear(const std::vector<uint8_t>& onward, int32_t x) {
    for (const TMemZone& z : MemZones) {
        if (z.NoCheckpoint || z.X2 < x - CheckpointNearCols || z.X1 > x + CheckpointNearCols)
            continue;
        for (int32_t zy = std::max(z.Y1, 0); zy <= z.Y2 && zy < LevelGrid.Height; ++zy)
            for (int32_t zx = std::max(z.X1, 0); zx <= z.X2 && zx < LevelGrid.Width; ++zx)
                if (onward[CellIndex(zx, zy)]) return true;
    }
    return false;
}

// Each dead end (a place the way on drops into and no way leads on from) needs a checkpoint
// zone near it, on the way on from where one falls in.
void CheckDeadEnds(const TWayOn& way) {
    const int32_t w = LevelGrid.Width, h = LevelGrid.Height;
    const TReach& r = way.Reach;
    const std::vector<uint8_t>& onward = way.Onward;
    int listed = 0;
    std::vector<uint8_t> told(size_t(w), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = CellIndex(x, y);
            if (!r.Reached[i] || onward[i] || told[size_t(x)]) continue;
            for (int32_t from : r.Back[i]) {
                if (!onward[size_t(from)] || told[size_t(x)] || CheckpointNear(onward, x)) continue;
                told[size_t(x)] = 1;
                if (listed++ < MaxListed)
                    Report(false, LevelFile,
                           "from (" + N(from % w) + ", " + N(from / w) + ") the player falls to (" +
                               N(x) + ", " + N(y) +
                               "), from where no way leads on to the ending: only R gets him "
                               "out, and no checkpoint zone lies within " +
                               N(CheckpointNearCols) + " columns of it on the way there");
            }
        }
}

// A death goes back to the last checkpoint: one must lie near every edge beside the way on
// that a step off kills, so that the fall costs the last climb, not the way there. Each run of
// such edges along a row is told once.
void CheckFatalEdges(const std::vector<uint8_t>& onward) {
    const int32_t w = LevelGrid.Width, h = LevelGrid.Height;
    int listed = 0;
    for (int32_t y = FigureRows; y + 1 < h; ++y) {
        bool lastTold = false;
        for (int32_t x = 1; x + 1 < w; ++x) {
            const bool far =
                onward[CellIndex(x, y)] && FatalEdge(x, y) && !CheckpointNear(onward, x);
            if (far && !lastTold && listed++ < MaxListed)
                Report(false, LevelFile,
                       "a step off the edge at (" + N(x) + ", " + N(y) +
                           ") on the way to the ending is a fatal fall, and no checkpoint zone "
                           "lies within " +
                           N(CheckpointNearCols) +
                           " columns of it on the way: a death there sends the player far back");
            lastTold = far;
        }
    }
}

// --- Memory texts ----------------------------------------------------------------------------

// A letter or digit of Windows-1251, or a hyphen inside a word.
bool WordChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           c >= 0xC0 || c == 0xA8 || c == 0xB8 || c == '-';
}

// The first n characters of text end a word: the last of them is a letter and the next is
// not.
bool HeadEndsWord(const std::string& text, size_t n) {
    return text.size() <= n || (WordChar(text[n - 1]) && !WordChar(text[n]));
}

// The last n characters of text start a word.
bool TailStartsWord(const std::string& text, size_t n) {
    return text.size() <= n ||
           (WordChar(text[text.size() - n]) && !WordChar(text[text.size() - n - 1]));
}

} // namespace

void CheckJumpHeadroom() {
    int listed = 0;
    for (const TLedge& l : Ledges()) {
        bool reachable = false, roomy = false;
        for (int32_t rise = 2; rise <= JumpRows && !roomy; ++rise) {
            const int32_t y = l.Y + rise, reach = JumpCols(rise);
            for (int32_t x = l.X1 - reach; x <= l.X2 + reach && !roomy; ++x) {
                if (x >= l.X1 && x <= l.X2) continue; // under the ledge itself
                if (!OnGround(x, y)) continue;
                reachable = true;
                roomy = Headroom(x, y, rise);
            }
        }
        if (reachable && !roomy && listed++ < MaxListed)
            Report(false, LevelFile,
                   "the ledge x " + N(l.X1) + ".." + N(l.X2) + " (feet at row " + N(l.Y) +
                       ") is in a jump's reach, but every place to jump from has rock over "
                       "the head, too low to rise onto it");
    }
}

void CheckPoolFloors(const TBmpImage& picture) {
    if (picture.Width != LevelGrid.Width || picture.Height != LevelGrid.Height) return;
    for (std::size_t r = 0; r < WaterRegs.size(); ++r) {
        const TWaterReg& w = WaterRegs[r];
        std::vector<std::string> pale;
        for (int32_t x = std::max(w.X1, 0); x <= w.X2 && x < LevelGrid.Width; ++x) {
            int32_t floor = w.Y1;
            while (floor < LevelGrid.Height && LevelCell(x, floor) == 0)
                ++floor;
            if (floor == w.Y1 || floor >= LevelGrid.Height) continue; // a bank, or no floor
            const int32_t depth = floor - w.Y1;
            if (depth <= FigureRows || depth > PaleFloorRows) continue;
            const uint32_t c = picture.Pixels[size_t(floor) * size_t(picture.Width) + size_t(x)];
            if (Light(c) > PaleFloorLight) pale.push_back(N(x));
        }
        if (!pale.empty())
            Report(false, Where("W_" + N(r + 1), ""),
                   "the pool is deeper than the figure, but its floor is drawn pale " +
                       std::string("within ") + N(PaleFloorRows) +
                       " rows of the surface (columns " + pale.front() + ".." + pale.back() +
                       "): it looks shallow enough to stand in, and drowns; draw it dark");
    }
}

void CheckFallsOnTheWay() {
    const THero* ending = nullptr;
    for (const THero& hero : Heroes)
        if (hero.Action == ActionEnding) ending = &hero;
    if (LevelGrid.Width == 0 || LevelGrid.Height == 0 || ending == nullptr) return;
    TWayOn way;
    way.Reach = ReachFromStart();
    way.Onward = Onward(way.Reach, *ending);
    CheckDeadEnds(way);
    CheckFatalEdges(way.Onward);
}

void CheckMemoryCuts() {
    for (std::size_t i = 0; i < Memories.size(); ++i) {
        const std::string& t = Memories[i].Text;
        const std::string where = Where("I_" + N(i + 1), "Text");
        if (!HeadEndsWord(t, PlateChars))
            Report(false, where,
                   "the plate shows the first " + N(PlateChars) +
                       " characters and \"...\", which cut a word: \"" + t.substr(0, PlateChars) +
                       "...\"");
        if (!TailStartsWord(t, PlateChars))
            Report(false, where,
                   "the plate shows \"...\" and the last " + N(PlateChars) +
                       " characters, which cut a word: \"..." + t.substr(t.size() - PlateChars) +
                       "\"");
        if (!HeadEndsWord(t, NoticeChars))
            Report(false, where,
                   "the notice shows the first " + N(NoticeChars) +
                       " characters and \"...\", which cut a word: \"" + t.substr(0, NoticeChars) +
                       "...\"");
    }
}

} // namespace ContentCheck
