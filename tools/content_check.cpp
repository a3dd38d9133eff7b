// content_check: reads a Data directory with the game's own loaders and reports, with the file,
// section and key, every problem an author of the content can make. No engine and no display
// are needed: the loaders run with an empty engine table, whose calls do nothing.
//
// Usage: content_check [DATA_DIR]   (default "Data")
// Exit status: 0 no errors (warnings may remain), 1 errors found, 2 bad usage.
#include "base/u_base.h"
#include "content/bmp.h"
#include "content/ini.h"
#include "content/level.h"
#include "content/story.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "content_check_fair.h"
#include "game/u_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// One finding.
struct TProblem {
    bool Error;        // false: a warning
    std::string Where; // file, section and key
    std::string Text;  // what is wrong, in plain words
};

std::vector<TProblem> Problems; // every finding, in the order found
std::string DataDir;            // the directory checked
TIniFile Story;                 // the story file as parsed

constexpr const char* StoryFile = "Other/story.ini";
constexpr const char* LevelFile = "Levels/level.bmp";
// Largest number of repeated findings of one kind listed one by one.
constexpr int MaxListed = 20;

void Report(bool error, const std::string& where, const std::string& text) {
    Problems.push_back({error, where, text});
}

std::string N(int64_t v) {
    return std::to_string(v);
}

// "Other/story.ini [Section] Key (line L)" for a key as written in the file, or without the
// line when the key is absent.
std::string Where(const std::string& section, const std::string& key) {
    std::string w = std::string(StoryFile) + " [" + section + "]";
    if (key.empty()) return w;
    w += " " + key;
    for (const TIniEntry& e : Story.Entries)
        if (IniLower(e.Section) == IniLower(section) && IniLower(e.Key) == IniLower(key))
            return w + " (line " + N(e.Line) + ")";
    return w;
}

bool FileExists(const std::string& relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(DataDir) / relative, ec);
}

// Files the game loads by fixed names, relative to Data.
const char* const FixedFiles[] = {
    "Gui/Gui.tga",       "Gui/Thefont.tga",       "Gui/buttonclick.wav", "Textures/Cursor.tga",
    "Textures/Show.gif", "Fonts/Font.tga",        "Fonts/FontInfo.vfi",  "Sound/death.wav",
    "Sound/Oo.wav",      "Sound/Dow.wav",         "Sound/TheGame.wav",   "Sound/Jump.wav",
    "Sound/Hhh.wav",     "Sound/Efforts.wav",     "Sound/Explo.wav",     "Sound/pong1.wav",
    "Sound/pong2.wav",   "Sound/pong3.wav",       "Sound/pong4.wav",     "Sound/Water.wav",
    "Sound/inwater.wav", "Levels/level_Mask.bmp", "Sound/start.mp3",     "Sound/choses.mp3",
};

void CheckFixedFiles() {
    for (const char* f : FixedFiles)
        if (!FileExists(f)) Report(true, f, "missing: the game loads this file by name");
    for (int i = 1; i <= LogoCount; ++i) {
        const std::string music = Logos[i].Music;
        if (!music.empty() && !FileExists("Sound/" + music))
            Report(true, "Sound/" + music, "missing: the music of intro card " + N(i));
    }
}

// --- Keys and values -----------------------------------------------------------------------

// Kinds of story sections.
enum SectionKind { KindMain, KindMemory, KindZone, KindSprite, KindHero, KindWater, KindOther };

struct TKindInfo {
    const char* Prefix;   // lower case, with the underscore
    const char* CountKey; // key of [Main] with the number of such sections
    const char* Keys;     // the keys the game reads, for the message
    const char* Display;  // the prefix as the story writes it
};

