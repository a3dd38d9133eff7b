// content_check's rules of a fair first play (content_check_fair.h): jumps with room over the
// head, pools that look as deep as they are, a checkpoint near every dead end, memory texts
// whose shortened forms end a word. The level is read through the game's LevelGrid, a rough
// model of the movement rules stands in for the player.
#include "content_check_fair.h"

#include "content/u_const.h"
#include "content/u_util.h"
#include "game/u_game.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const TFairReporter* Out = nullptr;

std::string N(int64_t v) {
    return std::to_string(v);
}

// --- The player in the level -----------------------------------------------------------------

constexpr int32_t FigureRows = 4;     // the figure: the feet's row and three above
constexpr int32_t JumpRows = 8;       // a jump lifts the feet 8 rows at most
constexpr int32_t FatalDropRows = 18; // a fall from rest this deep reaches the deadly speed
constexpr int32_t JumpDropRows = 10;  // a jump may land this far below its take-off

bool Fits(int32_t x, int32_t y) {
    for (int32_t r = y - FigureRows + 1; r <= y; ++r)
        if (LevelCell(x, r) == 1) return false;
    return true;
}

bool Wet(int32_t x, int32_t y) {
    for (const TWaterReg& w : WaterRegs)
        if (x >= w.X1 && x <= w.X2 && y >= w.Y1 && y <= w.Y2) return true;
    return false;
}

bool InLevel(int32_t x, int32_t y) {
    return x >= 1 && x + 1 < LevelGrid.Width && y >= FigureRows && y + 1 < LevelGrid.Height;
}

// Standing on ground (not swimming) with the feet in (x, y).
bool OnGround(int32_t x, int32_t y) {
    return InLevel(x, y) && Fits(x, y) && LevelCell(x, y + 1) == 1 && !Wet(x, y);
}

bool Standable(int32_t x, int32_t y) {
    return InLevel(x, y) && Fits(x, y) && (LevelCell(x, y + 1) == 1 || Wet(x, y));
}

// Columns a jump covers while rising dy rows and coming down to them (0.4 cells a tick up,
// 0.01 of gravity, 0.2 across).
int32_t JumpCols(int32_t dy) {
    return int32_t(0.2 * (0.4 + std::sqrt(std::max(0.0, 0.16 - 0.02 * dy))) / 0.01);
}

// Where a player stepping into column x at row y comes to rest, or false for a fatal fall.
bool Landing(int32_t x, int32_t y, int32_t& landY) {
    for (landY = y; landY + 1 < LevelGrid.Height; ++landY) {
        if (Wet(x, landY)) return true;
        if (LevelCell(x, landY + 1) == 1) return landY - y < FatalDropRows;
    }
    return false;
}

// The places one move leads to: a walk with its one-cell step up, a safe fall, a jump
// (obstacles in the air ignored), swimming and climbing out of the water.
template <typename F>
void Moves(int32_t x, int32_t y, F&& to) {
    for (int32_t nx : {x - 1, x + 1}) {
        int32_t landY = 0;
        if (Fits(nx, y) && Landing(nx, y, landY)) to(nx, landY);
        if (!Fits(nx, y) && Fits(nx, y - 1) && LevelCell(nx, y) == 1) to(nx, y - 1);
    }
    if (Wet(x, y)) {
        to(x, y - 1);
        to(x, y + 1);
        for (int32_t up = 1; up <= FigureRows; ++up) // bobbing out beside a bank
            for (int32_t nx : {x - 1, x + 1})
                if (!Wet(nx, y - up) && LevelCell(nx, y - up + 1) == 1) to(nx, y - up);
        return;
    }
    for (int32_t dy = -JumpDropRows; dy <= JumpRows; ++dy) {
        const int32_t cols = JumpCols(dy);
        for (int32_t dx = -cols; dx <= cols; ++dx)
            if (!Wet(x + dx, y - dy)) to(x + dx, y - dy);
    }
}

