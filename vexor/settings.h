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

// The settings in force; the defaults until a file is read.
extern VxSettings VxSet;
// True when this start found no settings file (the first start: the engine shows its notice).
extern bool VxFirstStart;

// The defaults: full volumes, a fit window, no dimming, pause on focus loss, today's keys.
VxSettings VxDefaultSettings();
// Reads the settings file at `path` into VxSet. Missing keys and bad values take their
// default, each bad value with one line on standard error; lines the engine does not know are
// kept for writing back. Returns false when there is no file.
bool VxReadSettings(const char* path);
// Writes VxSet and the kept unknown lines to `path` through a temporary file and a rename, so
// that a crash never leaves half a file. Returns false (and says why on standard error) when
// it cannot; the old file then stays as it was.
bool VxWriteSettings(const char* path);

// The folder for the player's files (settings, the running session): beside the executable
// when a settings file stands there (portable mode), else the platform's per-user data folder;
// empty when neither is known. Ends with the separator.
std::string VxPickFolder();

// At the loop's start: with `use_file`, picks the folder, reads the file (writing it when it
// was missing); without, the defaults and no file.
void VxSettingsStart(bool use_file);
// After a change and at exit: writes the file when one is in use.
void VxSettingsSave();
// The settings file and the per-user folder (ends with the separator) in use; empty strings
// when no file is used.
const char* VxSettingsPath();
const char* VxUserFolder();

#pragma GCC visibility pop
