// Input: keys as Windows virtual-key codes, presses read once, the pointer in screen pixels.
#include "vx_internal.h"

namespace {

// Keys held now, by virtual-key code.
bool VxKeyHeld[256];
// Presses not yet read by Key_Press, and the frame count when each happened.
bool VxKeyPressed[256];
int64_t VxKeyPressFrame[256];
// Mouse buttons held (1 left, 2 right, 3 middle) and the pointer in 640 x 480 pixels.
bool VxButtonHeld[4];
int VxPointerX = 0, VxPointerY = 0;
// What the player holds on the live devices now, paused or not: keys by virtual-key code,
// buttons; pads and keyboard together.
bool VxLiveKeyHeld[256];
bool VxLiveButtonHeld[4];

} // namespace

// Short presses. A key released soon after its press keeps reading as held through the step at
// which the longest timer interval (at least a frame) has passed since the press: every timer
// fires at a step in that span, so every timer sees it once;
// a button released in the frame it went down reads as held until that frame has ended.
bool VxHoldShortPresses = false;

namespace {

// When each key last went down (loop ms), and the keys whose release waits.
int64_t VxKeyDownAt[256];
bool VxKeyUpWaits[256];
// The frame count when each button last went down, and the buttons whose release waits.
int64_t VxButtonDownFrame[4];
bool VxButtonUpWaits[4];
// Releases waiting, of keys and of buttons (nothing to look at when both are 0).
int VxKeyUpsWaiting = 0, VxButtonUpsWaiting = 0;

} // namespace

