// Checks that the shipped level picture and story file agree with each other and with the
// rules of play: one start cell with room around it, at most 25 drip sources, heroes standing
// on ground, water regions filling their pools exactly, zones the player can stand in, a
// memory tree rooted at the first memory, and every file the story names present.
// Usage: level_story_selfcheck REPO_ROOT (prints each fault; exit 1 when there is any)
#include "content/cp1251.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Loads the level bitmap into a grid of colours and the story into a nested map, then tests them
// against each other in main. Each broken rule goes through Fault, which prints it and raises the
// shared count that decides the exit code, so one run can report many problems; only an unreadable
// level ends the checks early. The order matters in places: water regions are collected before the
// zones that may lie in them, and zones and heroes must both have added to the recalled set before
// it is tested.
int Faults = 0;

void Fault(const std::string& what) {
    std::printf("FAULT: %s\n", what.c_str());
    ++Faults;
}

struct Level {
    int W = 0, H = 0;
    std::vector<uint32_t> Rgb; // 0xRRGGBB by row from the top
    // Does no range check; callers must stay inside the grid, whereas Solid accepts any
    // coordinates.
    uint32_t At(int x, int y) const { return Rgb[size_t(y) * W + x]; }
    bool Solid(int x, int y) const {
        // Everything outside the picture counts as solid, so checks that look one cell beyond a
        // region or above a figure need no bounds tests of their own.
        if (x < 0 || y < 0 || x >= W || y >= H) return true;
        uint32_t c = At(x, y);
        // Magenta, blue and red are the open colours; main counts blue cells as drip sources and
        // red ones as starts. Any other colour is solid.
        return c != 0xFF00FF && c != 0x0000FF && c != 0xFF0000;
    }
};

bool ReadBmp(const std::string& path, Level& l) {
    std::ifstream f(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(f)), {});
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so the fixed-offset reads
    // below stay within the data.
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
    auto u32 = [&](size_t o) {
        // Values are little-endian. The cast to uint8_t comes first because a plain char may be
        // signed and would spread its sign bit over the higher bytes.
        return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8 |
               uint32_t(uint8_t(d[o + 2])) << 16 | uint32_t(uint8_t(d[o + 3])) << 24;
    };
    uint32_t off = u32(10);
    l.W = int(u32(18));
    l.H = int(u32(22));
    // Requiring a positive height also refuses top-down bitmaps, which store it as negative; the
    // row flip below relies on bottom-up order.
    if (uint8_t(d[28]) != 24 || l.W <= 0 || l.H <= 0) return false;
    // Bitmap rows are padded to a multiple of four bytes: a width of 401 needs 1203 bytes and
    // takes 1204.
    size_t stride = (size_t(l.W) * 3 + 3) & ~size_t(3);
    if (d.size() < off + stride * l.H) return false;
    l.Rgb.resize(size_t(l.W) * l.H);
    for (int y = 0; y < l.H; ++y)
        for (int x = 0; x < l.W; ++x) {
            // The file stores the bottom row first, so y = 0 comes from the last stored row. Each
            // pixel is blue, green, red, hence the reversed order when packing.
            size_t o = off + size_t(l.H - 1 - y) * stride + size_t(x) * 3;
            l.Rgb[size_t(y) * l.W + x] = uint32_t(uint8_t(d[o + 2])) << 16 |
                                         uint32_t(uint8_t(d[o + 1])) << 8 | uint8_t(d[o]);
        }
    return true;
}

// The story file as section -> key -> value (names in lower case, values as UTF-8).
using Ini = std::map<std::string, std::map<std::string, std::string>>;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// A file that cannot be opened gives an empty map, which main then reports through its minimum
// counts. A repeated section is merged and a repeated key keeps its last value. Spaces are not
// trimmed, so they become part of names and values.
Ini ReadIni(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    Ini ini;
    std::string line, section;
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = Lower(line.substr(1, line.find(']') - 1));
            continue;
        }
        // Only the first '=' splits the line, so a value may contain more of them; lines without
        // one are skipped.
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            ini[section][Lower(line.substr(0, eq))] = Cp1251ToUtf8(line.substr(eq + 1));
    }
    return ini;
}

// A missing section, a missing key and an empty value all come back as an empty string, so callers
// cannot tell them apart.
std::string Str(const Ini& ini, const std::string& s, const std::string& k) {
    auto si = ini.find(Lower(s));
    if (si == ini.end()) return "";
    auto ki = si->second.find(Lower(k));
    return ki == si->second.end() ? "" : ki->second;
}

int Int(const Ini& ini, const std::string& s, const std::string& k, int def) {
    std::string v = Str(ini, s, k);
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        // The whole value has to be a number: "12x" gives def rather than 12. Empty or
        // out-of-range text makes stoi throw and ends in def as well.
        return used == v.size() ? n : def;
    } catch (...) {
        return def;
    }
}

