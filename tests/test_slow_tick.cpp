// The slow tick: keys, jumping, memory zones, heroes, animation, drips and drops, the ending.
#include "base/u_base.h"
#include "content/u_const.h"
#include "fake_engine.h"
#include "game/player.h"
#include "game/slow_tick.h"
#include "game/u_game.h"
#include "sim_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs SlowTick n times.
void SlowTicks(int n) {
    for (int i = 0; i < n; ++i)
        SlowTick();
}

// A memory at a node position with a music name.
TMyMemory Memory(int32_t x, int32_t y, const std::string& music = "") {
    // Value-initialisation zeroes the fields not set here, so Known starts false and a zone that
    // points to this memory can still fire.
    TMyMemory m{};
    m.X = x;
    m.Y = y;
    m.Music = music;
    return m;
}

// A hero at a cell.
THero Hero(int32_t x, int32_t y, bool falling = false, bool active = true) {
    THero h{};
    h.X = x;
    h.Y = y;
    h.Falling = falling;
    h.Active = active;
    return h;
}

} // namespace

// Each case starts from the same good position: the floor is row 19, the player stands at row 18
// and the up key is held. Setup then changes one thing, so a failing case points to a single
// condition. The ceiling cases mark the exact limit: a solid cell at row 14, four rows above the
// player, stops the jump, and one at row 13 does not.
TEST(SlowTickJump, RefusedInEachOfItsSixConditions) {
    struct Case {
        const char* Why;
        void (*Setup)();
        bool Jumps;
    };
    const Case cases[] = {
        {"standing, up held", [] {}, true},
        {"W instead of up",
         [] {
             // Up is released first, so the jump can only come from key 87.
             FakeHoldKey(38, false);
             FakeHoldKey(87, true);
         },
         true},
        {"jump delay left", [] { JumpDelay = 1; }, false},
        {"in water", [] { InWater = true; }, false},
        {"nothing under the feet", [] { PlayerY = 10; }, false},
        {"no key", [] { FakeHoldKey(38, false); }, false},
        {"still rising", [] { PlayerSpeedY = -0.01f; }, false},
        {"a speed just above 0", [] { PlayerSpeedY = 1e-7f; }, false},
        {"ceiling right above the head", [] { SetCell(5, 14, 1); }, false},
        {"ceiling one row higher", [] { SetCell(5, 13, 1); }, true},
    };
    for (const Case& c : cases) {
        Play(10, 20);
        PlayerX = 5;
        PlayerY = 18;
        // The key goes down before Setup runs, because some cases release it again.
        FakeHoldKey(38, true);
        c.Setup();
        // Read after Setup, since some cases set the speed themselves and a refused jump must
        // leave that value as it is.
        const float speedBefore = PlayerSpeedY;
        SlowTick();
        EXPECT_EQ(PlayedCount(SndHhh), c.Jumps ? 1 : 0) << c.Why;
        if (c.Jumps) {
            // The jump sets the speed instead of adding to it, so an exact comparison works.
            EXPECT_EQ(PlayerSpeedY, -0.4f) << c.Why;
            EXPECT_EQ(JumpDelay, 19) << c.Why; // 20, less this tick's count
        } else if (!InWater) {
            // Water is left out because the up key swims there and does change the speed. The case
            // at row 10 hangs in the air and still expects an unchanged speed, so the slow tick
            // must add no gravity of its own.
            EXPECT_EQ(PlayerSpeedY, speedBefore) << c.Why;
        }
    }
}

// The key is checked before the delay is counted down. The jump at tick 0 sets 20 and leaves 19,
// tick 18 leaves 1, tick 19 is still refused and leaves 0, and tick 20 jumps again.
TEST(SlowTickJump, TheNextJumpComes20SlowTicksLater) {
    Play(10, 20);
    PlayerX = 5;
    PlayerY = 18;
    FakeHoldKey(38, true);
    std::vector<int> jumps;
    for (int t = 0; t < 45; ++t) {
        const int before = PlayedCount(SndHhh);
        SlowTick();
        if (PlayedCount(SndHhh) != before) jumps.push_back(t);
        // A jump needs a speed of exactly 0, and the -0.4 from the last jump would block the next
        // one. Only the speed needs a reset, as the row is still 18.
        PlayerSpeedY = 0; // landed again at once
    }
    EXPECT_EQ(jumps, (std::vector<int>{0, 20, 40}));
}

