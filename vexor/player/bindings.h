// Key bindings: which physical key (scancode) gives each virtual key the game reads, over a
// table of keys held by the settings; and how keys are named in the settings file and the menu.
#pragma once

#include "vexor/player/texts.h"

#include <SDL.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(hidden)

// One key the game reads, and how the player sees and stores it.
struct VxBindable {
    uint8_t vk;           // the Windows virtual-key code the game reads
    const char* iniName;  // its key in the settings file's [keys] section
    SDL_Scancode initial; // the physical key that gives it by default
    VxTextKey label;      // what it does, for the menu
};

// Every key the game reads, in the menu's order.
constexpr VxBindable VxBindables[] = {
    {37, "left", SDL_SCANCODE_LEFT, TextKeyWalkLeft},
    {39, "right", SDL_SCANCODE_RIGHT, TextKeyWalkRight},
    {38, "up", SDL_SCANCODE_UP, TextKeyJump},
    {40, "down", SDL_SCANCODE_DOWN, TextKeyDive},
    {65, "a", SDL_SCANCODE_A, TextKeyWalkLeftA},
    {68, "d", SDL_SCANCODE_D, TextKeyWalkRightD},
    {87, "w", SDL_SCANCODE_W, TextKeyJumpW},
    {83, "s", SDL_SCANCODE_S, TextKeyDiveS},
    {84, "t", SDL_SCANCODE_T, TextKeyTalk},
    {69, "e", SDL_SCANCODE_E, TextKeyMemories},
    {82, "r", SDL_SCANCODE_R, TextKeyRewind},
    {27, "escape", SDL_SCANCODE_ESCAPE, TextKeyBack},
    {49, "digit1", SDL_SCANCODE_1, TextKeyAnswer1},
    {50, "digit2", SDL_SCANCODE_2, TextKeyAnswer2},
    {51, "digit3", SDL_SCANCODE_3, TextKeyAnswer3},
    {52, "digit4", SDL_SCANCODE_4, TextKeyAnswer4},
    {53, "digit5", SDL_SCANCODE_5, TextKeyAnswer5},
    {54, "digit6", SDL_SCANCODE_6, TextKeyAnswer6},
    {55, "digit7", SDL_SCANCODE_7, TextKeyAnswer7},
    {56, "digit8", SDL_SCANCODE_8, TextKeyAnswer8},
    {57, "digit9", SDL_SCANCODE_9, TextKeyAnswer9},
};
constexpr int VxBindableCount = sizeof VxBindables / sizeof VxBindables[0];

// Keys that always keep their engine meaning and can never be bound: menu, full screen,
// screenshot.
bool VxReservedKey(SDL_Scancode code);
// The virtual key a physical key gives the game under the bindings `keys` (a physical key for
// each of VxBindables): a bound key gives its game key; a key whose game key was moved
// elsewhere gives nothing (0); any other key its usual code.
uint8_t VxBoundKeyIn(const SDL_Scancode keys[VxBindableCount], SDL_Scancode code);
// Binds game key `index` to `code` in `keys`; a game key that had `code` before takes the key
// `index` gave up, so that no game key is ever left without one. False for a reserved key.
bool VxBindIn(SDL_Scancode keys[VxBindableCount], int index, SDL_Scancode code);

// How a key is written in the settings file and shown in the menu: SDL's name for it when that
// name reads back as the same key, else '#' and its scancode number ("#100"), so that every
// key, named or not, can be kept.
std::string VxKeyName(SDL_Scancode code);
// The key a name of VxKeyName (or any SDL key name, in any case) stands for;
// SDL_SCANCODE_UNKNOWN for anything else.
SDL_Scancode VxKeyFromName(const std::string& name);

#pragma GCC visibility pop
