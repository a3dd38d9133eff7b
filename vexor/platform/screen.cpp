// The screen: the window or the off-screen surface, the renderer and the screen texture.
#include "vexor/platform/screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Everything the screen keeps.
struct ScreenState {
    SDL_Renderer* renderer = nullptr; // a window's, or a software one on `offscreen`
    SDL_Texture* screen = nullptr;    // the 640 x 480 picture of the frame
    SDL_Window* window = nullptr;     // null when headless
    SDL_Surface* offscreen = nullptr; // what the headless renderer draws on
    bool headless = false;            // no window and no audio device
    bool software = false;            // the renderer draws with the processor
    bool skipDrawing = false;         // the screen takes no drawing this frame
    bool wantFullscreen = false;      // VE_ChangeScreenOptions' full screen
    bool wantVsync = true;            // and its waiting for the display's refresh
    bool cursorShown = true;          // the system pointer over the window
};
ScreenState Screen;

// The largest whole multiple of the screen that fits the desktop with room to spare.
int WindowScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int k = 1;
    while (ScreenW * (k + 1) <= usable.w * 9 / 10 && ScreenH * (k + 1) <= usable.h * 9 / 10)
        ++k;
    return k;
}

bool OpenWindow() {
    ScreenState& s = Screen;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    int k = WindowScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | (s.wantFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    s.window = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                ScreenW * k, ScreenH * k, flags);
    if (s.window == nullptr) return false;
    Uint32 vsync = s.wantVsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    s.renderer = SDL_CreateRenderer(s.window, -1,
                                    SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (s.renderer == nullptr) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (s.renderer == nullptr) return false;
    SDL_ShowCursor(s.cursorShown ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

bool OpenOffscreen() {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    Screen.offscreen = SDL_CreateRGBSurfaceWithFormat(0, ScreenW, ScreenH, 32, VxPixelFormat);
    if (Screen.offscreen == nullptr) return false;
    Screen.renderer = SDL_CreateSoftwareRenderer(Screen.offscreen);
    return Screen.renderer != nullptr;
}

} // namespace

SDL_Renderer* const& VxRendererView = Screen.renderer;
SDL_Texture* const& VxScreenView = Screen.screen;
const bool& VxSkipDrawingView = Screen.skipDrawing;

// Only what the screen opened is closed when it cannot open: VxOpen runs before anything else
// of the engine is made (VE_Init's first step, or a loader's first texture).
bool VxOpen() {
    ScreenState& s = Screen;
    if (s.renderer != nullptr) return true;
    const char* headless = std::getenv("VEXOR_HEADLESS");
    s.headless = headless != nullptr && headless[0] != '\0' && std::strcmp(headless, "0") != 0;
    if (!s.headless && !OpenWindow()) {
        std::fprintf(stderr, "VEXOR: no window (%s); running off-screen\n", SDL_GetError());
        VxScreenClose();
        s.headless = true;
    }
    if (s.headless && !OpenOffscreen()) {
        std::fprintf(stderr, "VEXOR: no renderer: %s\n", SDL_GetError());
        VxScreenClose();
        return false;
    }
    s.screen =
        SDL_CreateTexture(s.renderer, VxPixelFormat, SDL_TEXTUREACCESS_TARGET, ScreenW, ScreenH);
    if (s.screen == nullptr) {
        VxScreenClose();
        return false;
    }
    SDL_RendererInfo info{};
    s.software =
        SDL_GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderTarget(s.renderer, s.screen);
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    return true;
}

void VxScreenClose() {
    ScreenState& s = Screen;
    if (s.screen != nullptr) SDL_DestroyTexture(s.screen);
    if (s.renderer != nullptr) SDL_DestroyRenderer(s.renderer);
    if (s.window != nullptr) SDL_DestroyWindow(s.window);
    if (s.offscreen != nullptr) SDL_FreeSurface(s.offscreen);
    s.screen = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.offscreen = nullptr;
}

SDL_Window* VxWindow() {
    return Screen.window;
}

bool VxHeadless() {
    return Screen.headless;
}

bool VxSoftwareRenderer() {
    return Screen.software;
}

void VxSetHeadless(bool headless) {
    Screen.headless = headless;
}

void VxSetSoftwareRenderer(bool software) {
    Screen.software = software;
}

void VxSetSkipDrawing(bool skip) {
    Screen.skipDrawing = skip;
}

bool VxWantFullscreen() {
    return Screen.wantFullscreen;
}

bool VxWantVsync() {
    return Screen.wantVsync;
}

void VxSetWantedScreen(bool fullscreen, bool vsync) {
    Screen.wantFullscreen = fullscreen;
    Screen.wantVsync = vsync;
}

void VxShowCursor(bool show) {
    Screen.cursorShown = show;
    if (Screen.window != nullptr) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