const TKindInfo Kinds[] = {
    {"main", "", "ItemsCount, MemsCount, ACount, HeroesCount, WaterRegs", "Main"},
    {"i_", "ItemsCount", "Text, X, Y, M, Q, Q<k>T, Q<k>I", "I_"},
    {"mem_", "MemsCount", "X1, Y1, X2, Y2, Id, N", "Mem_"},
    {"a_", "ACount", "N, X, Y, W, H, S", "A_"},
    {"hero_", "HeroesCount", "X, Y, Hello, Name, H, U, C, Q<k>, A<k>, I<k>", "Hero_"},
    {"w_", "WaterRegs", "X1, Y1, X2, Y2", "W_"},
};

// Parses "<digits>" without leading zeros, from 1; 0 when it is not such a number.
int64_t SectionNumber(const std::string& digits) {
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
    int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The kind and number of a section name.
SectionKind KindOf(const std::string& name, int64_t& number) {
    const std::string lower = IniLower(name);
    number = 0;
    if (lower == "main") return KindMain;
    for (int k = KindMemory; k <= KindWater; ++k) {
        const std::string prefix = Kinds[k].Prefix;
        if (lower.rfind(prefix, 0) == 0) {
            number = SectionNumber(lower.substr(prefix.size()));
            if (number > 0) return SectionKind(k);
        }
    }
    return KindOther;
}

// Number of sections of a kind the game reads.
int64_t CountOf(SectionKind kind) {
    switch (kind) {
    case KindMemory:
        return int64_t(Memories.size());
    case KindZone:
        return int64_t(MemZones.size());
    case KindSprite:
        return int64_t(AnimSprites.size());
    case KindHero:
        return int64_t(Heroes.size());
    case KindWater:
        return int64_t(WaterRegs.size());
    default:
        return 1;
    }
}

// How a key of a section is read: 'i' integer, 'f' flag, 's' string or text; 0 never read.
// For numbered keys, k is set and limit is the count they run to.
char KeyKind(SectionKind kind, int64_t number, const std::string& key, int64_t& k, int64_t& limit) {
    const std::string l = IniLower(key);
    k = 0;
    limit = 0;
    auto numbered = [&](const std::string& prefix, const std::string& suffix) {
        if (l.size() <= prefix.size() + suffix.size() || l.rfind(prefix, 0) != 0 ||
            l.compare(l.size() - suffix.size(), suffix.size(), suffix) != 0)
            return false;
        k = SectionNumber(l.substr(prefix.size(), l.size() - prefix.size() - suffix.size()));
        return k > 0;
    };
    switch (kind) {
    case KindMain:
        for (const char* c : {"itemscount", "memscount", "acount", "heroescount", "waterregs"})
            if (l == c) return 'i';
        return 0;
    case KindMemory:
        if (l == "text" || l == "m") return 's';
        if (l == "x" || l == "y" || l == "q") return 'i';
        limit = int64_t(Memories[number - 1].Questions.size());
        if (numbered("q", "t")) return 's';
        if (numbered("q", "i")) return 'i';
        return 0;
    case KindZone:
        if (l == "x1" || l == "y1" || l == "x2" || l == "y2" || l == "id") return 'i';
        if (l == "n") return 'f';
        return 0;
    case KindSprite:
        if (l == "n") return 's';
        if (l == "x" || l == "y" || l == "w" || l == "h" || l == "s") return 'i';
        return 0;
    case KindHero:
        if (l == "hello" || l == "name") return 's';
        if (l == "x" || l == "y" || l == "u" || l == "c") return 'i';
        if (l == "h") return 'f';
        limit = int64_t(Heroes[number - 1].Answers.size());
        if (numbered("q", "") || numbered("a", "")) return 's';
        if (numbered("i", "")) return 'i';
        return 0;
    case KindWater:
        if (l == "x1" || l == "y1" || l == "x2" || l == "y2") return 'i';
        return 0;
    default:
        return 0;
    }
}

void CheckKeys() {
    std::set<std::string> reportedSections;
    for (std::size_t i = 0; i < Story.Entries.size(); ++i) {
        const TIniEntry& e = Story.Entries[i];
        const std::string where =
            std::string(StoryFile) + " [" + e.Section + "] " + e.Key + " (line " + N(e.Line) + ")";
        int64_t number;
        const SectionKind kind = KindOf(e.Section, number);
        if (kind == KindOther || number > CountOf(kind)) {
            if (reportedSections.insert(IniLower(e.Section)).second) {
                std::string why = kind == KindOther
                                      ? "the game reads no section of this name"
                                      : std::string("[Main] ") + Kinds[kind].CountKey + " is " +
                                            N(CountOf(kind)) + ", so this section is never read";
                Report(false, std::string(StoryFile) + " [" + e.Section + "]", why);
            }
            continue;
        }
        int64_t k, limit;
        const char how = KeyKind(kind, number, e.Key, k, limit);
        if (how == 0) {
            Report(false, where,
                   "unknown key, never read (a typo?); the keys of this section are " +
                       std::string(Kinds[kind].Keys));
            continue;
        }
        if (k > limit) {
            Report(false, where, "never read: the section's count (Q or C) is " + N(limit));
            continue;
        }
        // A repeated key: the first one is used.
        auto first = Story.Index.find(IniLower(e.Section) + "\n" + IniLower(e.Key));
        if (first != Story.Index.end() && first->second != i) {
            Report(false, where,
                   "repeated; only the first value (line " + N(Story.Entries[first->second].Line) +
                       ") is used");
            continue;
        }
        int32_t value;
        if (how == 'i' && !StrToIntCheck(e.Value, value))
            Report(false, where, "\"" + e.Value + "\" is not a whole number; the default is used");
        if (how == 'f' && e.Value != "true" && IniLower(e.Value) == "true")
            Report(false, where, "only \"true\" in lower case counts; this reads as false");
        if (how == 'i' && StrToIntCheck(e.Value, value) && value < 0 && kind == KindMain)
            Report(false, where, "a negative count reads as 0");
    }
}

// Sections that a count asks for but that the file lacks.
void CheckMissingSections() {
    for (int kind = KindMemory; kind <= KindWater; ++kind) {
        const int64_t count = CountOf(SectionKind(kind));
        int listed = 0;
        int64_t missing = 0;
        std::set<std::string> present;
        for (const TIniSection& s : Story.Sections)
            present.insert(IniLower(s.Name));
        for (int64_t n = 1; n <= count; ++n) {
            const std::string name = std::string(Kinds[kind].Display) + N(n);
            if (present.count(IniLower(name)) != 0) continue;
            ++missing;
            if (listed++ < MaxListed)
                Report(false, std::string(StoryFile) + " [" + name + "]",
                       std::string("missing, though [Main] ") + Kinds[kind].CountKey + " is " +
                           N(count) + "; the element takes every default");
        }
        if (missing > MaxListed)
            Report(false, std::string(StoryFile) + " [Main] " + Kinds[kind].CountKey,
                   N(missing) + " sections missing in all");
    }
}

// --- Memories --------------------------------------------------------------------------------

bool ValidMemory(int32_t index) {
    return index >= 0 && index < int32_t(Memories.size());
}

void CheckMemories() {
    const int32_t count = int32_t(Memories.size());
    if (count == 0) {
        Report(true, Where("Main", "ItemsCount"),
               "the story has no memory 1 ([I_1]), the root of the memory tree the memory "
               "screen draws");
        return;
    }
    std::vector<bool> reachable(std::size_t(count), false);
    auto outOfRange = [&](const std::string& section, const std::string& key, int32_t index) {
        Report(true, Where(section, key),
               "memory " + N(int64_t(index) + 1) + " does not exist; the story has memories 1 to " +
                   N(count));
    };
    for (std::size_t z = 0; z < MemZones.size(); ++z) {
        const int32_t m = MemZones[z].Memory;
        if (ValidMemory(m))
            reachable[m] = true;
        else
            outOfRange("Mem_" + N(z + 1), "Id", m);
    }
    for (std::size_t h = 0; h < Heroes.size(); ++h)
        for (std::size_t k = 0; k < Heroes[h].Answers.size(); ++k) {
            const int32_t m = Heroes[h].Answers[k].Unlocks;
            if (m < 0) continue; // unlocks nothing
            if (ValidMemory(m))
                reachable[m] = true;
            else
                outOfRange("Hero_" + N(h + 1), "I" + N(k + 1), m);
        }
    for (int32_t i = 0; i < count; ++i)
        for (std::size_t k = 0; k < Memories[i].Questions.size(); ++k) {
            const int32_t m = Memories[i].Questions[k].Target;
            if (ValidMemory(m))
                reachable[m] = true;
            else
                outOfRange("I_" + N(i + 1), "Q" + N(k + 1) + "I", m);
        }
    int listed = 0;
    for (int32_t i = 0; i < count; ++i)
        if (!reachable[i] && listed++ < MaxListed)
            Report(false, Where("I_" + N(i + 1), ""),
                   "memory " + N(i + 1) +
                       " can never become known: no zone (Id), answer (I<k>) or link (Q<k>I) "
                       "leads to it");

    // Cycles in the links: the memory screen draws the tree by following them without end.
    // Iterative depth-first search; colour 0 unseen, 1 on the path, 2 done.
    std::vector<int> colour(std::size_t(count), 0);
    std::vector<int32_t> parent(std::size_t(count), -1);
    int cycles = 0;
    for (int32_t start = 0; start < count; ++start) {
        if (colour[start] != 0) continue;
        std::vector<std::pair<int32_t, std::size_t>> stack = {{start, 0}};
        colour[start] = 1;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            const auto& qs = Memories[node].Questions;
            if (next == qs.size()) {
                colour[node] = 2;
                stack.pop_back();
                continue;
            }
            const int32_t t = qs[next++].Target;
            if (!ValidMemory(t)) continue;
            if (colour[t] == 0) {
                colour[t] = 1;
                parent[t] = node;
                stack.push_back({t, 0});
            } else if (colour[t] == 1 && cycles++ < MaxListed) {
                std::string path = N(t + 1);
                for (int32_t p = node; p != t && p >= 0; p = parent[p])
                    path = N(p + 1) + " -> " + path;
                path = N(t + 1) + " -> " + path;
                Report(true, Where("I_" + N(node + 1), "Q" + N(next) + "I"),
                       "the memory links form a cycle (" + path +
                           "); the memory screen would draw it without end");
            }
        }
    }
}

