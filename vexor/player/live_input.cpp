// What the player holds on the live devices, and the game given it.
#include "vexor/player/live_input.h"

#include "vexor/automation/record.h"
#include "vexor/platform/input.h"

namespace {

// What the player holds on the live devices now, paused or not: keys by virtual-key code,
// buttons; pads and keyboard together.
struct LiveState {
    bool keyHeld[256];
    bool buttonHeld[4];
};
LiveState Live{};

} // namespace

void VxLiveKey(uint8_t key, bool down, bool to_game) {
    if (key == 0) return;
    Live.keyHeld[key] = down;
    if (to_game) VxKeyEvent(key, down);
}

void VxLiveButton(int button, bool down, bool to_game) {
    if (button < 1 || button > 3) return;
    Live.buttonHeld[button] = down;
    if (to_game) VxMouseButton(button, down);
}

void VxLiveSync(bool press) {
    for (int k = 1; k < 256; ++k) {
        bool game = VxGameHoldsKey(k);
        if (game && !Live.keyHeld[k]) VxKeyEvent(static_cast<uint8_t>(k), false);
        if (press && !game && Live.keyHeld[k]) VxKeyEvent(static_cast<uint8_t>(k), true);
    }
    for (int b = 1; b <= 3; ++b) {
        bool game = VxGameHoldsButton(b);
        if (game && !Live.buttonHeld[b]) VxMouseButton(b, false);
        if (press && !game && Live.buttonHeld[b]) VxMouseButton(b, true);
    }
}

void VxLiveHeld(const bool keys[256], const bool buttons[4]) {
    for (int k = 0; k < 256; ++k)
        Live.keyHeld[k] = keys[k];
    for (int b = 0; b < 4; ++b)
        Live.buttonHeld[b] = buttons[b];
}

void VxResetLive() {
    Live = LiveState{};
}
