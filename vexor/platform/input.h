// The game's input: keys as Windows virtual-key codes, presses read once, mouse buttons and the
// pointer in screen pixels, and the rule that holds short presses long enough for every timer.
// Events reach it from the layers above (a replay, a continued session, the player's devices),
// which also record them: each apply function says whether the event reached the game.
#pragma once

#include <SDL.h>

#include <cstdint>

#pragma GCC visibility push(hidden)

// Windows virtual-key code of an SDL scancode, 0 for a key the engine does not map.
uint8_t VxVirtualKey(SDL_Scancode code);

// A key going down or up for the game. False when it is nothing to the game (key 0, or the
// release of a key the game does not hold): such an event is not recorded.
bool VxApplyKey(uint8_t key, bool down);
// The pointer moving to (x, y), clamped onto the screen in place. False when it stays where it
// was (not recorded).
bool VxApplyMove(int* x, int* y);
// A mouse button (1 left, 2 right, 3 middle) going down or up. False for another button.
bool VxApplyButton(int button, bool down);

// What the game reads (Key_Down, Key_Press, Mouse_Down, Mouse_X, Mouse_Y).
bool VxKeyHeld(uint8_t key);
bool VxKeyPressWaiting(uint8_t key);
// Takes the key's waiting press: true once for each press.
bool VxTakeKeyPress(uint8_t key);
// Button 1 to 3 held; false for any other number.
bool VxButtonHeld(int button);
// The pointer as the game last got it, in screen pixels.
void VxPointerAt(int* x, int* y);
// Held as the game sees it: down, and not a short press whose release waits.
bool VxGameHoldsKey(int key);
bool VxGameHoldsButton(int button);

// Called at the end of each frame: drops presses no call has read for a whole frame, and
// releases buttons clicked within it.
void VxInputEndFrame();
// Called at each step of the loop after its input: releases short presses whose hold is over.
void VxInputStep(int64_t t);
// Short presses held (live, and replays of the current format): a key released soon after its
// press reads as held for the longest timer interval, a button for one frame. Off: straight
// through (replays of the first format, and tests).
void VxSetHoldShortPresses(bool hold);
// Forgets all input state (at loop start and VxClose).
void VxResetInput();

#pragma GCC visibility pop
