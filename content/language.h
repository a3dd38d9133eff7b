// The player's language: asked of the engine once, when the content loads, and the language
// folder Data/Lang/<code>/ that mirrors Data/ with the files a translation changes and the
// game's fixed texts in that language (texts.ini, read by texts.h).
//
// Rules of this unit:
//  - A language is a code of two lowercase letters. "ru" is the game's own. An engine without
//    U_GetLanguage, an answer in any other form and "ru" itself all give "ru": the game then
//    reads Data/ alone and draws its built-in texts; it looks into no Data/Lang/ folder, not
//    even Data/Lang/ru/.
//  - In another language, a file the game reads itself under Data/ (the story, the level
//    picture) is read from the same relative path under Data/Lang/<code>/ when a file stands
//    there, else from Data/. The paths the game hands the engine stay the game's own: the
//    engine looks up the files it loads by the same rule.
#pragma once

#include <string>

// The languages' folder under the Data directory, and in a language's folder its texts file
// with the section of the fixed texts.
inline constexpr const char* LanguagesDir = "Lang";
inline constexpr const char* LanguageTextsFile = "texts.ini";
inline constexpr const char* LanguageTextsSection = "Texts";

// Whether a code names a language: exactly two lowercase letters. Reads at most three bytes.
bool IsLanguageCode(const char* code);

// The language of an engine's answer: the answer when it is a language code, "ru" otherwise
// (a null answer too).
std::string LanguageOf(const char* answer);

// Asks the engine for the player's language (U_GetLanguage) into GameLanguage. Called once,
// first thing in LoadContent.
void AskLanguage();

// The path of a file the game reads itself, given relative to the Data directory dataDir, as
// GameLanguage finds it: under dataDir/Lang/<code>/ when a file stands there, else in dataDir.
std::string LanguageFile(const std::string& dataDir, const std::string& relative);

// The folder of GameLanguage under the Data directory dataDir ("" for the game's own).
std::string LanguageFolder(const std::string& dataDir);