// --- Level -----------------------------------------------------------------------------------

// The player's figure, four cells high, fits with its feet in cell (x, y).
bool FigureFits(int32_t x, int32_t y) {
    for (int32_t r = y - 3; r <= y; ++r)
        if (LevelCell(x, r) == 1) return false;
    return true;
}

// "a, b, c, ..." of at most five places.
std::string ListOf(const std::vector<std::string>& places) {
    std::string list;
    for (std::size_t g = 0; g < places.size() && g < 5; ++g)
        list += (g ? ", " : "") + places[g];
    if (places.size() > 5) list += ", ... (" + N(int64_t(places.size())) + " in all)";
    return list;
}

bool InLevel(int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < LevelGrid.Width && y < LevelGrid.Height;
}

void CheckLevel(const TBmpImage& picture) {
    const int32_t w = LevelGrid.Width, h = LevelGrid.Height;
    int64_t reds = 0, blues = 0;
    for (uint32_t c : picture.Pixels) {
        reds += c == 0x0000FF;
        blues += c == 0xFF0000;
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
        if (x < 1 || x > w - 2 || y < 4 || y > h - 2)
            Report(true, LevelFile,
                   "the start cell (" + N(x) + ", " + N(y) +
                       ") is too close to an edge: the game reads the cells from one column "
                       "left to one right and from four rows above to one below it, so it must "
                       "lie in columns 1 to " +
                       N(w - 2) + " and rows 4 to " + N(h - 2));
        if (reds > 1)
            Report(false, LevelFile,
                   N(reds) + " start cells (pure red pixels); the last one, (" + N(x) + ", " +
                       N(y) + "), is used");
    }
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
                       "shows the notice of memory 19" +
                       (Memories.size() < 19 ? ", which the story does not have" : ""));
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
        for (int32_t y = r.Y1; y <= r.Y2 && y < r.Y1 + 3; ++y)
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

