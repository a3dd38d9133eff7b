// Rounding, the random generator and level-cell reading.
#include "u_util.h"

#include "u_const.h"

#include <cmath>

int32_t Round(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    // The floating-point environment rounds to nearest, halves to even.
    return static_cast<int32_t>(std::nearbyint(v));
}

namespace {
// State of the generator: a 64-bit xorshift* sequence.
uint64_t RandomState = 0x9E3779B97F4A7C15ull;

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
    // xorshift must not start from zero.
    RandomState = seed != 0 ? seed : 0x9E3779B97F4A7C15ull;
}

void RandomReseedFromClock(uint32_t clock_ms) {
    // Spread the few significant bits of a small reading over the whole state.
    RandomSeed((static_cast<uint64_t>(clock_ms) + 1) * 0x9E3779B97F4A7C15ull);
}

uint8_t LevelCell(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= LevelGrid.Width || y >= LevelGrid.Height) return 1;
    return LevelGrid.Cells[static_cast<std::size_t>(y) * LevelGrid.Width + x];
}
