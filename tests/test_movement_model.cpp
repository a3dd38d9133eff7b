// The content tools' model of the movement against the game itself: a jump played by the
// game's ticks rises and carries as far as the model says, and the model's falls end where the
// game's fall from rest stops killing. A change to the rules moves both sides together.
#include "content/u_const.h"
#include "fake_engine.h"
#include "game/fast_tick.h"
#include "game/keys.h"
#include "game/rules.h"
#include "game/slow_tick.h"
#include "game/u_game.h"
#include "movement_model.h"
#include "sim_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A jump played by the game: the player stands on the floor of an open level and holds Up
// (and Right when `across`) on the engine's clock (fast ticks every 10 ms, slow every 64 ms)
// until he is back on the floor. The rows his feet rose and the columns he moved in the air.
struct TPlayedJump {
    double Rise = 0, Cols = 0;
};

TPlayedJump PlayJump(bool across) {
    Play(60, 30);
    WaterRegs.clear();
    PlayerX = 5;
    PlayerY = 28;
    PlayerSpeedY = 0;
    JumpDelay = 0;
    for (int k = 0; k < 256; ++k)
        FakeHoldKey(uint8_t(k), false);
    FakeHoldKey(KeyUp, true);
    if (across) FakeHoldKey(KeyRight, true);
    TPlayedJump j;
    float takeOffX = -1, lowestY = PlayerY;
    for (int ms = 1; ms <= 5000; ++ms) {
        if (ms % 10 == 0) FastTick();
        if (ms % 64 == 0) SlowTick();
        if (GameState != gsPlay) break;
        if (takeOffX < 0 && PlayerSpeedY != 0.0f) takeOffX = PlayerX;
        lowestY = std::min(lowestY, PlayerY);
        if (takeOffX >= 0 && PlayerSpeedY == 0.0f) {
            j.Cols = PlayerX - takeOffX;
            break;
        }
    }
    j.Rise = 28 - lowestY;
    return j;
}

TEST(MovementModel, AJumpRisesAndCarriesAsTheGamePlaysIt) {
    const TPlayedJump up = PlayJump(false), across = PlayJump(true);
    ASSERT_EQ(GameState, gsPlay);
    // The model's parabola against the game's steps: within a row and a column (the game moves
    // the feet before gravity slows them, a little higher than the smooth curve).
    EXPECT_NEAR(up.Rise, MovementModel::JumpRows, 1.0);
    EXPECT_NEAR(across.Cols, MovementModel::JumpCols(0), 1.0);
    EXPECT_LT(MovementModel::JumpCols(MovementModel::JumpRows), MovementModel::JumpCols(0));
    EXPECT_GT(MovementModel::JumpCols(-MovementModel::JumpDropRows), MovementModel::JumpCols(0));
}

// Stepping off a ledge into columns of different depths: the model's landing is safe exactly
// where the game's fall from rest does not kill, and water catches any fall.
TEST(MovementModel, AStepOffAnEdgeLandsSafelyAboveTheFatalFall) {
    const int32_t fatal = FatalFallRows();
    ASSERT_EQ(MovementModel::FatalDropRows, fatal);
    struct Case {
        const char* Name;
        int32_t Rows; // rows of air under the feet beside the ledge
        bool Water;
        bool Safe;
    } cases[] = {
        {"a step down", 1, false, true},
        {"a row short of the fatal fall", fatal - 1, false, true},
        {"the fatal fall", fatal, false, false},
        {"the fatal fall into water", fatal, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Play(10, fatal + 12);
        WaterRegs.clear();
        const int32_t floorY = LevelGrid.Height - 1, feetY = floorY - 1 - c.Rows;
        for (int32_t y = feetY + 1; y < floorY; ++y)
            SetCell(3, y, 1); // the ledge the player steps off, in column 3
        if (c.Water) WaterRegs.push_back(TWaterReg{4, floorY - 3, 6, floorY - 1});
        int32_t landY = 0;
        EXPECT_EQ(MovementModel::Landing(4, feetY, landY), c.Safe);
        if (c.Safe) {
            EXPECT_EQ(landY, c.Water ? floorY - 3 : floorY - 1);
        }
        // The reach of a player standing on the ledge takes in the ground below only if safe.
        PlayerX = 3;
        PlayerY = float(feetY);
        const MovementModel::TReach r = MovementModel::ReachFromStart();
        ASSERT_TRUE(r.Reached[MovementModel::CellIndex(3, feetY)]);
        EXPECT_EQ(r.Reached[MovementModel::CellIndex(8, floorY - 1)] != 0,
                  c.Safe || c.Rows <= MovementModel::JumpDropRows);
    }
}

} // namespace
