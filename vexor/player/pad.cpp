// Gamepads: controllers with a mapping, bare joysticks without one, hot-plugged; their buttons as
// the game's keys, the right stick as the pointer, their new presses for the menu.
#include "vexor/player/pad.h"

#include "vexor/platform/input.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"
#include "vexor/player/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

// Largest number of pads open at once.
constexpr int MaxPads = 8;
// Pointer speed with the right stick pushed fully, in screen pixels per second.
constexpr float PointerSpeed = 420;
// A trigger counts as pulled past this much of its travel.
constexpr int TriggerPull = 16384;
// On a bare joystick: the buttons read as A, B, X, Y, LB, RB, Back, Start.
constexpr VxPadButton RawButtons[] = {PadA, PadB, PadX, PadY, PadLB, PadRB, PadBack, PadStart};

// One open pad: a controller with a mapping, or a bare joystick.
struct Pad {
    SDL_GameController* controller; // null for a bare joystick
    SDL_Joystick* joystick;         // the controller's joystick, or the bare one
    SDL_JoystickID id;
};

// Everything the pads keep.
struct PadsState {
    Pad pads[MaxPads] = {};
    int count = 0;
    bool started = false;
    // The state last read, what the game was last given, and the pointer between whole pixels.
    VxPadState last = {};
    bool gameKeys[256] = {};
    float pointerX = ScreenW / 2.0f, pointerY = ScreenH / 2.0f;
    Uint64 lastTick = 0;
};
PadsState Pads;

// The game's key for each button outside digit mode, 0 for none.
struct ButtonKey {
    VxPadButton button;
    uint8_t plain; // its game key
    uint8_t digit; // its digit while LB is held, 0 when none
};
constexpr ButtonKey ButtonKeys[] = {
    {PadA, 38, '1'},     {PadB, 27, '2'},    {PadX, 84, '3'},    {PadY, 69, '4'},  {PadUp, 38, '5'},
    {PadRight, 39, '6'}, {PadDown, 40, '7'}, {PadLeft, 37, '8'}, {PadRB, 82, '9'},
};

// Opens a pad; true when it is new (not open already).
bool Open(int device) {
    PadsState& s = Pads;
    if (s.count >= MaxPads) return false;
    Pad p{};
    if (SDL_IsGameController(device)) {
        p.controller = SDL_GameControllerOpen(device);
        p.joystick =
            p.controller != nullptr ? SDL_GameControllerGetJoystick(p.controller) : nullptr;
    } else
        p.joystick = SDL_JoystickOpen(device);
    if (p.joystick == nullptr) return false;
    p.id = SDL_JoystickInstanceID(p.joystick);
    for (int i = 0; i < s.count; ++i)
        if (s.pads[i].id == p.id) {
            if (p.controller != nullptr)
                SDL_GameControllerClose(p.controller);
            else
                SDL_JoystickClose(p.joystick);
            return false; // already open
        }
    s.pads[s.count++] = p;
    return true;
}

void Close(int index) {
    Pad& p = Pads.pads[index];
    if (p.controller != nullptr)
        SDL_GameControllerClose(p.controller);
    else
        SDL_JoystickClose(p.joystick);
    Pads.pads[index] = Pads.pads[--Pads.count];
}

void ReadController(SDL_GameController* c, VxPadState& s, int dz) {
    struct Map {
        SDL_GameControllerButton from;
        VxPadButton to;
    };
    constexpr Map map[] = {{SDL_CONTROLLER_BUTTON_A, PadA},
                           {SDL_CONTROLLER_BUTTON_B, PadB},
                           {SDL_CONTROLLER_BUTTON_X, PadX},
                           {SDL_CONTROLLER_BUTTON_Y, PadY},
                           {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadLB},
                           {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadRB},
                           {SDL_CONTROLLER_BUTTON_BACK, PadBack},
                           {SDL_CONTROLLER_BUTTON_START, PadStart},
                           {SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp},
                           {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadDown},
                           {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadLeft},
                           {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight},
                           {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadR3}};
    for (const Map& m : map)
        if (SDL_GameControllerGetButton(c, m.from)) s.held[m.to] = true;
    if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > TriggerPull)
        s.held[PadRT] = true;
    float lx = VxStickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX), dz);
    float ly = VxStickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), dz);
    // The left stick walks; up and down only when they lead, so that walking does not jump.
    if (lx < 0) s.held[PadLeft] = true;
    if (lx > 0) s.held[PadRight] = true;
    if (ly < 0 && -ly > std::fabs(lx)) s.held[PadUp] = true;
    if (ly > 0 && ly > std::fabs(lx)) s.held[PadDown] = true;
    float rx = VxStickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX), dz);
    float ry = VxStickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY), dz);
    if (std::fabs(rx) > std::fabs(s.rightX)) s.rightX = rx;
    if (std::fabs(ry) > std::fabs(s.rightY)) s.rightY = ry;
}

