// content_check --lang, a language folder against the game's own language: the keys the
// language lacks and the ones it adds, a story whose structure differs from the Russian one
// (which would play differently, so that a recording made in one language would not replay in
// the other), and how much of it is translated. Its texts are then measured by the checks of
// check_texts.cpp, and its memory texts' cuts by check_fair.cpp.
#include "content_check.h"

#include "content/language.h"
#include "content/level.h"
#include "content/loading.h"
#include "content/story.h"
#include "content/texts.h"
#include "content/u_const.h"
#include "game/u_game.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ContentCheck {

namespace {

// The language's texts file, relative to the Data directory, and as parsed.
std::string TextsFile;
// Both stay empty until LoadLanguage fills them. FixedTextWhere takes an empty TextsFile as the
// sign that no language is being checked.
TIniFile LanguageTexts;

// The Russian story as parsed, and what the game's loaders made of it and of the level.
TIniFile RussianStory;
// A copy by value of the globals the game's loaders fill. Loading the language overwrites those
// globals, so the Russian state has to be kept here to compare with.
struct TStructure {
    std::vector<TMyMemory> Memories;
    std::vector<TMemZone> MemZones;
    std::vector<TAnimSprite> AnimSprites;
    std::vector<THero> Heroes;
    std::vector<TWaterReg> WaterRegs;
    TLevelGrid LevelGrid;
    float StartX = 0, StartY = 0;
    std::vector<TDripSource> Drips;
};
TStructure Russian;

// The initialisers follow the order of the fields in TStructure, so a field added there needs its
// value at the same place here. The drips start empty and are copied one by one, since DripSources
// counts from 1 and only its first DripCount entries are in use.
TStructure Loaded() {
    TStructure s{Memories, MemZones, AnimSprites, Heroes, WaterRegs, LevelGrid, StartX, StartY, {}};
    for (int32_t i = 1; i <= DripCount; ++i)
        s.Drips.push_back(DripSources[i]);
    return s;
}

// Whether a digit string follows a prefix of a name, as in "q12t" after "q" before "t".
bool Numbered(const std::string& l, const std::string& prefix, const std::string& suffix) {
    // The name must be longer than prefix and suffix together, so at least one character is left
    // between them: "qt" fails with 2 <= 2, "q1t" passes. The same test keeps the subtraction of
    // the suffix's length below from wrapping round.
    if (l.size() <= prefix.size() + suffix.size() || l.rfind(prefix, 0) != 0 ||
        l.compare(l.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < l.size() - suffix.size(); ++i)
        if (l[i] < '0' || l[i] > '9') return false;
    return true;
}

// The keys of the story a translation changes: the memories' texts and links, the heroes'
// names, greetings, questions and answers. Every other key is the story's structure.
bool IsTextKey(const std::string& section, const std::string& key) {
    // Section and key are lowered first, so "I_12" and "i_12" count alike; the prefixes and
    // suffixes passed to Numbered are therefore in lower case.
    const std::string s = IniLower(section), k = IniLower(key);
    // The suffix decides here: "Q3T" is a link's text, while "Q3I", the memory it leads to, is
    // structure. In a hero's section "Q3" and "A3" are texts and "I3" is structure.
    if (Numbered(s, "i_", "")) return k == "text" || Numbered(k, "q", "t");
    if (Numbered(s, "hero_", ""))
        return k == "hello" || k == "name" || Numbered(k, "q", "") || Numbered(k, "a", "");
    return false;
}

// "Other/story.ini [I_1] Text (line 3)" of the Russian story.
std::string RussianWhere(const TIniEntry& e) {
    return std::string(InData(ContentFiles[ContentFile::Story])) + " [" + e.Section + "] " + e.Key +
           " (line " + N(e.Line) + ")";
}

// The first entry of each key of a file, in file order.
std::vector<const TIniEntry*> FirstEntries(const TIniFile& ini) {
    // The pointers lead into ini.Entries, so they hold only as long as that file is not loaded
    // again or changed.
    std::vector<const TIniEntry*> out;
    for (std::size_t i = 0; i < ini.Entries.size(); ++i) {
        const TIniEntry& e = ini.Entries[i];
        // Index maps the lowered section and key, joined by a line break, to one position in
        // Entries. An entry found under another position than its own is a repeat and is left out,
        // so a key written twice is counted and reported once.
        auto first = ini.Index.find(IniLower(e.Section) + "\n" + IniLower(e.Key));
        if (first != ini.Index.end() && first->second == i) out.push_back(&e);
    }
    return out;
}

// --- Keys ------------------------------------------------------------------------------------

void CheckStoryKeys() {
    // The count goes on past MaxListed, though only the first MaxListed keys are reported singly;
    // the line after the loop then gives the full number.
    int missing = 0;
    for (const TIniEntry* e : FirstEntries(RussianStory)) {
        if (IniHasKey(Story, e->Section, e->Key)) continue;
        if (missing++ < MaxListed)
            Report(true, Where(e->Section, e->Key),
                   "missing; " + RussianWhere(*e) +
                       (IsTextKey(e->Section, e->Key)
                            ? " has it, and the game shows nothing in its place"
                            : " has it, and the game takes the default, which changes the story"));
    }
    if (missing > MaxListed)
        Report(true, StoryFile, N(missing) + " keys of the Russian story missing in all");
    // The same comparison the other way round: keys of the language's story looked up in the
    // Russian one.
    int extra = 0;
    for (const TIniEntry* e : FirstEntries(Story)) {
        if (IniHasKey(RussianStory, e->Section, e->Key)) continue;
        if (extra++ < MaxListed)
            Report(false, Where(e->Section, e->Key),
                   "the Russian story has no such key; a translation keeps its keys");
    }
    if (extra > MaxListed)
        Report(false, StoryFile, N(extra) + " keys the Russian story has not, in all");
}

void CheckTextsKeys() {
    // Without the file each fixed text would be missing, so one report stands for them all.
    if (!LanguageTexts.Loaded) {
        Report(true, TextsFile, "missing: every fixed text shows in Russian");
        return;
    }
    for (const TFixedText& t : FixedTexts)
        if (!IniHasKey(LanguageTexts, LanguageTextsSection, t.Key))
            Report(true, TextsFile + " [" + LanguageTextsSection + "] " + t.Key,
                   "missing: the game shows its Russian text there");
    for (const TIniEntry* e : FirstEntries(LanguageTexts)) {
        const std::string where =
            TextsFile + " [" + e->Section + "] " + e->Key + " (line " + N(e->Line) + ")";
        // An entry in another section is reported for that alone; its key is not looked up as
        // well, so it gets one report and not two.
        if (IniLower(e->Section) != IniLower(LanguageTextsSection)) {
            Report(false, where, std::string("outside [") + LanguageTextsSection + "], never read");
            continue;
        }
        bool known = false;
        for (const TFixedText& t : FixedTexts)
            known = known || IniLower(t.Key) == IniLower(e->Key);
        if (!known) Report(false, where, "unknown key, never read (a typo?)");
    }
}

// --- Structure -------------------------------------------------------------------------------

// One value of the story's structure compared with the Russian one.
template <typename T>
void Same(const std::string& section, const std::string& key, const T& here, const T& there,
          const std::string& what) {
    // Both values must have the same type T, and it needs an operator ==. The text in `what` opens
    // the message.
    if (here == there) return;
    Report(true, Where(section, key),
           what + " differs from the Russian story's: the language would play another game, "
                  "and a recording would not replay in both");
}

void CheckStoryStructure() {
    // Each list is compared by its size first, then entry by entry up to the shorter of the two. A
    // missing or added entry thus shows as a different number, and no index runs past either list.
    const TStructure& ru = Russian;
    Same("Main", "ItemsCount", Memories.size(), ru.Memories.size(), "the number of memories");
    for (std::size_t i = 0; i < Memories.size() && i < ru.Memories.size(); ++i) {
        const TMyMemory &m = Memories[i], &r = ru.Memories[i];
        // Sections count from 1 and the vectors from 0: Memories[0] is compared under "I_1".
        const std::string s = "I_" + N(i + 1);
        Same(s, "X", m.X, r.X, "the memory's place on the memory screen");
        Same(s, "Y", m.Y, r.Y, "the memory's place on the memory screen");
        Same(s, "M", m.Music, r.Music, "the memory's music");
        Same(s, "Q", m.Questions.size(), r.Questions.size(), "the number of links");
        for (std::size_t k = 0; k < m.Questions.size() && k < r.Questions.size(); ++k)
            Same(s, "Q" + N(k + 1) + "I", m.Questions[k].Target, r.Questions[k].Target,
                 "the memory the link leads to");
    }
    Same("Main", "MemsCount", MemZones.size(), ru.MemZones.size(), "the number of memory zones");
    // Zones are compared whole, so the key is left empty: the report names the section, not the
    // value that differs.
    for (std::size_t i = 0; i < MemZones.size() && i < ru.MemZones.size(); ++i)
        Same("Mem_" + N(i + 1), "", MemZones[i], ru.MemZones[i], "the zone");
    Same("Main", "ACount", AnimSprites.size(), ru.AnimSprites.size(), "the number of sprites");
    for (std::size_t i = 0; i < AnimSprites.size() && i < ru.AnimSprites.size(); ++i) {
        const TAnimSprite &a = AnimSprites[i], &r = ru.AnimSprites[i];
        const std::string s = "A_" + N(i + 1);
        // The picture's name is compared as written in the two parsed stories, not through the
        // loaded sprites. A name absent from both reads as "" twice and counts as equal.
        Same(s, "N", IniRead(Story, s, "N", ""), IniRead(RussianStory, s, "N", ""),
             "the sprite's picture");
        // The five numbers are put in one vector so that a sprite gets one report, however many of
        // them differ.
        Same(s, "", std::vector<int32_t>{a.X, a.Y, a.W, a.H, a.Delay},
             std::vector<int32_t>{r.X, r.Y, r.W, r.H, r.Delay}, "the sprite's place, size or pace");
    }
    Same("Main", "HeroesCount", Heroes.size(), ru.Heroes.size(), "the number of heroes");
    for (std::size_t i = 0; i < Heroes.size() && i < ru.Heroes.size(); ++i) {
        const THero &h = Heroes[i], &r = ru.Heroes[i];
        const std::string s = "Hero_" + N(i + 1);
        Same(s, "X", h.X, r.X, "the hero's place");
        Same(s, "Y", h.Y, r.Y, "the hero's place");
        Same(s, "H", h.Hidden, r.Hidden, "whether the hero is hidden");
        Same(s, "U", h.Action, r.Action, "what closing the talk does");
        Same(s, "C", h.Answers.size(), r.Answers.size(), "the number of answers");
        for (std::size_t k = 0; k < h.Answers.size() && k < r.Answers.size(); ++k)
            Same(s, "I" + N(k + 1), h.Answers[k].Unlocks, r.Answers[k].Unlocks,
                 "the memory the answer makes known");
    }
    Same("Main", "WaterRegs", WaterRegs.size(), ru.WaterRegs.size(), "the number of water regions");
    for (std::size_t i = 0; i < WaterRegs.size() && i < ru.WaterRegs.size(); ++i)
        Same("W_" + N(i + 1), "", WaterRegs[i], ru.WaterRegs[i], "the water region");
}

void CheckLevelStructure() {
    const std::string picture = InData(ContentFiles[ContentFile::LevelPicture]);
    const std::string translated = LanguageFile(DataDir, picture);
    // LanguageFile gives the path the picture is read from; when that is the plain one in the Data
    // directory, there is nothing to compare.
    if (translated == DataDir + "/" + picture) return; // the level is the game's own
    const TStructure here = Loaded();
    // Cuts the Data directory and the slash after it from the path: with "Data" (4 characters),
    // "Data/a/b" becomes "a/b".
    const std::string where = translated.substr(DataDir.size() + 1);
    if (!(here.LevelGrid == Russian.LevelGrid))
        Report(true, where,
               "its solid and free cells differ from the game's own level picture: the "
               "language would play another level");
    if (here.StartX != Russian.StartX || here.StartY != Russian.StartY)
        Report(true, where, "its start cell differs from the game's own level picture's");
    if (!(here.Drips == Russian.Drips))
        Report(true, where, "its drip sources differ from the game's own level picture's");
}

// --- Share -----------------------------------------------------------------------------------

std::string Share() {
    int64_t texts = 0, translated = 0;
    for (const TIniEntry* e : FirstEntries(RussianStory)) {
        if (!IsTextKey(e->Section, e->Key)) continue;
        ++texts;
        // The key's presence is tested first, because a missing key would read as "" and,
        // differing from the Russian text, would count as translated. A text left the same as the
        // Russian one counts as untranslated, also where that is intended.
        if (IniHasKey(Story, e->Section, e->Key) &&
            IniRead(Story, e->Section, e->Key, "") != e->Value)
            ++translated;
    }
    for (const TFixedText& t : FixedTexts) {
        ++texts;
        // The language's text goes through LinesFromBars before the comparison, as BuiltIn is held
        // in that converted form.
        if (IniHasKey(LanguageTexts, LanguageTextsSection, t.Key) &&
            LinesFromBars(IniRead(LanguageTexts, LanguageTextsSection, t.Key, "")) != t.BuiltIn)
            ++translated;
    }
    // The division rounds down, so 199 of 200 gives 99 and 100 appears only when every text is
    // translated. With no texts at all the share is 0, not a division by zero.
    const int64_t percent = texts > 0 ? translated * 100 / texts : 0;
    return N(translated) + " of " + N(texts) + " texts translated (" + N(percent) + "%)";
}

} // namespace

// `text` is an index into FixedTexts and must lie within it.
std::string FixedTextWhere(int text) {
    const char* key = FixedTexts[text].Key;
    if (TextsFile.empty()) return std::string("the game's own text ") + key;
    std::string where = TextsFile + " [" + LanguageTextsSection + "] " + key;
    // The entries are searched in file order, so the line given is that of the key's first entry.
    // A key the file lacks gets the place without a line number.
    for (const TIniEntry& e : LanguageTexts.Entries)
        if (IniLower(e.Section) == IniLower(LanguageTextsSection) &&
            IniLower(e.Key) == IniLower(key))
            return where + " (line " + N(e.Line) + ")";
    return where;
}

// Runs the same loaders twice, first for the game's own language and then for `code`, and keeps
// the first result in Russian. When it returns false, the story and level globals still hold the
// first load, although GameLanguage is already `code`.
bool LoadLanguage(const std::string& code) {
    const std::string storyFile = InData(ContentFiles[ContentFile::Story]);
    // The game's own story and level first.
    GameLanguage = OwnLanguage;
    IniLoadFile(DataDir + "/" + storyFile, RussianStory);
    LoadStoryFrom(DataDir, "story");
    LoadLevelFrom(DataDir, "level");
    // Must be taken before the second load, which replaces the globals it copies.
    Russian = Loaded();
    // Then the language's, as the game reads them in it.
    GameLanguage = code;
    const std::string folder = std::string(LanguagesDir) + "/" + code;
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as no folder instead of
    // throwing.
    if (!std::filesystem::is_directory(std::filesystem::path(DataDir) / folder, ec)) {
        Report(true, folder, "no such folder: the game plays this language in Russian");
        return false;
    }
    TextsFile = folder + "/" + LanguageTextsFile;
    // The result is not tested here: a language without this file is still checked, and
    // CheckTextsKeys reports the lack.
    IniLoadFile(DataDir + "/" + TextsFile, LanguageTexts);
    LoadFixedTexts(DataDir);
    // StoryFile is changed before the load, so that this report and the later ones name the
    // language's story and not the Russian one.
    StoryFile = folder + "/" + storyFile;
    if (!IniLoadFile(DataDir + "/" + StoryFile, Story)) {
        Report(true, StoryFile, "missing: the story shows in Russian");
        return false;
    }
    LoadStoryFrom(DataDir, "story");
    LoadLevelFrom(DataDir, "level");
    return true;
}

// Needs LoadLanguage to have returned true, since the checks compare the globals of the second
// load with what was kept of the first. They change none of it, so their order only sets the order
// of the reports; the share is returned as text for the caller.
std::string CheckLanguage() {
    CheckStoryKeys();
    CheckTextsKeys();
    CheckStoryStructure();
    CheckLevelStructure();
    return Share();
}

} // namespace ContentCheck
