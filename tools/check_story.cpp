// content_check, the story: the files the game names, the story's keys and sections, its
// memories, what makes them known and the files it names.
#include "content_check.h"

#include "content/loading.h"
#include "content/u_const.h"
#include "content/u_util.h"

#include <set>
#include <string>
#include <vector>

namespace ContentCheck {

// Compares the story's parsed text (Story, with its entries and sections) with the arrays of
// memories, zones, sprites, heroes and water regions, and passes each finding to Report. The
// arrays must be filled before these checks run, since their sizes stand for the counts in [Main].
// KindOf and KeyKind classify a section and a key by name, and CheckKeys puts every entry through
// them in that order. The checks of memories work on zero-based indices, while names and messages
// count from 1. CheckMemories reports targets out of range; CheckUnlocks and CheckTreeParents skip
// them through ValidMemory, so such a target gives one finding there.
bool ValidMemory(int32_t index) {
    return index >= 0 && index < int32_t(Memories.size());
}

void CheckFixedFiles() {
    for (const TContentFile& file : ContentFiles) {
        // The story and the level picture have findings of their own.
        const std::string f = InData(file);
        if (f == StoryFile || f == LevelFile) continue;
        if (!FileExists(f)) Report(true, f, "missing: the game loads this file by name");
    }
    // Cards are numbered from 1 to LogoCount inclusive, so element 0 of Logos is not looked at. A
    // card with an empty Music names no file and passes.
    for (int i = 1; i <= LogoCount; ++i) {
        const std::string music = Logos[i].Music;
        if (!music.empty() && !FileExists("Sound/" + music))
            Report(true, "Sound/" + music, "missing: the music of intro card " + N(i));
    }
}

namespace {

// --- Keys and values -----------------------------------------------------------------------

// Kinds of story sections.
enum SectionKind { KindMain, KindMemory, KindZone, KindSprite, KindHero, KindWater, KindOther };

struct TKindInfo {
    const char* Prefix;   // lower case, with the underscore
    const char* CountKey; // key of [Main] with the number of such sections
    const char* Keys;     // the keys the game reads, for the message
    const char* Display;  // the prefix as the story writes it
};

// The rows stand in the order of SectionKind, because a kind is used directly as the index: a new
// kind needs its row at the same position. KindOther has no row, so it must be ruled out before
// Kinds is indexed.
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
    // Nine digits keep the number below 1,000,000,000, so it cannot overflow and also fits in 32
    // bits. A leading zero is refused, so "01" gives 0 and [I_01] does not pass for [I_1].
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
    int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        // For "12" n goes from 0 to 1 and then to 1 * 10 + 2 = 12.
        n = n * 10 + (c - '0');
    }
    return n;
}

// The kind and number of a section name.
SectionKind KindOf(const std::string& name, int64_t& number) {
    // Matching ignores case: "Mem_3" becomes "mem_3", matches the prefix "mem_" and gives KindZone
    // with number 3. number stays 0 for [Main] and is 0 again when the rest is not a number, so
    // "Mem_x" ends as KindOther.
    const std::string lower = IniLower(name);
    number = 0;
    if (lower == "main") return KindMain;
    for (int k = KindMemory; k <= KindWater; ++k) {
        const std::string prefix = Kinds[k].Prefix;
        // rfind with position 0 can match only at the start of the name, so this is a test for a
        // prefix.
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
        // [Main] comes here with number 0, and 0 > 1 is false, so CheckKeys goes on to its keys.
        return 1;
    }
}

// How a key of a section is read: 'i' integer, 'f' flag, 's' string or text; 0 never read.
// For numbered keys, k is set and limit is the count they run to.
char KeyKind(SectionKind kind, int64_t number, const std::string& key, int64_t& k, int64_t& limit) {
    const std::string l = IniLower(key);
    // Both stay 0 for a plain key, so the caller's test k > limit cannot be true for it.
    k = 0;
    limit = 0;
    // Matches prefix, number, suffix in the lower-case key and leaves the number in k. The length
    // test comes first: it asks for at least one character in between and keeps the subtractions
    // from going below zero. For "q12t" with "q" and "t" the middle has 4 - 1 - 1 = 2 characters,
    // "12", so k is 12. A failed parse sets k to 0 and gives false.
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
        // The index is valid only because CheckKeys has already refused numbers above CountOf, and
        // KindOf gives this kind no number below 1. The same holds for Heroes below.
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
        // With an empty suffix everything after the letter must be digits, so "q2" matches and
        // "q2t", a key of memories, does not.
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

} // namespace

