// Gamepads: hot-plugged controllers (or bare joysticks) read into one state each pass of the
// loop, and what that state means: the game's virtual keys, the pointer, the buttons newly
// pressed (the menu's steps). The pad says what happened; the player's layer applies it.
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

// What a pad's event was.
enum class VxPadNews {
    NotAPad, // not a pad's event
    Taken,   // a pad's event, nothing to say
    Added,   // a pad was plugged in: its name is VxPadName()
    Removed, // a pad was unplugged
};
// What one pass of the pads gives, in the order the player's layer applies it.
struct VxPadTickResult {
    bool newlyPressed[PadButtonCount]; // buttons down now and not at the last pass
    // With the menu open, or opening now (Start): the game keys the pads held, let go of on the
    // player's side (the game lets go of them when its pause ends).
    int dropCount;
    uint8_t drops[256];
    // While playing: the game keys that went down or up, in key order; the left button (the
    // trigger or the right stick pressed) when it changed; the pointer when the stick moved it.
    int keyCount;
    struct {
        uint8_t key;
        bool down;
    } keys[256];
    int button;   // -1 unchanged, 0 let go, 1 pressed
    bool moved;   // the pointer moved to (x, y)
    int x, y;     //
    bool started; // the pads are open (else nothing above happened)
};

// Opens the pad subsystems and the mappings (the file, then SDL_GAMECONTROLLERCONFIG); pads
// present at start arrive as added events.
void VxPadStart();
// Closes every pad.
void VxPadStop();
// The pads' button that answered the offer to continue is the offer's: held on, it gives the game
// nothing; let go and pressed again, it plays.
void VxPadAnswered(VxPadButton button);
// A pad's event (added, removed, or another of a pad's, read as state in VxPadTick).
VxPadNews VxPadEvent(const SDL_Event& e);
// Reads the pads once per pass of the loop: with the menu open (or Start opening it: the
// result's newlyPressed[PadStart]) the game's keys are dropped; while the game plays (not
// paused) they and the pointer follow the pads.
VxPadTickResult VxPadTick(bool menu_open, bool paused);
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
