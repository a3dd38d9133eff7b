// The content tools' model of the player's movement, on the game's rules and level cells.
#include "movement_model.h"

#include "base/u_base.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "game/rules.h"
#include "game/u_game.h"

#include <algorithm>
#include <cmath>

namespace MovementModel {

namespace {

// A jump by the game's rules, on a parabola: it starts at the jump speed v upwards, loses
// Gravity g a tick and moves WalkStep a tick across. It rises v^2 / 2g rows at most, and lands
// dy rows higher (or lower, down to the speed that kills, FatalSpeed) after
// (v + sqrt(v^2 - 2g dy)) / g ticks.
constexpr double JumpUp = -double(JumpSpeed);

} // namespace

const int32_t JumpRows = Round(JumpUp * JumpUp / (2 * Gravity));
const int32_t JumpDropRows = Round((FatalSpeed * FatalSpeed - JumpUp * JumpUp) / (2 * Gravity));
const int32_t FatalDropRows = FatalFallRows();

int32_t JumpCols(int32_t dy) {
    return int32_t(WalkStep *
                   (JumpUp + std::sqrt(std::max(0.0, JumpUp * JumpUp - 2 * Gravity * dy))) /
                   Gravity);
}

bool InWaterRegion(int32_t x, int32_t y) {
    for (const TWaterReg& w : WaterRegs)
        if (InRegion(w, x, y)) return true;
    return false;
}

bool InLevel(int32_t x, int32_t y) {
    return x >= 1 && x + 1 < LevelGrid.Width && y >= FigureRows && y + 1 < LevelGrid.Height;
}

bool Standable(int32_t x, int32_t y) {
    return InLevel(x, y) && FigureFits(x, y) && (LevelCell(x, y + 1) == 1 || InWaterRegion(x, y));
}

bool OnGround(int32_t x, int32_t y) {
    return InLevel(x, y) && FigureFits(x, y) && LevelCell(x, y + 1) == 1 && !InWaterRegion(x, y);
}

bool Landing(int32_t x, int32_t y, int32_t& landY) {
    for (landY = y; landY + 1 < LevelGrid.Height; ++landY) {
        if (InWaterRegion(x, landY)) return true;
        if (LevelCell(x, landY + 1) == 1) return landY - y < FatalDropRows;
    }
    return false;
}

bool FatalEdge(int32_t x, int32_t y) {
    if (InWaterRegion(x, y)) return false;
    int32_t landY = 0;
    for (int32_t side : {x - 1, x + 1})
        if (FigureFits(side, y) && !Landing(side, y, landY)) return true;
    return false;
}

void Moves(int32_t x, int32_t y, std::vector<TCell>& to) {
    to.clear();
    // Walking: off an edge into a safe fall, or one cell up onto a step.
    for (int32_t nx : {x - 1, x + 1}) {
        int32_t landY = 0;
        if (FigureFits(nx, y) && Landing(nx, y, landY)) to.push_back({nx, landY});
        if (!FigureFits(nx, y) && FigureFits(nx, y - 1) && LevelCell(nx, y) == 1)
            to.push_back({nx, y - 1});
    }
    // Swimming: up, down, and bobbing out beside a bank within the surface rows.
    if (InWaterRegion(x, y)) {
        to.push_back({x, y - 1});
        to.push_back({x, y + 1});
        for (int32_t up = 1; up <= int32_t(SurfaceRows); ++up)
            for (int32_t nx : {x - 1, x + 1})
                if (!InWaterRegion(nx, y - up) && LevelCell(nx, y - up + 1) == 1)
                    to.push_back({nx, y - up});
        return;
    }
    // Jumping: every landing within the rise and the safe drop, out of the water.
    for (int32_t dy = -JumpDropRows; dy <= JumpRows; ++dy) {
        const int32_t cols = JumpCols(dy);
        for (int32_t dx = -cols; dx <= cols; ++dx)
            if (!InWaterRegion(x + dx, y - dy)) to.push_back({x + dx, y - dy});
    }
}

std::size_t CellIndex(int32_t x, int32_t y) {
    return std::size_t(y) * std::size_t(LevelGrid.Width) + std::size_t(x);
}

TReach ReachFromStart() {
    TReach r;
    const std::size_t cells = std::size_t(LevelGrid.Width) * std::size_t(LevelGrid.Height);
    r.Reached.assign(cells, 0);
    r.Back.assign(cells, {});
    const int32_t sx = Round(PlayerX), sy = Round(PlayerY);
    if (!Standable(sx, sy)) return r;
    std::vector<TCell> todo = {{sx, sy}}, moves;
    r.Reached[CellIndex(sx, sy)] = 1;
    while (!todo.empty()) {
        const TCell at = todo.back();
        todo.pop_back();
        Moves(at.X, at.Y, moves);
        for (const TCell& to : moves) {
            if (!Standable(to.X, to.Y)) continue;
            const std::size_t i = CellIndex(to.X, to.Y);
            r.Back[i].push_back(int32_t(CellIndex(at.X, at.Y)));
            if (r.Reached[i]) continue;
            r.Reached[i] = 1;
            todo.push_back(to);
        }
    }
    return r;
}

} // namespace MovementModel
