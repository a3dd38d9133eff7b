// Maths of the game's table: sine and cosine of whole degrees, distance, and the angle from one
// point to another.
#pragma once

#include <cstdint>

#pragma GCC visibility push(hidden)

// Sine and cosine of any whole number of degrees, exact at the quarter turns.
float VxSin(int32_t degrees);
float VxCos(int32_t degrees);
// Distance between two points.
float VxDistance(float x1, float y1, float x2, float y2);
// Whole degrees 0..359, rounded to nearest, such that (cos a, sin a) points from (x2, y2) to
// (x1, y1) on the y-down screen; equal points give 0.
int32_t VxFindAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

#pragma GCC visibility pop
