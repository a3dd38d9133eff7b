// Maths: sine and cosine of whole degrees, distance, and the angle from one point to another.
#include "vexor/platform/maths.h"

#include <cmath>
#include <numbers>

namespace {

// Any whole number of degrees as 0..359.
int VxDegrees360(int64_t degrees) {
    return static_cast<int>((degrees % 360 + 360) % 360);
}

// Sine of 0..359 whole degrees, exact at the quarter turns.
double VxSinDegrees(int d) {
    constexpr double Radian = std::numbers::pi / 180.0;
    switch (d / 90) {
    case 0:
        return std::sin(d * Radian);
    case 1:
        return std::cos((d - 90) * Radian);
    case 2:
        return -std::sin((d - 180) * Radian);
    default:
        return -std::cos((d - 270) * Radian);
    }
}

} // namespace

float VxSin(int32_t degrees) {
    return static_cast<float>(VxSinDegrees(VxDegrees360(degrees)));
}

float VxCos(int32_t degrees) {
    return static_cast<float>(VxSinDegrees(VxDegrees360(static_cast<int64_t>(degrees) + 90)));
}

float VxDistance(float x1, float y1, float x2, float y2) {
    double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int32_t VxFindAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The direction from (x2, y2) to (x1, y1); y grows downwards, and so does the angle.
    int64_t dx = static_cast<int64_t>(x1) - x2, dy = static_cast<int64_t>(y1) - y2;
    if (dx == 0 && dy == 0) return 0;
    double degrees =
        std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / std::numbers::pi;
    return VxDegrees360(std::llround(degrees));
}
