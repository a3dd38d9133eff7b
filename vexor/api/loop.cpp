// The engine's loop, run by VE_Init: procedures, timers and frames on the schedule's 1 ms steps,
// replayed as fast as possible or live in step with real time; the catch-up of a continued
// session; the player's pause drawn over the game's last picture.
#include "vexor/api/loop.h"

#include "vexor/api/exports.h"
#include "vexor/automation/automation.h"
#include "vexor/automation/record.h"
#include "vexor/automation/replay.h"
#include "vexor/automation/session.h"
#include "vexor/clock/real_clock.h"
#include "vexor/clock/schedule.h"
#include "vexor/platform/display.h"
#include "vexor/platform/input.h"
#include "vexor/platform/platform.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"
#include "vexor/platform/sound.h"
#include "vexor/platform/textures.h"
#include "vexor/player/live_input.h"
#include "vexor/player/offer.h"
#include "vexor/player/player.h"

#include <SDL.h>

#include <string>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// Events and frames

int ButtonOf(Uint8 sdl_button) {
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

// One frame: a black screen, the game's frame procedure, the engine's notes over it, then the
// picture shown. Without `draw` the procedure still runs (it reads keys and changes state) but
// nothing reaches the screen; drawing into the game's textures goes on as usual.
void Frame(int32_t kind, bool draw) {
    VxEndStrayRenderIn();
    if (draw) {
        SDL_SetRenderDrawColor(VxRenderer(), 0, 0, 0, 255);
        SDL_RenderClear(VxRenderer());
    }
    VxSetSkipDrawing(!draw);
    VxRunProcedure(kind);
    VxSetSkipDrawing(false);
    VxEndStrayRenderIn();
    if (draw) {
        VxPlayerOverlay();
        VxDisplayPresent();
    }
    VxInputEndFrame();
    VxCountFrame();
}

// A frame of a pause: the game's last picture with the menu or notes over it. Nothing of the
// game runs and its frames are not counted: the pause is not part of its time.
void PauseFrame() {
    VxEndStrayRenderIn();
    SDL_SetRenderDrawColor(VxRenderer(), 0, 0, 0, 255);
    SDL_RenderClear(VxRenderer());
    VxPlayerFrozenFrame();
    VxPlayerOverlay();
    VxDisplayPresent();
}

// ---------------------------------------------------------------------------------------------
// The loop's clock: one schedule of 1 ms steps, replayed as fast as possible or live in step
// with real time

// At a whole second: the check of the second that ended; the session's news (a recording that
// could not be written) for the player.
void MarkSecond(int64_t t) {
    if (!VxNewSecond(t)) return;
    VxSecondMark(t, VxTakeCallHash());
    VxShowSessionNews(VxSessionTakeNews(), "");
}

// One step at loop time t: the input of t (the replay's events; live input was taken just
// before), releases of short presses that are due, the timers due in creation order, a frame
// when t is a multiple of FrameMs, then the replay's marks. False once the loop must end.
bool Step(int64_t t, bool draw) {
    VxSetNowMs(t);
    MarkSecond(t);
    bool more = true;
    if (VxCatchingUp())
        VxSessionInput(t);
    else if (VxReplaying())
        more = VxReplayInput(t);
    VxInputStep(t);
    VxRunTimersDueAt(t);
    if (!VxLoopStopping() && t % FrameMs == 0) Frame(ProcFrame, draw);
    if (VxReplaying() && !VxCatchingUp()) more = VxReplayMarks(t) && more;
    return !VxLoopStopping() && more;
}

// Continues the last session: replays its recording up to step `end` muted, its frames not
// drawn, with a progress bar; then the last music plays again. Returns the step at which play
// goes on (earlier when the session diverged), or -1 when the loop ended meanwhile.
int64_t CatchUp(int64_t end) {
    uint64_t origin = VxRealOrigin();
    int64_t shown = -1;
    int64_t t = 0;
    for (; t < end && VxCatchingUp(); ++t) {
        if (t % 256 == 0) {
            VxPollEvents(false);
            int64_t tenth = VxMicros(origin) / 100000;
            if (tenth != shown) {
                shown = tenth;
                VxDrawProgress(t, end);
            }
        }
        if (!Step(t, false)) return -1;
    }
    // The last second is checked like the others, before play goes on from it.
    VxSetNowMs(t);
    if (VxCatchingUp()) MarkSecond(t);
    const int64_t diverged = VxSessionCaughtUp(t);
    if (diverged >= 0) VxShowSessionNews(VxSessionNews::Diverged, std::to_string(diverged).c_str());
    VxShowSessionNews(VxSessionTakeNews(), "");
    VxResumeMusic();
    if (VxReplaying()) {
        VxReplaySkipTo(t);
    } else {
        // The keys and buttons are as the player holds them now, not as the recording left
        // them: a key held when the game was killed is let go.
        VxPlayerHeldNow();
        VxLiveSync(true);
    }
    return t;
}

void ReplayLoop(int64_t from) {
    for (int64_t t = from;; ++t) {
        if (t % FrameMs == 0) VxPollEvents(false);
        if (!Step(t, true)) return;
    }
}

// After the loop: the game's end procedure once, then the engine closed.
void EndLoop() {
    VxRunProcedure(ProcEnd);
    VxPlayerStop();
    VxHashCalls(false);
    VxAutomationStop();
    VxSessionStop(VxStoppedByGame());
    VxClose();
    VxLoopEnded();
}

// One pass of the live loop: the same steps as a replay's, each run once real time has reached
// it. The player's input enters at the newest step, which is the first the game can see it
// at, and is recorded with it. After a stall the steps missed run at once, in order, their
// frames drawn only once the lag is under SkipDrawLagMs; a lag beyond MaxLagMs is dropped from
// the clock. While the player pauses the game (menu, focus), its clock stands still at the
// next step and the menu is drawn over its last picture; whatever the pause lets through to
// the game (a release, the pointer) comes before that step, as it does in a replay. Returns
// false once the loop must end; `sleep_ms` is how long nothing is due.
bool LivePass(VxLiveClock& c, int64_t* sleep_ms) {
    *sleep_ms = 0;
    int64_t real = VxRealNow(c);
    if (VxGamePaused()) {
        VxSetNowMs(c.t);
        VxPollEvents(true);
        if (VxLoopStopping()) return false;
        PauseFrame();
        if (VxWindow() == nullptr || !VxWantVsync()) *sleep_ms = FrameMs;
        VxHoldClock(c);
        return true;
    }
    real = VxDropLag(c, real);
    if (c.t > real) {
        // Nothing is due before the next busy step: sleep, then take the input then.
        int64_t wake = VxNextBusyStep(c.t);
        if (wake > real) *sleep_ms = wake - real;
        return true;
    }
    for (; c.t <= real; ++c.t) {
        VxSetNowMs(c.t);
        if (c.t == real) {
            VxPollEvents(true);
            if (VxLoopStopping()) return false;
            // A pause that began with this input: the step waits for its end.
            if (VxGamePaused()) break;
        }
        if (!Step(c.t, real - c.t < SkipDrawLagMs)) return false;
    }
    return true;
}

#if defined(__EMSCRIPTEN__)
// In a web browser the loop cannot wait: the page would freeze. The live loop's passes run
// instead as the browser's animation callback, once per picture the browser shows; between
// two callbacks the browser runs.
VxLiveClock WebClock;

// Ends the program after the loop, as the desktop's does when VE_Init returns: the game's end
// procedure once, the engine closed, then the runtime's exit (the page is told).
void WebFinish() {
    emscripten_cancel_main_loop();
    EndLoop();
    emscripten_force_exit(0);
}

void WebTick() {
    int64_t sleep_ms = 0;
    if (!LivePass(WebClock, &sleep_ms)) WebFinish();
}

// Starts the live loop from `clock` and leaves VE_Init without returning to the game: the
// browser calls WebTick from now on.
[[noreturn]] void WebLoop(const VxLiveClock& clock) {
    WebClock = clock;
    emscripten_set_main_loop(WebTick, 0, 1);
    __builtin_unreachable();
}
#endif

// The live loop from step t: passes until the loop ends, asleep while nothing is due.
void RealLoop(int64_t t) {
    VxLiveClock clock = VxStartLiveClock(t);
#if defined(__EMSCRIPTEN__)
    WebLoop(clock); // the browser runs the loop from here on
#endif
    for (int64_t sleep_ms = 0; LivePass(clock, &sleep_ms);)
        if (sleep_ms > 0) SDL_Delay(static_cast<Uint32>(sleep_ms));
}

} // namespace

