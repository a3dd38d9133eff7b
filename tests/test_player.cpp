// The player's movement and the water, run through the play state of the fast tick.
#include "base/u_base.h"
#include "content/u_const.h"
#include "fake_engine.h"
#include "game/fast_tick.h"
#include "game/player.h"
#include "game/u_game.h"
#include "sim_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs FastTick n times.
void Ticks(int n) {
    for (int i = 0; i < n; ++i)
        FastTick();
}

// Checks the calls of a fatal end: rewind state, death sound and music stopped.
void ExpectDeath(const std::string& why) {
    EXPECT_EQ(GameState, gsRewind) << why;
    EXPECT_EQ(RewindTime, 200) << why;
    EXPECT_EQ(PlayedCount(SndDeath), 1) << why;
    EXPECT_EQ(FakeCount("Media_Stop"), 1) << why;
}

} // namespace

TEST(PlayerGround, StandingStillStaysStillAndSilent) {
    Play(20, 12);
    PlayerX = 5;
    PlayerY = 10;
    Ticks(100);
    EXPECT_EQ(PlayerY, 10);
    EXPECT_EQ(PlayerSpeedY, 0);
    EXPECT_EQ(FakeCount("Snd_Play"), 0);
    EXPECT_EQ(GameState, gsPlay);
}

TEST(PlayerGround, AFallFromRestKillsAfter61TicksOfGravityNotBefore) {
    struct Case {
        int GravityTicks;
        bool Dies;
    };
    const Case cases[] = {{60, false}, {61, true}};
    for (const Case& c : cases) {
        Play(10, 400);
        PlayerX = 5;
        PlayerY = 5;
        Ticks(c.GravityTicks);
        ASSERT_EQ(GameState, gsPlay);
        EXPECT_NEAR(PlayerSpeedY, c.GravityTicks * 0.01, 1e-5);
        EXPECT_EQ(double(PlayerSpeedY) > 0.6, c.Dies) << c.GravityTicks;
        EXPECT_FALSE(FallCried);
        // Put the player just above the floor (row 399) and let it land.
        PlayerY = static_cast<float>(398.0 - PlayerSpeedY);
        FakeClearCalls();
        FastTick();
        EXPECT_EQ(PlayerSpeedY, 0) << c.GravityTicks;
        if (c.Dies) {
            ExpectDeath("after " + std::to_string(c.GravityTicks));
            // The cry sounded in this tick and was silenced by the death.
            EXPECT_EQ(PlayedCount(SndOo), 1);
            const auto silenced = CallsFor("Snd_ChangeParam", SndOo);
            ASSERT_EQ(silenced.size(), 1u);
            EXPECT_EQ(silenced[0].Num, (std::vector<double>{102, 0, 0, -5000, 0}));
            EXPECT_FALSE(FallCried);
        } else {
            EXPECT_EQ(GameState, gsPlay);
            EXPECT_EQ(PlayedCount(SndJump), 1);
            EXPECT_EQ(PlayedCount(SndDeath), 0);
            EXPECT_EQ(PlayedCount(SndOo), 0);
        }
    }
}

TEST(PlayerGround, LandingSoundWindowAndFatalSpeed) {
    struct Case {
        float Speed;
        bool Sound;
        bool Dies;
    };
    const Case cases[] = {
        {0.1f, false, false},      {0.25f, false, false}, {0.26f, true, false},
        {0.5999999f, true, false}, {0.6f, false, true},   {0.61f, false, true},
        {1.0f, false, true},
    };
    for (const Case& c : cases) {
        Play(10, 20);
        PlayerX = 5;
        PlayerY = static_cast<float>(18.0 - c.Speed);
        PlayerSpeedY = c.Speed;
        NoticeTime = 5;
        FastTick();
        const std::string why = "speed " + std::to_string(c.Speed);
        EXPECT_EQ(PlayerSpeedY, 0) << why;
        EXPECT_EQ(PlayedCount(SndJump), c.Sound ? 1 : 0) << why;
        if (c.Dies) {
            ExpectDeath(why);
            EXPECT_FALSE(FallCried) << why;
        } else {
            EXPECT_EQ(GameState, gsPlay) << why;
            EXPECT_EQ(PlayedCount(SndDeath), 0) << why;
        }
        // The remaining steps run in the tick of a death too.
        EXPECT_EQ(NoticeTime, 4) << why;
    }
}

