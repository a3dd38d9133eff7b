// The engine's settings menu, its first-start notice and short notes, drawn over the game in the
// engine's own font and the current language. The menu says what a step did (a page opened or
// closed, a setting changed, the player quitting); the player's layer applies it.
#pragma once

#include "vexor/player/pad.h"
#include "vexor/player/settings.h"

#include <SDL.h>

#include <string>

#pragma GCC visibility push(hidden)

// What a key, a pad button or the pointer asks of the menu.
enum VxNav { NavUp, NavDown, NavLeft, NavRight, NavOk, NavBack, NavClose };

// What a step of the menu did, for the player's layer to apply in this order.
struct VxMenuDone {
    bool changed;        // a setting changed: `settings` go in force, applied and written
    VxSettings settings; // the settings after the step
    bool paged;          // the menu opened, closed or turned a page: the pause is looked at again
    bool quit;           // the player quits the game (the session is kept: the next start goes on)
};

// The engine's font, relative to the working directory like the game's content.
constexpr const char* MenuFontImage = "Data\\Engine\\MenuFont.tga";
constexpr const char* MenuFontInfo = "Data\\Engine\\MenuFont.vfi";

// Closes the menu and the notice and forgets the font and the language (at the loop's start and
// end).
void VxMenuReset();
// Opens the menu on its first page (the game pauses).
VxMenuDone VxMenuOpen();
// Shows the first-start notice about flashing lights, which offers the language (the system's
// preferred one chosen until the player chooses another, its texts following the choice). Its
// answer is the step that closes it, with the language chosen in its settings.
VxMenuDone VxMenuShowNotice();
// The language the notice has chosen so far; for tests.
const char* VxNoticeLanguage();
// True while the menu or the notice is open.
bool VxMenuActive();
// The page open: 0 none, then the menu's pages; for tests.
int VxMenuPage();
// The selected row of the page open; for tests.
int VxMenuSelection();

// A key pressed while the menu is open (a repeat moves the selection, never binds).
VxMenuDone VxMenuKey(SDL_Scancode code, bool repeat);
// A move, or a step of the menu from a key or the pointer.
VxMenuDone VxMenuNav(VxNav nav);
// The pads' buttons that step the menu, in the order the presses of one pass are taken.
constexpr VxPadButton VxMenuPadOrder[] = {PadUp, PadDown, PadLeft,  PadRight,
                                          PadA,  PadB,    PadStart, PadBack};
// A pad's button newly pressed, one step: the D-pad moves, A takes, B goes back, Start and Back
// close. Several pressed in one pass are as many steps, each applied before the next; once a
// step closed the menu (or the notice), the rest reach nothing.
VxMenuDone VxMenuPadButton(VxPadButton button);
// The pointer at (x, y) of the screen, with a click of the left button.
VxMenuDone VxMenuPointer(int x, int y, bool click);
// True for the keys that open and close the settings menu: F1 and F10 always, P while it is
// not bound to a game key.
bool VxMenuToggleKey(SDL_Scancode code);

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

#pragma GCC visibility pop