// On the ground the down keys set the speed to 0 whatever its sign. In the air they add 0.05 per
// tick, so 0.2 becomes 0.25.
TEST(SlowTickKeys, DownDivesInTheAirAndStopsOnTheGround) {
    struct Case {
        float Y;
        uint8_t Key;
        float Speed, Expect;
    };
    const Case cases[] = {
        {18, 40, 0.2f, 0},
        {18, 83, -0.3f, 0}, // standing: stopped
        {10, 40, 0.2f, 0.25f},
        {10, 83, 0, 0.05f}, // in the air: faster
    };
    for (const Case& c : cases) {
        Play(10, 20);
        PlayerX = 5;
        PlayerY = c.Y;
        PlayerSpeedY = c.Speed;
        FakeHoldKey(c.Key, true);
        SlowTick();
        EXPECT_NEAR(PlayerSpeedY, c.Expect, 1e-6) << c.Y << " " << int(c.Key);
    }
}

// In water the up keys take 0.05 off the speed each tick, 0.1 to 0.05 here. No jump sound may
// play, so swimming must not go through the jump step.
TEST(SlowTickKeys, SwimmingUpInWater) {
    const uint8_t keys[] = {38, 87};
    for (uint8_t key : keys) {
        Play(10, 20);
        PlayerX = 5;
        PlayerY = 10;
        InWater = true;
        PlayerSpeedY = 0.1f;
        FakeHoldKey(key, true);
        SlowTick();
        EXPECT_NEAR(PlayerSpeedY, 0.05, 1e-6) << int(key);
        EXPECT_EQ(PlayedCount(SndHhh), 0);
    }
}

TEST(SlowTickKeys, MemoryScreenAndRewind) {
    struct Case {
        bool E, R;
        int32_t Checkpoint;
        int32_t State;
    };
    const Case cases[] = {
        {true, false, 0, gsMemories}, {false, true, 0, gsRewind},
        {true, true, 0, gsRewind}, // the rewind step comes later and wins
        {false, true, -1, gsPlay}, // no checkpoint yet: nothing
        {true, true, -1, gsMemories}, {false, false, 0, gsPlay},
    };
    for (const Case& c : cases) {
        Play(10, 20);
        // Checkpoint 0 is an index into MemZones, so one zone must exist, with a memory for it to
        // point to. The zone covers cells 0 to 1 and the player is at column 5, so it does not
        // fire and disturb the case.
        Memories.push_back(Memory(100, 50));
        MemZones.push_back(TMemZone{0, 0, 1, 1, 0, 0, 0, false});
        PlayerX = 5;
        PlayerY = 18;
        CheckpointZone = c.Checkpoint;
        FakeHoldKey(69, c.E);
        FakeHoldKey(82, c.R);
        SlowTick();
        const std::string why =
            std::string(c.E ? "E " : "") + (c.R ? "R " : "") + std::to_string(c.Checkpoint);
        EXPECT_EQ(GameState, c.State) << why;
        EXPECT_EQ(RewindTime, c.State == gsRewind ? 200 : 0) << why;
        // With both keys held this is still 64: the memory screen step has done its work before
        // the rewind step replaces the state.
        EXPECT_EQ(MemOpenTime, c.E ? 64 : 0) << why;
    }
}

