// Random play on the fake engine: the invariant checks themselves, many seeds on the shipped
// content, every kind of hostile content, and the game with each of its files missing or
// garbage. scripts/robustness.sh runs the same driver far longer in a sanitized build.
#include "content/u_const.h"
#include "content_fixtures.h"
#include "fake_engine.h"
#include "game/u_game.h"
#include "robust/random_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

namespace fs = std::filesystem;

namespace {

const fs::path ShippedData = fs::path(VELMORA_SOURCE_DIR) / "Data";

// Runs body with the working directory set to dir, and back.
void InDirectory(const fs::path& dir, const std::function<void()>& body) {
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    body();
    fs::current_path(home);
}

// A sound state of the game: a few memories, zones, heroes and water regions.
void SoundState() {
    FakeEngine_Install();
    Memories.assign(3, TMyMemory{});
    MemZones.assign(2, TMemZone{});
    Heroes.assign(2, THero{});
    WaterRegs.assign(2, TWaterReg{});
    GameState = gsPlay;
    SelectedMemory = -1;
    CheckpointZone = -1;
}

TEST(RandomPlay, InvariantChecksCatchEachBrokenValue) {
    struct Case {
        const char* Name;
        std::function<void()> Break;
        bool AfterPlayTick;
    };
    const Case cases[] = {
        {"nothing broken", [] {}, true},
        {"GameState above the last", [] { GameState = GameStateCount; }, false},
        {"GameState negative", [] { GameState = -1; }, false},
        {"bubbles over capacity", [] { BubbleCount = MaxBubbles + 1; }, false},
        {"negative drops", [] { DropCount = -1; }, false},
        {"drops over capacity", [] { DropCount = MaxDrops + 1; }, false},
        {"drips over capacity", [] { DripCount = MaxDripSources + 1; }, false},
        {"speed above 1 after a play tick", [] { PlayerSpeedY = 1.01f; }, true},
        {"speed below -1 after a play tick", [] { PlayerSpeedY = -1.5f; }, true},
        {"speed not a number", [] { PlayerSpeedY = std::nanf(""); }, true},
        {"player position infinite", [] { PlayerX = INFINITY; }, false},
        {"current memory past the end", [] { CurrentMemory = 3; }, false},
        {"current memory below -1", [] { CurrentMemory = -2; }, false},
        {"selected memory past the end", [] { SelectedMemory = 3; }, false},
        {"talking to a hero past the end",
         [] {
             GameState = gsTalk;
             ConversationHero = 2;
         },
         false},
        {"checkpoint past the zones", [] { CheckpointZone = 2; }, false},
        {"in water of a region past the end",
         [] {
             InWater = true;
             WaterRegion = 2;
         },
         false},
        {"a bubble of a region past the end",
         [] {
             BubbleCount = 2;
             Bubbles[1].Region = 0;
             Bubbles[2].Region = 5;
         },
         false},
        {"intro card past the last",
         [] {
             GameState = gsIntro;
             IntroCard = LogoCount + 1;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SoundState();
        c.Break();
        std::vector<std::string> faults;
        CheckInvariants(c.AfterPlayTick, faults);
        EXPECT_EQ(faults.empty(), std::string(c.Name) == "nothing broken");
    }
    // A speed above 1 between a slow tick and the next fast tick is allowed.
    SoundState();
    PlayerSpeedY = 1.05f;
    std::vector<std::string> faults;
    CheckInvariants(false, faults);
    EXPECT_TRUE(faults.empty());
}

// Many seeds of ten minutes on the shipped content break nothing, and between them reach
// every state, the ending, drowning and fatal falls.
TEST(RandomPlay, ShippedContentManySeeds) {
    ScratchDir dir;
    fs::copy(ShippedData, dir.Path / "Data", fs::copy_options::recursive);
    bool seen[GameStateCount] = {};
    int32_t drownings = 0, falls = 0, restarts = 0;
    InDirectory(dir.Path, [&] {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            TPlayOptions o;
            o.Seed = seed;
            o.GameMs = 10 * 60000;
            o.SkipIntro = seed % 4 != 0;
            o.JumpsPerMin = seed % 3 == 0 ? 6 : 20;
            o.EventsPerSec = seed % 3 == 0 ? 1 : 20;
            const TPlayReport r = RandomPlay(o);
            EXPECT_TRUE(r.Faults.empty()) << "seed " << seed << ": " << r.Faults.front();
            EXPECT_EQ(r.FastTicks, 60000);
            EXPECT_EQ(r.SlowTicks, 600000 / 64);
            EXPECT_EQ(r.Frames, 600000 / 16);
            for (int g = 0; g < GameStateCount; ++g)
                seen[g] = seen[g] || r.StateSeen[g];
            drownings += r.Drownings;
            falls += r.Falls;
            restarts += r.Runs - 1;
        }
    });
    for (int g = 0; g < GameStateCount; ++g)
        EXPECT_TRUE(seen[g]) << "state " << g << " never reached";
    EXPECT_GT(drownings, 0);
    EXPECT_GT(falls, 0);
    EXPECT_GT(restarts, 0); // Esc on the final screen or in the intro, and a new start
}

// A seed plays the same every time, so a failing seed can be replayed.
TEST(RandomPlay, SameSeedSamePlay) {
    ScratchDir dir;
    fs::copy(ShippedData, dir.Path / "Data", fs::copy_options::recursive);
    InDirectory(dir.Path, [&] {
        TPlayOptions o;
        o.Seed = 5;
        o.GameMs = 3 * 60000;
        const TPlayReport a = RandomPlay(o);
        const float ax = PlayerX, ay = PlayerY;
        const TPlayReport b = RandomPlay(o);
        EXPECT_EQ(a.Runs, b.Runs);
        EXPECT_EQ(a.Falls, b.Falls);
        EXPECT_EQ(ax, PlayerX);
        EXPECT_EQ(ay, PlayerY);
    });
}

// Hostile content: cycles in the memory links, indices out of range, a level without walls
// at its edges, heroes in mid-air, 200 water regions, 10,000 memories, no level, no Data.
TEST(RandomPlay, HostileContent) {
    for (const std::string& kind : HostileKinds) {
        SCOPED_TRACE(kind);
        ScratchDir dir;
        ASSERT_TRUE(WriteHostileContent(kind, ShippedData.string(), dir.Str()));
        InDirectory(dir.Path, [&] {
            for (uint64_t seed = 1; seed <= 2; ++seed) {
                TPlayOptions o;
                o.Seed = seed;
                o.GameMs = 2 * 60000;
                const TPlayReport r = RandomPlay(o);
                EXPECT_TRUE(r.Faults.empty()) << "seed " << seed << ": " << r.Faults.front();
                EXPECT_TRUE(r.StateSeen[gsPlay]);
            }
        });
    }
    EXPECT_FALSE(WriteHostileContent("no such kind", ShippedData.string(), ScratchDir().Str()));
}

// The list of files the game loads names what LoadContent, the GUI, the story and the level
// ask for, and the music of the intro and the ending.
TEST(MissingContent, FileListCoversEveryLoader) {
    InDirectory(ShippedData.parent_path(), [] {
        const std::vector<std::string> files = FilesTheGameLoads();
        for (const char* f :
             {"Data/Gui/Gui.tga", "Data/Gui/Thefont.tga", "Data/Gui/buttonclick.wav",
              "Data/Textures/Cursor.tga", "Data/Textures/Show.gif", "Data/Fonts/Font.tga",
              "Data/Fonts/FontInfo.vfi", "Data/Sound/death.wav", "Data/Sound/pong4.wav",
              "Data/Sound/Water.wav", "Data/Sound/inwater.wav", "Data/Other/story.ini",
              "Data/Levels/level.bmp", "Data/Levels/level_Mask.bmp", "Data/Sound/start.mp3",
              "Data/Sound/choses.mp3"})
            EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << f;
    });
}

// With any one file removed, or replaced by garbage, the game reaches the play state after
// its intro and plays a minute without breaking anything.
TEST(MissingContent, EachFileRemovedOrGarbage) {
    std::vector<std::string> files;
    InDirectory(ShippedData.parent_path(), [&] { files = FilesTheGameLoads(); });
    std::mt19937_64 rng(11);
    int tried = 0;
    for (const std::string& file : files) {
        if (!fs::exists(ShippedData.parent_path() / file)) continue;
        for (bool garbage : {false, true}) {
            SCOPED_TRACE(file + (garbage ? " garbage" : " removed"));
            ScratchDir dir;
            fs::copy(ShippedData, dir.Path / "Data", fs::copy_options::recursive);
            if (garbage) {
                std::string bytes(4096, '\0');
                for (char& b : bytes)
                    b = char(rng());
                WriteFile(dir.Path / file, bytes);
            } else {
                ASSERT_TRUE(fs::remove(dir.Path / file));
            }
            InDirectory(dir.Path, [&] {
                TPlayOptions o;
                o.Seed = rng() % 1000;
                o.GameMs = 31000 + 60000;
                o.SkipIntro = false;
                o.QuietIntro = true;
                const TPlayReport r = RandomPlay(o);
                EXPECT_TRUE(r.Faults.empty()) << r.Faults.front();
                EXPECT_GE(r.MsAfterPlay, 60000);
            });
            ++tried;
        }
    }
    EXPECT_GE(tried, 2 * 16); // at least the files the list must name
}

} // namespace
