// The engine's loop and window: procedures, timers, frames, the scaled 640 x 480 screen.
#include "vx_internal.h"

#include "display.h"
#include "player.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

SDL_Renderer* VxRenderer = nullptr;
SDL_Texture* VxScreen = nullptr;
bool VxHeadless = false;
int64_t VxNowMs = 0;
int64_t VxFrameCount = 0;

SDL_Window* VxWindow = nullptr;
// The off-screen surface the headless renderer draws on.
static SDL_Surface* VxOffscreen = nullptr;
// The game's procedures by kind: 0 frame, 1 loading, 2 end, 3 splash.
static void (*VxProcs[4])() = {};
// True once VE_Quit was called or the window closed; the loop ends after the running procedure.
static bool VxQuitAsked = false;
// True while VE_Init runs its loop; a nested VE_Init does nothing.
static bool VxRunning = false;
// Screen options of VE_ChangeScreenOptions: full screen, wait for the display's refresh.
static bool VxWantFullscreen = false;
static bool VxWantVsync = true;
// System pointer shown over the window.
static bool VxCursorShown = true;

// One timer of Timer_Create.
struct VxTimer {
    void (*proc)();   // called at each interval
    int64_t interval; // ms, at least 1
    int64_t start;    // loop time in ms at creation; fires at multiples of interval after it
    int64_t nextUs;   // real clock: loop time in microseconds of the next call
};
// Largest number of timers.
constexpr int MaxTimers = 64;
// The timers, in creation order, and their count.
static VxTimer VxTimers[MaxTimers];
static int VxTimerCount = 0;
// Calls of one timer at most in one pass of the real-time loop, after a stall.
constexpr int MaxCatchUp = 8;
// Virtual ms between frames under a replay.
constexpr int64_t ReplayFrameMs = 16;

// ---------------------------------------------------------------------------------------------
// Window and renderer

// The largest whole multiple of the screen that fits the desktop with room to spare.
static int VxWindowScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int k = 1;
    while (ScreenW * (k + 1) <= usable.w * 9 / 10 && ScreenH * (k + 1) <= usable.h * 9 / 10)
        ++k;
    return k;
}