// The target moves the chosen memory to the middle of the 640 by 480 screen, half the screen size
// less its position. The memory at (400, 300) gives (-80, -60). An index outside the list, such as
// -1 or 18 with two memories, falls back to memory 0. With an empty list there is nothing to
// select, so the result is -1 and the origin.
TEST(SlowTickKeys, TheMemoryScreenOpensCentredOnAMemory) {
    struct Case {
        int32_t Current;
        int MemoryCount;
        int32_t TargetX, TargetY;
        int32_t Selected;
    };
    const Case cases[] = {
        {1, 2, 320 - 400, 240 - 300, 1}, // the current memory
        {0, 2, 320 - 100, 240 - 50, 0},
        {-1, 2, 320 - 100, 240 - 50, 0}, // none met yet: the first
        {18, 2, 320 - 100, 240 - 50, 0}, // past the memories: the first
        {-1, 0, 0, 0, -1},               // no memories at all: the origin
    };
    for (const Case& c : cases) {
        Play(10, 20);
        if (c.MemoryCount > 0) Memories.push_back(Memory(100, 50));
        if (c.MemoryCount > 1) Memories.push_back(Memory(400, 300));
        PlayerX = 5;
        PlayerY = 18;
        CurrentMemory = c.Current;
        // A value no case expects, so the checks below show that opening puts the view straight on
        // its target and does not leave it to scroll there.
        MemViewX = 999;
        FakeHoldKey(69, true);
        SlowTick();
        EXPECT_EQ(GameState, gsMemories);
        EXPECT_EQ(MemOpenTime, 64);
        EXPECT_EQ(MemTargetX, c.TargetX) << c.Current << " " << c.MemoryCount;
        EXPECT_EQ(MemTargetY, c.TargetY) << c.Current << " " << c.MemoryCount;
        EXPECT_EQ(MemViewX, c.TargetX) << c.Current << " " << c.MemoryCount;
        EXPECT_EQ(MemViewY, c.TargetY) << c.Current << " " << c.MemoryCount;
        EXPECT_EQ(SelectedMemory, c.Selected) << c.Current << " " << c.MemoryCount;
    }
}

TEST(SlowTickKeys, EscLeavesTheMemoryScreen) {
    const bool held[] = {false, true};
    for (bool esc : held) {
        // No level is built here, so the memory screen state has to work without one.
        FakeEngine_Install();
        GameState = gsMemories;
        // Leaving the screen also clears a running notice. The case without the key shows that
        // neither the state nor the notice changes by itself.
        NoticeTime = 900;
        FakeHoldKey(27, esc);
        SlowTick();
        EXPECT_EQ(GameState, esc ? gsPlay : gsMemories);
        EXPECT_EQ(NoticeTime, esc ? 0 : 900);
    }
}