TEST(PlayerGround, TheFallingCrySoundsOnceAbove06) {
    Play(10, 400);
    PlayerX = 5;
    PlayerY = 5;
    PlayerSpeedY = 0.6f; // the float just above 0.6
    FastTick();
    EXPECT_TRUE(FallCried);
    ASSERT_EQ(PlayedCount(SndOo), 1);
    EXPECT_EQ(CallsFor("Snd_Play", SndOo)[0].Num, (std::vector<double>{102, 0, 0, 0, 0}));
    Ticks(10);
    EXPECT_EQ(PlayedCount(SndOo), 1);
}

TEST(PlayerWalk, BlockedByTheThreeCellsAboveTheFeetNotByTheFootCell) {
    struct Case {
        uint8_t Key;
        int32_t RowOffset; // of the obstacle, from the feet row
        bool Moves;
        bool StepsUp;
    };
    const Case cases[] = {
        {39, -1, false, false}, {39, -2, false, false}, {39, -3, false, false},
        {39, 0, true, true},    {39, -4, true, false},  {68, -2, false, false},
        {68, 0, true, true},    {37, -1, false, false}, {37, -2, false, false},
        {37, -3, false, false}, {37, 0, true, true},    {37, -4, true, false},
        {65, -3, false, false}, {65, 0, true, true},
    };
    for (const Case& c : cases) {
        Play(20, 12);
        const bool right = c.Key == 39 || c.Key == 68;
        // Right: from 5.4 (column 5) to 5.6 (column 6); left: from 4.6 to 4.4 (column 4).
        const float start = right ? 5.4f : 4.6f;
        PlayerX = start;
        PlayerY = 10;
        SetCell(right ? 6 : 4, 10 + c.RowOffset, 1);
        FakeHoldKey(c.Key, true);
        FastTick();
        const std::string why =
            "key " + std::to_string(c.Key) + " row " + std::to_string(c.RowOffset);
        const float moved = static_cast<float>(double(start) + (right ? 0.2 : -0.2));
        EXPECT_EQ(PlayerX, c.Moves ? moved : start) << why;
        EXPECT_EQ(PlayerY, c.StepsUp ? 9 : 10) << why;
    }
}

TEST(PlayerWalk, TheOwnFootCellLiftsWithoutAChangeOfColumn) {
    Play(20, 12);
    PlayerX = 5;
    PlayerY = 10;
    SetCell(5, 10, 1);
    FakeHoldKey(39, true);
    FastTick();
    EXPECT_EQ(PlayerX, 5.2f);
    EXPECT_EQ(PlayerY, 9);
}

TEST(PlayerWalk, BothKeysMoveLeftThenRight) {
    Play(20, 12);
    PlayerX = 5.4f;
    PlayerY = 10;
    FakeHoldKey(37, true);
    FakeHoldKey(39, true);
    FastTick();
    EXPECT_EQ(PlayerX, static_cast<float>(double(static_cast<float>(double(5.4f) - 0.2)) + 0.2));
    // A wall in column 6 blocks the right move, tested from the column the left move left.
    SetCell(6, 9, 1);
    const float before = PlayerX;
    FastTick();
    EXPECT_EQ(PlayerX, static_cast<float>(double(before) - 0.2));
}

TEST(PlayerCeiling, AnUpwardSpeedStopsUnderASolidHeadCell) {
    struct Case {
        float Speed;
        bool Ceiling;
        float Expect;
    };
    const Case cases[] = {
        {-0.4f, true, 0},       // stopped
        {-0.4f, false, -0.39f}, // rising, with gravity
        {0.3f, true, 0.31f},    // falling: the ceiling does not matter
    };
    for (const Case& c : cases) {
        Play(10, 20);
        PlayerX = 5;
        PlayerY = 10;
        PlayerSpeedY = c.Speed;
        if (c.Ceiling) SetCell(5, 7, 1); // the head's cell: feet row 10 minus 3
        FastTick();
        EXPECT_NEAR(PlayerSpeedY, c.Expect, 1e-6) << c.Speed << " " << c.Ceiling;
    }
}

