// The fast tick: intro timing, Esc, camera follow, the memory screen's view and the rewind.
#include "content/u_const.h"
#include "content/u_util.h"
#include "fake_engine.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"
#include "sim_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The player standing still at (40, 30) of an all-solid (empty) level: the camera's target is
// then (0, 0) and the player does not move.
void PlayerAtScreenCentre() {
    GameState = gsPlay;
    PlayerX = 40;
    PlayerY = 30;
}

} // namespace

TEST(FastTickIntro, EightCardsLast3008TicksThenPlayBegins) {
    FakeEngine_Install();
    int ticks = 0;
    std::vector<int> cardStarts; // tick at which each card from the second on began
    int lastCard = 0;
    while (GameState == gsIntro && ticks < 5000) {
        FastTick();
        ++ticks;
        if (IntroCard != lastCard) {
            cardStarts.push_back(ticks);
            lastCard = IntroCard;
        }
    }
    EXPECT_EQ(ticks, 3008);
    EXPECT_EQ(GameState, gsPlay);
    EXPECT_EQ(IntroCard, 8);
    EXPECT_EQ(IntroTicks, 0);
    // Card n + 1 begins when card n has been shown Duration + 1 ticks.
    ASSERT_EQ(cardStarts.size(), 8u);
    int expected = 0;
    for (int card = 1; card <= 8; ++card) {
        expected += Logos[card].Duration + 1;
        EXPECT_EQ(cardStarts[card - 1], expected) << "end of card " << card;
    }
    // Only the card with music changes it, once, not looping.
    std::vector<FakeCall> music = FakeCallsNamed("Media_Play");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].Str, std::string("Data/Sound/") + Logos[5].Music);
    EXPECT_EQ(music[0].Num[0], 0);
}

TEST(FastTickIntro, TheFifthCardsMusicStartsWhenItBegins) {
    FakeEngine_Install();
    IntroCard = 3;
    IntroTicks = Logos[4].Duration - 1;
    FastTick(); // the fourth card's last tick
    EXPECT_EQ(IntroCard, 3);
    EXPECT_EQ(FakeCount("Media_Play"), 0);
    FastTick();
    EXPECT_EQ(IntroCard, 4);
    EXPECT_EQ(IntroTicks, 0);
    ASSERT_EQ(FakeCount("Media_Play"), 1);
    EXPECT_EQ(FakeCallsNamed("Media_Play")[0].Str, "Data/Sound/thegame.mp3");
}

TEST(FastTickIntro, TheIntroEndsReseedingTheRandomSequenceFromTheEnginesClock) {
    // The draws after the intro depend on the engine's clock reading alone, not on what the
    // generator did before: a replay, whose clock is virtual, repeats the game's choices.
    struct Run {
        uint64_t SeedBefore;
        uint32_t ClockMs;
    };
    const Run runs[] = {{7, 30080}, {12345, 30080}, {7, 30096}, {7, 0}};
    std::vector<int32_t> draws[std::size(runs)];
    for (std::size_t r = 0; r < std::size(runs); ++r) {
        FakeEngine_Install();
        RandomSeed(runs[r].SeedBefore);
        Fake.ClockMs = runs[r].ClockMs;
        IntroCard = 7;
        IntroTicks = Logos[8].Duration;
        FastTick();
        ASSERT_EQ(GameState, gsPlay);
        EXPECT_EQ(FakeCount("U_GetTime"), 1);
        for (int i = 0; i < 4; ++i)
            draws[r].push_back(Random(1000000));
    }
    EXPECT_EQ(draws[0], draws[1]); // same reading, different history
    EXPECT_NE(draws[0], draws[2]); // another millisecond
    EXPECT_NE(draws[0], draws[3]);
    EXPECT_NE(draws[2], draws[3]);
}

TEST(FastTickEsc, QuitsInTheIntroOnly) {
    struct Case {
        int32_t State;
        bool Quits;
    };
    const Case cases[] = {{gsIntro, true},   {gsPlay, false},  {gsMemories, false},
                          {gsRewind, false}, {gsTalk, false},  {gsFlash, false},
                          {gsDark, false},   {gsFinale, false}};
    for (const Case& c : cases) {
        FakeEngine_Install();
        GameState = c.State;
        RewindTime = 100;
        FakePressKey(27);
        FastTick();
        EXPECT_EQ(Fake.QuitCalled, c.Quits) << "state " << c.State;
        // Outside the intro the press is not even taken.
        EXPECT_EQ(Fake.KeyPresses[27], c.Quits ? 0 : 1) << "state " << c.State;
    }
}

TEST(FastTickEsc, TheLastIntroTickLeavesTheIntroBeforeEscIsRead) {
    FakeEngine_Install();
    IntroCard = 7;
    IntroTicks = Logos[8].Duration;
    FakePressKey(27);
    FastTick();
    EXPECT_EQ(GameState, gsPlay);
    EXPECT_FALSE(Fake.QuitCalled);
}

