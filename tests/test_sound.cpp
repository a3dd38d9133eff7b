// Positional sound: quieter with distance, silent from 80 cells on and under water.
#include "fake_engine.h"
#include "game/player.h"
#include "game/sound.h"
#include "game/u_game.h"
#include "sim_level.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PlaySoundAt, VolumeFallsLinearlyWithDistance) {
    struct Case {
        float DX, DY; // source offset from the player, cells
        bool InWater;
        bool Plays;
        int32_t Volume; // engine volume when played
    };
    const Case cases[] = {
        {0, 0, false, true, 0},      // at the player: 100 %
        {40, 0, false, true, -2500}, // half way: 50 %
        {0, -40, false, true, -2500},
        {30, 40, false, true, -3100},   // 50 cells: 37.5 % rounds to 38
        {30, 0, false, true, -1900},    // 62.5 % rounds to the even 62
        {10, 0, false, true, -600},     // 87.5 % rounds to the even 88
        {79.9f, 0, false, true, -5000}, // 0.125 % rounds to 0
        {80, 0, false, false, 0},       // the hearing radius: silent
        {0, 80, false, false, 0},
        {200, 0, false, false, 0},
        {0, 0, true, false, 0}, // under water: silent however close
        {40, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        FakeEngine_Install();
        PlayerX = 100;
        PlayerY = 50;
        InWater = c.InWater;
        PlaySoundAt(42, 100 + c.DX, 50 + c.DY);
        const auto played = FakeCallsNamed("Snd_Play");
        ASSERT_EQ(played.size(), c.Plays ? 1u : 0u) << c.DX << ", " << c.DY;
        if (c.Plays) {
            EXPECT_EQ(played[0].Num, (std::vector<double>{42, 0, double(c.Volume), 0, 0}))
                << c.DX << ", " << c.DY;
        }
    }
}

TEST(PlayMusic, PathsUnderTheSoundFolder) {
    struct Case {
        std::string Name;
        int32_t Loop;
    };
    const Case cases[] = {
        {"cave.mp3", 1},
        {"", 1},
        {"thegame.mp3", 0},
        {std::string(2047, 'a'), 1},
        {std::string(5000, 'b'), 0}, // longer than any story value: still played whole
    };
    for (const Case& c : cases) {
        FakeEngine_Install();
        PlayMusic(c.Name, c.Loop);
        const auto played = FakeCallsNamed("Media_Play");
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].Str, "Data/Sound/" + c.Name);
        EXPECT_EQ(played[0].Num[0], c.Loop);
    }
}
