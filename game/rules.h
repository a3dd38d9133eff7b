// The rules of the player's body and movement: the figure's size and the physics of walking,
// jumping, falling and swimming. The game moves the player by them, and the content tools
// (the checker, the first-play estimate) measure the level by them, so a change here moves
// both.
//
// Rules of this header:
//  - Each value has the type the game compares it in: what is compared in double stays
//    double, a speed stored into the player is a float.
//  - Speeds are cells per fast tick (downwards positive); ticks are fast ticks unless said.
#pragma once

#include <cstdint>

// The figure: one cell wide, FigureRows cells high, its feet in the lowest row.
constexpr int32_t FigureRows = 4;
// Rows from the feet up to the head (the head is at row feet - HeadRows).
constexpr int32_t HeadRows = FigureRows - 1;

// Gravity: the gain of a falling player's speed each fast tick.
constexpr double Gravity = 0.01;
// One walking step, each fast tick.
constexpr double WalkStep = 0.2;
// The speed a jump starts with (upwards), and the slow ticks between two jumps.
constexpr float JumpSpeed = -0.4f;
constexpr int32_t JumpTicks = 20;
// The change of speed while Down dives or Up swims, each slow tick.
constexpr double KeyPush = 0.05;
// A landing faster than LoudLanding is heard; a landing, or a fall, faster than FatalSpeed
// kills.
constexpr double LoudLanding = 0.25;
constexpr double FatalSpeed = 0.6;
// The player's speed never exceeds this, either way.
constexpr double MaxSpeed = 1.0;
// Under water: the loss of speed each fast tick below the surface rows (sinking less, rising
// more), and the drag that slows the player within SurfaceRows rows of the surface.
constexpr double WaterLift = 0.004;
constexpr double SurfaceDrag = 1.01;
constexpr double SurfaceRows = 4.0;

// Whether the figure fits with its feet in cell (x, y): no solid cell from the feet up to the
// head (cells outside the level read solid).
bool FigureFits(int32_t x, int32_t y);

// The rows of air under the feet from which a fall from rest kills: the least number of free
// rows above the ground that the player, falling by the rules above from standing still,
// crosses faster than FatalSpeed. Computed by playing the fall tick by tick.
int32_t FatalFallRows();
