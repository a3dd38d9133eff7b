// Input: keys as Windows virtual-key codes, presses read once, the pointer in screen pixels.
#include "vexor/platform/input.h"

#include "vexor/clock/schedule.h"
#include "vexor/platform/screen.h"

namespace {

// Everything the game's input keeps.
struct InputState {
    // Keys held now, by virtual-key code.
    bool keyHeld[256];
    // Presses not yet read by Key_Press, and the frame count when each happened.
    bool keyPressed[256];
    int64_t keyPressFrame[256];
    // Mouse buttons held (1 left, 2 right, 3 middle) and the pointer in 640 x 480 pixels.
    bool buttonHeld[4];
    int pointerX, pointerY;
    // Short presses. A key released soon after its press keeps reading as held through the step
    // at which the longest timer interval (at least a frame) has passed since the press: every
    // timer fires at a step in that span, so every timer sees it once; a button released in the
    // frame it went down reads as held until that frame has ended.
    bool holdShortPresses;
    // When each key last went down (loop ms), and the keys whose release waits.
    int64_t keyDownAt[256];
    bool keyUpWaits[256];
    // The frame count when each button last went down, and the buttons whose release waits.
    int64_t buttonDownFrame[4];
    bool buttonUpWaits[4];
    // Releases waiting, of keys and of buttons (nothing to look at when both are 0).
    int keyUpsWaiting, buttonUpsWaiting;
};
InputState Input{};

// Virtual-key codes by scancode, for the keys outside the runs of letters, digits and F-keys.
struct KeyCode {
    SDL_Scancode code; // SDL's physical key
    uint8_t vk;        // Windows virtual-key code
};
constexpr KeyCode KeyTable[] = {
    {SDL_SCANCODE_BACKSPACE, 8},      {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_RETURN, 13},        {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_LSHIFT, 16},        {SDL_SCANCODE_RSHIFT, 16},
    {SDL_SCANCODE_LCTRL, 17},         {SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_LALT, 18},          {SDL_SCANCODE_RALT, 18},
    {SDL_SCANCODE_PAUSE, 19},         {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27},        {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_PAGEUP, 33},        {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},           {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, 37},          {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},         {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_PRINTSCREEN, 44},   {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},        {SDL_SCANCODE_0, 48},
    {SDL_SCANCODE_KP_0, 96},          {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107},      {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PERIOD, 110},    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_SEMICOLON, 186},    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},        {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},       {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},        {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},    {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
};

// How long a key must have been down before its release is seen, in loop ms.
int64_t ShortestHold() {
    int64_t hold = VxLongestTimer();
    return hold > FrameMs ? hold : FrameMs;
}

} // namespace

uint8_t VxVirtualKey(SDL_Scancode code) {
    // Physical keys, so that letters keep their codes under any keyboard layout.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 65 + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return 49 + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return 97 + (code - SDL_SCANCODE_KP_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return 112 + (code - SDL_SCANCODE_F1);
    for (const KeyCode& k : KeyTable)
        if (k.code == code) return k.vk;
    return 0;
}

bool VxApplyKey(uint8_t key, bool down) {
    InputState& in = Input;
    if (key == 0) return false;
    // A release of a key the game does not hold is nothing to it (the key that answered the
    // notice, F12).
    if (!down && (!in.keyHeld[key] || in.keyUpWaits[key])) return false;
    const int64_t now = VxNowMs();
    if (down) {
        // A new press, also of a key whose short release was still waiting.
        if (!in.keyHeld[key] || in.keyUpWaits[key]) {
            in.keyPressed[key] = true;
            in.keyPressFrame[key] = VxFrameCount();
            in.keyDownAt[key] = now;
        }
        if (in.keyUpWaits[key]) --in.keyUpsWaiting;
        in.keyUpWaits[key] = false;
        in.keyHeld[key] = true;
        return true;
    }
    if (in.holdShortPresses && now <= in.keyDownAt[key] + ShortestHold()) {
        in.keyUpWaits[key] = true;
        ++in.keyUpsWaiting;
        return true;
    }
    in.keyHeld[key] = false;
    return true;
}

void VxInputStep(int64_t t) {
    InputState& in = Input;
    if (in.keyUpsWaiting == 0) return;
    int64_t hold = ShortestHold();
    for (int k = 0; k < 256; ++k)
        if (in.keyUpWaits[k] && t > in.keyDownAt[k] + hold) {
            in.keyUpWaits[k] = in.keyHeld[k] = false;
            --in.keyUpsWaiting;
        }
}

bool VxApplyMove(int* x, int* y) {
    // On the screen, as the window's pointer always is (a replay may say anything).
    *x = *x < 0 ? 0 : *x >= ScreenW ? ScreenW - 1 : *x;
    *y = *y < 0 ? 0 : *y >= ScreenH ? ScreenH - 1 : *y;
    if (*x == Input.pointerX && *y == Input.pointerY) return false;
    Input.pointerX = *x;
    Input.pointerY = *y;
    return true;
}

void VxPointerAt(int* x, int* y) {
    *x = Input.pointerX;
    *y = Input.pointerY;
}

bool VxApplyButton(int button, bool down) {
    InputState& in = Input;
    if (button < 1 || button > 3) return false;
    if (down) {
        if (in.buttonUpWaits[button]) --in.buttonUpsWaiting;
        in.buttonUpWaits[button] = false;
        in.buttonDownFrame[button] = VxFrameCount();
    } else if (in.holdShortPresses && in.buttonHeld[button] &&
               in.buttonDownFrame[button] == VxFrameCount()) {
        // No frame has ended since the press: the release waits for the end of one.
        if (!in.buttonUpWaits[button]) ++in.buttonUpsWaiting;
        in.buttonUpWaits[button] = true;
        return true;
    }
    in.buttonHeld[button] = down;
    return true;
}

bool VxKeyHeld(uint8_t key) {
    return Input.keyHeld[key];
}

bool VxKeyPressWaiting(uint8_t key) {
    return Input.keyPressed[key];
}

bool VxTakeKeyPress(uint8_t key) {
    if (!Input.keyPressed[key]) return false;
    Input.keyPressed[key] = false;
    return true;
}

bool VxButtonHeld(int button) {
    return button >= 1 && button <= 3 && Input.buttonHeld[button];
}

bool VxGameHoldsKey(int key) {
    return Input.keyHeld[key] && !Input.keyUpWaits[key];
}

bool VxGameHoldsButton(int button) {
    return Input.buttonHeld[button] && !Input.buttonUpWaits[button];
}

void VxSetHoldShortPresses(bool hold) {
    Input.holdShortPresses = hold;
}

void VxInputEndFrame() {
    InputState& in = Input;
    // A press still unread at the end of the frame after the one it came in is dropped.
    for (int k = 0; k < 256; ++k)
        if (in.keyPressed[k] && in.keyPressFrame[k] < VxFrameCount()) in.keyPressed[k] = false;
    // A click within the frame that just ended is released now.
    if (in.buttonUpsWaiting == 0) return;
    for (int b = 1; b <= 3; ++b)
        if (in.buttonUpWaits[b]) in.buttonUpWaits[b] = in.buttonHeld[b] = false;
    in.buttonUpsWaiting = 0;
}

void VxResetInput() {
    InputState& in = Input;
    for (int k = 0; k < 256; ++k)
        in.keyHeld[k] = in.keyPressed[k] = in.keyUpWaits[k] = false;
    for (int b = 0; b < 4; ++b)
        in.buttonHeld[b] = in.buttonUpWaits[b] = false;
    in.keyUpsWaiting = in.buttonUpsWaiting = 0;
    in.pointerX = in.pointerY = 0;
}