TEST(PlayerSpeed, LimitedToOneEitherWay) {
    struct Case {
        float Speed;
        float Expect;
    };
    const Case cases[] = {{1.5f, 1}, {0.995f, 1}, {-1.5f, -1}, {-0.5f, -0.49f}};
    for (const Case& c : cases) {
        Play(10, 400);
        PlayerX = 5;
        PlayerY = 100;
        PlayerSpeedY = c.Speed;
        FastTick();
        EXPECT_NEAR(PlayerSpeedY, c.Expect, 1e-6) << c.Speed;
    }
}

TEST(PlayerBubbles, RiseAndDieAtTheirRegionsTopRowCopyingTheLast) {
    Play(10, 12);
    PlayerX = 5;
    PlayerY = 10;
    WaterRegs.push_back(TWaterReg{30, 10, 50, 30}); // top row 10: pixel 80; not the player's
    Bubbles[1] = TBubble{10, 80.002f, 0, 0, 0, 1};  // reaches pixel 80: dies
    Bubbles[2] = TBubble{20, 200, 0.5f, 0, 0, 2};   // moving down, slowing
    Bubbles[3] = TBubble{30, 150, -0.1f, 1, 0, 1};  // copied over 1, moved in the same pass
    Bubbles[4] = TBubble{40, 150, 0, 0, 7, 1};      // region past WaterRegs: dies
    Bubbles[5] = TBubble{50, 150, 0, 0, -1, 2};     // region -1: dies
    BubbleCount = 5;
    FastTick();
    ASSERT_EQ(BubbleCount, 2);
    EXPECT_EQ(Bubbles[1].X, 31);
    EXPECT_EQ(Bubbles[1].VY, static_cast<float>(-0.1f - 0.004));
    EXPECT_EQ(Bubbles[1].Y, static_cast<float>(150 + double(Bubbles[1].VY)));
    EXPECT_EQ(Bubbles[2].X, 20);
    EXPECT_EQ(Bubbles[2].VY, static_cast<float>(0.5f - 0.004));
    EXPECT_EQ(Bubbles[2].Y, static_cast<float>(200 + double(Bubbles[2].VY)));
    // None outlives reaching the surface.
    for (int i = 0; i < 2000 && BubbleCount > 0; ++i)
        FastTick();
    EXPECT_EQ(BubbleCount, 0);
}

namespace {

// A level 40 x 40 with a floor on row 39 and a pool: region 1 from column 10 to 30, rows 20
// to 38 (region 0 is a small pool elsewhere, so that the index shows).
void PoolLevel() {
    Play(40, 40);
    WaterRegs.push_back(TWaterReg{0, 0, 3, 3});
    WaterRegs.push_back(TWaterReg{10, 20, 30, 38});
}

// Checks a burst of ten bubbles at the feet, from index first on.
void ExpectBurst(int first, float x, float y, int32_t region) {
    for (int i = first; i < first + 10; ++i) {
        EXPECT_EQ(Bubbles[i].X, x * TileSize) << i;
        EXPECT_EQ(Bubbles[i].Y, (y + 1) * TileSize) << i;
        EXPECT_GE(Bubbles[i].VY, 0) << i;
        EXPECT_LE(Bubbles[i].VY, 0.495f) << i;
        EXPECT_GE(Bubbles[i].VX, -0.25f) << i;
        EXPECT_LE(Bubbles[i].VX, 0.245f) << i;
        EXPECT_EQ(Bubbles[i].Region, region) << i;
        EXPECT_TRUE(Bubbles[i].Size == 1 || Bubbles[i].Size == 2) << i;
    }
}

} // namespace

