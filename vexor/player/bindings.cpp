// Key bindings: physical keys to the virtual keys the game reads; key names.
#include "vexor/player/bindings.h"

#include "vexor/platform/input.h"

// Translates physical keys to game keys, rebinds them and turns keys into text and back. It keeps
// no state: callers pass the key table, whose entry i belongs to VxBindables[i].
bool VxReservedKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_F1 || code == SDL_SCANCODE_F10 || code == SDL_SCANCODE_F11 ||
           code == SDL_SCANCODE_F12 || code == SDL_SCANCODE_UNKNOWN;
}

uint8_t VxBoundKeyIn(const SDL_Scancode keys[VxBindableCount], SDL_Scancode code) {
    for (int i = 0; i < VxBindableCount; ++i)
        if (keys[i] == code) return VxBindables[i].vk;
    uint8_t usual = VxVirtualKey(code);
    // No entry holds this key. With left moved to J, J has already returned 37, while a key whose
    // usual code is 37 gives 0.
    for (const VxBindable& b : VxBindables)
        if (b.vk == usual) return 0; // its game key lives on another key now
    return usual;
}

bool VxBindIn(SDL_Scancode keys[VxBindableCount], int index, SDL_Scancode code) {
    if (index < 0 || index >= VxBindableCount || VxReservedKey(code)) return false;
    // Must run before keys[index] is overwritten: from the defaults, binding left to the Right
    // arrow hands right the Left arrow.
    for (int i = 0; i < VxBindableCount; ++i)
        if (i != index && keys[i] == code) keys[i] = keys[index];
    keys[index] = code;
    return true;
}

std::string VxKeyName(SDL_Scancode code) {
    const char* name = SDL_GetScancodeName(code);
    if (name[0] != '\0' && SDL_GetScancodeFromName(name) == code) return name;
    return "#" + std::to_string(static_cast<int>(code));
}

SDL_Scancode VxKeyFromName(const std::string& name) {
    // At most three digits get in, so n cannot pass 999; a lone "#" is looked up as a name.
    if (name.size() > 1 && name[0] == '#' && name.size() <= 4) {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return SDL_SCANCODE_UNKNOWN;
            n = n * 10 + (name[i] - '0');
        }
        return n < SDL_NUM_SCANCODES ? static_cast<SDL_Scancode>(n) : SDL_SCANCODE_UNKNOWN;
    }
    return SDL_GetScancodeFromName(name.c_str());
}
