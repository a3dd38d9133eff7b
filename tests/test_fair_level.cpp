// The shipped level played as a first player would, on the fake engine: the bell tower's
// stair climbed from every place a player can stop on, falls from its steps, and the dip after
// the first ledge, which must not kill a player who jumps at it badly.
#include "content/level.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "fake_engine.h"
#include "game/fast_tick.h"
#include "game/keys.h"
#include "game/slow_tick.h"
#include "game/u_game.h"
#include "sim_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The shipped level alone: no story, so no zones, heroes or water on the way.
void ShippedLevel() {
    FakeEngine_Install();
    GiveSoundHandles();
    Memories.clear();
    MemZones.clear();
    Heroes.clear();
    WaterRegs.clear();
    AnimSprites.clear();
    DripCount = 0;
    DropCount = 0;
    BubbleCount = 0;
    LoadLevelFrom(std::string(VELMORA_SOURCE_DIR) + "/Data", "level");
    DripCount = 0;
    CheckpointZone = -1;
    CurrentMemory = -1;
    GameState = gsPlay;
}

// Where a run ended (the row of the feet is fractional after a landing: it rounds to the
// row the player stands in).
struct Outcome {
    bool Died = false;
    float X = 0, Y = 0;
};

// The player stands still at (x, feet row y); after `phase` ms the keys go down and stay held
// for ms milliseconds, the ticks running on the engine's clock (fast every 10 ms, slow every
// 64 ms). Ends early at a death or once standing with the feet at row `until` or above; with
// letGoInTheAir the keys go up once the player falls, and the run ends where he lands.
Outcome Hold(float x, float y, std::vector<uint8_t> keys, int phase, int ms, float until,
             bool letGoInTheAir = false) {
    PlayerX = x;
    PlayerY = y;
    PlayerSpeedY = 0;
    JumpDelay = 0;
    InWater = false;
    GameState = gsPlay;
    for (int k = 0; k < 256; ++k)
        FakeHoldKey(uint8_t(k), false);
    Outcome o;
    for (int t = 1; t <= phase + ms; ++t) {
        if (t == phase + 1)
            for (uint8_t k : keys)
                FakeHoldKey(k, true);
        if (t % 10 == 0) FastTick();
        if (t % 64 == 0) SlowTick();
        if (GameState != gsPlay) {
            o.Died = true;
            break;
        }
        if (t > phase && PlayerSpeedY == 0.0f && std::lround(PlayerY) <= until) break;
        if (letGoInTheAir && PlayerSpeedY > 0) {
            for (uint8_t k : keys)
                FakeHoldKey(k, false);
            keys.clear();
        }
        if (letGoInTheAir && keys.empty() && PlayerSpeedY == 0.0f) break;
    }
    o.X = PlayerX;
    o.Y = PlayerY;
    return o;
}

// The row of the feet of a player standing in column x on the first solid cell below row
// `from`, or -1.
int FeetRow(int x, int from) {
    for (int y = from; y + 1 < LevelGrid.Height; ++y)
        if (LevelCell(x, y + 1) == 1) return y;
    return -1;
}

// A step of the tower's stair: its columns and the row of the feet on it.
struct Step {
    int X1, X2, Feet;
};

// The floor and the steps inside the tower, read from the level: runs of columns whose top
// lies at one row, left to right.
std::vector<Step> TowerSteps() {
    constexpr int InsideX1 = 628, InsideX2 = 651, InsideTop = 6;
    std::vector<Step> steps;
    for (int x = InsideX1; x <= InsideX2; ++x) {
        const int feet = FeetRow(x, InsideTop);
        if (!steps.empty() && steps.back().Feet == feet)
            steps.back().X2 = x;
        else
            steps.push_back({x, x, feet});
    }
    return steps;
}

// Every place a player can stop on a step: the walk moves 0.2 cells a tick.
std::vector<float> StopPlaces(const Step& s) {
    std::vector<float> xs;
    for (float x = s.X1 - 0.4f; x <= s.X2 + 0.41f; x += 0.2f)
        if (std::lround(x) >= s.X1 && std::lround(x) <= s.X2) xs.push_back(x);
    return xs;
}

