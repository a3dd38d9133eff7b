// The live loop's clock on SDL's performance counter.
#include "vexor/clock/real_clock.h"

#include <SDL.h>

int64_t VxMicros(uint64_t origin) {
    uint64_t ticks = SDL_GetPerformanceCounter() - origin;
    // Multiplying in double keeps a long run's tick count from overflowing 64 bits; the cast drops
    // the fraction.
    return static_cast<int64_t>(ticks * 1000000.0 /
                                static_cast<double>(SDL_GetPerformanceFrequency()));
}

uint64_t VxRealOrigin() {
    return SDL_GetPerformanceCounter();
}

VxLiveClock VxStartLiveClock(int64_t t) {
    return VxLiveClock{SDL_GetPerformanceCounter(), t, t};
}

int64_t VxRealNow(const VxLiveClock& c) {
    return VxMicros(c.origin) / 1000 + c.offset;
}

void VxHoldClock(VxLiveClock& c) {
    // Solves VxRealNow for c.t: with 12000 ms elapsed and t 9000, offset becomes -3000. Time runs
    // on from here, so a longer pause needs repeated calls.
    c.offset = c.t - VxMicros(c.origin) / 1000;
}

int64_t VxDropLag(VxLiveClock& c, int64_t real) {
    if (real - c.t > MaxLagMs) {
        // With t 1000 and real 2700, offset drops by 1200 and 1500 is returned, so later VxRealNow
        // readings agree.
        c.offset -= real - c.t - MaxLagMs;
        real = c.t + MaxLagMs;
    }
    return real;
}
