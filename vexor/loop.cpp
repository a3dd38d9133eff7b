// The engine's loop and window: procedures, timers, frames, the scaled 640 x 480 screen.
#include "vx_internal.h"

#include "display.h"
#include "player.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

SDL_Renderer* VxRenderer = nullptr;
SDL_Texture* VxScreen = nullptr;
bool VxHeadless = false;
bool VxSoftwareRenderer = false;
int64_t VxNowMs = 0;
int64_t VxFrameCount = 0;

SDL_Window* VxWindow = nullptr;

namespace {

// The off-screen surface the headless renderer draws on.
SDL_Surface* VxOffscreen = nullptr;
// The game's procedures by kind (ProcFrame, ProcLoad, ProcEnd, ProcSplash).
void (*VxProcs[ProcKinds])() = {};
// True once VE_Quit was called or the window closed; the loop ends after the running procedure.
bool VxQuitAsked = false;
// True once the game called VE_Quit (not the window closed): the session ended by the game.
bool VxGameQuit = false;
// True while VE_Init runs its loop; a nested VE_Init does nothing.
bool VxRunning = false;
// Screen options of VE_ChangeScreenOptions: full screen, wait for the display's refresh.
bool VxWantFullscreen = false;
bool VxWantVsync = true;
// System pointer shown over the window.
bool VxCursorShown = true;

} // namespace

// One timer of Timer_Create.
struct VxTimer {
    void (*proc)();   // called at each interval
    int64_t interval; // ms, at least 1
    int64_t start;    // loop time in ms at creation; fires at multiples of interval after it
};
// Largest number of timers.
constexpr int MaxTimers = 64;

namespace {

// The timers, in creation order, and their count.
VxTimer VxTimers[MaxTimers];
int VxTimerCount = 0;

} // namespace

// Loop ms the real-time loop catches up at most after a stall; the clock drops the rest.
constexpr int64_t MaxLagMs = 500;
// Loop ms behind real time from which a live frame is run without drawing it.
constexpr int64_t SkipDrawLagMs = 100;
// True while a frame runs the game's procedure without drawing it on the screen.
bool VxSkipDrawing = false;

// ---------------------------------------------------------------------------------------------
// Window and renderer

namespace {

// The largest whole multiple of the screen that fits the desktop with room to spare.
int VxWindowScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int k = 1;
    while (ScreenW * (k + 1) <= usable.w * 9 / 10 && ScreenH * (k + 1) <= usable.h * 9 / 10)
        ++k;
    return k;
}

