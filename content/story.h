// The story loader: memories, memory zones, animated sprites, heroes and water regions from
// the story file Data/Other/<name>.ini.
//
// Rules of this loader:
//  - The file is parsed once; every value is then read with its default, as if read alone.
//  - Integers follow StrToIntDef (ini.h); flags are true only for exactly "true"; texts turn
//    every "|" into a carriage return; strings are kept as written.
//  - A negative count reads as 0; a count above MaxStoryElements (a collection) or above
//    MaxStoryQuestions (questions of a memory, answers of a hero) is cut to that maximum.
//  - Memory indices are stored as written minus 1 and are not checked here.
#pragma once

#include "ini.h"

#include <string>
#include <string_view>

// Loads the story "Data/Other/" + name + ".ini" (in GameLanguage: LanguageFile) into the
// story collections and sets
// CurrentMemory to -1 and NoticeTime to NoticeTicks. Called once, by LoadContent, with "story".
void LoadStory(const std::string& name);

// LoadStory reading the file from dataDir + "/Other/" instead of "Data/Other/" (or from the
// same path in the language's folder, as LanguageFile finds it); the paths handed to the
// engine stay the game's own. For tests and the content checker.
void LoadStoryFrom(const std::string& dataDir, const std::string& name);

// s with every "|" replaced by a carriage return (13).
std::string LinesFromBars(std::string s);

// A count as the loader takes it: negative gives 0, above max gives max.
int32_t ClampCount(int32_t count, int32_t max);