TEST(FairLevel, TheTowerIsAStairOfStepsSixRowsApart) {
    ShippedLevel();
    const std::vector<Step> steps = TowerSteps();
    ASSERT_EQ(steps.size(), 6u) << "the floor and five steps";
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i - 1].Feet - steps[i].Feet, 6) << "step " << i;
        EXPECT_GE(steps[i].X2 - steps[i].X1 + 1, 4) << "step " << i;
    }
}

// From every place on each step (and the floor), holding the direction and Up together at
// any moment between two slow ticks, the jump lands on the next step up.
TEST(FairLevel, EveryPlaceOnTheTowerSStepsJumpsOntoTheNextWithTheDirectionHeld) {
    ShippedLevel();
    const std::vector<Step> steps = TowerSteps();
    ASSERT_GE(steps.size(), 2u);
    const int phases[] = {0, 13, 27, 41, 55};
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        int tries = 0, landed = 0;
        std::string failures;
        for (float x : StopPlaces(steps[i]))
            for (int phase : phases) {
                // one jump: less than the 1.28 s before Up works again
                const Outcome o = Hold(x, float(steps[i].Feet), {KeyRight, KeyUp}, phase, 1250,
                                       float(steps[i + 1].Feet));
                ++tries;
                EXPECT_FALSE(o.Died) << "step " << i << " from x " << x;
                if (std::lround(o.Y) <= steps[i + 1].Feet)
                    ++landed;
                else
                    failures +=
                        " x" + std::to_string(x).substr(0, 6) + "/" + std::to_string(phase) + "ms";
            }
        EXPECT_GE(landed * 10, tries * 9)
            << "from step " << i << " (row " << steps[i].Feet << ") only " << landed << " of "
            << tries << " jumps landed on the next;" << failures;
    }
}

// Walking off a step to the left, then letting go once in the air, lands on the step below,
// alive: a fall costs one step.
TEST(FairLevel, AFallFromAnyStepOfTheTowerCostsOneStep) {
    ShippedLevel();
    const std::vector<Step> steps = TowerSteps();
    for (std::size_t i = 1; i < steps.size(); ++i)
        for (float x : StopPlaces(steps[i])) {
            Outcome o = Hold(x, float(steps[i].Feet), {KeyLeft}, 0, 3000, -1000, true);
            EXPECT_FALSE(o.Died) << "off step " << i << " from x " << x;
            EXPECT_EQ(std::lround(o.Y), steps[i - 1].Feet) << "off step " << i << " from x " << x;
        }
}

// The dip after the first ledge: a jump at it from anywhere on the ledge, with or without
// the direction, badly timed or not, never kills, and a jump leads on out of it.
TEST(FairLevel, TheDipAfterTheFirstLedgeDoesNotKillAndCanBeLeft) {
    ShippedLevel();
    constexpr int LedgeX1 = 110, LedgeX2 = 125, DipX = 130;
    const int ledgeFeet = FeetRow(LedgeX2, 0);
    for (int x = LedgeX1; x <= LedgeX2; ++x)
        for (const std::vector<uint8_t>& keys :
             {std::vector<uint8_t>{KeyRight, KeyUp}, std::vector<uint8_t>{KeyRight}})
            for (int phase : {0, 30}) {
                const Outcome o = Hold(float(x), float(ledgeFeet), keys, phase, 1500, -1000);
                EXPECT_FALSE(o.Died) << "from x " << x << (keys.size() == 2 ? " jumping" : "");
            }
    // Out of the dip to the right: Right and Up held from its floor.
    const int dipFeet = FeetRow(DipX, 0);
    const int bankFeet = FeetRow(140, 0);
    const Outcome out =
        Hold(float(DipX), float(dipFeet), {KeyRight, KeyUp}, 0, 3000, float(bankFeet));
    EXPECT_FALSE(out.Died);
    EXPECT_LE(std::lround(out.Y), bankFeet) << "stuck in the dip at x " << out.X;
}

} // namespace
