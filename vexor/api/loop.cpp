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

// ---------------------------------------------------------------------------------------------
// VE_Init's run, in stages
//
// The run goes through its stages in this order, each advanced a pass at a time: the notice
// of a first start, the offer to continue, the game's splash, its loading, the catch-up of a
// continued session, then the replay or live play, and the end. On the desktop VE_Init passes
// in a loop of its own, asleep while nothing is due; in a web browser, which a page cannot
// keep waiting, each pass is a callback of the browser's and the browser runs between them.
// The steps of the loop are the same either way: where a pass stops changes nothing of them.

enum class Stage { Notice, Offer, Splash, Load, CatchUp, Replay, Live, End, Over };

// How long the desktop waits between two passes of the notice or the offer, in ms.
constexpr int64_t AskPassMs = 15;
// Steps of the catch-up between two looks at the window (its close) and the progress bar.
constexpr int64_t CatchUpLookSteps = 256;
// How long a pass of the catch-up or a replay runs, in microseconds of real time, before the
// desktop looks at its window again or the browser has its turn.
constexpr int64_t PassBudgetUs = 30000;

// Everything the run keeps between its passes.
struct RunState {
    Stage stage = Stage::Over;
    // The step at which the catch-up of a continued session ends (0: a new game).
    int64_t catchUpEnd = 0;
    // The next step of the catch-up or the replay.
    int64_t t = 0;
    // The catch-up's start on the real clock, and the tenth of a second its bar was drawn at.
    uint64_t catchUpOrigin = 0;
    int64_t barShown = -1;
    // The live loop's clock.
    VxLiveClock clock{};
    // In a web browser: the passes come as soon as the browser is free (the catch-up, a
    // replay), not on its animation frames.
    bool webBusy = false;
    // How long a pass of the catch-up or a replay runs (a test may cut them shorter).
    int64_t budgetUs = PassBudgetUs;
};
RunState Run;

// After the answer to the offer (or with none asked): this session starts, and the game's
// splash comes next; closing the window at the offer ends the game after it.
void StartSession() {
    Run.catchUpEnd = VxSessionStart();
    if (Run.catchUpEnd < 0) VxStopLoop(false);
    Run.stage = Stage::Splash;
}

// After the notice: the offer when there is a session to offer, else the session starts.
void AskToContinue() {
    if (VxSessionAsk())
        Run.stage = Stage::Offer;
    else
        StartSession();
}

// Play from step t: the replay's, or the player's on a live clock that starts now.
void Play(int64_t t) {
    Run.t = t;
    if (VxReplaying()) {
        Run.stage = Stage::Replay;
        return;
    }
    Run.clock = VxStartLiveClock(t);
    Run.stage = Stage::Live;
}

// The loading procedure once, then the loop's steps begin: the catch-up of a continued session,
// or play from step 0.
void Load() {
    if (!VxLoopStopping()) VxRunProcedure(ProcLoad);
    VxEndStrayRenderIn();
    if (VxLoopStopping()) {
        Run.stage = Stage::End;
        return;
    }
    VxTimersFromStart();
    VxAutomationLoopStart();
    VxHashCalls(true); // the calls count from the loop's first step
    if (Run.catchUpEnd > 0) {
        Run.t = 0;
        Run.catchUpOrigin = VxRealOrigin();
        Run.barShown = -1;
        Run.stage = Stage::CatchUp;
        return;
    }
    VxSessionCaughtUp(0); // a new game: its recording is the session from now on
    VxShowSessionNews(VxSessionTakeNews(), "");
    if (!VxReplaying()) VxPlayerPointerAtStart();
    Play(0);
}

// The catch-up is over at step t (earlier than planned when the session diverged): the last
// second is checked, the last music plays again, and play goes on from t.
void CaughtUp(int64_t t) {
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
    Play(t);
}

// A pass of the catch-up of a continued session: its recording replayed muted, its frames not
// drawn, with a progress bar, for about `budget_us` of real time (it stops only where it looks
// at the window, so that those looks fall on the same steps however it is cut).
void CatchUpPass(int64_t budget_us) {
    const uint64_t began = VxRealOrigin();
    const int64_t first = Run.t;
    for (; Run.t < Run.catchUpEnd && VxCatchingUp(); ++Run.t) {
        const int64_t t = Run.t;
        if (t % CatchUpLookSteps == 0) {
            if (t != first && VxMicros(began) >= budget_us) return;
            VxPollEvents(false);
            int64_t tenth = VxMicros(Run.catchUpOrigin) / 100000;
            if (tenth != Run.barShown) {
                Run.barShown = tenth;
                VxDrawProgress(t, Run.catchUpEnd);
            }
        }
        if (!Step(t, false)) {
            Run.stage = Stage::End;
            return;
        }
    }
    CaughtUp(Run.t);
}