void VxPollEvents(bool take_input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A button let go is not held any more, wherever its press went (the menu's included).
        if (take_input && e.type == SDL_MOUSEBUTTONUP)
            VxLiveButton(ButtonOf(e.button.button), false, false);
        // The player's settings, menu, pads and display keys come first.
        if (take_input && VxPlayerEvent(e)) continue;
        int x = 0, y = 0;
        switch (e.type) {
        case SDL_QUIT:
            VxStopLoop(false);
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
                VxLiveButton(ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                             !VxGamePaused());
            break;
        default:
            break;
        }
    }
    if (take_input) VxPlayerTick();
}

// ---------------------------------------------------------------------------------------------
// The loop's entry point

VX_API void VE_Init(int32_t flags, int32_t reserved) {
    (void)flags;
    (void)reserved;
    if (VxLoopRunning() || !VxOpen()) return;
    VxLoopBegins();
    VxResetInput();
    VxAutomationStart();
    VxHashCalls(false);
    VxPlayerStart();
    // Before anything of the game runs: the first start's notice, then the offer to continue.
    int64_t catch_up = 0;
    if (!VxPlayerNotice())
        VxStopLoop(false); // the window closed at the notice
    else if ((catch_up = VxSessionStart()) < 0)
        VxStopLoop(false); // the window closed at the offer to continue
    // The language of the whole run, before anything of the game loads.
    VxSetContentLanguage(VxRunLanguage(catch_up > 0));
    // Splash, then loading, each once; then frames and timers until VE_Quit.
    Frame(ProcSplash, true);
    if (!VxLoopStopping()) VxRunProcedure(ProcLoad);
    VxEndStrayRenderIn();
    if (!VxLoopStopping()) {
        VxTimersFromStart();
        VxAutomationLoopStart();
        VxHashCalls(true); // the calls count from the loop's first step
        int64_t from = 0;
        if (catch_up > 0)
            from = CatchUp(catch_up);
        else
            VxSessionCaughtUp(0); // a new game: its recording is the session from now on
        VxShowSessionNews(VxSessionTakeNews(), "");
        if (from >= 0 && VxReplaying())
            ReplayLoop(from);
        else if (from >= 0)
            RealLoop(from);
    }
    EndLoop();
}

