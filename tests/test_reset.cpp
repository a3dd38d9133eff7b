// Resetting the game: after a played seed every variable of the game, the content and the
// toolkit is back at its start value, the random generator starts its sequence again, and the
// seed played again gives the same trace.
#include "base/u_base.h"
#include "content/u_const.h"
#include "fake_engine.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"
#include "robust/random_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The next numbers of the game's random generator.
std::vector<int32_t> NextRandoms() {
    std::vector<int32_t> numbers;
    for (int i = 0; i < 16; ++i)
        numbers.push_back(Random(1 << 30));
    return numbers;
}

TEST(ResetGame, PutsEveryVariableBackAfterASeedIsPlayed) {
    ResetGame();
    const std::vector<int32_t> startSequence = NextRandoms();

    // A minute of a seed played on the shipped content changes the game, the content and the
    // toolkit, and moves the generator on.
    const fs::path home = fs::current_path();
    fs::current_path(fs::path(VELMORA_SOURCE_DIR));
    TPlayOptions options;
    options.Seed = 7;
    options.GameMs = 60000;
    options.Trace = true;
    const TPlayReport report = RandomPlay(options);
    fs::current_path(home);
    ASSERT_TRUE(report.Faults.empty()) << report.Faults.front();
    ASSERT_GT(report.Trace.size(), 10u);
    ASSERT_TRUE(report.StateSeen[gsPlay]);
    EXPECT_FALSE(Game == TGameState{});
    EXPECT_FALSE(Content == TContentState{});
    EXPECT_FALSE(Gui == TGuiState{});

    ResetGame();

    EXPECT_TRUE(Game == TGameState{});
    EXPECT_TRUE(Content == TContentState{});
    EXPECT_TRUE(Gui == TGuiState{});
    EXPECT_EQ(NextRandoms(), startSequence);

    // The same seed played again, from the reset, sounds the same at the same times.
    ResetGame();
    fs::current_path(fs::path(VELMORA_SOURCE_DIR));
    const TPlayReport again = RandomPlay(options);
    fs::current_path(home);
    EXPECT_EQ(again.Trace, report.Trace);
    EXPECT_EQ(again.FastTicks, report.FastTicks);
    EXPECT_EQ(again.Drownings + again.Falls, report.Drownings + report.Falls);
}

} // namespace