// The edges belong to the zone, and the position is compared unrounded: 14.01 is outside although
// it would round to 14. Firing marks the memory known, makes it current and starts the notice. The
// checkpoint and the music each depend on a further condition.
TEST(SlowTickZones, OneZone) {
    struct Case {
        const char* Why;
        float X, Y;
        bool Known;
        bool NoCheckpoint;
        const char* Music;
        bool Fires;
    };
    // The zone covers columns 10 to 14 and rows 5 to 8.
    const Case cases[] = {
        {"inside", 12.6f, 7.5f, false, false, "cave.mp3", true},
        {"on its corner", 14, 5, false, false, "cave.mp3", true},
        {"just outside", 14.01f, 7, false, false, "cave.mp3", false},
        {"above it", 12, 4.99f, false, false, "cave.mp3", false},
        {"memory already known", 12.6f, 7.5f, true, false, "cave.mp3", false},
        {"no checkpoint", 12.6f, 7.5f, false, true, "cave.mp3", true},
        {"no music", 12.6f, 7.5f, false, false, "", true},
    };
    for (const Case& c : cases) {
        FakeEngine_Install();
        GameState = gsPlay;
        Memories.push_back(Memory(0, 0));
        Memories.push_back(Memory(0, 0, c.Music));
        Memories[1].Known = c.Known;
        MemZones.push_back(TMemZone{0, 0, 1, 1, 0, 0, 0, false}); // elsewhere
        // The saved position starts at -7, which no case can save, so an unwanted checkpoint shows
        // up.
        MemZones.push_back(TMemZone{10, 5, 14, 8, -7, -7, 1, c.NoCheckpoint});
        // The checkpoint and the current memory start at 0, so a change to index 1 can be told
        // from no change.
        CheckpointZone = 0;
        CurrentMemory = 0;
        NoticeTime = 0;
        CurrentMusic = "old.mp3";
        PlayerX = c.X;
        PlayerY = c.Y;
        SlowTick();
        const bool checkpoint = c.Fires && !c.NoCheckpoint;
        const bool music = c.Fires && c.Music[0] != 0;
        EXPECT_EQ(Memories[1].Known, c.Fires || c.Known) << c.Why;
        EXPECT_EQ(CurrentMemory, c.Fires ? 1 : 0) << c.Why;
        EXPECT_EQ(NoticeTime, c.Fires ? 1600 : 0) << c.Why;
        EXPECT_EQ(CheckpointZone, checkpoint ? 1 : 0) << c.Why;
        if (checkpoint) {
            // The saved position is rounded to whole cells: 12.6 is saved as 13 and 7.5 as 8.
            EXPECT_EQ(MemZones[1].SavedX, Round(c.X)) << c.Why;
            EXPECT_EQ(MemZones[1].SavedY, Round(c.Y)) << c.Why;
        } else {
            EXPECT_EQ(MemZones[1].SavedX, -7) << c.Why;
        }
        EXPECT_EQ(CurrentMusic, music ? c.Music : "old.mp3") << c.Why;
        const auto played = FakeCallsNamed("Media_Play");
        ASSERT_EQ(played.size(), music ? 1u : 0u) << c.Why;
        if (music) {
            EXPECT_EQ(played[0].Str, std::string("Data/Sound/") + c.Music);
            EXPECT_EQ(played[0].Num[0], 1);
        }
    }
}

// Zones that fire in the same tick all take effect, and a later one overwrites what an earlier one
// set. The memory indexes 9 and -1 lie outside the list of four and must be rejected before the
// list is read.
TEST(SlowTickZones, SeveralZonesInOneTickInIndexOrder) {
    FakeEngine_Install();
    GameState = gsPlay;
    Memories.push_back(Memory(0, 0, "a.mp3"));
    Memories.push_back(Memory(0, 0, "never.mp3"));
    Memories.push_back(Memory(0, 0, "b.mp3"));
    Memories.push_back(Memory(0, 0));
    Memories[1].Known = true;
    MemZones.push_back(TMemZone{0, 0, 20, 20, 0, 0, 0, false}); // fires, checkpoint
    MemZones.push_back(TMemZone{0, 0, 20, 20, 0, 0, 1, false}); // known: passed over
    MemZones.push_back(TMemZone{0, 0, 20, 20, 0, 0, 2, true});  // fires, no checkpoint
    MemZones.push_back(TMemZone{0, 0, 20, 20, 0, 0, 9, false}); // no such memory: never
    MemZones.push_back(TMemZone{0, 0, 20, 20, 0, 0, -1, false});
    MemZones.push_back(TMemZone{0, 0, 20, 20, 0, 0, 3, false}); // fires, checkpoint, no music
    PlayerX = 3.5f;
    PlayerY = 4.5f;
    SlowTick();
    EXPECT_TRUE(Memories[0].Known);
    EXPECT_TRUE(Memories[2].Known);
    EXPECT_TRUE(Memories[3].Known);
    // The last zone to fire decides: zone 5 brings memory 3 and becomes the checkpoint, though
    // zone 0 was the checkpoint earlier in the tick.
    EXPECT_EQ(CurrentMemory, 3);
    EXPECT_EQ(CheckpointZone, 5);
    // Halves round to the even number, so 3.5 and 4.5 are both saved as 4.
    EXPECT_EQ(MemZones[0].SavedX, 4);
    EXPECT_EQ(MemZones[0].SavedY, 4);
    EXPECT_EQ(MemZones[5].SavedX, 4);
    // Zone 2 fires without a checkpoint, so its saved position keeps the 0 it was given.
    EXPECT_EQ(MemZones[2].SavedX, 0);
    // Zone 5 fires last but its memory has no music, so the track from zone 2 goes on.
    EXPECT_EQ(CurrentMusic, "b.mp3");
    const auto played = FakeCallsNamed("Media_Play");
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].Str, "Data/Sound/a.mp3");
    EXPECT_EQ(played[1].Str, "Data/Sound/b.mp3");
    // A zone fires once: the next tick changes nothing.
    FakeClearCalls();
    // Moved away from 3, so a zone firing a second time would be seen here.
    CurrentMemory = 0;
    SlowTick();
    EXPECT_EQ(CurrentMemory, 0);
    EXPECT_EQ(FakeCount("Media_Play"), 0);
}

