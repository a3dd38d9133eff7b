// content_check's findings and its checks, one file a concern: check_story.cpp (the files
// the game names, the story's keys and sections, its memories and what unlocks them),
// check_level.cpp (the level picture and what stands in it), check_texts.cpp (the texts in
// their places and fonts, and the memory screen), check_links.cpp (the memory screen's links),
// check_tree_reach.cpp (the memory screen where it opens),
// check_fair.cpp (a fair first play) and check_lang.cpp (a language folder against the game's
// own language). Each check reports through Report, in the order content_check.cpp runs them.
// The checks that follow the player through the level use the tools' model of the movement
// (movement_model.h).
#pragma once

#include "content/bmp.h"
#include "content/ini.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ContentCheck {

// One finding.
struct TProblem {
    bool Error;        // false: a warning
    std::string Where; // file, section and key
    std::string Text;  // what is wrong, in plain words
};

extern std::vector<TProblem> Problems; // every finding, in the order found
extern std::string DataDir;            // the directory checked
extern TIniFile Story;                 // the story file as parsed

// The story file checked and the level picture, relative to the Data directory: the game's
// own story, or with --lang the language's.
extern std::string StoryFile;
extern const char* const LevelFile;
// Largest number of repeated findings of one kind listed one by one.
constexpr int MaxListed = 20;

void Report(bool error, const std::string& where, const std::string& text);
std::string N(int64_t v);
// "Other/story.ini [Section] Key (line L)" for a key as written in the file, or without the
// line when the key is absent.
std::string Where(const std::string& section, const std::string& key);
// Whether a file, relative to the Data directory, exists.
bool FileExists(const std::string& relative);
// "a, b, c, ..." of at most five places.
std::string ListOf(const std::vector<std::string>& places);
// Whether an index names a memory of the story.
bool ValidMemory(int32_t index);

// check_story.cpp
void CheckFixedFiles();
void CheckKeys();
void CheckMissingSections();
void CheckMemories();
void CheckStoryFiles();
void CheckUnlocks();
void CheckTreeParents();

// check_tree_reach.cpp: every memory the memory screen can open centred on (a zone's memory as
// its zone is entered, the memory a falling hero makes current) is drawn at that moment by a
// player who has asked nothing.
void CheckTreeOpenings();

// check_level.cpp
void CheckLevel(const TBmpImage& picture);
void CheckPlacements();
void CheckWater();
void CheckZonesReachable();
void CheckCheckpointFalls();

// check_texts.cpp. The fonts are those of the language checked (GameLanguage).
void LoadFontMetrics();
void CheckTexts();
// The game's fixed texts in their places (Texts, as LoadFixedTexts read them).
void CheckFixedTexts();
// Every character of the story's and the fixed texts has a glyph in the font that draws it.
void CheckGlyphs();
void CheckMemoryLayout();

// check_links.cpp: the memory screen's links at every selection: the selected memory's links
// on the screen, no line over a plate's text or under the hint, no plate over another.
void CheckMemoryLinks();

// check_fair.cpp: places a first player cannot get past or out of without knowing more than
// the game shows him.
// Every memory text's plate (the first and the last PlateChars characters) and notice (the
// first NoticeChars) end a word.
void CheckMemoryCuts();
// Every ledge that a jump can reach has a take-off place below it from which the head can
// rise high enough to land on it.
void CheckJumpHeadroom();
// A pool deeper than the figure does not show a pale floor near its surface (it would look
// shallow enough to stand in); picture is the level picture as read, for its colours.
void CheckPoolFloors(const TBmpImage& picture);
// The falls on the way to the ending cost little of it: every place that can only be left
// with R (no way on to the hero who starts the ending) has a checkpoint zone near where one
// falls in, and every edge beside the way that a step off makes a fatal fall has one near.
void CheckFallsOnTheWay();

// check_lang.cpp: content_check --lang CODE.
// Loads the game's own story and level, then the language's (GameLanguage := code) with its
// fixed texts, for the checks that follow; false, with the finding, when the language has no
// folder or no story.
bool LoadLanguage(const std::string& code);
// The language's keys against the game's own, and its story's and level's structure; returns
// the share of its texts translated, for the summary.
std::string CheckLanguage();
// "Lang/en/texts.ini [Texts] Key (line L)" of a fixed text, or the game's own text.
std::string FixedTextWhere(int text);

} // namespace ContentCheck