// --- Files named by the story ------------------------------------------------------------------

void CheckStoryFiles() {
    for (std::size_t i = 0; i < AnimSprites.size(); ++i) {
        const std::string s = "A_" + N(i + 1);
        const std::string name = IniRead(Story, s, "N", "");
        if (name.empty())
            Report(true, Where(s, "N"), "no texture file named");
        else if (!FileExists("Textures/" + name))
            Report(true, Where(s, "N"), "the texture Textures/" + name + " is missing");
    }
    for (std::size_t i = 0; i < Memories.size(); ++i) {
        const std::string& music = Memories[i].Music;
        if (!music.empty() && !FileExists("Sound/" + music))
            Report(true, Where("I_" + N(i + 1), "M"), "the music Sound/" + music + " is missing");
    }
}

// --- What the player meets: unlocks, texts and the memory screen ---------------------------

// Answers that make a zone's memory known take that zone away: it never fires, so its notice,
// its checkpoint and its music are lost. Answers of a hero whose talk starts the ending cannot
// be read: the ending begins as the talk closes.
void CheckUnlocks() {
    for (std::size_t h = 0; h < Heroes.size(); ++h)
        for (std::size_t k = 0; k < Heroes[h].Answers.size(); ++k) {
            const int32_t m = Heroes[h].Answers[k].Unlocks;
            if (!ValidMemory(m)) continue;
            const std::string where = Where("Hero_" + N(h + 1), "I" + N(k + 1));
            if (Heroes[h].Action == 2)
                Report(false, where,
                       "closing this talk starts the ending, so memory " + N(m + 1) +
                           " would be known only when there is no time left to read it");
            for (std::size_t z = 0; z < MemZones.size(); ++z)
                if (MemZones[z].Memory == m)
                    Report(false, where,
                           "the answer makes memory " + N(m + 1) + " known, so the zone [Mem_" +
                               N(z + 1) + "] never fires" +
                               (MemZones[z].NoCheckpoint ? "" : " and its checkpoint is lost"));
        }
}

