// The live loop's clock: loop ms in step with real time, held still while the game is paused and
// dropping what lies beyond a bounded lag after a stall.
#pragma once

#include <cstdint>

#pragma GCC visibility push(hidden)

// Loop ms the live loop catches up at most after a stall; the clock drops the rest.
constexpr int64_t MaxLagMs = 500;
// Loop ms behind real time from which a live frame is run without drawing it.
constexpr int64_t SkipDrawLagMs = 100;

// The live loop's clock: loop ms of real time since a performance-counter origin, and the next
// step to run.
struct VxLiveClock {
    uint64_t origin; // performance-counter value at the start
    int64_t offset;  // loop ms at the origin
    int64_t t;       // the next step to run
};

// A clock whose next step is t, and whose real time is t now.
VxLiveClock VxStartLiveClock(int64_t t);
// Loop ms of real time on the clock now.
int64_t VxRealNow(const VxLiveClock& c);
// While the game stands still: real time is made to stand at the clock's next step.
void VxHoldClock(VxLiveClock& c);
// After a stall: a lag beyond MaxLagMs is dropped from the clock. Returns the real time kept.
int64_t VxDropLag(VxLiveClock& c, int64_t real);
// Microseconds of the real clock since `origin` (a performance-counter value).
int64_t VxMicros(uint64_t origin);
// The performance counter now, an origin for VxMicros.
uint64_t VxRealOrigin();

#pragma GCC visibility pop
