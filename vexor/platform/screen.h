// The screen the game draws on: SDL's renderer, the 640 x 480 screen texture, the window (or an
// off-screen surface when headless), and what every drawing unit needs to know of them.
//
// Rules of the platform layer (this folder):
//  - It stands on SDL and the clock; it knows nothing of automation, the player's settings or the
//    entry points above it. What the player's layer decides (volumes, scaling) is handed down.
//  - The game sees a 640 x 480 screen; all drawing goes into the screen texture, or into a game
//    texture between Tex_BeginRenderIn and Tex_EndRenderIn.
//  - No call crashes on any argument: null or never-issued handles, NaN and huge values are
//    ignored or clamped. Loaders never return null.
//  - No allocation in a draw call; stores are fixed arrays with a count.
#pragma once

#include <SDL.h>

#include <cstdint>

#pragma GCC visibility push(hidden)

// The screen the game sees, in pixels.
constexpr int ScreenW = 640;
constexpr int ScreenH = 480;
// Pixel format of every texture and of the screen.
constexpr uint32_t VxPixelFormat = SDL_PIXELFORMAT_ARGB8888;
// Coordinates beyond this are no picture anyone sees; SDL is never handed larger ones.
constexpr float FarAway = 1.0e6f;

// Opens the renderer and the screen once (a window, or off-screen when VEXOR_HEADLESS asks or no
// window can be made); later calls do nothing. Returns false when no renderer can be made.
bool VxOpen();
// Destroys the screen, the renderer, the window and the off-screen surface (at VxClose).
void VxScreenClose();

// The renderer, the screen and the frame's drawing as the screen keeps them, for the inline
// readers below (every draw call asks).
extern SDL_Renderer* const& VxRendererView;
extern SDL_Texture* const& VxScreenView;
extern const bool& VxSkipDrawingView;

// The SDL renderer, or null before VxOpen.
inline SDL_Renderer* VxRenderer() {
    return VxRendererView;
}
// The 640 x 480 picture of the current frame; copied to the window at the end of a frame.
inline SDL_Texture* VxScreen() {
    return VxScreenView;
}
// The window, or null when headless.
SDL_Window* VxWindow();
// True when there is no window and no audio device (VEXOR_HEADLESS, or no window could be made).
bool VxHeadless();
// True when the renderer draws with the processor (headless, or a window without a GPU).
bool VxSoftwareRenderer();
// For tests: as if headless or in a window, as if the renderer were a software one or not.
void VxSetHeadless(bool headless);
void VxSetSoftwareRenderer(bool software);

// True while a frame runs the game's procedure without drawing on the screen (the steps of a
// stall caught up, or of a catch-up); drawing into the game's textures goes on.
inline bool VxSkipDrawing() {
    return VxSkipDrawingView;
}
void VxSetSkipDrawing(bool skip);

// Screen options of VE_ChangeScreenOptions: full screen, waiting for the display's refresh. A
// window opened later takes them; VxChangeScreenOptions (display.h) applies them to an open one.
bool VxWantFullscreen();
bool VxWantVsync();
void VxSetWantedScreen(bool fullscreen, bool vsync);
// Shows or hides the system pointer over the window, now and for a window opened later.
void VxShowCursor(bool show);

// Alpha clamped to 0..255; the colour 0x00BBGGRR taken apart (inline: every draw call asks).
inline int VxAlpha(int32_t alpha) {
    return alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
}
inline void VxColourRGB(int32_t colour, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = colour & 0xFF;
    *g = colour >> 8 & 0xFF;
    *b = colour >> 16 & 0xFF;
}
// False for NaN and for coordinates beyond FarAway.
inline bool VxNear(float v) {
    return v > -FarAway && v < FarAway;
}
// True for a finite rectangle of positive size, small enough to hand to SDL.
inline bool VxSaneRect(float x, float y, float w, float h) {
    return VxNear(x) && VxNear(y) && w > 0 && h > 0 && w < FarAway && h < FarAway;
}

#pragma GCC visibility pop