// A pad no mapping knows: its first hat as the D-pad, its first buttons, its first two axes as
// the left stick.
void ReadJoystick(SDL_Joystick* j, VxPadState& s, int dz) {
    int buttons = std::min(SDL_JoystickNumButtons(j), static_cast<int>(std::size(RawButtons)));
    for (int b = 0; b < buttons; ++b)
        if (SDL_JoystickGetButton(j, b)) s.held[RawButtons[b]] = true;
    if (SDL_JoystickNumHats(j) > 0) {
        Uint8 hat = SDL_JoystickGetHat(j, 0);
        if (hat & SDL_HAT_UP) s.held[PadUp] = true;
        if (hat & SDL_HAT_DOWN) s.held[PadDown] = true;
        if (hat & SDL_HAT_LEFT) s.held[PadLeft] = true;
        if (hat & SDL_HAT_RIGHT) s.held[PadRight] = true;
    }
    if (SDL_JoystickNumAxes(j) >= 2) {
        float lx = VxStickAxis(SDL_JoystickGetAxis(j, 0), dz);
        float ly = VxStickAxis(SDL_JoystickGetAxis(j, 1), dz);
        if (lx < 0) s.held[PadLeft] = true;
        if (lx > 0) s.held[PadRight] = true;
        if (ly < 0 && -ly > std::fabs(lx)) s.held[PadUp] = true;
        if (ly > 0 && ly > std::fabs(lx)) s.held[PadDown] = true;
    }
}

// Lets go of the pads' keys on the player's side; the game lets go of them when its pause ends.
void DropGameKeys(VxPadTickResult& r) {
    for (int k = 1; k < 256; ++k)
        if (Pads.gameKeys[k]) r.drops[r.dropCount++] = static_cast<uint8_t>(k);
    std::fill(Pads.gameKeys, Pads.gameKeys + 256, false);
}

// The keys the pads hold now, as presses and releases of the game's virtual keys.
void SendGameKeys(const VxPadState& now, VxPadTickResult& r) {
    bool keys[256];
    VxPadGameKeys(now, keys);
    for (int k = 1; k < 256; ++k)
        if (keys[k] != Pads.gameKeys[k]) {
            r.keys[r.keyCount].key = static_cast<uint8_t>(k);
            r.keys[r.keyCount++].down = keys[k];
            Pads.gameKeys[k] = keys[k];
        }
    const VxPadState& last = Pads.last;
    if (now.held[PadRT] != last.held[PadRT] || now.held[PadR3] != last.held[PadR3])
        r.button = now.held[PadRT] || now.held[PadR3] ? 1 : 0;
}

// Where the right stick moves the pointer.
void MovePointer(const VxPadState& now, float seconds, VxPadTickResult& r) {
    if (now.rightX == 0 && now.rightY == 0) return;
    // From wherever the mouse left the pointer.
    int x = 0, y = 0;
    VxPointerAt(&x, &y);
    PadsState& s = Pads;
    if (static_cast<int>(s.pointerX) != x || static_cast<int>(s.pointerY) != y) {
        s.pointerX = static_cast<float>(x);
        s.pointerY = static_cast<float>(y);
    }
    s.pointerX = std::clamp(s.pointerX + now.rightX * PointerSpeed * seconds, 0.0f, ScreenW - 1.0f);
    s.pointerY = std::clamp(s.pointerY + now.rightY * PointerSpeed * seconds, 0.0f, ScreenH - 1.0f);
    r.moved = true;
    r.x = static_cast<int>(s.pointerX);
    r.y = static_cast<int>(s.pointerY);
}

} // namespace

