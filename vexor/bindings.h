// Key bindings: which physical key (scancode) gives each virtual key the game reads.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(hidden)

// One key the game reads, and how the player sees and stores it.
struct VxBindable {
    uint8_t vk;           // the Windows virtual-key code the game reads
    const char* iniName;  // its key in the settings file's [keys] section
    SDL_Scancode initial; // the physical key that gives it by default
    const char* english;  // what it does, for the menu
    const char* russian;  // the same in Russian (UTF-8)
};

// Every key the game reads, in the menu's order.
constexpr VxBindable VxBindables[] = {
    {37, "left", SDL_SCANCODE_LEFT, "Walk left", "Влево"},
    {39, "right", SDL_SCANCODE_RIGHT, "Walk right", "Вправо"},
    {38, "up", SDL_SCANCODE_UP, "Jump, swim up", "Прыжок, всплыть"},
    {40, "down", SDL_SCANCODE_DOWN, "Dive", "Нырнуть"},
    {65, "a", SDL_SCANCODE_A, "Walk left (A)", "Влево (A)"},
    {68, "d", SDL_SCANCODE_D, "Walk right (D)", "Вправо (D)"},
    {87, "w", SDL_SCANCODE_W, "Jump (W)", "Прыжок (W)"},
    {83, "s", SDL_SCANCODE_S, "Dive (S)", "Нырнуть (S)"},
    {84, "t", SDL_SCANCODE_T, "Talk", "Говорить"},
    {69, "e", SDL_SCANCODE_E, "Memories", "Воспоминания"},
    {82, "r", SDL_SCANCODE_R, "Rewind", "Вернуться"},
    {27, "escape", SDL_SCANCODE_ESCAPE, "Back, end talk", "Назад"},
    {49, "digit1", SDL_SCANCODE_1, "Answer 1", "Ответ 1"},
    {50, "digit2", SDL_SCANCODE_2, "Answer 2", "Ответ 2"},
    {51, "digit3", SDL_SCANCODE_3, "Answer 3", "Ответ 3"},
    {52, "digit4", SDL_SCANCODE_4, "Answer 4", "Ответ 4"},
    {53, "digit5", SDL_SCANCODE_5, "Answer 5", "Ответ 5"},
    {54, "digit6", SDL_SCANCODE_6, "Answer 6", "Ответ 6"},
    {55, "digit7", SDL_SCANCODE_7, "Answer 7", "Ответ 7"},
    {56, "digit8", SDL_SCANCODE_8, "Answer 8", "Ответ 8"},
    {57, "digit9", SDL_SCANCODE_9, "Answer 9", "Ответ 9"},
};
constexpr int VxBindableCount = sizeof VxBindables / sizeof VxBindables[0];

// Keys that always keep their engine meaning and can never be bound: menu, full screen,
// screenshot.
bool VxReservedKey(SDL_Scancode code);
// The virtual key a physical key gives the game under the current bindings: a bound key gives
// its game key; a key whose game key was moved elsewhere gives nothing (0); any other key its
// usual code.
uint8_t VxBoundKey(SDL_Scancode code);
// Binds game key `index` (into VxBindables) to `code`; a game key that had `code` before takes
// the key `index` gave up, so that no game key is ever left without one. False for a reserved
// key.
bool VxBind(int index, SDL_Scancode code);

// How a key is written in the settings file and shown in the menu: SDL's name for it when that
// name reads back as the same key, else '#' and its scancode number ("#100"), so that every
// key, named or not, can be kept.
std::string VxKeyName(SDL_Scancode code);
// The key a name of VxKeyName (or any SDL key name, in any case) stands for;
// SDL_SCANCODE_UNKNOWN for anything else.
SDL_Scancode VxKeyFromName(const std::string& name);
// True for the keys that open and close the settings menu: F1 and F10 always, P while it is
// not bound to a game key.
bool VxMenuToggleKey(SDL_Scancode code);

#pragma GCC visibility pop
