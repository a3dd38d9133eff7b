// The window: full screen and back, scaling the 640 x 480 screen, the icon, dim flashing.
#pragma once

#include <SDL.h>

#include <cstdint>

#pragma GCC visibility push(hidden)

// Where the picture lands in an output of w x h pixels: the largest 4:3 rectangle (fit), or the
// largest whole multiple of the screen (crisp), centred.
SDL_Rect VxPictureRect(int w, int h, bool crisp);

// After the window opens: the icon, and full screen as the player's settings ask.
void VxDisplayStart(bool fullscreen);
// How the player wants the picture shown: whole multiples only (crisp) or fitting the output,
// and flashing dimmed. The player's layer hands them down whenever they change.
void VxDisplayOptions(bool crisp, bool dim_flashing);
// VE_ChangeScreenOptions: the game's full screen and waiting for the display's refresh, applied
// to the window when one is open.
void VxChangeScreenOptions(bool fullscreen, bool vsync);
// Full screen (desktop mode) or a window; leaving full screen gives the window back its size
// and place. In a web browser the page's picture goes full screen at the player's next key or
// click (a browser allows it only then), and the browser gives it back at its place in the page.
void VxSetFullscreen(bool full);
// Once per pass of the player's input: in a web browser the picture's size follows the canvas's
// in the page, and true (once) when the browser has left full screen, whether the engine asked
// or the browser did by itself (the player's Esc there); always true in a page that may not go
// full screen at all (a frame that does not allow it). Elsewhere nothing, and false.
bool VxDisplayFollowPage();
// Shows the screen in the window, scaled, dimmed when flashing must be limited.
void VxDisplayPresent();
// A pointer position in window coordinates, in the screen's 640 x 480 pixels (clamped).
void VxWindowToScreen(int wx, int wy, int* x, int* y);
// Frees the display's textures (at VxClose).
void VxDisplayClose();

// Dim flashing: the brightness (0..1) to show for a frame of brightness `target` at `now_ms`,
// so that the shown brightness turns back by more than a swing at most three times a second.
// Keeps its own history; VxResetFlashLimit forgets it.
float VxLimitFlash(float target, int64_t now_ms);
void VxResetFlashLimit();
// A brightness change smaller than this is no swing (fraction of the full range).
constexpr float FlashSwing = 0.1f;
// Swings allowed in any second.
constexpr int FlashSwingsPerSecond = 3;

#pragma GCC visibility pop