// A hero over an empty cell spends one tick starting to fall, then drops two rows per tick and
// turns inactive on landing. The start of the fall plays the scream and shows memory 18, which is
// why 19 memories are made.
TEST(SlowTickHeroes, StandFallLandAndLeaveTheGame) {
    Play(20, 20);
    for (int i = 0; i < 19; ++i)
        Memories.push_back(Memory(i, i));
    Heroes.push_back(Hero(2, 18));              // on the floor
    Heroes.push_back(Hero(5, 10));              // on nothing: starts to fall
    Heroes.push_back(Hero(7, 5, false, false)); // gone: passed over
    Heroes.push_back(Hero(9, 14, true));        // falling
    PlayerX = 15;
    PlayerY = 18;
    SlowTick();
    EXPECT_FALSE(Heroes[0].Falling);
    EXPECT_EQ(Heroes[0].Y, 18);
    EXPECT_TRUE(Heroes[1].Falling);
    EXPECT_EQ(Heroes[1].Y, 10); // starts to fall from the next tick
    EXPECT_EQ(Heroes[2].Y, 5);
    EXPECT_FALSE(Heroes[2].Falling);
    EXPECT_EQ(Heroes[3].Y, 16);
    EXPECT_TRUE(Heroes[3].Active);
    // Only hero 1 starts a fall in this tick. Hero 3 was falling already and must not scream
    // again.
    EXPECT_EQ(PlayedCount(SndOo), 1);
    EXPECT_EQ(CurrentMemory, 18);
    EXPECT_EQ(NoticeTime, 1600);
    SlowTick();
    EXPECT_EQ(Heroes[1].Y, 12);
    EXPECT_EQ(Heroes[3].Y, 18);
    EXPECT_FALSE(Heroes[3].Active); // landed on the floor
    // Hero 1 is at row 12 and needs three more ticks to reach 18. The rest show that a landed hero
    // neither moves nor screams again.
    SlowTicks(10);
    EXPECT_EQ(Heroes[1].Y, 18);
    EXPECT_FALSE(Heroes[1].Active);
    EXPECT_EQ(Heroes[3].Y, 18);
    EXPECT_EQ(PlayedCount(SndOo), 1);
}

// Memory 18 does not exist here, so the notice step must be skipped without touching the current
// memory, while the fall itself goes on as usual.
TEST(SlowTickHeroes, FewerThan19MemoriesNoNoticeButTheFallAndTheScream) {
    Play(20, 20);
    Memories.push_back(Memory(0, 0));
    Heroes.push_back(Hero(5, 10));
    PlayerX = 15;
    PlayerY = 18;
    SlowTick();
    EXPECT_TRUE(Heroes[0].Falling);
    EXPECT_EQ(PlayedCount(SndOo), 1);
    EXPECT_EQ(CurrentMemory, -1);
    EXPECT_EQ(NoticeTime, 0);
}

