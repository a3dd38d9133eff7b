// The player's layer over the game: live events routed to the menu, the bindings and the pads,
// what they did applied (settings put in force, the pause, the player's quit), the pause itself,
// screenshots and short notes. It lives only in live runs; a replay never reaches it, and a
// headless run has no settings file and no pads, so neither ever changes.
//
// Rules of the player's layer (this folder): it stands on automation, the platform and the
// clock, and knows nothing of the entry points above it. Its lower units (texts, bindings,
// settings, pad, menu) return what happened; this unit applies it.
#pragma once

#include "vexor/automation/session.h"

#include <SDL.h>

#pragma GCC visibility push(hidden)

// At the loop's start, after the automation: live runs with a window read the settings and
// open the pads; the display and the volumes follow the settings.
void VxPlayerStart();
// Before the game's splash, on the first start of a live run with a window: opens the notice
// about flashing lights, which VxNoticePass then shows a pass at a time until the player
// answers it. False when there is no notice to show.
bool VxNoticeBegin();
// What a pass of the notice found: still open, answered, or the window closed at it.
enum class VxNoticeNews { Open, Answered, Closed };
// One pass of the notice: the input waiting taken, the notice drawn and shown. Once it is
// answered or the window closed, the notice is gone with what it loaded, and the input that
// answered it is the notice's: nothing of it is held for the game.
VxNoticeNews VxNoticePass();
// The key or the pad's button that answered the offer to continue (SDL_SCANCODE_UNKNOWN, -1:
// none) is the offer's, as the key that answers the notice is the notice's: held on after the
// catch-up it gives the game nothing; let go and pressed again, it plays.
void VxPlayerOfferAnswered(SDL_Scancode key, int pad_button);
// The language of the run, once the session is decided (`continuing`: the last one goes on): a
// continued session's and a replay's recorded language; live, the player's choice; in a run
// without a player (headless, a replay of no header), VEXOR_LANGUAGE; else "ru". A code that is
// not two lowercase letters counts as none.
const char* VxRunLanguage(bool continuing);
// Reads what the player holds on the keyboard and the mouse now (at the end of a catch-up), but
// the key that answered the offer.
void VxPlayerHeldNow();
// A new game begins live: the game's pointer is put where the system's pointer is, when it is
// over the window, else three quarters across and down the screen: not in a corner, where the
// memory screen would scroll until the pointer first comes in, nor over the texts the intro
// and the memory screen draw in the middle. It is input, so the recording keeps it.
void VxPlayerPointerAtStart();
// At the loop's end: the settings are written, the pads closed.
void VxPlayerStop();
// One live event: true when the player's layer took it (menu keys, bound keys, pads, focus,
// full screen, screenshots); the loop handles the rest.
bool VxPlayerEvent(const SDL_Event& e);
// Once per pass of the live loop, after the events: the pads' sticks and the pointer.
void VxPlayerTick();

// True while the game's time stands still: the menu or the notice is open or closed less than
// half a second ago, or the window lost its focus (when that pauses).
bool VxGamePaused();
// Instead of the game's frame while it is paused: draws its last picture; false (nothing
// drawn) when the game is not paused.
bool VxPlayerFrozenFrame();
// Over each frame: the menu, the notice, the screenshot's note.
void VxPlayerOverlay();

// After a setting changed in force: applies it (volumes, the display, the pause) and writes the
// settings file.
void VxSettingsChanged();
// Looks again at what pauses the game, after the menu or the focus changed.
void VxUpdatePause();
// Writes the screen as the next numbered PNG in the per-user folder; false when it cannot.
bool VxSaveScreenshot();
// A short note over the game (UTF-8), for a few seconds; a long one for several more.
void VxShowNote(const char* text);
void VxShowLongNote(const char* text);
// The note shown now, "" when none (for tests).
const char* VxNoteShown();
// What the session has to tell the player, as a long note; `arg` after it (the second).
void VxShowSessionNews(VxSessionNews news, const char* arg);

#pragma GCC visibility pop
