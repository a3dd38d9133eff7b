// The engine's own texts (the menu's, the notice's, the offer's, the notes'), each looked up by a
// stable key in the current language's table. A language is data: a table of every key's text;
// adding one is a table and a line in the list of languages (texts.cpp), and choosing one by a
// setting is a call of VxUseLanguage. The languages the player can choose are these and the
// game's: each folder of Data/Lang/ named by a language code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(hidden)

// Every text of the engine, by key.
enum VxTextKey : uint16_t {
    TextNone, // no text: "" in every language
    // The first page's rows
    TextMusicVolume,
    TextSoundVolume,
    TextDisplay,
    TextScaling,
    TextKeysLink,
    TextPadLink,
    TextDimFlashing,
    TextFocusPause,
    TextLanguage,
    TextResetLink,
    TextBackToGame,
    TextQuitGame,
    // The pages' titles
    TextTitleSettings,
    TextTitleKeys,
    TextTitlePad,
    TextTitleQuit,
    // The first page's values
    TextOn,
    TextOff,
    TextWindow,
    TextFullScreen,
    TextFit,
    TextCrisp,
    // The settings file's line and the hints
    TextSettingsFile,
    TextSettingsNotKept,
    TextHint,
    TextPadHint,
    // What becomes of the settings file when it is not simply kept
    TextFileUnreadable,
    TextFileReadOnly,
    TextFileTooBig,
    TextFileWriteFailed,
    // The language row's note when the game being played is in another language
    TextLanguageLater,
    // The reset question and the keys page
    TextTitleReset,
    TextResetWhat1,
    TextResetWhat2,
    TextResetYes,
    TextDefaultKeys,
    TextBack,
    TextPressKey,
    TextCannotBind,
    TextReservedKeys,
    // The gamepad page
    TextDeadZone,
    TextNoPad,
    TextPadConnectedAs,
    TextPadHelp1,
    TextPadHelp2,
    TextPadHelp3,
    TextPadHelp4,
    TextPadHelp5,
    TextPadHelp6,
    // The quit question
    TextQuitYes,
    TextNo,
    TextQuitKeeps,
    // The first start's notice about flashing lights
    TextNoticeFlashing,
    TextNoticeSettings1,
    TextNoticeSettings2,
    TextNoticeChoose,
    // Notes over the game; those with an argument take it after them
    TextShotSaved,
    TextShotFailed,
    TextPadAdded,
    TextPadRemoved,
    TextSecondCopy,
    TextNotRecorded,
    TextDiverged,
    TextNotSaved,
    // The offer to continue the last game: its two choices
    TextOfferContinue,
    TextOfferNewGame,
    // The offer for a last game that cannot be continued
    TextFaultDamaged,
    TextFaultOtherVersion,
    TextFaultOtherContent,
    TextFaultMore1,
    TextFaultMore2,
    TextFaultMore3,
    TextFaultNewGame,
    TextFaultKeep,
    // What each game key does (the keys page)
    TextKeyWalkLeft,
    TextKeyWalkRight,
    TextKeyJump,
    TextKeyDive,
    TextKeyWalkLeftA,
    TextKeyWalkRightD,
    TextKeyJumpW,
    TextKeyDiveS,
    TextKeyTalk,
    TextKeyMemories,
    TextKeyRewind,
    TextKeyBack,
    TextKeyAnswer1,
    TextKeyAnswer2,
    TextKeyAnswer3,
    TextKeyAnswer4,
    TextKeyAnswer5,
    TextKeyAnswer6,
    TextKeyAnswer7,
    TextKeyAnswer8,
    TextKeyAnswer9,
    TextCount
};

// The text of a key in the current language, in UTF-8.
const char* VxSay(VxTextKey key);
// The text of a key with its argument after it (a note's file name, a pad's name, a second).
std::string VxSay(VxTextKey key, const char* arg);
// Makes the language of that two-letter code the current one: its table, or English for a
// language the engine has no table of. Null or "" chooses it as the engine does before the
// player has chosen, from the system's preferred language: Russian for "ru", else English.
void VxUseLanguage(const char* code);
// Forgets a language chosen from the system, and the languages found: the next text chooses it
// again (at the loop's start and end). One chosen by its code stays.
void VxForgetLanguage();
// The current language's two-letter code.
const char* VxLanguageCode();

// The languages the player can choose, by code: the game's own "ru", then those the engine has
// texts in, then each folder of Data/Lang/ named by a language code, each once, the folders in
// the order of their codes. Found once, when first asked.
const std::vector<std::string>& VxLanguages();
// A language's name as the menu shows it, in that language ("Русский", "English"); one the
// engine has no table of by its code.
std::string VxLanguageName(const char* code);
// The language the system prefers among VxLanguages(): the first of its preferred locales that
// is one of them, else English.
std::string VxPreferredLanguage();

// UTF-8 text in the engine font's Windows-1251 codes; characters it lacks become '?'.
std::string VxToCp1251(const char* utf8);

#pragma GCC visibility pop