float VxStickAxis(int16_t raw, int dead_zone) {
    float v = std::max(-1.0f, raw / 32767.0f), dz = dead_zone / 100.0f;
    if (std::fabs(v) <= dz) return 0;
    return (v > 0 ? v - dz : v + dz) / (1 - dz);
}

void VxPadGameKeys(const VxPadState& pad, bool keys[256]) {
    std::fill(keys, keys + 256, false);
    bool digits = pad.held[PadLB];
    for (const ButtonKey& b : ButtonKeys)
        if (pad.held[b.button]) keys[digits ? b.digit : b.plain] = true;
}

void VxPadStart() {
    PadsState& s = Pads;
    if (s.started) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "VEXOR: no gamepads: %s\n", SDL_GetError());
        return;
    }
    s.started = true;
    char file[256];
    VxPlatformPath(PadMappingsFile, file, sizeof file);
    if (FILE* f = std::fopen(file, "rb")) {
        std::fclose(f);
        if (SDL_GameControllerAddMappingsFromFile(file) < 0)
            std::fprintf(stderr, "VEXOR: %s: %s\n", file, SDL_GetError());
    }
    // SDL reads SDL_GAMECONTROLLERCONFIG itself; it is added again so that it wins over the file.
    if (const char* env = SDL_getenv("SDL_GAMECONTROLLERCONFIG")) SDL_GameControllerAddMapping(env);
    s.last = VxPadState{};
    std::fill(s.gameKeys, s.gameKeys + 256, false);
    s.lastTick = SDL_GetTicks64();
}

void VxPadAnswered(VxPadButton button) {
    VxPadState only{};
    only.held[button] = true;
    bool keys[256];
    VxPadGameKeys(only, keys);
    // As if given to the game already: no press while it is held, and its release is of a key the
    // game does not hold.
    for (int k = 1; k < 256; ++k)
        if (keys[k]) Pads.gameKeys[k] = true;
    Pads.last.held[button] = true;
}

void VxPadStop() {
    while (Pads.count > 0)
        Close(Pads.count - 1);
    if (Pads.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    Pads.started = false;
}

VxPadNews VxPadEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_JOYDEVICEADDED:
        return Pads.started && Open(e.jdevice.which) ? VxPadNews::Added : VxPadNews::Taken;
    case SDL_JOYDEVICEREMOVED:
        for (int i = 0; i < Pads.count; ++i)
            if (Pads.pads[i].id == e.jdevice.which) {
                Close(i);
                return VxPadNews::Removed;
            }
        return VxPadNews::Taken;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return VxPadNews::Taken; // read as state in VxPadTick
    default:
        return VxPadNews::NotAPad;
    }
}

VxPadState VxReadPads() {
    VxPadState s{};
    const int dead_zone = VxSet().deadZone;
    for (int i = 0; i < Pads.count; ++i) {
        if (Pads.pads[i].controller != nullptr)
            ReadController(Pads.pads[i].controller, s, dead_zone);
        else
            ReadJoystick(Pads.pads[i].joystick, s, dead_zone);
    }
    return s;
}

VxPadTickResult VxPadTick(bool menu_open, bool paused) {
    PadsState& s = Pads;
    VxPadTickResult r{};
    r.button = -1;
    if (!s.started) return r;
    r.started = true;
    Uint64 now_ms = SDL_GetTicks64();
    float seconds = std::min(0.1f, (now_ms - s.lastTick) / 1000.0f);
    s.lastTick = now_ms;
    VxPadState now = VxReadPads();
    for (int b = 0; b < PadButtonCount; ++b)
        r.newlyPressed[b] = now.held[b] && !s.last.held[b];
    if (menu_open || r.newlyPressed[PadStart]) {
        // Whatever the game held is let go once the pause ends; held on, it is pressed again.
        DropGameKeys(r);
    } else if (!paused) {
        SendGameKeys(now, r);
        MovePointer(now, seconds, r);
    }
    s.last = now;
    return r;
}

const char* VxPadName() {
    if (Pads.count == 0) return nullptr;
    const Pad& p = Pads.pads[0];
    const char* name = p.controller != nullptr ? SDL_GameControllerName(p.controller)
                                               : SDL_JoystickName(p.joystick);
    return name != nullptr ? name : "?";
}

int VxPadCount() {
    return Pads.count;
}