bool VxOpenWindow() {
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

bool VxOpenOffscreen() {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    VxOffscreen = SDL_CreateRGBSurfaceWithFormat(0, ScreenW, ScreenH, 32, VxPixelFormat);
    if (VxOffscreen == nullptr) return false;
    VxRenderer = SDL_CreateSoftwareRenderer(VxOffscreen);
    return VxRenderer != nullptr;
}

} // namespace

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
    SDL_RendererInfo info{};
    VxSoftwareRenderer =
        SDL_GetRendererInfo(VxRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
    VxFreeStage();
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

namespace {

int VxButtonOf(Uint8 sdl_button) {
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

} // namespace

void VxPollEvents(bool take_input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A button let go is not held any more, wherever its press went (the menu's included).
        if (take_input && e.type == SDL_MOUSEBUTTONUP)
            VxLiveButton(VxButtonOf(e.button.button), false, false);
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
            // A press made while the game stands still never reaches it.
            if (take_input)
                VxLiveButton(VxButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                             !VxGamePaused());
            break;
        default:
            break;
        }
    }
    if (take_input) VxPlayerTick();
}

void VxShowScreen() {
    VxDisplayPresent();
}

namespace {

// Ends drawing into a texture the game left open, so that the screen is whole again.
void VxEndStrayRenderIn() {
    if (VxTarget != nullptr) {
        VxFlushPixels();
        VxTarget = nullptr;
    }
    SDL_SetRenderTarget(VxRenderer, VxScreen);
}

// Runs one procedure of the game if there is one.
void VxRun(int kind) {
    if (VxProcs[kind] != nullptr) VxProcs[kind]();
}

// One frame: a black screen, the game's frame procedure, the engine's notes over it, then the
// picture shown. Without `draw` the procedure still runs (it reads keys and changes state) but
// nothing reaches the screen; drawing into the game's textures goes on as usual.
void VxFrame(int kind, bool draw) {
    VxEndStrayRenderIn();
    if (draw) {
        SDL_SetRenderDrawColor(VxRenderer, 0, 0, 0, 255);
        SDL_RenderClear(VxRenderer);
    }
    VxSkipDrawing = !draw;
    VxRun(kind);
    VxSkipDrawing = false;
    VxEndStrayRenderIn();
    if (draw) {
        VxPlayerOverlay();
        VxDisplayPresent();
    }
    VxInputEndFrame();
    ++VxFrameCount;
}

// A frame of a pause: the game's last picture with the menu or notes over it. Nothing of the
// game runs and its frames are not counted: the pause is not part of its time.
void VxPauseFrame() {
    VxEndStrayRenderIn();
    SDL_SetRenderDrawColor(VxRenderer, 0, 0, 0, 255);
    SDL_RenderClear(VxRenderer);
    VxPlayerFrozenFrame();
    VxPlayerOverlay();
    VxDisplayPresent();
}

} // namespace

int64_t VxLongestTimer() {
    int64_t longest = 0;
    for (int i = 0; i < VxTimerCount; ++i)
        if (VxTimers[i].interval > longest) longest = VxTimers[i].interval;
    return longest;
}

// ---------------------------------------------------------------------------------------------
// The loop's clock: one schedule of 1 ms steps, replayed as fast as possible or live in step
// with real time

namespace {

// One step at loop time t: the input of t (the replay's events; live input was taken just
// before), releases of short presses that are due, the timers due in creation order, a frame
// when t is a multiple of FrameMs, then the replay's marks. False once the loop must end.
bool VxStep(int64_t t, bool draw) {
    VxNowMs = t;
    VxSecondMark(t);
    bool more = true;
    if (VxCatchingUp)
        VxSessionInput(t);
    else if (VxReplaying)
        more = VxReplayInput(t);
    VxInputStep(t);
    for (int i = 0; i < VxTimerCount && !VxQuitAsked; ++i) {
        const VxTimer& tm = VxTimers[i];
        if (t > tm.start && t % tm.interval == 0 && tm.proc != nullptr) tm.proc();
    }
    if (!VxQuitAsked && t % FrameMs == 0) VxFrame(ProcFrame, draw);
    if (VxReplaying && !VxCatchingUp) more = VxReplayMarks(t) && more;
    return !VxQuitAsked && more;
}

// Microseconds of the real clock since `origin` (a performance-counter value).
int64_t VxMicros(uint64_t origin) {
    uint64_t ticks = SDL_GetPerformanceCounter() - origin;
    return static_cast<int64_t>(ticks * 1000000.0 /
                                static_cast<double>(SDL_GetPerformanceFrequency()));
}

// Continues the last session: replays its recording up to step `end` muted, its frames not
// drawn, with a progress bar; then the last music plays again. Returns the step at which play
// goes on (earlier when the session diverged), or -1 when the loop ended meanwhile.
int64_t VxCatchUp(int64_t end) {
    uint64_t origin = SDL_GetPerformanceCounter();
    int64_t shown = -1;
    int64_t t = 0;
    for (; t < end && VxCatchingUp; ++t) {
        if (t % 256 == 0) {
            VxPollEvents(false);
            int64_t tenth = VxMicros(origin) / 100000;
            if (tenth != shown) {
                shown = tenth;
                VxDrawProgress(t, end);
            }
        }
        if (!VxStep(t, false)) return -1;
    }
    // The last second is checked like the others, before play goes on from it.
    VxNowMs = t;
    if (VxCatchingUp) VxSecondMark(t);
    VxCatchingUp = false;
    VxSessionCaughtUp(t);
    VxResumeMusic();
    if (VxReplaying) {
        VxReplaySkipTo(t);
    } else {
        // The keys and buttons are as the player holds them now, not as the recording left
        // them: a key held when the game was killed is let go.
        VxPlayerHeldNow();
        VxLiveSync(true);
    }
    return t;
}

void VxReplayLoop(int64_t from) {
    for (int64_t t = from;; ++t) {
        if (t % FrameMs == 0) VxPollEvents(false);
        if (!VxStep(t, true)) return;
    }
}

// The first loop ms from t on at which a timer fires or a frame is drawn.
int64_t VxNextBusyStep(int64_t t) {
    int64_t next = (t + FrameMs - 1) / FrameMs * FrameMs;
    for (int i = 0; i < VxTimerCount; ++i) {
        const VxTimer& tm = VxTimers[i];
        int64_t due = (t + tm.interval - 1) / tm.interval * tm.interval;
        if (due <= tm.start) due = (tm.start / tm.interval + 1) * tm.interval;
        if (due < next) next = due;
    }
    return next;
}

// After the loop: the game's end procedure once, then the engine closed.
void VxEndLoop() {
    VxRun(ProcEnd);
    VxPlayerStop();
    VxAutomationStop();
    VxSessionStop(VxGameQuit);
    VxClose();
    VxTimerCount = 0;
    VxRunning = false;
}

// The live loop's clock: loop ms of real time since a performance-counter origin, and the
// next step to run.
struct VxLiveClock {
    uint64_t origin; // performance-counter value at the start
    int64_t offset;  // loop ms at the origin
    int64_t t;       // the next step to run
};

// One pass of the live loop: the same steps as a replay's, each run once real time has reached
// it. The player's input enters at the newest step, which is the first the game can see it
// at, and is recorded with it. After a stall the steps missed run at once, in order, their
// frames drawn only once the lag is under SkipDrawLagMs; a lag beyond MaxLagMs is dropped from
// the clock. While the player pauses the game (menu, focus), its clock stands still at the
// next step and the menu is drawn over its last picture; whatever the pause lets through to
// the game (a release, the pointer) comes before that step, as it does in a replay. Returns
// false once the loop must end; `sleep_ms` is how long nothing is due.
bool VxLivePass(VxLiveClock& c, int64_t* sleep_ms) {
    *sleep_ms = 0;
    int64_t real = VxMicros(c.origin) / 1000 + c.offset;
    if (VxGamePaused()) {
        VxNowMs = c.t;
        VxPollEvents(true);
        if (VxQuitAsked) return false;
        VxPauseFrame();
        if (VxWindow == nullptr || !VxWantVsync) *sleep_ms = FrameMs;
        c.offset = c.t - VxMicros(c.origin) / 1000;
        return true;
    }
    if (real - c.t > MaxLagMs) {
        c.offset -= real - c.t - MaxLagMs;
        real = c.t + MaxLagMs;
    }
    if (c.t > real) {
        // Nothing is due before the next busy step: sleep, then take the input then.
        int64_t wake = VxNextBusyStep(c.t);
        if (wake > real) *sleep_ms = wake - real;
        return true;
    }
    for (; c.t <= real; ++c.t) {
        VxNowMs = c.t;
        if (c.t == real) {
            VxPollEvents(true);
            if (VxQuitAsked) return false;
            // A pause that began with this input: the step waits for its end.
            if (VxGamePaused()) break;
        }
        if (!VxStep(c.t, real - c.t < SkipDrawLagMs)) return false;
    }
    return true;
}

#if defined(__EMSCRIPTEN__)
// In a web browser the loop cannot wait: the page would freeze. The live loop's passes run
// instead as the browser's animation callback, once per picture the browser shows; between
// two callbacks the browser runs.
VxLiveClock VxWebClock;

// Ends the program after the loop, as the desktop's does when VE_Init returns: the game's end
// procedure once, the engine closed, then the runtime's exit (the page is told).
void VxWebFinish() {
    emscripten_cancel_main_loop();
    VxEndLoop();
    emscripten_force_exit(0);
}

void VxWebTick() {
    int64_t sleep_ms = 0;
    if (!VxLivePass(VxWebClock, &sleep_ms)) VxWebFinish();
}

// Starts the live loop from `clock` and leaves VE_Init without returning to the game: the
// browser calls VxWebTick from now on.
[[noreturn]] void VxWebLoop(const VxLiveClock& clock) {
    VxWebClock = clock;
    emscripten_set_main_loop(VxWebTick, 0, 1);
    __builtin_unreachable();
}
#endif

// The live loop from step t: passes until the loop ends, asleep while nothing is due.
void VxRealLoop(int64_t t) {
    VxLiveClock clock{SDL_GetPerformanceCounter(), t, t};
#if defined(__EMSCRIPTEN__)
    VxWebLoop(clock); // the browser runs the loop from here on
#endif
    for (int64_t sleep_ms = 0; VxLivePass(clock, &sleep_ms);)
        if (sleep_ms > 0) SDL_Delay(static_cast<Uint32>(sleep_ms));
}

} // namespace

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
    VxGameQuit = false;
    VxAutomationStart();
    VxPlayerStart();
    // Before anything of the game runs: the first start's notice, then the offer to continue.
    int64_t catch_up = 0;
    if (!VxPlayerNotice())
        VxQuitAsked = true; // the window closed at the notice
    else if ((catch_up = VxSessionStart()) < 0)
        VxQuitAsked = true; // the window closed at the offer to continue
    // Splash, then loading, each once; then frames and timers until VE_Quit.
    VxFrame(ProcSplash, true);
    if (!VxQuitAsked) VxRun(ProcLoad);
    VxEndStrayRenderIn();
    if (!VxQuitAsked) {
        for (int i = 0; i < VxTimerCount; ++i)
            VxTimers[i].start = 0;
        VxAutomationLoopStart();
        int64_t from = 0;
        if (catch_up > 0)
            from = VxCatchUp(catch_up);
        else
            VxSessionCaughtUp(0); // a new game: its recording is the session from now on
        if (from >= 0 && VxReplaying)
            VxReplayLoop(from);
        else if (from >= 0)
            VxRealLoop(from);
    }
    VxEndLoop();
}