// A pass of a replay: its steps as fast as they go, for about `budget_us` of real time (it
// stops only at a frame's step, where it looks at the window).
void ReplayPass(int64_t budget_us) {
    const uint64_t began = VxRealOrigin();
    const int64_t first = Run.t;
    for (;; ++Run.t) {
        if (Run.t % FrameMs == 0) {
            if (Run.t != first && VxMicros(began) >= budget_us) return;
            VxPollEvents(false);
        }
        if (!Step(Run.t, true)) break;
    }
    Run.stage = Stage::End;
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

// One pass of the run in the stage it is in; a catch-up or a replay runs for about `budget_us`
// of real time. Returns how long nothing is due, in ms: the desktop sleeps that long, and
// passes again at once after a pass of the catch-up or a replay.
int64_t Pass(int64_t budget_us) {
    int64_t sleep_ms = 0;
    switch (Run.stage) {
    case Stage::Notice:
        switch (VxNoticePass()) {
        case VxNoticeNews::Open:
            return AskPassMs;
        case VxNoticeNews::Answered:
            AskToContinue();
            return 0;
        case VxNoticeNews::Closed:
            // The window closed at the notice: nothing is asked, the game ends after its splash.
            VxStopLoop(false);
            Run.stage = Stage::Splash;
            return 0;
        }
        return 0;
    case Stage::Offer:
        if (!VxSessionOfferPass()) return AskPassMs;
        StartSession();
        return 0;
    case Stage::Splash:
        // The language of the whole run, before anything of the game loads.
        VxSetContentLanguage(VxRunLanguage(Run.catchUpEnd > 0));
        Frame(ProcSplash, true);
        Run.stage = Stage::Load;
        return 0;
    case Stage::Load:
        Load();
        return 0;
    case Stage::CatchUp:
        CatchUpPass(budget_us);
        return 0;
    case Stage::Replay:
        ReplayPass(budget_us);
        return 0;
    case Stage::Live:
        if (!LivePass(Run.clock, &sleep_ms)) Run.stage = Stage::End;
        return sleep_ms;
    case Stage::End:
        EndLoop();
        Run.stage = Stage::Over;
        return 0;
    case Stage::Over:
        return 0;
    }
    return 0;
}

// The run begins: the engine's start, then the first stage (the notice, or what follows it).
void BeginRun() {
    VxLoopBegins();
    VxResetInput();
    VxAutomationStart();
    VxHashCalls(false);
    VxPlayerStart();
    const int64_t budget = Run.budgetUs;
    Run = RunState{};
    Run.budgetUs = budget;
    // Before anything of the game runs: the first start's notice, then the offer to continue.
    if (VxNoticeBegin())
        Run.stage = Stage::Notice;
    else
        AskToContinue();
}

#if defined(__EMSCRIPTEN__)
// One pass per callback of the browser: the notice, the offer and live play on its animation
// frames (a hidden tab gets none, and the game waits); the catch-up and a replay, which draw
// little and must not wait for a hidden tab, on callbacks as soon as the browser is free. At
// the end the runtime exits as the desktop's program does when VE_Init returns (the page is
// told).
void WebPass() {
    Pass(Run.budgetUs);
    if (Run.stage == Stage::Over) {
        emscripten_cancel_main_loop();
        emscripten_force_exit(0);
        return;
    }
    const bool busy = Run.stage == Stage::CatchUp || Run.stage == Stage::Replay;
    if (busy == Run.webBusy) return;
    Run.webBusy = busy;
    if (busy)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}
#endif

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

void VxSetPassBudget(int64_t us) {
    Run.budgetUs = us;
}

VX_API void VE_Init(int32_t flags, int32_t reserved) {
    (void)flags;
    (void)reserved;
    if (VxLoopRunning() || !VxOpen()) return;
    BeginRun();
#if defined(__EMSCRIPTEN__)
    // The browser runs the passes from here on; VE_Init never returns to the game.
    emscripten_set_main_loop(WebPass, 0, 1);
#else
    while (Run.stage != Stage::Over) {
        const int64_t sleep_ms = Pass(Run.budgetUs);
        if (sleep_ms > 0) SDL_Delay(static_cast<Uint32>(sleep_ms));
    }
#endif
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
