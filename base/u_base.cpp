// Rounding and the random generator.
#include "u_base.h"

#include <cmath>

int32_t Round(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    // The floating-point environment rounds to nearest, halves to even.
    return static_cast<int32_t>(std::nearbyint(v));
}

namespace {
// The generator's state at program start, and for a seed of 0 (xorshift must not start
// from zero).
constexpr uint64_t RandomStart = 0x9E3779B97F4A7C15ull;
// State of the generator: a 64-bit xorshift* sequence.
uint64_t RandomState = RandomStart;

uint64_t NextRandom() {
    RandomState ^= RandomState >> 12;
    RandomState ^= RandomState << 25;
    RandomState ^= RandomState >> 27;
    return RandomState * 0x2545F4914F6CDD1Dull;
}
} // namespace

int32_t Random(int32_t n) {
    if (n <= 0) return 0;
    // The high 32 bits scaled to the range: uniform enough for a game and free of division.
    return static_cast<int32_t>(((NextRandom() >> 32) * static_cast<uint64_t>(n)) >> 32);
}

void RandomSeed(uint64_t seed) {
    RandomState = seed != 0 ? seed : RandomStart;
}

void RandomReset() {
    RandomState = RandomStart;
}

void RandomReseedFromClock(uint32_t clock_ms) {
    // Spread the few significant bits of a small reading over the whole state.
    RandomSeed((static_cast<uint64_t>(clock_ms) + 1) * 0x9E3779B97F4A7C15ull);
}