// Virtual-key codes by scancode, for the keys outside the runs of letters, digits and F-keys.
struct VxKeyName {
    SDL_Scancode code; // SDL's physical key
    uint8_t vk;        // Windows virtual-key code
};
constexpr VxKeyName VxKeyTable[] = {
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

uint8_t VxVirtualKey(SDL_Scancode code) {
    // Physical keys, so that letters keep their codes under any keyboard layout.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 65 + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return 49 + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return 97 + (code - SDL_SCANCODE_KP_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return 112 + (code - SDL_SCANCODE_F1);
    for (const VxKeyName& k : VxKeyTable)
        if (k.code == code) return k.vk;
    return 0;
}

namespace {

// How long a key must have been down before its release is seen, in loop ms.
int64_t VxShortestHold() {
    int64_t hold = VxLongestTimer();
    return hold > FrameMs ? hold : FrameMs;
}

} // namespace

void VxKeyEvent(uint8_t key, bool down) {
    if (key == 0) return;
    // A release of a key the game does not hold is nothing to it (the key that answered the
    // notice, F12): not recorded.
    if (!down && (!VxKeyHeld[key] || VxKeyUpWaits[key])) return;
    VxRecord(down ? "down" : "up", key, 0, false);
    if (down) {
        // A new press, also of a key whose short release was still waiting.
        if (!VxKeyHeld[key] || VxKeyUpWaits[key]) {
            VxKeyPressed[key] = true;
            VxKeyPressFrame[key] = VxFrameCount;
            VxKeyDownAt[key] = VxNowMs;
        }
        if (VxKeyUpWaits[key]) --VxKeyUpsWaiting;
        VxKeyUpWaits[key] = false;
        VxKeyHeld[key] = true;
        return;
    }
    if (VxHoldShortPresses && VxNowMs <= VxKeyDownAt[key] + VxShortestHold()) {
        VxKeyUpWaits[key] = true;
        ++VxKeyUpsWaiting;
        return;
    }
    VxKeyHeld[key] = false;
}

void VxInputStep(int64_t t) {
    if (VxKeyUpsWaiting == 0) return;
    int64_t hold = VxShortestHold();
    for (int k = 0; k < 256; ++k)
        if (VxKeyUpWaits[k] && t > VxKeyDownAt[k] + hold) {
            VxKeyUpWaits[k] = VxKeyHeld[k] = false;
            --VxKeyUpsWaiting;
        }
}

void VxMouseMove(int x, int y) {
    // On the screen, as the window's pointer always is (a replay may say anything).
    x = x < 0 ? 0 : x >= ScreenW ? ScreenW - 1 : x;
    y = y < 0 ? 0 : y >= ScreenH ? ScreenH - 1 : y;
    if (x == VxPointerX && y == VxPointerY) return;
    VxRecord("move", x, y, true);
    VxPointerX = x;
    VxPointerY = y;
}

void VxPointerAt(int* x, int* y) {
    *x = VxPointerX;
    *y = VxPointerY;
}

void VxMouseButton(int button, bool down) {
    if (button < 1 || button > 3) return;
    VxRecord(down ? "press" : "release", button, 0, false);
    if (down) {
        if (VxButtonUpWaits[button]) --VxButtonUpsWaiting;
        VxButtonUpWaits[button] = false;
        VxButtonDownFrame[button] = VxFrameCount;
    } else if (VxHoldShortPresses && VxButtonHeld[button] &&
               VxButtonDownFrame[button] == VxFrameCount) {
        // No frame has ended since the press: the release waits for the end of one.
        if (!VxButtonUpWaits[button]) ++VxButtonUpsWaiting;
        VxButtonUpWaits[button] = true;
        return;
    }
    VxButtonHeld[button] = down;
}

void VxLiveKey(uint8_t key, bool down, bool to_game) {
    if (key == 0) return;
    VxLiveKeyHeld[key] = down;
    if (to_game) VxKeyEvent(key, down);
}

void VxLiveButton(int button, bool down, bool to_game) {
    if (button < 1 || button > 3) return;
    VxLiveButtonHeld[button] = down;
    if (to_game) VxMouseButton(button, down);
}

void VxLiveSync(bool press) {
    for (int k = 1; k < 256; ++k) {
        bool game = VxKeyHeld[k] && !VxKeyUpWaits[k];
        if (game && !VxLiveKeyHeld[k]) VxKeyEvent(static_cast<uint8_t>(k), false);
        if (press && !game && VxLiveKeyHeld[k]) VxKeyEvent(static_cast<uint8_t>(k), true);
    }
    for (int b = 1; b <= 3; ++b) {
        bool game = VxButtonHeld[b] && !VxButtonUpWaits[b];
        if (game && !VxLiveButtonHeld[b]) VxMouseButton(b, false);
        if (press && !game && VxLiveButtonHeld[b]) VxMouseButton(b, true);
    }
}

void VxLiveHeld(const bool keys[256], const bool buttons[4]) {
    for (int k = 0; k < 256; ++k)
        VxLiveKeyHeld[k] = keys[k];
    for (int b = 0; b < 4; ++b)
        VxLiveButtonHeld[b] = buttons[b];
}

void VxInputEndFrame() {
    // A press still unread at the end of the frame after the one it came in is dropped.
    for (int k = 0; k < 256; ++k)
        if (VxKeyPressed[k] && VxKeyPressFrame[k] < VxFrameCount) VxKeyPressed[k] = false;
    // A click within the frame that just ended is released now.
    if (VxButtonUpsWaiting == 0) return;
    for (int b = 1; b <= 3; ++b)
        if (VxButtonUpWaits[b]) VxButtonUpWaits[b] = VxButtonHeld[b] = false;
    VxButtonUpsWaiting = 0;
}

void VxResetInput() {
    for (int k = 0; k < 256; ++k)
        VxKeyHeld[k] = VxKeyPressed[k] = VxKeyUpWaits[k] = VxLiveKeyHeld[k] = false;
    for (int b = 0; b < 4; ++b)
        VxButtonHeld[b] = VxButtonUpWaits[b] = VxLiveButtonHeld[b] = false;
    VxKeyUpsWaiting = VxButtonUpsWaiting = 0;
    VxPointerX = VxPointerY = 0;
}

VX_API bool Key_Down(uint8_t key) {
    VxHashCall(VxTag("Key_Down"), key, VxKeyHeld[key]);
    return VxKeyHeld[key];
}

VX_API bool Key_Press(uint8_t key) {
    VxHashCall(VxTag("Key_Press"), key, VxKeyPressed[key]);
    if (!VxKeyPressed[key]) return false;
    VxKeyPressed[key] = false;
    return true;
}

VX_API bool Mouse_Down(uint8_t button) {
    bool held = button >= 1 && button <= 3 && VxButtonHeld[button];
    VxHashCall(VxTag("Mouse_Down"), button, held);
    return held;
}

VX_API int32_t Mouse_X(void) {
    VxHashCall(VxTag("Mouse_X"), VxPointerX);
    return VxPointerX;
}

VX_API int32_t Mouse_Y(void) {
    VxHashCall(VxTag("Mouse_Y"), VxPointerY);
    return VxPointerY;
}

VX_API void Key_LoadLayout(const char* layout_id) {
    (void)layout_id; // keys are read by position: every layout gives the same codes
}