TEST(PlayerWater, EnteringAndLeavingEachMakeASplashAndTenBubbles) {
    PoolLevel();
    PlayerX = 15;
    PlayerY = 25;
    FastTick();
    EXPECT_TRUE(InWater);
    EXPECT_EQ(WaterRegion, 1);
    EXPECT_EQ(WaterTicks, 1);
    EXPECT_EQ(PlayedCount(SndWater), 1);
    const auto loop = CallsFor("Snd_Play", SndInWater);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(loop[0].Num, (std::vector<double>{110, 0, 0, 0, 1}));
    const auto hush = CallsFor("Snd_ChangeParam", SndEfforts);
    ASSERT_EQ(hush.size(), 1u);
    EXPECT_EQ(hush[0].Num, (std::vector<double>{107, 0, 0, -5000, 0}));
    const auto filters = FakeCallsNamed("Tex_Filter");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].Num, (std::vector<double>{double(TexLevel->id), 1024}));
    EXPECT_EQ(filters[1].Num, (std::vector<double>{double(TexBackdrop->id), 1024}));
    ASSERT_EQ(BubbleCount, 10);
    ExpectBurst(1, 15, PlayerY, 1);

    // Out again at once: the same the other way, without a gasp.
    FakeClearCalls();
    PlayerX = 5;
    const float y = PlayerY + PlayerSpeedY;
    FastTick();
    EXPECT_FALSE(InWater);
    EXPECT_EQ(WaterRegion, 1); // kept after leaving
    EXPECT_EQ(WaterTicks, 0);
    EXPECT_EQ(PlayedCount(SndWater), 1);
    EXPECT_EQ(PlayedCount(SndEfforts), 0);
    EXPECT_EQ(CallsFor("Snd_Stop", SndInWater).size(), 1u);
    EXPECT_EQ(FilterFlags(), (std::vector<double>{128, 128}));
    ASSERT_EQ(BubbleCount, 20);
    ExpectBurst(11, 5, y, 1);
}

TEST(PlayerWater, LeavingGaspsAfter350TicksNotAfter349) {
    struct Case {
        int32_t Ticks;
        bool Gasp;
    };
    const Case cases[] = {{0, false}, {349, false}, {350, true}, {699, true}};
    for (const Case& c : cases) {
        PoolLevel();
        PlayerX = 5;
        PlayerY = 38;
        InWater = true;
        WaterRegion = 1;
        WaterTicks = c.Ticks;
        FastTick();
        EXPECT_FALSE(InWater) << c.Ticks;
        EXPECT_EQ(PlayedCount(SndEfforts), c.Gasp ? 1 : 0) << c.Ticks;
        EXPECT_EQ(WaterTicks, 0) << c.Ticks;
    }
}

TEST(PlayerWater, WarningsAt400To700AndDrowningAt700) {
    PoolLevel();
    PlayerX = 15;
    PlayerY = 21; // within four rows of the top row: floats still
    std::vector<int> warnings;
    int drownedAt = 0;
    for (int t = 1; t <= 700 && drownedAt == 0; ++t) {
        const int before = PlayedCount(SndDow);
        FastTick();
        if (PlayedCount(SndDow) != before) warnings.push_back(WaterTicks == 0 ? t : WaterTicks);
        if (GameState == gsRewind) drownedAt = t;
    }
    EXPECT_EQ(warnings, (std::vector<int>{400, 500, 600, 700}));
    EXPECT_EQ(drownedAt, 700);
    EXPECT_EQ(PlayerY, 21);
}

TEST(PlayerWater, DrowningEndsTheDiveButNotTheTick) {
    PoolLevel();
    PlayerX = 15;
    PlayerY = 21;
    InWater = true;
    WaterRegion = 1;
    WaterTicks = 699;
    NoticeTime = 3;
    FakeHoldKey(39, true);
    FastTick();
    ExpectDeath("drowning");
    EXPECT_FALSE(InWater);
    EXPECT_EQ(WaterTicks, 0);
    EXPECT_EQ(PlayedCount(SndDow), 1);
    EXPECT_EQ(CallsFor("Snd_Stop", SndInWater).size(), 1u);
    EXPECT_EQ(FilterFlags(), (std::vector<double>{128, 128}));
    // No splash and no burst: only the breath bubble of tick 700.
    EXPECT_EQ(PlayedCount(SndWater), 0);
    EXPECT_EQ(BubbleCount, 1);
    // Walking and the notice still ran.
    EXPECT_EQ(PlayerX, 15.2f);
    EXPECT_EQ(NoticeTime, 2);
}

