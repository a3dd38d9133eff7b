// The shipped level played as a first player would, on the fake engine: the bell tower's
// stair climbed from every place a player can stop on, falls from its steps, the dip after
// the first ledge, which must not kill a player who jumps at it badly, and the lake under the
// cliff swum the ways a first player swims it.
#include "content/level.h"
#include "content/story.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "fake_engine.h"
#include "game/fast_tick.h"
#include "game/keys.h"
#include "game/rules.h"
#include "game/slow_tick.h"
#include "game/u_game.h"
#include "sim_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// The player stands still at (x, feet row y), ready to jump, holding nothing.
void StandStill(float x, float y) {
    PlayerX = x;
    PlayerY = y;
    PlayerSpeedY = 0;
    JumpDelay = 0;
    InWater = false;
    GameState = gsPlay;
    for (int k = 0; k < 256; ++k)
        FakeHoldKey(uint8_t(k), false);
}

// The player stands still at (x, feet row y); after `phase` ms the keys go down and stay held
// for ms milliseconds, the ticks running on the engine's clock (fast every 10 ms, slow every
// 64 ms). Ends early at a death or once standing with the feet at row `until` or above; with
// letGoInTheAir the keys go up once the player falls, and the run ends where he lands.
Outcome Hold(float x, float y, std::vector<uint8_t> keys, int phase, int ms, float until,
             bool letGoInTheAir = false) {
    StandStill(x, y);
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

// The player stands still at (x, feet row y); each key goes down at its own ms and stays held
// until ms; the ticks run on the engine's clock. Ends early at a death.
Outcome Press(float x, float y, const std::vector<std::pair<uint8_t, int>>& presses, int ms) {
    StandStill(x, y);
    Outcome o;
    for (int t = 1; t <= ms; ++t) {
        for (const auto& [key, at] : presses)
            if (t == at + 1) FakeHoldKey(key, true);
        if (t % 10 == 0) FastTick();
        if (t % 64 == 0) SlowTick();
        if (GameState != gsPlay) {
            o.Died = true;
            break;
        }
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

// The floors under columns x1..x2, read from the level below row `from`: runs of columns whose
// feet row is one, left to right.
std::vector<Step> FloorRuns(int x1, int x2, int from) {
    std::vector<Step> runs;
    for (int x = x1; x <= x2; ++x) {
        const int feet = FeetRow(x, from);
        if (!runs.empty() && runs.back().Feet == feet)
            runs.back().X2 = x;
        else
            runs.push_back({x, x, feet});
    }
    return runs;
}

// The floor and the steps inside the tower, under its roof.
std::vector<Step> TowerSteps() {
    return FloorRuns(628, 651, 6);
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

// --- The low vault ---------------------------------------------------------------------------

// The low vault, read from the level: the columns of its floor with rock right over the head,
// the opening in its roof among them, and the passage's floor above
// the vault's floor, past the opening.
struct Vault {
    int GapX1 = 0, GapX2 = 0; // the floor's columns under the opening in the roof
    int Feet = 0;             // the feet on the vault's floor
    int PassageFeet = 0;      // the feet on the passage's floor, over the pit
};

Vault FindVault() {
    constexpr int FromX = 690, ToX = 760; // the stair's foot to the gate's field
    Vault v;
    v.Feet = FeetRow(FromX, 30);
    bool roofed = false;
    for (int x = FromX; x <= ToX && v.GapX2 == 0; ++x) {
        if (LevelCell(x, v.Feet) == 1 || LevelCell(x, v.Feet + 1) != 1) continue; // no floor
        const bool rock = LevelCell(x, v.Feet - FigureRows) == 1; // right over the head
        if (rock) roofed = true;
        if (roofed && !rock && v.GapX1 == 0) v.GapX1 = x;
        if (v.GapX1 != 0 && rock) v.GapX2 = x - 1;
    }
    // The passage's floor: the top of the first rock over the head, past the opening.
    for (int y = v.Feet - FigureRows; y > 0 && v.GapX2 != 0; --y)
        if (LevelCell(v.GapX2 + 2, y) == 1 && LevelCell(v.GapX2 + 2, y - 1) != 1) {
            v.PassageFeet = y - 1;
            break;
        }
    return v;
}

// Under the opening in the vault's roof, where the stonemason sends the player: from every
// place a player can stop there, at any moment between two slow ticks, Up and then Right in
// the air (his advice) always lands in the passage over the pit; Right with Up, which from
// the opening's far end bumps the head on the passage's edge, nearly always.
TEST(FairLevel, FromAnywhereUnderTheVaultsOpeningUpThenRightReachesThePassage) {
    ShippedLevel();
    const Vault v = FindVault();
    ASSERT_NE(v.GapX2, 0) << "no opening in the vault's roof";
    ASSERT_LT(v.PassageFeet, v.Feet);
    const int phases[] = {0, 21, 43};
    const int rightAfter[] = {0, 80, 160, 240, 320, 400};
    int tries = 0, landed = 0;
    std::string failures;
    for (float x : StopPlaces({v.GapX1, v.GapX2, v.Feet}))
        for (int phase : phases)
            for (int after : rightAfter) {
                const Outcome o =
                    Press(x, float(v.Feet), {{KeyUp, phase}, {KeyRight, phase + after}}, 1250);
                const bool inPassage = !o.Died && std::lround(o.Y) == v.PassageFeet;
                ++tries;
                landed += inPassage;
                if (after > 0)
                    EXPECT_TRUE(inPassage) << "from x " << x << ", Right " << after
                                           << " ms after Up, the jump ended at (" << o.X << ", "
                                           << o.Y << ")" << (o.Died ? ", dead" : "");
                else if (!inPassage)
                    failures += " x" + std::to_string(x).substr(0, 5);
            }
    EXPECT_GE(landed * 10, tries * 9)
        << "under the opening x " << v.GapX1 << ".." << v.GapX2 << " only " << landed << " of "
        << tries << " jumps reached the passage; with Up and Right at once"
        << " from" << failures;
}

// --- The way out of the cave ---------------------------------------------------------------

// The ledges up out of the cave, under its ceiling: from the echo's bank to the last ledge
// under the way out.
std::vector<Step> CaveLedges() {
    return FloorRuns(399, 419, 64);
}

// The echo's advice for the way out, "stand, Up, then the arrow in the air": from every place
// a player can stop on each ledge, at any moment between two slow ticks, Up and then Right
// 80 to 400 ms later lands on the next ledge up.
TEST(FairLevel, TheCavesLedgesClimbWithUpThenRightInTheAir) {
    ShippedLevel();
    const std::vector<Step> ledges = CaveLedges();
    ASSERT_GE(ledges.size(), 3u) << "the bank and the ledges up";
    const int phases[] = {0, 21, 43};
    const int rightAfter[] = {80, 160, 240, 320, 400};
    for (std::size_t i = 0; i + 1 < ledges.size(); ++i) {
        ASSERT_LT(ledges[i + 1].Feet, ledges[i].Feet) << "ledge " << i + 1 << " is no higher";
        int tries = 0, landed = 0;
        std::string failures;
        for (float x : StopPlaces(ledges[i]))
            for (int phase : phases)
                for (int after : rightAfter) {
                    const Outcome o = Press(x, float(ledges[i].Feet),
                                            {{KeyUp, phase}, {KeyRight, phase + after}}, 1250);
                    ++tries;
                    if (!o.Died && std::lround(o.Y) <= ledges[i + 1].Feet)
                        ++landed;
                    else
                        failures += " x" + std::to_string(x).substr(0, 5) + "/+" +
                                    std::to_string(after) + "ms";
                }
        EXPECT_EQ(landed, tries) << "from the ledge x " << ledges[i].X1 << ".." << ledges[i].X2
                                 << " (feet at row " << ledges[i].Feet << ") only " << landed
                                 << " of " << tries << " jumps reached the next;" << failures;
    }
}

// --- The lake under the cliff -----------------------------------------------------------------

// The shipped level with the story's water, and nothing else of the story.
void ShippedLevelWithWater() {
    ShippedLevel();
    LoadStoryFrom(std::string(VELMORA_SOURCE_DIR) + "/Data", "story");
    Memories.clear();
    MemZones.clear();
    Heroes.clear();
    AnimSprites.clear();
    DripCount = 0;
    CheckpointZone = -1;
    CurrentMemory = -1;
    GameState = gsPlay;
}

// The lake and its cliff, read from the level: the widest water region, the runs of its
// columns whose surface row is rock (the walls) and the open columns between them (the crack).
struct Lake {
    int Region = -1;
    int Wall1X1 = 0, Wall1X2 = 0, Wall2X1 = 0, Wall2X2 = 0;
    int BankX = 0, BankFeet = 0;
};

Lake FindLake() {
    Lake l;
    for (std::size_t r = 0; r < WaterRegs.size(); ++r)
        if (l.Region < 0 || WaterRegs[r].X2 - WaterRegs[r].X1 >
                                WaterRegs[size_t(l.Region)].X2 - WaterRegs[size_t(l.Region)].X1)
            l.Region = int(r);
    if (l.Region < 0) return l;
    const TWaterReg& w = WaterRegs[size_t(l.Region)];
    std::vector<std::pair<int, int>> walls;
    for (int x = w.X1 + 2; x < w.X2 - 1; ++x) {
        if (LevelCell(x, w.Y1) != 1) continue;
        if (!walls.empty() && walls.back().second == x - 1)
            walls.back().second = x;
        else
            walls.push_back({x, x});
    }
    if (walls.size() != 2) return l;
    l.Wall1X1 = walls[0].first;
    l.Wall1X2 = walls[0].second;
    l.Wall2X1 = walls[1].first;
    l.Wall2X2 = walls[1].second;
    l.BankX = w.X1 - 3; // the bank beside the water, where the ferryman sends one in
    l.BankFeet = FeetRow(l.BankX, 0);
    return l;
}

// A swim: phases of keys held until a condition holds, on the engine's clock. It records the
// breath the swimmer had used each time he came out of the water.
struct Swim {
    int Ms = 0;
    bool Died = false;
    std::vector<int> BreathAtAir; // fast ticks under water before each way out of it

    bool Hold(const std::vector<uint8_t>& keys, const std::function<bool()>& done, int limitMs) {
        for (int k = 0; k < 256; ++k)
            FakeHoldKey(uint8_t(k), false);
        for (uint8_t k : keys)
            FakeHoldKey(k, true);
        for (int t = 0; t < limitMs && !Died; ++t) {
            if (done()) return true;
            const bool wasIn = InWater;
            const int32_t breath = WaterTicks;
            ++Ms;
            if (Ms % 10 == 0) FastTick();
            if (Ms % 64 == 0) SlowTick();
            if (GameState != gsPlay) Died = true;
            if (wasIn && !InWater && !Died) BreathAtAir.push_back(breath);
        }
        return false;
    }
    void Wait(int ms) {
        Hold(
            {}, [] { return false; }, ms);
    }
};

constexpr int32_t BreathTicks = 700; // a dive ends in drowning at its 700th fast tick
constexpr int32_t SpareTicks = 100;  // a first try keeps a second of breath in hand
constexpr int LateMs = 1000;         // a second of hesitation before diving

bool InAir() {
    return !InWater;
}

// Standing on the lake's bank, then walking in.
void IntoTheLake(Swim& s, const Lake& l) {
    PlayerX = float(l.BankX);
    PlayerY = float(l.BankFeet);
    PlayerSpeedY = 0;
    JumpDelay = 0;
    InWater = false;
    WaterTicks = 0;
    s.Hold(
        {KeyRight}, [] { return InWater; }, 3000);
}

float CrackMiddle(const Lake& l) {
    return float(l.Wall1X2 + l.Wall2X1) / 2;
}

// One way of swimming a leg, from going in (or sinking back into the crack) to the air, and
// where the air must be: past the wall's last column, or anywhere (a swimmer who never dives).
struct SwimWay {
    std::string Name;
    std::function<void(Swim&, const Lake&)> Leg;
    bool PastTheWall = true;
};

// Down to the floor first (after a wait of waitMs), then Right and Down to column x, let go.
SwimWay DownFirst(std::string name, int waitMs) {
    return {std::move(name), [waitMs](Swim& s, const Lake& l) {
                s.Wait(waitMs);
                const float floorRow = float(WaterRegs[size_t(l.Region)].Y2 - 3);
                s.Hold(
                    {KeyDown}, [&] { return PlayerY >= floorRow; }, 4000);
                s.Hold(
                    {KeyRight, KeyDown}, [&] { return PlayerX >= CrackMiddle(l); }, 6000);
                s.Hold({}, InAir, 4000);
            }};
}

// Right and Down until `cells` before the first column past the wall (the crack, or the open
// water past the second wall), then `then` held: at 0, letting go where the air is.
SwimWay LetGo(int cells, std::vector<uint8_t> then, bool secondWall) {
    std::string name = "Down let go " + std::to_string(cells) + " cells short of the " +
                       (secondWall ? "second wall's end" : "crack") + ", Right" +
                       (then.size() > 1 ? " and Up" : "") + " held";
    return {std::move(name), [cells, then, secondWall](Swim& s, const Lake& l) {
                const float at = float((secondWall ? l.Wall2X2 : l.Wall1X2) + 1 - cells);
                s.Hold(
                    {KeyRight, KeyDown}, [&] { return PlayerX >= at; }, 6000);
                s.Hold(then, InAir, 8000);
            }};
}

void ExpectAirWithBreathToSpare(const Swim& s, const SwimWay& way, int wallEnd) {
    EXPECT_FALSE(s.Died) << way.Name << ": died at x " << PlayerX << ", row " << PlayerY;
    ASSERT_FALSE(s.BreathAtAir.empty()) << way.Name << ": never came up, at x " << PlayerX;
    EXPECT_LE(s.BreathAtAir.front(), BreathTicks - SpareTicks)
        << way.Name << ": came up at x " << PlayerX << " with less than a second of breath";
    if (way.PastTheWall) {
        EXPECT_GT(PlayerX, float(wallEnd) - 0.5f) << way.Name << ": came up early";
    }
}

// Under the first wall the ways a first player swims: the route's, slower ones, and letting go
// of Down too early (the water lifts him against the rock) with Right or Right and Up held.
// Each comes up in the crack alive, with a second of breath or more to spare; swimming on with
// Right alone floats him up before the wall, alive.
TEST(FairLevel, NaturalWaysUnderTheLakesFirstWallReachTheCrackWithBreathToSpare) {
    ShippedLevelWithWater();
    const Lake l = FindLake();
    ASSERT_GE(l.Region, 0);
    ASSERT_GT(l.Wall2X1, l.Wall1X2 + 1) << "two walls with a crack between them";
    const std::vector<SwimWay> ways = {
        {"Right and Down to the crack, let go",
         [](Swim& s, const Lake& lake) {
             s.Hold(
                 {KeyRight, KeyDown}, [&] { return PlayerX >= CrackMiddle(lake); }, 6000);
             s.Hold({}, InAir, 4000);
         }},
        DownFirst("Down to the floor first, then Right and Down", 0),
        DownFirst("a second's wait, Down to the floor, then Right and Down", LateMs),
        LetGo(0, {KeyRight}, false),
        LetGo(4, {KeyRight}, false),
        LetGo(8, {KeyRight}, false),
        LetGo(12, {KeyRight}, false),
        LetGo(4, {KeyRight, KeyUp}, false),
        LetGo(8, {KeyRight, KeyUp}, false),
        {"Right alone, never Down", [](Swim& s, const Lake&) { s.Hold({KeyRight}, InAir, 8000); },
         false},
    };
    for (const SwimWay& way : ways) {
        ShippedLevelWithWater();
        Swim s;
        IntoTheLake(s, l);
        ASSERT_TRUE(InWater) << "into the lake";
        way.Leg(s, l);
        ExpectAirWithBreathToSpare(s, way, l.Wall1X2 + 1);
    }
}

// From the crack on: under the second wall the route's way, after a wait, and letting go of
// Down short of its end, each out into the air with breath to spare; and falling back into the
// crack with Down held at once, after a plain rise or one swum hard with Up, lands on the
// lake's floor alive.
TEST(FairLevel, NaturalWaysFromTheCrackUnderTheSecondWallReachTheAirAlive) {
    ShippedLevelWithWater();
    const Lake l = FindLake();
    ASSERT_GE(l.Region, 0);
    const TWaterReg lake = WaterRegs[size_t(l.Region)]; // reloaded with the story each way
    const std::vector<SwimWay> ways = {
        {"Right and Down under the wall, then Right and Up",
         [](Swim& s, const Lake& at) {
             s.Hold(
                 {KeyRight, KeyDown}, [&] { return PlayerX >= float(at.Wall2X2 + 1); }, 6000);
             s.Hold({KeyRight, KeyUp}, InAir, 6000);
         }},
        {"a second's wait, then Right and Down",
         [](Swim& s, const Lake& at) {
             s.Wait(LateMs);
             s.Hold(
                 {KeyRight, KeyDown}, [&] { return PlayerX >= float(at.Wall2X2 + 1); }, 6000);
             s.Hold({}, InAir, 6000);
         }},
        LetGo(0, {KeyRight}, true),
        LetGo(6, {KeyRight}, true),
        LetGo(12, {KeyRight}, true),
    };
    for (const SwimWay& way : ways) {
        ShippedLevelWithWater();
        Swim s;
        IntoTheLake(s, l);
        s.Hold(
            {KeyRight, KeyDown}, [&] { return PlayerX >= CrackMiddle(l); }, 6000);
        s.Hold({}, InAir, 4000);
        ASSERT_EQ(s.BreathAtAir.size(), 1u) << "up in the crack for a breath";
        // back under the surface, as the voice in the crack says
        ASSERT_TRUE(s.Hold(
            {}, [&] { return InWater && PlayerY >= float(lake.Y1 + 3); }, 3000));
        s.BreathAtAir.clear();
        way.Leg(s, l);
        ExpectAirWithBreathToSpare(s, way, l.Wall2X2 + 1);
    }
    for (const bool swumUp : {false, true}) {
        ShippedLevelWithWater();
        Swim s;
        IntoTheLake(s, l);
        s.Hold(
            {KeyRight, KeyDown}, [&] { return PlayerX >= CrackMiddle(l); }, 6000);
        s.Hold(swumUp ? std::vector<uint8_t>{KeyUp} : std::vector<uint8_t>{}, InAir, 4000);
        ASSERT_FALSE(s.BreathAtAir.empty()) << "up in the crack";
        const float floorRow = float(lake.Y2 - 2);
        s.Hold(
            {KeyDown},
            [&] { return InWater && PlayerY >= floorRow - 0.5f && PlayerSpeedY == 0.0f; }, 4000);
        EXPECT_FALSE(s.Died) << (swumUp ? "swum up hard, then " : "")
                             << "Down held from the fall back into the crack: the landing on the "
                                "lake's floor killed";
        EXPECT_GE(PlayerY, floorRow - 0.5f) << "Down held did not reach the floor";
    }
}

} // namespace