// The first tick only starts the fall, and two more rows take the hero from 17 to 19, the last row
// of the level. There is no floor in that cell, so the bottom of the level itself must end the
// fall.
TEST(SlowTickHeroes, AHeroFallingPastTheBottomLandsThere) {
    Play(20, 20);
    SetCell(5, 19, 0); // a hole in the floor
    Heroes.push_back(Hero(5, 17));
    PlayerX = 15;
    PlayerY = 18;
    SlowTicks(3);
    EXPECT_EQ(Heroes[0].Y, 19);
    EXPECT_FALSE(Heroes[0].Active);
}

// With a delay of 2 a frame lasts 3 ticks: 8 ticks complete two frames and the 9th brings the
// third. A delay of 254 changes the frame on tick 255, while 255 keeps it for good, even after 600
// ticks. The frame is one byte, so 255 is followed by 0.
TEST(SlowTickAnimation, AFrameLastsDelayPlusOneTicks) {
    struct Case {
        int32_t Delay;
        uint8_t Frame;
        int Ticks;
        uint8_t Expect;
    };
    const Case cases[] = {
        {0, 0, 5, 5},     {2, 0, 8, 2},     {2, 0, 9, 3},      {0, 255, 1, 0}, // wraps
        {254, 0, 255, 1}, {255, 7, 600, 7}, {1000, 7, 600, 7},                 // never changes
    };
    for (const Case& c : cases) {
        Play(10, 20);
        PlayerX = 5;
        PlayerY = 18;
        TAnimSprite a{};
        a.Delay = c.Delay;
        a.Frame = c.Frame;
        AnimSprites.push_back(a);
        SlowTicks(c.Ticks);
        EXPECT_EQ(AnimSprites[0].Frame, c.Expect) << c.Delay << " " << c.Ticks;
    }
}

TEST(SlowTickDrops, DripSourcesLetADropGoEvery40Ticks) {
    // The level is 200 rows deep so that no drop lands during the test; the first one falls only
    // about 25 rows in its 41 ticks.
    Play(10, 200);
    PlayerX = 5;
    PlayerY = 198;
    // Sources, drops and bubbles are counted from 1, so index 0 is not used here.
    DripSources[1] = TDripSource{4, 2, 1};
    DripSources[2] = TDripSource{6, 3, 5};
    DripCount = 2;
    SlowTick();
    EXPECT_EQ(DripSources[1].Timer, 40);
    EXPECT_EQ(DripSources[2].Timer, 4);
    ASSERT_EQ(DropCount, 1);
    // Made and moved in the same tick.
    EXPECT_EQ(Drops[1].X, 4);
    // The speed grows by 0.01 before the drop moves, and the move uses the new speed. The expected
    // value is worked out in the same mix of float and double, because the comparison is exact.
    EXPECT_EQ(Drops[1].Speed, static_cast<float>(0.4f + 0.01));
    EXPECT_EQ(Drops[1].Y, static_cast<float>(2 + double(Drops[1].Speed)));
    SlowTicks(3);
    EXPECT_EQ(DropCount, 1);
    // The fifth tick brings the second source from 5 to 0.
    SlowTick();
    EXPECT_EQ(DropCount, 2);
    EXPECT_EQ(DripSources[2].Timer, 40);
    SlowTicks(35); // 40 ticks after its first drop
    EXPECT_EQ(DripSources[1].Timer, 1);
    const int before = DropCount;
    SlowTick();
    EXPECT_EQ(DripSources[1].Timer, 40);
    // A new drop goes behind the last one, at index DropCount.
    EXPECT_EQ(Drops[DropCount].X, 4);
    EXPECT_EQ(DropCount, before + 1);
}

