// The player's settings: what they are, their defaults, and the INI file that keeps them.
//
// The file lives in the per-user data folder (or beside the executable when a settings.ini
// stands there: portable mode). Headless runs and replays read and write no file: they always
// run on the defaults, so that they stay exact.
#pragma once

#include "bindings.h"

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
    SDL_Scancode keys[VxBindableCount]; // physical key of each game key, as VxBindables
};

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
extern VxSettings VxSet;
// True when this start found no settings file (the first start: the engine shows its notice).
extern bool VxFirstStart;

// The defaults: full volumes, a fit window, no dimming, pause on focus loss, today's keys.
VxSettings VxDefaultSettings();
// Reads the settings file at `path` into VxSet, as Windows reads INI files: sections and keys
// in any case, a UTF-8 byte-order mark skipped. Missing keys and bad values take their
// default, each bad value with one line on standard error; lines the engine does not know are
// kept for writing back, and those outside its sections are reported in one line. A file that
// cannot be read or is too big gives the defaults and one line. Returns false when there is
// no file; VxSettingsFileState tells how the read went.
bool VxReadSettings(const char* path);
// Writes VxSet and the kept unknown lines to `path` through VxReplaceFile, so that a crash
// never leaves half a file. Returns false (and says why on standard error) when it cannot;
// the old file then stays as it was.
bool VxWriteSettings(const char* path);
// How the settings file fares (FileNone when no file is in use).
VxFileState VxSettingsFileState();

// The folder for the player's files (settings, the running session): beside the executable
// when a settings file stands there (portable mode), else the platform's per-user data folder;
// empty when neither is known. Ends with the separator.
std::string VxPickFolder();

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
