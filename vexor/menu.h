// The engine's settings menu, its first-start notice and short notes, drawn over the game in
// the engine's own font, in Russian or English.
#pragma once

#include <SDL.h>

#include <string>

#pragma GCC visibility push(hidden)

// What a key, a pad button or the pointer asks of the menu.
enum VxNav { NavUp, NavDown, NavLeft, NavRight, NavOk, NavBack, NavClose };

// Texts with one argument, for the notes of other units.
enum VxMenuTextId {
    TextShotSaved,
    TextShotFailed,
    TextPadAdded,
    TextPadRemoved,
    TextSecondCopy,  // another copy of the game records the session: this one does not
    TextNotRecorded, // the last session was kept for later: this game is not recorded
    TextDiverged,    // the last session went otherwise from the second given: kept aside
};

// The engine's font, relative to the working directory like the game's content.
constexpr const char* MenuFontImage = "Data\\Engine\\MenuFont.tga";
constexpr const char* MenuFontInfo = "Data\\Engine\\MenuFont.vfi";

// Closes the menu and the notice and forgets the font (at the loop's start and end).
void VxMenuReset();
// Opens the menu on its first page (the game pauses).
void VxMenuOpen();
// Shows the first-start notice about flashing lights (the game pauses until it is read).
void VxMenuShowNotice();
// True while the menu or the notice is open.
bool VxMenuActive();
// The page open: 0 none, then the menu's pages; for tests.
int VxMenuPage();
// The selected row of the page open; for tests.
int VxMenuSelection();

// A key pressed while the menu is open (a repeat moves the selection, never binds).
void VxMenuKey(SDL_Scancode code, bool repeat);
// A move, or a step of the menu from a key, a pad button or the pointer.
void VxMenuNav(VxNav nav);
// The pointer at (x, y) of the screen, with a click of the left button.
void VxMenuPointer(int x, int y, bool click);

// Tells the menu which kind of input came last (a pad's, or the keyboard's and mouse's), so
// that its hints name the buttons the player holds.
void VxMenuFromPad(bool pad);

// The hint at the menu's foot (how to move through it, for the keyboard or the pad), and the
// message above it: on the keys page what the capture waits for or refused, on the first page
// what becomes of the settings file when it is not simply kept; "" when none. UTF-8.
std::string VxMenuHint();
std::string VxMenuMessage();

// Draws the menu or the notice over the screen, with the engine's own pointer.
void VxMenuDraw();
// Draws a short note at the bottom of the screen.
void VxMenuDrawNote(const char* text);
// One of the texts above in the player's language, with its argument, in UTF-8.
std::string VxMenuText(VxMenuTextId id, const char* arg);
// True when the menu speaks Russian (the system's preferred language is Russian).
bool VxMenuRussian();
// UTF-8 text in the font's Windows-1251 codes; characters it lacks become '?'.
std::string VxToCp1251(const char* utf8);

#pragma GCC visibility pop