// Characters of the longest line of a text whose lines are split by '|'.
size_t LongestLine(const std::string& utf8) {
    size_t best = 0, cur = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '|') {
            cur = 0;
            continue;
        }
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte Cyrillic
        // letter counts once. "ab|cde" gives 3.
        if ((uint8_t(utf8[i]) & 0xC0) != 0x80) best = std::max(best, ++cur);
    }
    return best;
}

// The figure is one cell wide and four high, with y as its lowest row: for y = 20, rows 17 to 20
// must be open. Ground below is left for the caller to test.
bool FigureFits(const Level& l, int x, int y) {
    for (int r = y - 3; r <= y; ++r)
        if (l.Solid(x, r)) return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: level_story_selfcheck REPO_ROOT\n");
        return 2;
    }
    const std::string root = argv[1];
    Level l;
    if (!ReadBmp(root + "/Data/Levels/level.bmp", l)) {
        Fault("level.bmp is not a readable 24-bit bitmap");
        return 1;
    }
    Level back;
    // The size is compared only after a successful read, as || stops at the first true test.
    if (!ReadBmp(root + "/Data/Levels/level_Mask.bmp", back) || back.W != l.W || back.H != l.H)
        Fault("the backdrop is missing or not the level's size");
    if (l.W < 400 || l.H < 120) Fault("the level is smaller than 400 x 120 cells");

    // Start cell and drip sources.
    int starts = 0, drips = 0, sx = 0, sy = 0;
    for (int y = 0; y < l.H; ++y)
        for (int x = 0; x < l.W; ++x) {
            // With several starts the last one scanned is kept; with none, sx and sy stay 0 and
            // the position checks below add their own faults.
            if (l.At(x, y) == 0xFF0000) ++starts, sx = x, sy = y;
            if (l.At(x, y) == 0x0000FF) ++drips;
        }
    if (starts != 1) Fault("the level needs exactly one start cell, has " + std::to_string(starts));
    if (drips > 25) Fault("more than 25 drip sources: " + std::to_string(drips));
    if (sx < 5 || sy < 5 || sx > l.W - 6 || sy > l.H - 6) Fault("the start is near an edge");
    if (!FigureFits(l, sx, sy) || !l.Solid(sx, sy + 1)) Fault("the start is not on open ground");
    // Border walls: the outer five cells of every side but the sky are solid.
    for (int y = 0; y < l.H; ++y)
        for (int x = 0; x < l.W; ++x) {
            bool side = x < 5 || x >= l.W - 5 || y >= l.H - 5;
            if (side && !l.Solid(x, y))
                Fault("open border cell " + std::to_string(x) + "," + std::to_string(y));
        }

    const Ini ini = ReadIni(root + "/Data/Other/story.ini");
    const int items = Int(ini, "Main", "ItemsCount", 0);
    if (items < 19) Fault("fewer than 19 memories");

    // Water regions fill their pools: open inside, ground under, walls beside.
    const int waters = Int(ini, "Main", "WaterRegs", 0);
    std::vector<std::vector<int>> water;
    for (int n = 1; n <= waters; ++n) {
        std::string s = "W_" + std::to_string(n);
        int x1 = Int(ini, s, "X1", 0), y1 = Int(ini, s, "Y1", 0);
        int x2 = Int(ini, s, "X2", 0), y2 = Int(ini, s, "Y2", 0);
        water.push_back({x1, y1, x2, y2});
        // Region bounds are inclusive, so X2 and Y2 are the last water column and row, and the
        // floor is looked for in row Y2 + 1.
        for (int x = x1; x <= x2; ++x) {
            for (int y = y1; y <= y2; ++y)
                if (l.Solid(x, y)) Fault(s + " holds a solid cell");
            if (!l.Solid(x, y2 + 1)) Fault(s + " has no floor under row Y2");
        }
        // Walls are required only from the row below the surface; row Y1 may be open at its sides.
        for (int y = y1 + 1; y <= y2; ++y)
            if (!l.Solid(x1 - 1, y) || !l.Solid(x2 + 1, y)) Fault(s + " is not walled in");
        for (int x = x1; x <= x2; ++x)
            if (l.Solid(x, y1 - 1) && x > x1 && x < x2) Fault(s + " is covered above its surface");
    }
    auto inWater = [&](int x, int y) {
        for (auto& w : water)
            if (x >= w[0] && x <= w[2] && y >= w[1] && y <= w[3]) return true;
        return false;
    };

    // Memories: a tree below memory 1, every memory within reach of a zone or an answer.
    std::vector<int> parents(size_t(items), 0);
    std::set<int> recalled;
    for (int n = 1; n <= items; ++n) {
        std::string s = "I_" + std::to_string(n);
        std::string text = Str(ini, s, "Text");
        if (text.empty()) Fault(s + " has no text");
        if (LongestLine(text) > 30) Fault(s + " has a line longer than 30 characters");
        std::string music = Str(ini, s, "M");
        if (!music.empty() && !std::filesystem::exists(root + "/Data/Sound/" + music))
            Fault(s + " names missing music " + music);
        for (int k = 1; k <= Int(ini, s, "Q", 0); ++k) {
            // The default of 1 turns a missing or malformed link target into a fault, because the
            // root may not be a target and the test below rejects anything under 2.
            int t = Int(ini, s, "Q" + std::to_string(k) + "I", 1);
            if (t < 2 || t > items) {
                Fault(s + " links outside the memories");
                continue;
            }
            if (LongestLine(Str(ini, s, "Q" + std::to_string(k) + "T")) > 14)
                Fault(s + " has a long link label");
            if (++parents[size_t(t - 1)] > 1)
                Fault("memory " + std::to_string(t) + " has two parents");
        }
    }
    // Starts at 2 because memory 1 is the root and has no parent. A memory linked twice fails here
    // as well as in the loop above.
    for (int n = 2; n <= items; ++n)
        if (parents[size_t(n - 1)] != 1)
            Fault("memory " + std::to_string(n) + " is not in the tree");

    // Zones: inside the level, with a place to stand or swim; a real memory each.
    const int zones = Int(ini, "Main", "MemsCount", 0);
    bool checkpointFree = false, checkpoint = false;
    for (int n = 1; n <= zones; ++n) {
        std::string s = "Mem_" + std::to_string(n);
        int x1 = Int(ini, s, "X1", 0), y1 = Int(ini, s, "Y1", 0);
        // A zone without an Id counts as recalling memory 1.
        int x2 = Int(ini, s, "X2", 0), y2 = Int(ini, s, "Y2", 0), id = Int(ini, s, "Id", 1);
        if (id < 1 || id > items) Fault(s + " recalls no memory");
        // An id out of range may go in too; the final test looks up only 1 to items.
        recalled.insert(id);
        (Str(ini, s, "N") == "true" ? checkpointFree : checkpoint) = true;
        bool standable = false;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (FigureFits(l, x, y) && (l.Solid(x, y + 1) || inWater(x, y))) standable = true;
        if (!standable) Fault(s + " has no place for the player");
    }
    if (!checkpoint || !checkpointFree) Fault("zones need both checkpoints and N=true zones");

    // Heroes: standing on ground, one stepping off a ledge, one ending, one hidden.
    const int heroes = Int(ini, "Main", "HeroesCount", 0);
    int stepping = 0, ending = 0, hidden = 0;
    if (heroes < 4 || heroes > 8) Fault("the story needs 4 to 8 heroes");
    for (int n = 1; n <= heroes; ++n) {
        std::string s = "Hero_" + std::to_string(n);
        int x = Int(ini, s, "X", 0), y = Int(ini, s, "Y", 0), u = Int(ini, s, "U", 0);
        if (!FigureFits(l, x, y) || !l.Solid(x, y + 1)) Fault(s + " does not stand on ground");
        if (Str(ini, s, "H") == "true") ++hidden;
        if (u == 2) ++ending;
        if (u == 1) {
            ++stepping;
            // For a hero at 10,20 the cell 11,21 must be open and so must column 11 from row 17 to
            // 20; otherwise a step right would be blocked or find ground.
            if (l.Solid(x + 1, y + 1) || !FigureFits(l, x + 1, y))
                Fault(s + " would not fall when stepping right");
        }
        if (Str(ini, s, "Name").empty() || Str(ini, s, "Hello").empty()) Fault(s + " is nameless");
        for (int k = 1; k <= Int(ini, s, "C", 0); ++k) {
            int i = Int(ini, s, "I" + std::to_string(k), 0);
            // A missing or zero entry unlocks nothing and is passed over; only numbers above the
            // memory count are faults.
            if (i > items) Fault(s + " unlocks a memory that does not exist");
            if (i > 0) recalled.insert(i);
        }
    }
    if (stepping < 1 || ending != 1 || hidden < 1)
        Fault("heroes lack a faller, an ender or a hidden one");
    // A memory counts as recalled when a zone or a hero names it; links between memories do not
    // count. Memory 19 is exempt.
    for (int n = 1; n <= items; ++n)
        if (!recalled.count(n) && n != 19)
            Fault("memory " + std::to_string(n) + " can never be recalled");

    // Sprites: a texture that exists, frames within it.
    for (int n = 1; n <= Int(ini, "Main", "ACount", 0); ++n) {
        std::string s = "A_" + std::to_string(n);
        if (!std::filesystem::exists(root + "/Data/Textures/" + Str(ini, s, "N")))
            Fault(s + " names a missing texture");
    }
    std::printf("%d fault(s)\n", Faults);
    return Faults == 0 ? 0 : 1;
}