// ---------------------------------------------------------------------------------------------
// Every export checked against the contract's list of entry points: the table names each with
// the function of the contract's type. A name left out or out of order does not compile; a
// function declared but defined nowhere does not link (the library is linked with no undefined
// symbol allowed), so an entry point the game calls cannot be missing from the library.

namespace {

template <typename Fn, Fn* F>
constexpr auto Row = EntryPointAddress<Fn, F>;

// Every export, in the contract's order, the optional ones too.
[[gnu::used]] constexpr TEntryPointRow Exports[] = {
    {"VE_Init", Row<VexFn::VE_Init, &VE_Init>},
    {"VE_Quit", Row<VexFn::VE_Quit, &VE_Quit>},
    {"VE_RegProcedure", Row<VexFn::VE_RegProcedure, &VE_RegProcedure>},
    {"Timer_Create", Row<VexFn::Timer_Create, &Timer_Create>},
    {"VE_ChangeScreenOptions", Row<VexFn::VE_ChangeScreenOptions, &VE_ChangeScreenOptions>},
    {"VE_ShowCursor", Row<VexFn::VE_ShowCursor, &VE_ShowCursor>},
    {"Tex_LoadFromFile", Row<VexFn::Tex_LoadFromFile, &Tex_LoadFromFile>},
    {"Tex_CreateZero", Row<VexFn::Tex_CreateZero, &Tex_CreateZero>},
    {"Tex_SetFramesSize", Row<VexFn::Tex_SetFramesSize, &Tex_SetFramesSize>},
    {"Tex_BeginRenderIn", Row<VexFn::Tex_BeginRenderIn, &Tex_BeginRenderIn>},
    {"Tex_EndRenderIn", Row<VexFn::Tex_EndRenderIn, &Tex_EndRenderIn>},
    {"Tex_Filter", Row<VexFn::Tex_Filter, &Tex_Filter>},
    {"SSprite_Draw", Row<VexFn::SSprite_Draw, &SSprite_Draw>},
    {"ASprite_Draw", Row<VexFn::ASprite_Draw, &ASprite_Draw>},
    {"CSprite_Draw", Row<VexFn::CSprite_Draw, &CSprite_Draw>},
    {"Pr2D_Rect", Row<VexFn::Pr2D_Rect, &Pr2D_Rect>},
    {"Pr2D_Circle", Row<VexFn::Pr2D_Circle, &Pr2D_Circle>},
    {"Pr2D_Line", Row<VexFn::Pr2D_Line, &Pr2D_Line>},
    {"Pr2D_Pixel", Row<VexFn::Pr2D_Pixel, &Pr2D_Pixel>},
    {"Text_LoadFontFromFile", Row<VexFn::Text_LoadFontFromFile, &Text_LoadFontFromFile>},
    {"Text_Draw", Row<VexFn::Text_Draw, &Text_Draw>},
    {"Text_GetWidth", Row<VexFn::Text_GetWidth, &Text_GetWidth>},
    {"Snd_Init", Row<VexFn::Snd_Init, &Snd_Init>},
    {"Snd_LoadFromFile", Row<VexFn::Snd_LoadFromFile, &Snd_LoadFromFile>},
    {"Snd_Play", Row<VexFn::Snd_Play, &Snd_Play>},
    {"Snd_ChangeParam", Row<VexFn::Snd_ChangeParam, &Snd_ChangeParam>},
    {"Snd_Stop", Row<VexFn::Snd_Stop, &Snd_Stop>},
    {"Media_Play", Row<VexFn::Media_Play, &Media_Play>},
    {"Media_Stop", Row<VexFn::Media_Stop, &Media_Stop>},
    {"Key_Down", Row<VexFn::Key_Down, &Key_Down>},
    {"Key_Press", Row<VexFn::Key_Press, &Key_Press>},
    {"Mouse_Down", Row<VexFn::Mouse_Down, &Mouse_Down>},
    {"Mouse_X", Row<VexFn::Mouse_X, &Mouse_X>},
    {"Mouse_Y", Row<VexFn::Mouse_Y, &Mouse_Y>},
    {"Key_LoadLayout", Row<VexFn::Key_LoadLayout, &Key_LoadLayout>},
    {"M_Cos", Row<VexFn::M_Cos, &M_Cos>},
    {"M_Sin", Row<VexFn::M_Sin, &M_Sin>},
    {"M_Distance", Row<VexFn::M_Distance, &M_Distance>},
    {"M_FindAngle", Row<VexFn::M_FindAngle, &M_FindAngle>},
    {"U_GetTime", Row<VexFn::U_GetTime, &U_GetTime>},
    {"U_GetLanguage", Row<VexFn::U_GetLanguage, &U_GetLanguage>},
};
static_assert(FollowsEntryPoints(Exports, true),
              "the library exports every entry point of the contract, the optional ones too, in "
              "its order, and nothing else");

} // namespace
