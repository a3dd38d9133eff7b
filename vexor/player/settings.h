// The player's settings: one table of them (section, key, field, range or choices, default,
// label), from which the file is read and written, the defaults are made and the menu's rows are
// drawn and changed; the settings in force; the INI file that keeps them.
//
// The file lives in the per-user data folder (or beside the executable when a settings.ini
// stands there: portable mode). Headless runs and replays read and write no file: they always
// run on the defaults, so that they stay exact.
#pragma once

#include "vexor/player/bindings.h"
#include "vexor/player/texts.h"

#include <SDL.h>

#include <string>

#pragma GCC visibility push(hidden)

// Volume steps of the menu, in percent.
constexpr int VolumeStep = 10;
// Dead-zone limits and step of the menu, in percent of a stick's travel.
constexpr int DeadZoneMin = 5, DeadZoneMax = 60, DeadZoneStep = 5;

// Everything the player can set.
struct VxSettings {
    int musicVolume;                    // percent, 0..100
    int soundVolume;                    // percent, 0..100, for every sound the game plays
    bool fullscreen;                    // full screen (desktop mode) instead of a window
    bool crisp;                         // whole multiples only; otherwise fit the display
    bool dimFlashing;                   // limit full-screen brightness swings
    bool focusPause;                    // pause the game while the window has no focus
    int deadZone;                       // percent of a stick's travel that is ignored
    char language[3];                   // the language the player chose; "" until he has
    SDL_Scancode keys[VxBindableCount]; // physical key of each game key, as VxBindables
};

// How a setting is written, read and changed in the menu.
enum class VxSettingKind {
    Number, // a whole number within its range, stepped in the menu
    Switch, // on or off: written 1 or 0, read also as on/off, yes/no, true/false (any case)
    Choice, // one of two words, written as they are and read in any case
    Code,   // a language's code, two lowercase letters, or nothing: written as it is
};

// One setting: everything about it, once.
struct VxSettingRow {
    const char* section;     // its section in the file (lower case; sections in table order)
    const char* key;         // its key there
    VxSettingKind kind;      //
    int VxSettings::*number; // a number's field, else null
    bool VxSettings::*flag;  // a switch's or a choice's field, else null
    int lo, hi, step;        // a number's range, and its step in the menu
    const char* words[2];    // a choice's words for off and on
    int initial;             // the default (for a switch or a choice, 0 off or 1 on)
    VxTextKey label;         // the menu's label
    VxTextKey values[2];     // the menu's words for off and on (switches and choices)
    char (VxSettings::*code)[3] = nullptr; // a code's field, else null; its default: nothing
};

// The settings, by their place in the table.
enum VxSettingId {
    SettingMusic,
    SettingEffects,
    SettingFullscreen,
    SettingScaling,
    SettingDimFlashing,
    SettingFocusPause,
    SettingDeadZone,
    SettingLanguage,
    SettingCount
};

// Every setting but the keys, which are VxBindables' (the file's [keys] section, last).
constexpr VxSettingRow VxSettingRows[SettingCount] = {
    {"sound",
     "music",
     VxSettingKind::Number,
     &VxSettings::musicVolume,
     nullptr,
     0,
     100,
     VolumeStep,
     {},
     100,
     TextMusicVolume,
     {}},
    {"sound",
     "effects",
     VxSettingKind::Number,
     &VxSettings::soundVolume,
     nullptr,
     0,
     100,
     VolumeStep,
     {},
     100,
     TextSoundVolume,
     {}},
    {"display",
     "fullscreen",
     VxSettingKind::Switch,
     nullptr,
     &VxSettings::fullscreen,
     0,
     1,
     1,
     {},
     0,
     TextDisplay,
     {TextWindow, TextFullScreen}},
    {"display",
     "scaling",
     VxSettingKind::Choice,
     nullptr,
     &VxSettings::crisp,
     0,
     1,
     1,
     {"fit", "crisp"},
     0,
     TextScaling,
     {TextFit, TextCrisp}},
    {"display",
     "dim_flashing",
     VxSettingKind::Switch,
     nullptr,
     &VxSettings::dimFlashing,
     0,
     1,
     1,
     {},
     0,
     TextDimFlashing,
     {TextOff, TextOn}},
    {"display",
     "pause_on_focus_loss",
     VxSettingKind::Switch,
     nullptr,
     &VxSettings::focusPause,
     0,
     1,
     1,
     {},
     1,
     TextFocusPause,
     {TextOff, TextOn}},
    {"gamepad",
     "dead_zone",
     VxSettingKind::Number,
     &VxSettings::deadZone,
     nullptr,
     DeadZoneMin,
     DeadZoneMax,
     DeadZoneStep,
     {},
     25,
     TextDeadZone,
     {}},
    {"game",
     "language",
     VxSettingKind::Code,
     nullptr,
     nullptr,
     0,
     0,
     1,
     {},
     0,
     TextLanguage,
     {},
     &VxSettings::language},
};
// The section of the game keys, after the table's.
constexpr const char* KeysSection = "keys";