TEST(SlowTickDrops, HitSolidOrWaterThenGoneByCopyingTheLast) {
    Play(10, 20);
    PlayerX = 5;
    PlayerY = 18;
    // This region holds no drop. It is here so that the splash has to record index 1, the region
    // that was really hit.
    WaterRegs.push_back(TWaterReg{0, 0, 1, 1});
    WaterRegs.push_back(TWaterReg{6, 10, 9, 15});
    Drops[1] = TDrop{2, 18.5f, 0.3f}; // into the floor (row 19)
    Drops[2] = TDrop{3, 5, 0.2f};     // falling on
    Drops[3] = TDrop{7, 9.8f, 0.3f};  // into the water: copied over 1, splashes at once
    Drops[4] = TDrop{4, 6, 0.1f};     // falling on: copied over 1 next
    DropCount = 4;
    // A fixed seed makes the run repeatable. The checks below still allow the whole range of
    // random results.
    RandomSeed(3);
    SlowTick();
    ASSERT_EQ(DropCount, 2);
    EXPECT_EQ(Drops[1].X, 4);
    // The drop that was moved to slot 1 has gained 0.01 exactly once. Removing a drop must neither
    // skip the one copied into its place nor move it twice.
    EXPECT_EQ(Drops[1].Speed, static_cast<float>(0.1f + 0.01));
    EXPECT_EQ(Drops[2].X, 3);
    EXPECT_EQ(Drops[2].Speed, static_cast<float>(0.2f + 0.01));
    // One splash bubble in region 1 at the drop's place.
    ASSERT_EQ(BubbleCount, 1);
    EXPECT_EQ(Bubbles[1].X, 7 * TileSize);
    // The bubble starts where the drop is after its move, at 9.8 + 0.31 = 10.11, just below the
    // region's top edge at row 10, and in pixels instead of cells.
    EXPECT_EQ(Bubbles[1].Y, static_cast<float>(TileSize * double(static_cast<float>(9.8f + 0.31))));
    EXPECT_EQ(Bubbles[1].Region, 1);
    EXPECT_GE(Bubbles[1].VY, 0);
    EXPECT_LE(Bubbles[1].VY, 0.495f);
    // Two drop sounds, each one of the four, heard near the player.
    int pongs = 0;
    for (const FakeCall& c : FakeCallsNamed("Snd_Play")) {
        EXPECT_GE(c.Num[0], SndPong[1]);
        EXPECT_LE(c.Num[0], SndPong[4]);
        // Both drops land within 9 cells of the player, so the sound is a little below full
        // volume, which is 0, but well above -1000.
        EXPECT_LT(c.Num[2], 0);
        EXPECT_GT(c.Num[2], -1000);
        ++pongs;
    }
    EXPECT_EQ(pongs, 2);
}

// The drop starts in the open cell of the last row and 0.31 takes it to 19.61. It must be removed
// although there is no solid cell or water to stop it.
TEST(SlowTickDrops, ADropBelowTheLevelIsGone) {
    Play(10, 20);
    PlayerX = 5;
    PlayerY = 18;
    SetCell(2, 19, 0); // a hole in the floor
    Drops[1] = TDrop{2, 19.3f, 0.3f};
    DropCount = 1;
    SlowTick();
    EXPECT_EQ(DropCount, 0);
}

// The source is due while the drop store is full. Its timer still restarts at 40, but the drop is
// lost and not kept for later.
TEST(SlowTickDrops, FullStoresTakeNoMore) {
    Play(10, 400);
    PlayerX = 5;
    PlayerY = 398;
    WaterRegs.push_back(TWaterReg{0, 100, 9, 200});
    for (int i = 1; i <= MaxDrops; ++i)
        Drops[i] = TDrop{1, 2, 0};
    DropCount = MaxDrops;
    for (int i = 1; i <= MaxBubbles; ++i)
        Bubbles[i] = TBubble{1, 1000, 0, 0, 0, 1};
    BubbleCount = MaxBubbles;
    DripSources[1] = TDripSource{4, 2, 1};
    DripCount = 1;
    Drops[MaxDrops] = TDrop{5, 99.9f, 0.3f}; // splashes into the full bubble store
    SlowTick();
    EXPECT_EQ(DripSources[1].Timer, 40);
    // The sources run before the drops move. In the other order the splash would free a place, the
    // new drop would take it and the count would be back at MaxDrops.
    EXPECT_EQ(DropCount, MaxDrops - 1);
    EXPECT_EQ(BubbleCount, MaxBubbles);
    // The refused drop would have column 4, so this shows that it was not written over another
    // one.
    for (int i = 1; i < MaxDrops; ++i)
        ASSERT_EQ(Drops[i].X, 1) << i;
}

