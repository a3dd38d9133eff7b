// The loop that VE_Init runs, live or replayed, driving the layers from above: each step's input
// (a replay's, a continued session's, the player's), timers and frame from the schedule, the
// player's pause and overlays, automation's checks and marks.
#pragma once

#include "vexor/api/exports.h"

#include <cstdint>

// Runs the notice, the offer to continue, the splash and loading, then the loop until VE_Quit
// (or the window closes); returns after the game's end procedure, the engine closed. In a web
// browser it leaves at once to the browser, which runs the rest a pass per callback; after the
// end procedure the program exits.
VX_API VexFn::VE_Init VE_Init;

#pragma GCC visibility push(hidden)

// Takes SDL's events: the window's close ends the loop; the player's input reaches the player's
// layer and the game only when `take_input` (a live pass), else it is left in the queue's past.
void VxPollEvents(bool take_input);
// How long a pass of a continued session's catch-up or of a replay runs, in microseconds of real
// time (30 ms unless a test sets it; 0 cuts them into the shortest passes). Where a pass stops
// changes none of the loop's steps.
void VxSetPassBudget(int64_t us);

#pragma GCC visibility pop
