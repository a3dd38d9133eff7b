// Gamepads: controllers with a mapping, bare joysticks without one, hot-plugged; their
// buttons as the game's keys, the right stick as the pointer, and the menu from Start.
#include "pad.h"

#include "menu.h"
#include "player.h"
#include "settings.h"
#include "vx_internal.h"

#include <algorithm>
#include <cmath>

// Largest number of pads open at once.
constexpr int MaxPads = 8;
// Pointer speed with the right stick pushed fully, in screen pixels per second.
constexpr float PointerSpeed = 420;
// A trigger counts as pulled past this much of its travel.
constexpr int TriggerPull = 16384;
// On a bare joystick: the buttons read as A, B, X, Y, LB, RB, Back, Start.
constexpr VxPadButton RawButtons[] = {PadA, PadB, PadX, PadY, PadLB, PadRB, PadBack, PadStart};

namespace {

// One open pad: a controller with a mapping, or a bare joystick.
struct Pad {
    SDL_GameController* controller; // null for a bare joystick
    SDL_Joystick* joystick;         // the controller's joystick, or the bare one
    SDL_JoystickID id;
};
Pad Pads[MaxPads];
int PadCount = 0;
bool Started = false;
// The state last read, what the game was last given, and the pointer between whole pixels.
VxPadState Last{};
bool GameKeys[256];
float PointerX = ScreenW / 2.0f, PointerY = ScreenH / 2.0f;
Uint64 LastTick = 0;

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

void Open(int device) {
    if (PadCount >= MaxPads) return;
    Pad p{};
    if (SDL_IsGameController(device)) {
        p.controller = SDL_GameControllerOpen(device);
        p.joystick =
            p.controller != nullptr ? SDL_GameControllerGetJoystick(p.controller) : nullptr;
    } else
        p.joystick = SDL_JoystickOpen(device);
    if (p.joystick == nullptr) return;
    p.id = SDL_JoystickInstanceID(p.joystick);
    for (int i = 0; i < PadCount; ++i)
        if (Pads[i].id == p.id) {
            if (p.controller != nullptr)
                SDL_GameControllerClose(p.controller);
            else
                SDL_JoystickClose(p.joystick);
            return; // already open
        }
    Pads[PadCount++] = p;
    VxShowNote(VxMenuText(TextPadAdded, VxPadName()).c_str());
}

void Close(int index) {
    Pad& p = Pads[index];
    if (p.controller != nullptr)
        SDL_GameControllerClose(p.controller);
    else
        SDL_JoystickClose(p.joystick);
    Pads[index] = Pads[--PadCount];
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

// Newly pressed buttons step the menu.
void MenuSteps(const VxPadState& now) {
    struct Step {
        VxPadButton button;
        VxNav nav;
    };
    constexpr Step steps[] = {{PadUp, NavUp},       {PadDown, NavDown}, {PadLeft, NavLeft},
                              {PadRight, NavRight}, {PadA, NavOk},      {PadB, NavBack},
                              {PadStart, NavClose}, {PadBack, NavClose}};
    for (const Step& st : steps)
        if (now.held[st.button] && !Last.held[st.button]) {
            VxMenuFromPad(true);
            VxMenuNav(st.nav);
        }
}

// Lets go of the pads' keys on the player's side; the game lets go of them when its pause ends.
void DropGameKeys() {
    for (int k = 1; k < 256; ++k)
        if (GameKeys[k]) VxLiveKey(static_cast<uint8_t>(k), false, false);
    std::fill(GameKeys, GameKeys + 256, false);
}

// Gives the game the keys the pads hold now, as presses and releases of virtual keys.
void SendGameKeys(const VxPadState& now) {
    bool keys[256];
    VxPadGameKeys(now, keys);
    for (int k = 1; k < 256; ++k)
        if (keys[k] != GameKeys[k]) {
            VxLiveKey(static_cast<uint8_t>(k), keys[k], true);
            GameKeys[k] = keys[k];
        }
    if (now.held[PadRT] != Last.held[PadRT] || now.held[PadR3] != Last.held[PadR3])
        VxLiveButton(1, now.held[PadRT] || now.held[PadR3], true);
}

void MovePointer(const VxPadState& now, float seconds) {
    if (now.rightX == 0 && now.rightY == 0) return;
    // From wherever the mouse left the pointer.
    int x = 0, y = 0;
    VxPointerAt(&x, &y);
    if (static_cast<int>(PointerX) != x || static_cast<int>(PointerY) != y) {
        PointerX = static_cast<float>(x);
        PointerY = static_cast<float>(y);
    }
    PointerX = std::clamp(PointerX + now.rightX * PointerSpeed * seconds, 0.0f, ScreenW - 1.0f);
    PointerY = std::clamp(PointerY + now.rightY * PointerSpeed * seconds, 0.0f, ScreenH - 1.0f);
    VxMouseMove(static_cast<int>(PointerX), static_cast<int>(PointerY));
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
    if (Started) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "VEXOR: no gamepads: %s\n", SDL_GetError());
        return;
    }
    Started = true;
    char file[256];
    VxPlatformPath(PadMappingsFile, file, sizeof file);
    if (FILE* f = std::fopen(file, "rb")) {
        std::fclose(f);
        if (SDL_GameControllerAddMappingsFromFile(file) < 0)
            std::fprintf(stderr, "VEXOR: %s: %s\n", file, SDL_GetError());
    }
    // SDL reads SDL_GAMECONTROLLERCONFIG itself; it is added again so that it wins over the file.
    if (const char* env = SDL_getenv("SDL_GAMECONTROLLERCONFIG")) SDL_GameControllerAddMapping(env);
    Last = VxPadState{};
    std::fill(GameKeys, GameKeys + 256, false);
    LastTick = SDL_GetTicks64();
}

