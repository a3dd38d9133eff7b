// The first-play estimate (tools/first_play.cpp) on small levels: which edges count as deadly
// places a first player may fall from, and the sum of its parts.
#include "content_fixtures.h"
#include "game/rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int W = 60, H = 60;
constexpr uint32_t Free = 0xFF00FF, Rock = 0x808080, StartPx = 0x0000FF;

// A level whose columns 1..Split have their ground from row HighTop down and the others from
// row LowTop, with the start standing at StartX on its ground.
std::vector<uint32_t> TwoGrounds(int split, int highTop, int lowTop, int startX) {
    std::vector<uint32_t> px(W * H, Free);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const int top = x <= split ? highTop : lowTop;
            if (x == 0 || x == W - 1 || y == 0 || y >= top) px[std::size_t(y) * W + x] = Rock;
        }
    const int top = startX <= split ? highTop : lowTop;
    px[std::size_t(top - 1) * W + startX] = StartPx;
    return px;
}

const std::string Story = "[Main]\nItemsCount=1\nHeroesCount=1\nWaterRegs=%d\n"
                          "[I_1]\nText=one two|three\nQ=1\nQ1T=why?\nQ1I=1\n"
                          "[Hero_1]\nX=2\nY=2\nHello=hi there\nC=1\nQ1=who?\nA1=me\n"
                          "[W_1]\nX1=21\nY1=30\nX2=58\nY2=40\n";

// The play starts at 0 s, two presses of Up, one answer read, the ending at 10 s, the end at
// 20 s.
const std::string Route = "# route\n0 shot level_start\n1000 down 38\n1100 up 38\n"
                          "2000 shot talk\n3000 down 38\n3100 up 38\n10000 shot flash\n"
                          "20000 end\n";

struct Estimate {
    int Status = -1;
    std::string Output;
    int Edges = -1;
    double Total = -1;
};

Estimate RunFirstPlay(const std::vector<uint32_t>& level, bool water,
                      const std::string& extra = "") {
    ScratchDir dir;
    char story[1024];
    std::snprintf(story, sizeof story, Story.c_str(), water ? 1 : 0);
    WriteFile(dir.Path / "Other" / "story.ini", std::string(story));
    WriteFile(dir.Path / "Levels" / "level.bmp", MakeBmp(level, W, H, {}));
    WriteFile(dir.Path / "route.replay", Route);
    const std::string command = std::string("\"") + FIRST_PLAY_EXE + "\" \"" + dir.Str() + "\" \"" +
                                (dir.Path / "route.replay").string() + "\"" + extra;
    Estimate e;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return e;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        e.Output.append(buffer.data(), n);
    const int status = pclose(pipe);
    e.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::size_t edges = e.Output.find("pools + ");
    if (edges != std::string::npos) std::sscanf(e.Output.c_str() + edges, "pools + %d", &e.Edges);
    const std::size_t total = e.Output.find("first play");
    if (total != std::string::npos)
        std::sscanf(e.Output.c_str() + total, "first play %lf", &e.Total);
    return e;
}

struct EdgeCase {
    const char* What;
    int HighTop, LowTop, StartX;
    bool Water; // the low ground lies under water from row 30
    int Edges;
};

// The low ground of a deadly drop from a high ground at row 20: the fall from rest that kills,
// by the game's rules of movement (19 rows of air today).
int DeadlyTop() {
    return 20 + FatalFallRows();
}

TEST(FirstPlay, CountsTheDeadlyEdgesAPlayerCanReach) {
    const int deadly = DeadlyTop();
    const EdgeCase cases[] = {
        {"a step off a ground the deadly fall over the next kills", 20, deadly, 5, false, 1},
        {"a drop a row shorter does not", 20, deadly - 1, 5, false, 0},
        {"a deadly edge over the start is out of reach", 20, deadly, 40, false, 0},
        {"a drop into water does not kill", 20, deadly, 5, true, 0},
    };
    for (const EdgeCase& c : cases) {
        const Estimate e = RunFirstPlay(TwoGrounds(20, c.HighTop, c.LowTop, c.StartX), c.Water);
        EXPECT_EQ(e.Status, 0) << c.What << "\n" << e.Output;
        EXPECT_EQ(e.Edges, c.Edges) << c.What << "\n" << e.Output;
    }
}

TEST(FirstPlay, AddsTheRouteTheReadingAndTheAllowances) {
    const Estimate e = RunFirstPlay(TwoGrounds(20, 20, DeadlyTop(), 5), false);
    // Route 20 s less one answer's 1.5 s; 8 words at 150 a minute, 3.2 s; half of the 10 s in
    // play; two presses of Up at 3 s; one deadly edge at half a death of 20 s.
    EXPECT_NEAR(e.Total, 18.5 + 3.2 + 5 + 6 + 10, 0.05) << e.Output;
    EXPECT_EQ(RunFirstPlay(TwoGrounds(20, 20, DeadlyTop(), 5), false, " --at-least 42.6").Status,
              0);
    EXPECT_EQ(RunFirstPlay(TwoGrounds(20, 20, DeadlyTop(), 5), false, " --at-least 42.8").Status,
              1);
}

} // namespace
