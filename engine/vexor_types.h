// The engine library's plain C types, shared by the game and by the library itself.
#pragma once

#include <cstdint>

extern "C" {

// A texture as the engine hands it out; loaders never return null.
typedef struct VexTexture {
    int32_t id;     // the engine's own
    int32_t width;  // pixels
    int32_t height; // pixels
    // engine-private fields may follow
} VexTexture;

// A rectangle in pixels, used as the source part of a texture.
typedef struct VexRect {
    float x, y, w, h;
} VexRect;

// A font handle; only the engine looks inside.
typedef struct VexFont VexFont;

} // extern "C"