// The memory links form a tree: a memory reached by two links is drawn twice.
void CheckTreeParents() {
    std::vector<int> parents(Memories.size(), 0);
    for (std::size_t i = 0; i < Memories.size(); ++i)
        for (const TQuestion& q : Memories[i].Questions)
            if (ValidMemory(q.Target) && ++parents[std::size_t(q.Target)] == 2)
                Report(false, Where("I_" + N(q.Target + 1), ""),
                       "memory " + N(q.Target + 1) +
                           " is the target of two links; the memory screen draws it twice");
}

// A zone needs a place where the player can stand or swim inside it.
void CheckZonesReachable() {
    for (std::size_t z = 0; z < MemZones.size(); ++z) {
        const TMemZone& m = MemZones[z];
        if (m.X1 > m.X2 || m.Y1 > m.Y2 || RectPlace(m.X1, m.Y1, m.X2, m.Y2) == 2) continue;
        bool place = false;
        for (int32_t y = std::max(m.Y1, 0); y <= m.Y2 && y < LevelGrid.Height && !place; ++y)
            for (int32_t x = std::max(m.X1, 0); x <= m.X2 && x < LevelGrid.Width && !place; ++x) {
                bool wet = false;
                for (const TWaterReg& r : WaterRegs)
                    wet = wet || (x >= r.X1 && x <= r.X2 && y >= r.Y1 && y <= r.Y2);
                place = FigureFits(x, y) && (wet || LevelCell(x, y + 1) == 1);
            }
        if (!place)
            Report(false, Where("Mem_" + N(z + 1), ""),
                   "no cell of the zone has room for the player standing or swimming");
    }
}