static bool VxOpenWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    int k = VxWindowScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | (VxWantFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    VxWindow = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                ScreenW * k, ScreenH * k, flags);
    if (VxWindow == nullptr) return false;
    Uint32 vsync = VxWantVsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    VxRenderer = SDL_CreateRenderer(VxWindow, -1,
                                    SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (VxRenderer == nullptr) VxRenderer = SDL_CreateRenderer(VxWindow, -1, SDL_RENDERER_SOFTWARE);
    if (VxRenderer == nullptr) return false;
    SDL_ShowCursor(VxCursorShown ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

static bool VxOpenOffscreen() {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    VxOffscreen = SDL_CreateRGBSurfaceWithFormat(0, ScreenW, ScreenH, 32, VxPixelFormat);
    if (VxOffscreen == nullptr) return false;
    VxRenderer = SDL_CreateSoftwareRenderer(VxOffscreen);
    return VxRenderer != nullptr;
}

bool VxOpen() {
    if (VxRenderer != nullptr) return true;
    const char* headless = std::getenv("VEXOR_HEADLESS");
    VxHeadless = headless != nullptr && headless[0] != '\0' && std::strcmp(headless, "0") != 0;
    if (!VxHeadless && !VxOpenWindow()) {
        std::fprintf(stderr, "VEXOR: no window (%s); running off-screen\n", SDL_GetError());
        VxClose();
        VxHeadless = true;
    }
    if (VxHeadless && !VxOpenOffscreen()) {
        std::fprintf(stderr, "VEXOR: no renderer: %s\n", SDL_GetError());
        VxClose();
        return false;
    }
    VxScreen =
        SDL_CreateTexture(VxRenderer, VxPixelFormat, SDL_TEXTUREACCESS_TARGET, ScreenW, ScreenH);
    if (VxScreen == nullptr) {
        VxClose();
        return false;
    }
    SDL_SetRenderTarget(VxRenderer, VxScreen);
    SDL_SetRenderDrawBlendMode(VxRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(VxRenderer, 0, 0, 0, 255);
    SDL_RenderClear(VxRenderer);
    return true;
}

void VxClose() {
    VxDisplayClose();
    VxFreeFonts();
    VxFreeTextures();
    VxCloseSound();
    if (VxScreen != nullptr) SDL_DestroyTexture(VxScreen);
    if (VxRenderer != nullptr) SDL_DestroyRenderer(VxRenderer);
    if (VxWindow != nullptr) SDL_DestroyWindow(VxWindow);
    if (VxOffscreen != nullptr) SDL_FreeSurface(VxOffscreen);
    VxScreen = nullptr;
    VxRenderer = nullptr;
    VxWindow = nullptr;
    VxOffscreen = nullptr;
    VxTarget = nullptr;
    VxResetInput();
}

SDL_Surface* VxReadScreen() {
    if (VxRenderer == nullptr) return nullptr;
    VxFlushPixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ScreenW, ScreenH, 32, VxPixelFormat);
    if (s == nullptr) return nullptr;
    SDL_Texture* was = SDL_GetRenderTarget(VxRenderer);
    SDL_SetRenderTarget(VxRenderer, VxScreen);
    SDL_RenderReadPixels(VxRenderer, nullptr, VxPixelFormat, s->pixels, s->pitch);
    SDL_SetRenderTarget(VxRenderer, was);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Events and frames

static int VxButtonOf(Uint8 sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

void VxPollEvents(bool take_input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The player's settings, menu, pads and display keys come first.
        if (take_input && VxPlayerEvent(e)) continue;
        int x = 0, y = 0;
        switch (e.type) {
        case SDL_QUIT:
            VxQuitAsked = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (take_input && e.key.repeat == 0)
                VxKeyEvent(VxVirtualKey(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            VxWindowToScreen(e.motion.x, e.motion.y, &x, &y);
            if (take_input) VxMouseMove(x, y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (take_input)
                VxMouseButton(VxButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        default:
            break;
        }
    }
    if (take_input) VxPlayerTick();
}

// Ends drawing into a texture the game left open, so that the screen is whole again.
static void VxEndStrayRenderIn() {
    if (VxTarget != nullptr) {
        VxFlushPixels();
        VxTarget = nullptr;
    }
    SDL_SetRenderTarget(VxRenderer, VxScreen);
}

// Runs one procedure of the game if there is one.
static void VxRun(int kind) {
    if (VxProcs[kind] != nullptr) VxProcs[kind]();
}

// One frame: a black screen, the game's frame procedure (or, while the game is paused, its
// last picture), the engine's menu and notes over it, then the picture shown.
static void VxFrame(int kind) {
    VxEndStrayRenderIn();
    SDL_SetRenderDrawColor(VxRenderer, 0, 0, 0, 255);
    SDL_RenderClear(VxRenderer);
    if (!VxPlayerFrozenFrame()) VxRun(kind);
    VxEndStrayRenderIn();
    VxPlayerOverlay();
    VxDisplayPresent();
    VxInputEndFrame();
    ++VxFrameCount;
}

// ---------------------------------------------------------------------------------------------
// The loop on a virtual clock (replay) and on the real one

static void VxReplayLoop() {
    for (int64_t t = 0;; ++t) {
        VxNowMs = t;
        if (t % ReplayFrameMs == 0) VxPollEvents(false);
        bool more = VxReplayInput(t);
        for (int i = 0; i < VxTimerCount && !VxQuitAsked; ++i) {
            const VxTimer& tm = VxTimers[i];
            if (t > tm.start && t % tm.interval == 0 && tm.proc != nullptr) tm.proc();
        }
        if (!VxQuitAsked && t % ReplayFrameMs == 0) VxFrame(0);
        more = VxReplayMarks(t) && more;
        if (VxQuitAsked || !more) return;
    }
}

// Microseconds of the real clock since `origin` (a performance-counter value).
static int64_t VxMicros(uint64_t origin) {
    uint64_t ticks = SDL_GetPerformanceCounter() - origin;
    return static_cast<int64_t>(ticks * 1000000.0 /
                                static_cast<double>(SDL_GetPerformanceFrequency()));
}

// Microseconds between frames: one display refresh (60 Hz when unknown or headless).
static int64_t VxFramePeriodUs() {
    SDL_DisplayMode mode;
    int hz = 60;
    if (VxWindow != nullptr && SDL_GetWindowDisplayMode(VxWindow, &mode) == 0 &&
        mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    return 1000000 / hz;
}

// Calls each timer that is due, in creation order, at most MaxCatchUp times; a timer further
// behind skips the rest of its backlog.
static void VxRunDueTimers(int64_t now_us) {
    for (int i = 0; i < VxTimerCount && !VxQuitAsked; ++i) {
        VxTimer& tm = VxTimers[i];
        for (int n = 0; tm.nextUs <= now_us && n < MaxCatchUp && !VxQuitAsked; ++n) {
            tm.nextUs += tm.interval * 1000;
            if (tm.proc != nullptr) tm.proc();
        }
        if (tm.nextUs <= now_us) tm.nextUs = now_us + tm.interval * 1000;
    }
}

static void VxRealLoop() {
    uint64_t origin = SDL_GetPerformanceCounter();
    int64_t period = VxFramePeriodUs();
    int64_t next_frame = 0;
    constexpr int64_t early = 2000;   // a frame may start this early; vsync waits the rest
    int64_t last_raw = 0, paused = 0; // real time of the last pass; time spent paused
    for (;;) {
        // While the player pauses (menu, focus), the game's time stands still.
        int64_t raw = VxMicros(origin);
        if (VxGamePaused()) paused += raw - last_raw;
        last_raw = raw;
        int64_t now = raw - paused;
        VxNowMs = now / 1000;
        VxPollEvents(true);
        if (VxQuitAsked) return;
        if (VxGamePaused()) {
            VxFrame(0); // the menu over the game's last picture; no timers
            if (VxWindow == nullptr || !VxWantVsync) SDL_Delay(static_cast<Uint32>(period / 1000));
            continue;
        }
        VxRunDueTimers(now);
        if (VxQuitAsked) return;
        if (now >= next_frame - early) {
            VxFrame(0);
            if (VxQuitAsked) return;
            next_frame += period;
            if (next_frame < now - period) next_frame = now;
            continue;
        }
        int64_t wake = next_frame - early;
        for (int i = 0; i < VxTimerCount; ++i)
            if (VxTimers[i].nextUs < wake) wake = VxTimers[i].nextUs;
        if (wake - now >= 1000) SDL_Delay(static_cast<Uint32>((wake - now) / 1000));
    }
}

// ---------------------------------------------------------------------------------------------
// Entry points

VX_API void VE_Init(int32_t flags, int32_t reserved) {
    (void)flags;
    (void)reserved;
    if (VxRunning || !VxOpen()) return;
    VxRunning = true;
    VxQuitAsked = false;
    VxNowMs = 0;
    VxFrameCount = 0;
    VxResetInput();
    VxAutomationStart();
    VxPlayerStart();
    // Splash, then loading, each once; then frames and timers until VE_Quit.
    VxFrame(3);
    if (!VxQuitAsked) VxRun(1);
    VxEndStrayRenderIn();
    if (!VxQuitAsked) {
        for (int i = 0; i < VxTimerCount; ++i) {
            VxTimers[i].start = 0;
            VxTimers[i].nextUs = VxTimers[i].interval * 1000;
        }
        if (VxReplaying)
            VxReplayLoop();
        else
            VxRealLoop();
    }
    VxRun(2);
    VxPlayerStop();
    VxAutomationStop();
    VxClose();
    VxTimerCount = 0;
    VxRunning = false;
}

VX_API void VE_Quit(void) {
    VxTrace("VE_Quit", "");
    VxQuitAsked = true;
}

VX_API void VE_RegProcedure(int32_t kind, void (*proc)(void)) {
    if (kind >= 0 && kind < 4) VxProcs[kind] = proc;
}

VX_API int32_t Timer_Create(void (*proc)(void), int32_t interval_ms, int32_t flags) {
    (void)flags;
    if (proc == nullptr || VxTimerCount >= MaxTimers) return 0;
    VxTimer& tm = VxTimers[VxTimerCount++];
    tm.proc = proc;
    tm.interval = interval_ms < 1 ? 1 : interval_ms;
    tm.start = VxRunning ? VxNowMs : 0;
    tm.nextUs = (tm.start / tm.interval + 1) * tm.interval * 1000;
    return VxTimerCount;
}

VX_API uint32_t U_GetTime(void) {
    return static_cast<uint32_t>(VxNowMs);
}

VX_API void VE_ChangeScreenOptions(int32_t width, int32_t height, int32_t bpp, int32_t fullscreen,
                                   int32_t vsync, int32_t reserved) {
    // The game's screen is always 640 x 480; the window scales it.
    (void)width;
    (void)height;
    (void)bpp;
    (void)reserved;
    VxWantVsync = vsync != 0;
    bool full = fullscreen != 0;
    if (VxWindow != nullptr && full != VxWantFullscreen) VxSetFullscreen(full);
    if (VxWindow != nullptr) SDL_RenderSetVSync(VxRenderer, VxWantVsync ? 1 : 0);
    VxWantFullscreen = full;
}

VX_API void VE_ShowCursor(bool show) {
    VxCursorShown = show;
    if (VxWindow != nullptr) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