void VxPlayerQuit() {
    VxQuitAsked = true;
}

VX_API void VE_Quit(void) {
    VxGameQuit = true;
    VxHashCall(VxTag("VE_Quit"));
    VxTrace("VE_Quit", "");
    VxQuitAsked = true;
}

VX_API void VE_RegProcedure(int32_t kind, void (*proc)(void)) {
    if (kind >= 0 && kind < ProcKinds) VxProcs[kind] = proc;
}

VX_API int32_t Timer_Create(void (*proc)(void), int32_t interval_ms, int32_t flags) {
    VxHashCall(VxTag("Timer_Create"), interval_ms, flags);
    (void)flags;
    if (proc == nullptr || VxTimerCount >= MaxTimers) return 0;
    VxTimer& tm = VxTimers[VxTimerCount++];
    tm.proc = proc;
    tm.interval = interval_ms < 1 ? 1 : interval_ms;
    tm.start = VxRunning ? VxNowMs : 0;
    return VxTimerCount;
}

VX_API uint32_t U_GetTime(void) {
    VxHashCall(VxTag("U_GetTime"), static_cast<int32_t>(VxNowMs));
    return static_cast<uint32_t>(VxNowMs);
}

VX_API void VE_ChangeScreenOptions(int32_t width, int32_t height, int32_t bpp, int32_t fullscreen,
                                   int32_t vsync, int32_t reserved) {
    VxHashCall(VxTag("VE_ChangeScreenOptions"), width, height, bpp, fullscreen, vsync, reserved);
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
    VxHashCall(VxTag("VE_ShowCursor"), show);
    VxCursorShown = show;
    if (VxWindow != nullptr) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