// A checkpoint saves the player's cell the moment he enters its zone, in the air too, and the
// rewind puts him back there standing still. From a cell of the zone with FatalFallRows or
// more of air below it (not water), that fall kills, and so would every rewind after it.
constexpr int32_t FatalFallRows = 18; // a fall from rest this deep reaches the deadly speed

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
                    for (const TWaterReg& r : WaterRegs)
                        wet =
                            wet || (x >= r.X1 && x <= r.X2 && y + rows >= r.Y1 && y + rows <= r.Y2);
                }
                if (!wet && rows >= FatalFallRows) deadly.push_back("(" + N(x) + ", " + N(y) + ")");
            }
        if (!deadly.empty())
            Report(false, Where("Mem_" + N(z + 1), ""),
                   "the checkpoint can be saved in the air " + N(FatalFallRows) +
                       " rows or more above the ground, at " + ListOf(deadly) +
                       ": the respawn there falls to its death, again at every rewind; keep "
                       "the zone's rows near the ground or mark it N=true");
    }
}

// The game font's advances, read from its info file, to measure texts as the engine does.
struct TFontMetrics {
    bool Loaded = false;
    int32_t Height = 0;
    int32_t Advance[256] = {};
    bool Has[256] = {};
};
TFontMetrics Font;

void LoadFontMetrics() {
    std::FILE* f = std::fopen((DataDir + "/Fonts/FontInfo.vfi").c_str(), "r");
    if (f == nullptr) return;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        int c, x, y, w, h, xo, yo, a;
        if (std::sscanf(line, "height %d", &h) == 1) Font.Height = h;
        if (std::sscanf(line, "glyph %d %d %d %d %d %d %d %d", &c, &x, &y, &w, &h, &xo, &yo, &a) ==
                8 &&
            c >= 0 && c < 256) {
            Font.Advance[c] = a;
            Font.Has[c] = true;
        }
    }
    std::fclose(f);
    Font.Loaded = Font.Height > 0;
}

// Width of the widest line at a scale, and the number of lines.
double TextWidth(const std::string& text, double scale) {
    double best = 0, pen = 0;
    for (unsigned char c : text) {
        if (c == 13) {
            pen = 0;
            continue;
        }
        if (Font.Has[c]) pen += Font.Advance[c] * scale;
        best = std::max(best, pen);
    }
    return best;
}
int64_t LineCount(const std::string& text) {
    return 1 + std::count(text.begin(), text.end(), '\r');
}

// A text drawn in the game font at a scale fits a box of width by lines.
void CheckFits(const std::string& where, const std::string& what, const std::string& text,
               double scale, double width, int64_t lines) {
    if (text.empty() || !Font.Loaded) return;
    const double w = TextWidth(text, scale);
    if (w > width)
        Report(false, where,
               what + " is " + N(int64_t(w + 0.5)) + " pixels wide at scale " +
                   std::to_string(scale).substr(0, 3) + "; its place holds " + N(int64_t(width)));
    if (LineCount(text) > lines)
        Report(false, where,
               what + " has " + N(LineCount(text)) + " lines; its place holds " + N(lines));
}