void VxPadStop() {
    while (PadCount > 0)
        Close(PadCount - 1);
    if (Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    Started = false;
}

bool VxPadEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_JOYDEVICEADDED:
        if (Started) Open(e.jdevice.which);
        return true;
    case SDL_JOYDEVICEREMOVED:
        for (int i = 0; i < PadCount; ++i)
            if (Pads[i].id == e.jdevice.which) {
                Close(i);
                VxShowNote(VxMenuText(TextPadRemoved, "").c_str());
                break;
            }
        return true;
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
        return true; // read as state in VxPadTick
    default:
        return false;
    }
}

VxPadState VxReadPads() {
    VxPadState s{};
    for (int i = 0; i < PadCount; ++i) {
        if (Pads[i].controller != nullptr)
            ReadController(Pads[i].controller, s, VxSet.deadZone);
        else
            ReadJoystick(Pads[i].joystick, s, VxSet.deadZone);
    }
    return s;
}

void VxPadTick() {
    if (!Started) return;
    Uint64 now_ms = SDL_GetTicks64();
    float seconds = std::min(0.1f, (now_ms - LastTick) / 1000.0f);
    LastTick = now_ms;
    VxPadState now = VxReadPads();
    if (VxMenuActive()) {
        MenuSteps(now);
        // Whatever the game held is let go once the pause ends; held on, it is pressed again.
        DropGameKeys();
    } else if ((now.held[PadStart] && !Last.held[PadStart])) {
        VxMenuFromPad(true);
        VxMenuOpen();
        DropGameKeys();
    } else if (!VxGamePaused()) {
        SendGameKeys(now);
        MovePointer(now, seconds);
    }
    Last = now;
}

const char* VxPadName() {
    if (PadCount == 0) return nullptr;
    const char* name = Pads[0].controller != nullptr ? SDL_GameControllerName(Pads[0].controller)
                                                     : SDL_JoystickName(Pads[0].joystick);
    return name != nullptr ? name : "?";
}

int VxPadCount() {
    return PadCount;
}