// All the sources are due in the same tick and make one drop each, so the number of drops tells
// how many sources were read. A DripCount above the limit must be capped.
TEST(SlowTickDrops, NoMoreThan25DripSourcesAreRead) {
    Play(40, 200);
    PlayerX = 5;
    PlayerY = 198;
    for (int i = 1; i <= MaxDripSources; ++i)
        DripSources[i] = TDripSource{i, 2, 1};
    DripCount = MaxDripSources + 5;
    SlowTick();
    EXPECT_EQ(DropCount, MaxDripSources);
}

// Each stage ends when SequenceTime reaches 0 and sets the time of the next one: 20 leads to the
// flash with 10, then the dark with 100, then the finale with 200.
TEST(SlowTickEnding, Countdown20Then10Then100Then200) {
    Play(10, 20);
    PlayerX = 5;
    PlayerY = 18;
    CurrentMusic = "cave.mp3";
    // The camera starts away from 0 because only the step into the finale may reset it.
    CamX = -30;
    CamY = -12;
    SequenceTime = 20;
    SlowTicks(19);
    EXPECT_EQ(GameState, gsPlay);
    SlowTick();
    EXPECT_EQ(GameState, gsFlash);
    EXPECT_EQ(SequenceTime, 10);
    EXPECT_EQ(PlayedCount(SndExplo), 1);
    SlowTicks(9);
    EXPECT_EQ(GameState, gsFlash);
    EXPECT_EQ(FakeCount("Media_Play"), 0);
    SlowTick();
    EXPECT_EQ(GameState, gsDark);
    EXPECT_EQ(SequenceTime, 100);
    const auto music = FakeCallsNamed("Media_Play");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].Str, "Data/Sound/choses.mp3");
    EXPECT_EQ(music[0].Num[0], 1);
    SlowTicks(99);
    EXPECT_EQ(GameState, gsDark);
    EXPECT_EQ(CamX, -30);
    SlowTick();
    EXPECT_EQ(GameState, gsFinale);
    EXPECT_EQ(SequenceTime, 200);
    EXPECT_EQ(CamX, 0);
    EXPECT_EQ(CamY, 0);
    SlowTicks(199);
    EXPECT_EQ(SequenceTime, 1);
    // One tick would be enough to reach 0. The others show that the count stays there and starts
    // no further stage.
    SlowTicks(50);
    EXPECT_EQ(SequenceTime, 0);
    EXPECT_EQ(GameState, gsFinale);
    EXPECT_EQ(PlayedCount(SndExplo), 1);
    EXPECT_EQ(FakeCount("Media_Play"), 1);
}

// Every step is given something to do: a running sequence and jump delay, a source due now, a hero
// over nothing and two held keys. An unchanged result therefore means that these states skip the
// steps altogether.
TEST(SlowTickStates, NothingHappensInTheIntroTheRewindAndTheTalk) {
    const int32_t states[] = {gsIntro, gsRewind, gsTalk};
    for (int32_t s : states) {
        Play(10, 20);
        GameState = s;
        PlayerX = 5;
        PlayerY = 10;
        SequenceTime = 5;
        JumpDelay = 3;
        DripSources[1] = TDripSource{4, 2, 1};
        DripCount = 1;
        Heroes.push_back(Hero(2, 5));
        FakeHoldKey(69, true);
        FakeHoldKey(40, true);
        SlowTick();
        EXPECT_EQ(GameState, s);
        EXPECT_EQ(SequenceTime, 5);
        EXPECT_EQ(JumpDelay, 3);
        EXPECT_EQ(DropCount, 0);
        EXPECT_FALSE(Heroes[0].Falling);
        // The player is in the air, so the down key would have made this 0.05.
        EXPECT_EQ(PlayerSpeedY, 0);
        EXPECT_TRUE(Fake.Calls.empty());
    }
}