// Punctuation a reader trips over: four dots, a space before a mark.
void CheckPunctuation(const std::string& where, const std::string& text) {
    if (text.find("....") != std::string::npos)
        Report(false, where, "four dots in a row: \"" + text + "\"");
    for (const char* bad : {" ,", " .", " !", " ?", " :", " ;"})
        for (std::size_t at = text.find(bad); at != std::string::npos; at = text.find(bad, at + 1))
            if (text.compare(at, 4, " ...") != 0) { // an ellipsis may open a phrase
                Report(false, where, std::string("a space before \"") + (bad + 1) + "\"");
                break;
            }
}

// Where the screens draw the story's texts, in pixels of the 640 x 480 screen.
constexpr double NoticeScale = 0.5, NoticeWidth = 280; // the notice panel, from x 32 to 312
constexpr int NoticeChars = 41;                        // the notice shows this many, then "..."
constexpr double PanelScale = 0.6, PanelWidth = 256;   // the selected memory's panel
constexpr int64_t PanelLines = 6;
constexpr double TalkScale = 0.8, TalkWidth = 590; // the conversation window's text
constexpr int64_t TalkLines = 7;                   // from y 40 down to the answer list
constexpr double ListScale = 0.5;                  // the list of questions, from y 240
constexpr int64_t ListLines = 13;
constexpr double PromptWidth = 280; // the talk prompt panel, from x 352 to 632

void CheckTexts() {
    for (std::size_t i = 0; i < Memories.size(); ++i) {
        const std::string& t = Memories[i].Text;
        const std::string where = Where("I_" + N(i + 1), "Text");
        CheckPunctuation(where, t);
        CheckFits(where, "the memory in its panel", t, PanelScale, PanelWidth, PanelLines);
        const std::string shown = t.substr(0, NoticeChars);
        CheckFits(where, "the notice (the first 41 characters and \"...\")", shown + "...",
                  NoticeScale, NoticeWidth, 2);
        if (!shown.empty() && std::strchr(".,!?:; ", shown.back()) != nullptr)
            Report(false, where,
                   "the notice shows the first 41 characters and \"...\", which here follows "
                   "\"" +
                       std::string(1, shown.back()) + "\"");
    }
    for (std::size_t h = 0; h < Heroes.size(); ++h) {
        const THero& hero = Heroes[h];
        const std::string s = "Hero_" + N(h + 1);
        CheckPunctuation(Where(s, "Hello"), hero.Hello);
        CheckFits(Where(s, "Hello"), "the greeting", hero.Hello, TalkScale, TalkWidth, TalkLines);
        CheckFits(Where(s, "Name"), "the talk prompt", "x\r" + hero.Name, NoticeScale, PromptWidth,
                  2);
        std::string list = "x";
        for (std::size_t k = 0; k < hero.Answers.size(); ++k) {
            const TQA& qa = hero.Answers[k];
            const std::string kk = N(k + 1);
            CheckPunctuation(Where(s, "Q" + kk), qa.Question);
            CheckPunctuation(Where(s, "A" + kk), qa.Answer);
            CheckFits(Where(s, "A" + kk), "the question with its answer",
                      " - " + qa.Question + "\r - " + qa.Answer, TalkScale, TalkWidth, TalkLines);
            list += "\r" + kk + ". " + qa.Question;
        }
        CheckFits(Where(s, "C"), "the list of questions", list, ListScale, TalkWidth, ListLines);
    }
}

// The memory screen at every selection: the selected memory sits at the screen's centre, and
// every plate and label that shows must be whole, clear of the hint in the top left corner;
// the background, tiled three by three from the view offset, must cover the screen.
struct TBox {
    double X1, Y1, X2, Y2;
};
bool Overlap(const TBox& a, const TBox& b) {
    return a.X1 < b.X2 && b.X1 < a.X2 && a.Y1 < b.Y2 && b.Y1 < a.Y2;
}