// Each entry passes a chain of tests: section, key, number within the count, first of its name,
// then value. The first of these that fails ends the chain with continue, so a value is judged
// only when the entry is one that is used.
void CheckKeys() {
    std::set<std::string> reportedSections;
    for (std::size_t i = 0; i < Story.Entries.size(); ++i) {
        const TIniEntry& e = Story.Entries[i];
        const std::string where =
            std::string(StoryFile) + " [" + e.Section + "] " + e.Key + " (line " + N(e.Line) + ")";
        int64_t number;
        const SectionKind kind = KindOf(e.Section, number);
        // This test must stay ahead of KeyKind, which indexes the arrays with number.
        if (kind == KindOther || number > CountOf(kind)) {
            // insert gives true only for a name not yet in the set, so a section with many entries
            // is reported once, whatever the case of its letters.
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
        // With two questions in the section, Q3T gives k = 3 and limit = 2 and is reported; Q2T
        // passes.
        if (k > limit) {
            Report(false, where, "never read: the section's count (Q or C) is " + N(limit));
            continue;
        }
        // A repeated key: the first one is used.
        auto first = Story.Index.find(IniLower(e.Section) + "\n" + IniLower(e.Key));
        // Index leads from the section and key in lower case to the position of the entry that
        // counts. Any other position means that this entry is a repeat.
        if (first != Story.Index.end() && first->second != i) {
            Report(false, where,
                   "repeated; only the first value (line " + N(Story.Entries[first->second].Line) +
                       ") is used");
            continue;
        }
        int32_t value;
        if (how == 'i' && !StrToIntCheck(e.Value, value))
            Report(false, where, "\"" + e.Value + "\" is not a whole number; the default is used");
        // Only another spelling of true, such as "True", is reported; a value like "false" or
        // "yes" passes without a finding.
        if (how == 'f' && e.Value != "true" && IniLower(e.Value) == "true")
            Report(false, where, "only \"true\" in lower case counts; this reads as false");
        // The text is parsed again because value means something only when StrToIntCheck succeeds;
        // the && keeps it from being read otherwise.
        if (how == 'i' && StrToIntCheck(e.Value, value) && value < 0 && kind == KindMain)
            Report(false, where, "a negative count reads as 0");
    }
}

// Sections that a count asks for but that the file lacks.
void CheckMissingSections() {
    // [Main] is left out, as no count asks for it. For the other kinds the names 1 to count are
    // looked up among the section names in lower case, so [MEM_2] serves for Mem_2.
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
            // listed limits the single findings to MaxListed, while missing goes on counting for
            // the total reported after the loop.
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

void CheckMemories() {
    // First each zone, answer and link marks the memory it leads to, and the unmarked ones are
    // reported; then the links are searched for cycles. A link marks its target whether or not its
    // own memory is marked.
    const int32_t count = int32_t(Memories.size());
    if (count == 0) {
        Report(true, Where("Main", "ItemsCount"),
               "the story has no memory 1 ([I_1]), the root of the memory tree the memory "
               "screen draws");
        return;
    }
    std::vector<bool> reachable(std::size_t(count), false);
    auto outOfRange = [&](const std::string& section, const std::string& key, int32_t index) {
        // Widened before adding 1, so that the largest 32-bit index does not overflow. An index of
        // -1 is shown as memory 0.
        Report(true, Where(section, key),
               "memory " + N(int64_t(index) + 1) + " does not exist; the story has memories 1 to " +
                   N(count));
    };
    for (std::size_t z = 0; z < MemZones.size(); ++z) {
        // A negative index is a finding here and for links; only an answer may use one, to unlock
        // nothing.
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
    // The memory from which the search entered each one; -1 for a memory where a search started.
    // It serves to write out the path of a cycle.
    std::vector<int32_t> parent(std::size_t(count), -1);
    int cycles = 0;
    // Links need not all hang from one memory, so a search starts at every memory still unseen.
    // Each memory is pushed once, and so each link is followed once.
    for (int32_t start = 0; start < count; ++start) {
        if (colour[start] != 0) continue;
        std::vector<std::pair<int32_t, std::size_t>> stack = {{start, 0}};
        colour[start] = 1;
        while (!stack.empty()) {
            // node and next refer into the top of the stack, so next++ is kept for the return to
            // this memory. A push_back may move the elements and leave both dangling: parent is
            // therefore set before it, and neither is used after it.
            auto& [node, next] = stack.back();
            const auto& qs = Memories[node].Questions;
            if (next == qs.size()) {
                colour[node] = 2;
                stack.pop_back();
                continue;
            }
            // After the increment next is the link's number counted from 1, which the finding
            // below uses for its key Q<k>I.
            const int32_t t = qs[next++].Target;
            if (!ValidMemory(t)) continue;
            // Only a target with colour 1 closes a cycle. One with colour 2 was finished earlier
            // and is merely reached by a second way, which CheckTreeParents reports.
            if (colour[t] == 0) {
                colour[t] = 1;
                parent[t] = node;
                stack.push_back({t, 0});
            } else if (colour[t] == 1 && cycles++ < MaxListed) {
                // The path is built from its end backwards. With links 1 to 2, 2 to 3 and 3 to 1,
                // it starts as "1", the loop puts 3 and then 2 in front and stops at t, and the
                // last step gives "1 -> 2 -> 3 -> 1". A memory linked to itself skips the loop and
                // gives "1 -> 1".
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

// --- Files named by the story ------------------------------------------------------------------

void CheckStoryFiles() {
    for (std::size_t i = 0; i < AnimSprites.size(); ++i) {
        const std::string s = "A_" + N(i + 1);
        // The name is read from the story's text, with "" for an absent key, so a missing N and an
        // empty one give the same finding.
        const std::string name = IniRead(Story, s, "N", "");
        if (name.empty())
            Report(true, Where(s, "N"), "no texture file named");
        else if (!FileExists("Textures/" + name))
            Report(true, Where(s, "N"), "the texture Textures/" + name + " is missing");
    }
    for (std::size_t i = 0; i < Memories.size(); ++i) {
        const std::string& music = Memories[i].Music;
        // Music is optional: an empty name is no finding, unlike a sprite's texture.
        if (!music.empty() && !FileExists("Sound/" + music))
            Report(true, Where("I_" + N(i + 1), "M"), "the music Sound/" + music + " is missing");
    }
}

// --- What makes a memory known ---------------------------------------------------------------

// Answers that make a zone's memory known take that zone away: it never fires, so its notice,
// its checkpoint and its music are lost. Answers of a hero whose talk starts the ending cannot
// be read: the ending begins as the talk closes.
void CheckUnlocks() {
    for (std::size_t h = 0; h < Heroes.size(); ++h)
        for (std::size_t k = 0; k < Heroes[h].Answers.size(); ++k) {
            const int32_t m = Heroes[h].Answers[k].Unlocks;
            if (!ValidMemory(m)) continue;
            const std::string where = Where("Hero_" + N(h + 1), "I" + N(k + 1));
            // This finding does not end the pass: the same answer can also be reported below, once
            // for every zone that names its memory.
            if (Heroes[h].Action == ActionEnding)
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
    // Counts the links to each memory, two from the same memory included. Comparing with exactly 2
    // reports a memory once, even with three or more links. ValidMemory must stand first in the
    // condition, since it guards the index.
    std::vector<int> parents(Memories.size(), 0);
    for (std::size_t i = 0; i < Memories.size(); ++i)
        for (const TQuestion& q : Memories[i].Questions)
            if (ValidMemory(q.Target) && ++parents[std::size_t(q.Target)] == 2)
                Report(false, Where("I_" + N(q.Target + 1), ""),
                       "memory " + N(q.Target + 1) +
                           " is the target of two links; the memory screen draws it twice");
}

} // namespace ContentCheck