// A setting's value as a number (a switch or a choice: 0 or 1; a code: its place among
// VxLanguages(), -1 for nothing).
int VxSettingValue(const VxSettings& s, VxSettingId id);
// A setting changed as its menu row changes it: a number one step down (direction -1) or up
// (+1) within its range; a switch or a choice turned over; a code to the language before or
// after it among VxLanguages(), from "ru" when there is none yet.
void VxChangeSetting(VxSettings& s, VxSettingId id, int direction);

// What the engine could do with the settings file, for the menu's file line. Only a file that
// was read whole (or is new) is ever written; any other is left exactly as it is on disk.
enum VxFileState {
    FileNone,        // no file in this run (headless, replays, no per-user folder)
    FileFine,        // read (or made new), and written after each change
    FileUnreadable,  // there but cannot be read: the defaults play, the file is never written
    FileReadOnly,    // read, but read-only: changes hold for this run only
    FileTooBig,      // bigger than any settings file: the defaults play, it is never written
    FileWriteFailed, // the last write failed (a full disk, a read-only folder): not kept
};

// The largest settings file read, in bytes; a bigger one is not ours to read or rewrite.
constexpr long MaxSettingsBytes = 64 * 1024;

// The settings in force; the defaults until a file is read.
const VxSettings& VxSet();
// The settings in force, to change in place: the player's layer applies a change (the menu's)
// and writes the file; tests set them.
VxSettings& VxChangeSettings();
// True when this start found no settings file (the first start).
bool VxFirstStart();
// True when the start must show the engine's notice, which warns of the flashing and asks the
// language: at the first start, and once more for a settings file written before the notice
// asked the language (no language chosen in it) that the engine can write.
bool VxNoticeWanted();

// The defaults: full volumes, a fit window, no dimming, pause on focus loss, today's keys.
VxSettings VxDefaultSettings();
// Binds game key `index` to `code` in the settings in force (see VxBindIn).
bool VxBind(int index, SDL_Scancode code);
// The virtual key a physical key gives the game under the bindings in force (see VxBoundKeyIn).
uint8_t VxBoundKey(SDL_Scancode code);

// Reads the settings file at `path` into the settings in force, as Windows reads INI files:
// sections and keys in any case, a UTF-8 byte-order mark skipped. Missing keys and bad values
// take their default, each bad value with one line on standard error; lines the engine does not
// know are kept for writing back, and those outside its sections are reported in one line. A
// file that cannot be read or is too big gives the defaults and one line. Returns false when
// there is no file; VxSettingsFileState tells how the read went.
bool VxReadSettings(const char* path);
// Writes the settings in force and the kept unknown lines to `path` through VxReplaceFile, so
// that a crash never leaves half a file. Returns false (and says why on standard error) when it
// cannot; the old file then stays as it was.
bool VxWriteSettings(const char* path);
// How the settings file fares (FileNone when no file is in use).
VxFileState VxSettingsFileState();

// At the loop's start: with `use_file`, picks the folder, reads the file (writing it when it
// was missing); without, the defaults and no file.
void VxSettingsStart(bool use_file);
// After a change and at exit: writes the file when one is in use, was read whole and what it
// would hold differs from what is on disk.
void VxSettingsSave();
// The settings file and the per-user folder (ends with the separator) in use; empty strings
// when no file is used.
const char* VxSettingsPath();
const char* VxUserFolder();

#pragma GCC visibility pop