void CheckMemoryLayout() {
    const TBox screen = {0, 0, 640, 480};
    const TBox hint = {8, 8, 8 + TextWidth("[ESC] - \xE2\xFB\xF5\xEE\xE4", 0.4),
                       8 + 0.4 * std::max(Font.Height, 1)};
    // Plates and labels of a memory drawn with the view offset (sx, sy).
    auto boxes = [](const TMyMemory& m, double sx, double sy) {
        std::vector<TBox> b = {{m.X + sx - 42, m.Y + sy, m.X + sx + 74, m.Y + sy + 32}};
        for (std::size_t i = 0; i < m.Questions.size(); ++i) {
            const double n = double(m.Questions[i].Text.size()), y = m.Y + sy + 21.0 * i;
            // the plate, the stub with its dot or question mark after it
            b.push_back({m.X + sx - 42, y + 33, m.X + sx - 42 + 7 * n + 8 + 22, y + 53});
        }
        return b;
    };
    int listed = 0;
    for (std::size_t s = 0; s < Memories.size(); ++s) {
        const double sx = 320.0 - Memories[s].X, sy = 240.0 - Memories[s].Y;
        const std::string where = Where("I_" + N(s + 1), "X");
        // The background's tiles start at (sx rem 640) - 960 and (sy rem 480) - 720.
        const double rx = std::fmod(sx, 640.0), ry = std::fmod(sy, 480.0);
        if ((rx < -320 || ry < -240) && listed++ < MaxListed)
            Report(false, where,
                   "with memory " + N(s + 1) +
                       " selected, the memory screen's background leaves part of the screen "
                       "black (keep X at most 320 and Y at most 240)");
        for (std::size_t m = 0; m < Memories.size(); ++m)
            for (const TBox& b : boxes(Memories[m], sx, sy)) {
                if (!Overlap(b, screen)) continue;
                const bool cut = b.X1 < 0 || b.Y1 < 0 || b.X2 > 640 || b.Y2 > 480;
                if ((cut || Overlap(b, hint)) && listed++ < MaxListed)
                    Report(false, Where("I_" + N(m + 1), "X"),
                           "with memory " + N(s + 1) + " selected, memory " + N(m + 1) +
                               (cut ? " is cut by the edge of the screen"
                                    : " lies under the hint [ESC]") +
                               " (its plate or a label at " + N(int64_t(b.X1)) + ", " +
                               N(int64_t(b.Y1)) + ")");
            }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: content_check [DATA_DIR]\n");
        return 2;
    }
    DataDir = argc == 2 ? argv[1] : "Data";

    // The story, parsed for its keys and loaded by the game's loader.
    if (!IniLoadFile(DataDir + "/" + StoryFile, Story))
        Report(true, StoryFile, "missing or unreadable: the story would be empty");
    LoadStoryFrom(DataDir, "story");

    // The level picture, read alone for its colours and loaded by the game's loader.
    TBmpImage picture;
    const bool levelRead = BmpLoadFile(DataDir + "/" + LevelFile, picture);
    if (!levelRead)
        Report(true, LevelFile, "missing or not a readable bitmap: the level would be empty");
    LoadLevelFrom(DataDir, "level");

    CheckFixedFiles();
    CheckKeys();
    CheckMissingSections();
    CheckMemories();
    if (levelRead) {
        CheckLevel(picture);
        CheckPlacements();
        CheckWater();
    }
    CheckStoryFiles();
    CheckUnlocks();
    CheckTreeParents();
    LoadFontMetrics();
    CheckTexts();
    CheckMemoryLayout();
    if (levelRead) {
        CheckZonesReachable();
        CheckCheckpointFalls();
    }
    CheckFairPlay({Report, Where}, picture);

    int errors = 0, warnings = 0;
    for (const TProblem& p : Problems) {
        std::printf("%s: %s: %s\n", p.Error ? "error" : "warning", p.Where.c_str(), p.Text.c_str());
        (p.Error ? errors : warnings)++;
    }
    std::printf("%s: %d errors, %d warnings\n", DataDir.c_str(), errors, warnings);
    return errors > 0 ? 1 : 0;
}