size_t Index(int32_t x, int32_t y) {
    return size_t(y) * size_t(LevelGrid.Width) + size_t(x);
}

// --- Jumps -----------------------------------------------------------------------------------

// The head of a player standing at (x, y) can rise until the feet reach the top row of a ledge
// rise rows higher (row y + 1 - rise), where the walk steps onto it: the cells the head passes
// on the way, rows y - 4 up to y - 1 - rise, are free.
bool Headroom(int32_t x, int32_t y, int32_t rise) {
    for (int32_t r = y - FigureRows; r >= y - 1 - rise; --r)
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
        if (reachable && !roomy && listed++ < 20)
            Out->Report(false, "Levels/level.bmp",
                        "the ledge x " + N(l.X1) + ".." + N(l.X2) + " (feet at row " + N(l.Y) +
                            ") is in a jump's reach, but every place to jump from has rock over "
                            "the head, too low to rise onto it");
    }
}

// --- Pools -----------------------------------------------------------------------------------

// A pool's floor drawn near its surface makes deep water look shallow: where the water is
// deeper than the figure, no floor cell within PaleFloorRows of the surface is pale.
constexpr int32_t PaleFloorRows = 8;
constexpr double PaleFloorLight = 128; // brightest floor, 0..255, that reads as dark

double Light(uint32_t bgr) {
    return 0.299 * (bgr & 0xFF) + 0.587 * ((bgr >> 8) & 0xFF) + 0.114 * ((bgr >> 16) & 0xFF);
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
            Out->Report(false, Out->Where("W_" + N(r + 1), ""),
                        "the pool is deeper than the figure, but its floor is drawn pale " +
                            std::string("within ") + N(PaleFloorRows) +
                            " rows of the surface (columns " + pale.front() + ".." + pale.back() +
                            "): it looks shallow enough to stand in, and drowns; draw it dark");
    }
}

// --- Dead ends -------------------------------------------------------------------------------

// A place the player can reach but from which no way leads on to the hero who starts the
// ending can only be left with R, which goes back to the last checkpoint: one must lie near.
constexpr int32_t CheckpointNearCols = 24;

// The places the start reaches, each with the places one move leads there from.
struct TReach {
    std::vector<uint8_t> Reached;           // by cell index
    std::vector<std::vector<int32_t>> Back; // by cell index: the cells moved here from
    std::vector<uint8_t> Onward;            // by cell index: the ending hero is reachable
};

bool ReachFromStart(TReach& r) {
    const size_t cells = size_t(LevelGrid.Width) * size_t(LevelGrid.Height);
    r.Reached.assign(cells, 0);
    r.Back.assign(cells, {});
    r.Onward.assign(cells, 0);
    const int32_t sx = int32_t(std::lround(PlayerX)), sy = int32_t(std::lround(PlayerY));
    if (!Standable(sx, sy)) return false;
    std::vector<std::pair<int32_t, int32_t>> todo = {{sx, sy}};
    r.Reached[Index(sx, sy)] = 1;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        Moves(x, y, [&](int32_t nx, int32_t ny) {
            if (!Standable(nx, ny)) return;
            r.Back[Index(nx, ny)].push_back(int32_t(Index(x, y)));
            if (r.Reached[Index(nx, ny)]) return;
            r.Reached[Index(nx, ny)] = 1;
            todo.push_back({nx, ny});
        });
    }
    return true;
}

// Marks the places from which the hero can be reached: backwards from where he stands.
void MarkOnward(TReach& r, const THero& hero) {
    std::vector<int32_t> stack;
    for (int32_t y = hero.Y - FigureRows; y <= hero.Y + FigureRows; ++y)
        for (int32_t x = hero.X - 2; x <= hero.X + 2; ++x)
            if (InLevel(x, y) && r.Reached[Index(x, y)] && !r.Onward[Index(x, y)]) {
                r.Onward[Index(x, y)] = 1;
                stack.push_back(int32_t(Index(x, y)));
            }
    while (!stack.empty()) {
        const int32_t i = stack.back();
        stack.pop_back();
        for (int32_t from : r.Back[size_t(i)])
            if (!r.Onward[size_t(from)]) {
                r.Onward[size_t(from)] = 1;
                stack.push_back(from);
            }
    }
}

