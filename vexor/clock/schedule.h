// The loop's schedule and its clock: the game's procedures by kind, its timers, the loop's time
// in steps of 1 ms and its frames. This is what a replay relies on: a timer fires at each
// multiple of its interval after it was made, in creation order when several are due, and a
// frame is drawn at every multiple of FrameMs. The layers above run the steps; the schedule says
// what is due and keeps the time.
//
// The lowest layer of the library: it includes nothing of the engine but the contract.
#pragma once

#include "engine/vexor_contract.h"

#include <cstdint>

#pragma GCC visibility push(hidden)

// Loop ms between frames, live and replayed.
constexpr int64_t FrameMs = 16;
// Largest number of timers; Timer_Create makes no more.
constexpr int MaxTimers = 64;

// The loop's time and its end asked, as the schedule keeps them, for the inline readers below
// (every step and every timer asks).
extern const int64_t& VxNowMsView;
extern const bool& VxLoopStoppingView;

// ---------------------------------------------------------------------------------------------
// Procedures (VE_RegProcedure)

// Registers the game's procedure of a kind (ProcFrame, ProcLoad, ProcEnd, ProcSplash); a kind
// outside 0 .. ProcKinds - 1 is ignored.
void VxSetProcedure(int32_t kind, void (*proc)());
// Runs the game's procedure of a kind, if it registered one.
void VxRunProcedure(int32_t kind);

// ---------------------------------------------------------------------------------------------
// Timers (Timer_Create)

// Adds a timer calling `proc` every `interval_ms` (at least 1), counted from now while the loop
// runs, else from the loop's start. Returns its number from 1, or 0 for a null procedure or
// when MaxTimers are made.
int32_t VxAddTimer(void (*proc)(), int32_t interval_ms);
// Calls the timers due at step t, in creation order; none once the loop is asked to end.
void VxRunTimersDueAt(int64_t t);
// The longest interval of the timers made, in ms; 0 before the first.
int64_t VxLongestTimer();
// The first step from t on at which a timer fires or a frame is drawn.
int64_t VxNextBusyStep(int64_t t);
// As the loop's steps begin: every timer counts from step 0.
void VxTimersFromStart();

// ---------------------------------------------------------------------------------------------
// The loop's course

// When VE_Init begins its loop: running, the time and the frames at 0, no end asked.
void VxLoopBegins();
// When VE_Init's loop has ended: not running, and the timers are forgotten.
void VxLoopEnded();
// True while VE_Init runs its loop.
bool VxLoopRunning();
// Asks the loop to end after the procedure running now; `by_game` when the game's VE_Quit asks
// (its session is over) rather than the player (the window closed, the menu's quit).
void VxStopLoop(bool by_game);
// True once the loop was asked to end.
inline bool VxLoopStopping() {
    return VxLoopStoppingView;
}
// True once the game's own VE_Quit asked.
bool VxStoppedByGame();

// ---------------------------------------------------------------------------------------------
// The clock

// Loop ms of the step running (virtual under a replay, real live); 0 before the loop.
inline int64_t VxNowMs() {
    return VxNowMsView;
}
void VxSetNowMs(int64_t t);
// Frames drawn (or run undrawn) since the loop started.
int64_t VxFrameCount();
void VxCountFrame();

#pragma GCC visibility pop
