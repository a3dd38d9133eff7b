// The fall that kills, played by the movement rules.
#include "rules.h"

#include "base/u_base.h"
#include "content/u_util.h"

namespace {

// Whether a fall from rest onto ground `rows` free rows below the feet ends in a fatal
// landing: the steps of the player's fast tick that act in the air (vertical motion, ground,
// speed limit), in their order and precision.
bool FallKills(int32_t rows) {
    float y = 0, speed = 0;
    for (;;) {
        y = static_cast<float>(double(y) + double(speed));
        const bool solidBelow = Round(y) + 1 > rows;
        if (solidBelow && speed > 0) return double(speed) > FatalSpeed;
        if (!solidBelow) speed = static_cast<float>(double(speed) + Gravity);
        if (speed > MaxSpeed) speed = float(MaxSpeed);
    }
}

} // namespace

bool FigureFits(int32_t x, int32_t y) {
    for (int32_t r = y - HeadRows; r <= y; ++r)
        if (LevelCell(x, r) == 1) return false;
    return true;
}

int32_t FatalFallRows() {
    int32_t rows = 1;
    while (!FallKills(rows))
        ++rows;
    return rows;
}