TEST(PlayerWater, BreathBubbleAboveTheHeadEvery25Ticks) {
    struct Case {
        int32_t TicksBefore;
        int Bubbles;
    };
    const Case cases[] = {{23, 0}, {24, 1}, {49, 1}, {50, 0}};
    for (const Case& c : cases) {
        PoolLevel();
        PlayerX = 15;
        PlayerY = 30;
        InWater = true;
        WaterRegion = 1;
        WaterTicks = c.TicksBefore;
        FastTick();
        ASSERT_EQ(BubbleCount, c.Bubbles) << c.TicksBefore;
        if (c.Bubbles == 1) {
            EXPECT_EQ(Bubbles[1].X, 15 * TileSize);
            EXPECT_EQ(Bubbles[1].Y, (30 - 4) * TileSize);
            EXPECT_EQ(Bubbles[1].VY, 0);
            EXPECT_EQ(Bubbles[1].VX, 0);
            EXPECT_EQ(Bubbles[1].Region, 1);
        }
    }
}

TEST(PlayerWater, FloatsNearTheSurfaceAndRisesBelow) {
    struct Case {
        float Y, Speed;
        float Expect;
    };
    const Case cases[] = {
        {21, 0.5f, static_cast<float>(0.5f / 1.01)},   // near the top: shrinks
        {23, -0.3f, static_cast<float>(-0.3f / 1.01)}, // keeps its sign
        {24, 0, -0.004f},                              // four rows down: rises
        {30, 0.1f, static_cast<float>(0.1f - 0.004)},
        {30, 0, -0.004f},
    };
    for (const Case& c : cases) {
        PoolLevel();
        PlayerX = 15;
        PlayerY = static_cast<float>(c.Y - c.Speed);
        PlayerSpeedY = c.Speed;
        InWater = true;
        WaterRegion = 1;
        FastTick();
        EXPECT_EQ(PlayerSpeedY, c.Expect) << c.Y << " " << c.Speed;
    }
}

TEST(PlayerWater, AFatalFallInWaterEndsTheDive) {
    Play(40, 40);
    WaterRegs.push_back(TWaterReg{0, 10, 39, 38});
    PlayerX = 20;
    PlayerY = 37.3f;
    PlayerSpeedY = 0.7f;
    InWater = true;
    WaterRegion = 0;
    WaterTicks = 50;
    FastTick();
    ExpectDeath("fall in water");
    EXPECT_FALSE(InWater);
    EXPECT_EQ(CallsFor("Snd_Stop", SndInWater).size(), 1u);
    EXPECT_EQ(FilterFlags(), (std::vector<double>{128, 128}));
}

TEST(PlayerWater, AFullBubbleStoreTakesNoMore) {
    PoolLevel();
    for (int i = 1; i <= MaxBubbles; ++i)
        Bubbles[i] = TBubble{120, 300, 0, 0, 1, 1};
    BubbleCount = MaxBubbles;
    PlayerX = 15;
    PlayerY = 25;
    FastTick();
    EXPECT_TRUE(InWater);
    EXPECT_EQ(BubbleCount, MaxBubbles);
    for (int i = 1; i <= MaxBubbles; ++i)
        ASSERT_EQ(Bubbles[i].X, 120) << i;
    // One dies: there is room for exactly one more.
    Bubbles[7].Y = 161;
    Bubbles[7].VY = -1;
    AddBubble(1, 2, 3, 4, 1);
    EXPECT_EQ(BubbleCount, MaxBubbles);
    FastTick();
    EXPECT_EQ(BubbleCount, MaxBubbles - 1);
    AddBubble(1, 2, 3, 4, 1);
    AddBubble(1, 2, 3, 4, 1);
    EXPECT_EQ(BubbleCount, MaxBubbles);
    EXPECT_EQ(Bubbles[MaxBubbles].X, 1);
}

TEST(PlayerLevelEdge, CellsOutsideTheLevelReadSolid) {
    // A player falling past the bottom lands on the cells below the level.
    Play(10, 6);
    SetCell(5, 5, 0); // a hole in the floor
    PlayerX = 5;
    PlayerY = 4;
    PlayerSpeedY = 0.3f;
    Ticks(20);
    EXPECT_EQ(GameState, gsPlay);
    EXPECT_EQ(PlayerSpeedY, 0);
    EXPECT_EQ(Round(PlayerY), 5);
    // At the left edge the column beyond it blocks walking.
    Play(10, 6);
    PlayerX = 0.2f;
    PlayerY = 4;
    FakeHoldKey(37, true);
    Ticks(5);
    EXPECT_EQ(PlayerX, 0.2f);
}