TEST(FastTickCamera, StepsByRoundedDistance) {
    // The target is (0, 0); the camera starts at the given offset.
    struct Case {
        float CamX, CamY;
        float ExpectX, ExpectY;
    };
    const Case cases[] = {
        {4, 0, 4, 0},        // 4: still
        {4.5f, 0, 4.5f, 0},  // 4.5 rounds to 4: still
        {5, 0, 4.75f, 0},    // 5: a quarter cell
        {8, 0, 7.75f, 0},    // 8: a quarter cell
        {8.5f, 0, 8.25f, 0}, // 8.5 rounds to 8: a quarter cell
        {9, 0, 8, 0},        // 9: a whole cell
        {-9, 0, -8, 0},      // from the other side
        {0, 6, 0, 5.75f},    // vertically
        {0, -20, 0, -19},    // vertically, from above
    };
    for (const Case& c : cases) {
        FakeEngine_Install();
        PlayerAtScreenCentre();
        CamX = c.CamX;
        CamY = c.CamY;
        FastTick();
        EXPECT_NEAR(CamX, c.ExpectX, 1e-6) << c.CamX << ", " << c.CamY;
        EXPECT_NEAR(CamY, c.ExpectY, 1e-6) << c.CamX << ", " << c.CamY;
    }
}

TEST(FastTickCamera, TheTargetPutsThePlayerMidScreen) {
    FakeEngine_Install();
    GameState = gsPlay;
    PlayerX = 100.4f; // rounds to 100
    PlayerY = 50.5f;  // rounds to 50 (halves to even)
    CamX = 0;
    CamY = 0;
    for (int i = 0; i < 200; ++i)
        FastTick();
    // Settled within four cells of (40 - 100, 30 - 50), short of it by the 4-cell dead zone.
    const double dx = CamX - (-60.0), dy = CamY - (-20.0);
    EXPECT_LE(dx * dx + dy * dy, 4.5 * 4.5);
    EXPECT_GT(dx * dx + dy * dy, 3.5 * 3.5);
}

TEST(FastTickMemoryView, EasesInWholePixelsAndStopsWithinFour) {
    struct Case {
        int32_t TargetX, TargetY;
        float ExpectX, ExpectY;
    };
    const Case cases[] = {
        {100, 0, 4, 0},                                     // straight along an axis: 4 pixels
        {-100, 0, -4, 0}, {0, 100, 0, 4}, {100, 100, 3, 3}, // on a diagonal: 3 on each axis
        {4, 0, 0, 0},                                       // exactly 4 away: still
        {4, 1, 4, 1}, // just beyond 4: a step, rounded on each axis
    };
    for (const Case& c : cases) {
        FakeEngine_Install();
        GameState = gsMemories;
        CursorX = 320;
        CursorY = 240;
        MemViewX = MemViewY = 0;
        MemTargetX = c.TargetX;
        MemTargetY = c.TargetY;
        FastTick();
        EXPECT_EQ(MemViewX, c.ExpectX) << c.TargetX << ", " << c.TargetY;
        EXPECT_EQ(MemViewY, c.ExpectY) << c.TargetX << ", " << c.TargetY;
    }
}

TEST(FastTickMemoryView, ReachesTheTargetAndTheOpeningCountsDown) {
    FakeEngine_Install();
    GameState = gsMemories;
    // The pointer rests in the middle: GUI_Update reads it back at the end of every tick.
    FakeMouse(320, 240);
    CursorX = 320;
    CursorY = 240;
    MemOpenTime = 64;
    MemViewX = 0.5f;
    MemTargetX = 203;
    MemTargetY = -77;
    for (int i = 0; i < 100; ++i)
        FastTick();
    EXPECT_EQ(MemOpenTime, 0);
    EXPECT_LE(std::hypot(MemViewX - 203.0, MemViewY + 77.0), 4.0);
    // Whole pixels from a half pixel: the fraction stays.
    EXPECT_EQ(MemViewX - std::floor(MemViewX), 0.5f);
}

TEST(FastTickMemoryView, EdgeScrollingAtTheScreensEdges) {
    struct Case {
        int32_t CursorX, CursorY;
        int32_t DX, DY;
    };
    const Case cases[] = {
        {0, 240, 4, 0}, {639, 240, -4, 0},  {1, 240, 0, 0},   {638, 240, 0, 0},
        {320, 0, 0, 4}, {320, 479, 0, -4},  {320, 1, 0, 0},   {320, 478, 0, 0},
        {0, 0, 4, 4},   {639, 479, -4, -4}, {-3, 700, 4, -4},
    };
    for (const Case& c : cases) {
        FakeEngine_Install();
        GameState = gsMemories;
        CursorX = c.CursorX;
        CursorY = c.CursorY;
        MemTargetX = 100;
        MemTargetY = 200;
        MemViewX = 100;
        MemViewY = 200;
        FastTick();
        EXPECT_EQ(MemTargetX, 100 + c.DX) << c.CursorX << ", " << c.CursorY;
        EXPECT_EQ(MemTargetY, 200 + c.DY) << c.CursorX << ", " << c.CursorY;
        // The view follows only from the next tick.
        EXPECT_EQ(MemViewX, 100);
        EXPECT_EQ(MemViewY, 200);
    }
}

