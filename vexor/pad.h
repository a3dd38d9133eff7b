// Gamepads: hot-plugged controllers (or bare joysticks) turned into the game's virtual keys,
// the pointer, and the menu's steps.
#pragma once

#include <SDL.h>

#include <cstdint>

#pragma GCC visibility push(hidden)

// The buttons the engine reads, whatever the pad; sticks pushed past the dead zone count as
// the D-pad (left stick) or move the pointer (right stick).
enum VxPadButton {
    PadA,
    PadB,
    PadX,
    PadY,
    PadLB,
    PadRB,
    PadBack,
    PadStart,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadRT, // the right trigger pulled past half way
    PadR3, // the right stick pressed
    PadButtonCount
};

// The state of all pads together.
struct VxPadState {
    bool held[PadButtonCount];
    float rightX, rightY; // the right stick past the dead zone, -1..1
};

// The mapping file beside the engine's other content.
constexpr const char* PadMappingsFile = "Data\\Engine\\gamecontrollerdb.txt";

// Opens the pad subsystems and the mappings (the file, then SDL_GAMECONTROLLERCONFIG); pads
// present at start arrive as added events.
void VxPadStart();
// Closes every pad.
void VxPadStop();
// A pad's event (added, removed); true when it was one.
bool VxPadEvent(const SDL_Event& e);
// Reads the pads once per pass of the loop: the game's keys, the pointer, or the menu's steps.
void VxPadTick();
// The first connected pad's name, or null when none is.
const char* VxPadName();
// Pads open now.
int VxPadCount();

// Reads every open pad into one state, with the dead zone of the settings.
VxPadState VxReadPads();
// The game's virtual keys held for a pad state: with LB held, the face buttons, the D-pad and
// RB give the digits 1-9 instead of their actions.
void VxPadGameKeys(const VxPadState& pad, bool keys[256]);
// A stick's axis (-32768..32767) past the dead zone (percent), as -1..1 from its edge.
float VxStickAxis(int16_t raw, int dead_zone);

#pragma GCC visibility pop