// A checkpoint zone within CheckpointNearCols columns of column x, from which the way on is
// open.
bool CheckpointNear(const TReach& r, int32_t x) {
    for (const TMemZone& z : MemZones) {
        if (z.NoCheckpoint || z.X2 < x - CheckpointNearCols || z.X1 > x + CheckpointNearCols)
            continue;
        for (int32_t zy = std::max(z.Y1, 0); zy <= z.Y2 && zy < LevelGrid.Height; ++zy)
            for (int32_t zx = std::max(z.X1, 0); zx <= z.X2 && zx < LevelGrid.Width; ++zx)
                if (r.Onward[Index(zx, zy)]) return true;
    }
    return false;
}

void CheckDeadEnds() {
    const int32_t w = LevelGrid.Width, h = LevelGrid.Height;
    const THero* ending = nullptr;
    for (const THero& hero : Heroes)
        if (hero.Action == ActionEnding) ending = &hero;
    TReach r;
    if (w == 0 || h == 0 || ending == nullptr || !ReachFromStart(r)) return;
    MarkOnward(r, *ending);
    // Each dead end needs a checkpoint zone near it, on the way on from where one falls in.
    int listed = 0;
    std::vector<uint8_t> told(size_t(w), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = Index(x, y);
            if (!r.Reached[i] || r.Onward[i] || told[size_t(x)]) continue;
            for (int32_t from : r.Back[i]) {
                if (!r.Onward[size_t(from)] || told[size_t(x)] || CheckpointNear(r, x)) continue;
                told[size_t(x)] = 1;
                if (listed++ < 20)
                    Out->Report(false, "Levels/level.bmp",
                                "from (" + N(from % w) + ", " + N(from / w) +
                                    ") the player falls to (" + N(x) + ", " + N(y) +
                                    "), from where no way leads on to the ending: only R gets "
                                    "him out, and no checkpoint zone lies within " +
                                    N(CheckpointNearCols) + " columns of it on the way there");
            }
        }
}

// --- Memory texts ----------------------------------------------------------------------------

constexpr size_t PlateChars = 13;  // the plate shows the first and the last 13 characters
constexpr size_t NoticeChars = 41; // the notice shows the first 41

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

void CheckMemoryCuts() {
    for (std::size_t i = 0; i < Memories.size(); ++i) {
        const std::string& t = Memories[i].Text;
        const std::string where = Out->Where("I_" + N(i + 1), "Text");
        if (!HeadEndsWord(t, PlateChars))
            Out->Report(false, where,
                        "the plate shows the first 13 characters and \"...\", which cut a word: "
                        "\"" +
                            t.substr(0, PlateChars) + "...\"");
        if (!TailStartsWord(t, PlateChars))
            Out->Report(false, where,
                        "the plate shows \"...\" and the last 13 characters, which cut a word: "
                        "\"..." +
                            t.substr(t.size() - PlateChars) + "\"");
        if (!HeadEndsWord(t, NoticeChars))
            Out->Report(false, where,
                        "the notice shows the first 41 characters and \"...\", which cut a "
                        "word: \"" +
                            t.substr(0, NoticeChars) + "...\"");
    }
}

} // namespace

void CheckFairPlay(const TFairReporter& reporter, const TBmpImage& picture) {
    Out = &reporter;
    CheckMemoryCuts();
    if (picture.Width > 0) {
        CheckJumpHeadroom();
        CheckPoolFloors(picture);
        CheckDeadEnds();
    }
    Out = nullptr;
}