TEST(FastTickRewind, Lasts200TicksThenRespawnsAtTheCheckpoint) {
    FakeEngine_Install();
    GiveSoundHandles();
    MemZones.push_back(TMemZone{0, 0, 5, 5, 3, 4, 0, false});
    MemZones.push_back(TMemZone{10, 10, 20, 20, 17, 12, 1, false});
    CheckpointZone = 1;
    CurrentMusic = "cave.mp3";
    GameState = gsRewind;
    RewindTime = 200;
    PlayerX = 50.3f;
    PlayerY = 60.7f;
    PlayerSpeedY = 0.35f;
    InWater = true;
    CamX = -7;
    CamY = -9;
    for (int i = 1; i < 200; ++i) {
        FastTick();
        ASSERT_EQ(GameState, gsRewind) << "tick " << i;
    }
    EXPECT_EQ(PlayerX, 50.3f);
    EXPECT_EQ(FakeCount("Media_Play"), 0);
    FastTick();
    EXPECT_EQ(GameState, gsPlay);
    EXPECT_EQ(RewindTime, 0);
    EXPECT_EQ(PlayerX, 17);
    EXPECT_EQ(PlayerY, 12);
    // Nothing else is reset.
    EXPECT_EQ(PlayerSpeedY, 0.35f);
    EXPECT_TRUE(InWater);
    EXPECT_EQ(CamX, -7);
    EXPECT_EQ(CamY, -9);
    ASSERT_EQ(FakeCount("Media_Play"), 1);
    EXPECT_EQ(FakeCallsNamed("Media_Play")[0].Str, "Data/Sound/cave.mp3");
    EXPECT_EQ(FakeCallsNamed("Media_Play")[0].Num[0], 1);
    EXPECT_EQ(FakeCount("Media_Stop"), 0);
    ASSERT_EQ(PlayedCount(SndTheGame), 1);
    EXPECT_EQ(CallsFor("Snd_Play", SndTheGame)[0].Num, (std::vector<double>{104, 0, 0, 0, 0}));
}

TEST(FastTickRewind, WithoutAValidCheckpointRespawnsAtTheStartCell) {
    struct Case {
        int32_t Zone;
        const char* Why;
    };
    const Case cases[] = {{-1, "no checkpoint yet"}, {1, "index past the zones"}};
    for (const Case& c : cases) {
        FakeEngine_Install();
        MemZones.push_back(TMemZone{0, 0, 5, 5, 3, 4, 0, false});
        StartX = 12;
        StartY = 33;
        CheckpointZone = c.Zone;
        GameState = gsRewind;
        RewindTime = 1;
        PlayerX = 70;
        PlayerY = 80;
        FastTick();
        EXPECT_EQ(GameState, gsPlay) << c.Why;
        EXPECT_EQ(PlayerX, 12) << c.Why;
        EXPECT_EQ(PlayerY, 33) << c.Why;
        // With no music found yet the music stops instead of asking for the sound folder.
        EXPECT_EQ(FakeCount("Media_Play"), 0) << c.Why;
        EXPECT_EQ(FakeCount("Media_Stop"), 1) << c.Why;
    }
}

TEST(FastTickRewind, ACheckpointWithoutMusicStopsTheMusic) {
    FakeEngine_Install();
    GiveSoundHandles();
    MemZones.push_back(TMemZone{0, 0, 5, 5, 3, 4, 0, false});
    CheckpointZone = 0;
    GameState = gsRewind;
    RewindTime = 1;
    FastTick();
    EXPECT_EQ(GameState, gsPlay);
    EXPECT_EQ(PlayerX, 3);
    EXPECT_EQ(FakeCount("Media_Play"), 0);
    EXPECT_EQ(FakeCount("Media_Stop"), 1);
    EXPECT_EQ(PlayedCount(SndTheGame), 1);
}

TEST(FastTickStates, TheLevelWaitsOutsideThePlayState) {
    const int32_t states[] = {gsMemories, gsTalk, gsFlash, gsDark, gsFinale};
    for (int32_t s : states) {
        FakeEngine_Install();
        BuildOpenLevel(100, 60);
        GameState = s;
        CursorX = 320;
        CursorY = 240;
        PlayerX = 50;
        PlayerY = 20; // in the air
        CamX = 30;
        NoticeTime = 10;
        Bubbles[1] = TBubble{10, 10, 0, 0, 0, 1};
        BubbleCount = 1;
        FastTick();
        EXPECT_EQ(PlayerY, 20) << "state " << s;
        EXPECT_EQ(PlayerSpeedY, 0) << "state " << s;
        EXPECT_EQ(CamX, 30) << "state " << s;
        EXPECT_EQ(NoticeTime, 10) << "state " << s;
        EXPECT_EQ(Bubbles[1].Y, 10) << "state " << s;
    }
}
