// Inputs the fuzzers and the random play found mishandled, each kept as a case here.
#include "content/bmp.h"
#include "content/story.h"
#include "content/u_const.h"
#include "content_fixtures.h"
#include "fake_engine.h"
#include "game/draw_frame.h"
#include "game/fast_tick.h"
#include "game/memories.h"
#include "game/slow_tick.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A 1 x 1 bit-field bitmap of one pixel value, with the given red, green and blue masks.
std::vector<uint8_t> BitFieldPixel(int bpp, uint32_t red, uint32_t green, uint32_t blue,
                                   uint32_t pixel) {
    std::vector<uint8_t> b = {'B', 'M'};
    Put32(b, 14 + 40 + 12 + 4); // file size
    Put32(b, 0);
    Put32(b, 14 + 40 + 12); // pixel offset
    Put32(b, 40);           // info header
    Put32(b, 1);            // width
    Put32(b, 1);            // height
    Put16(b, 1);
    Put16(b, uint32_t(bpp));
    Put32(b, 3); // bit fields
    for (int i = 0; i < 5; ++i)
        Put32(b, 0);
    Put32(b, red);
    Put32(b, green);
    Put32(b, blue);
    Put32(b, pixel); // 16-bit pixels use the low half, the rest is row padding
    return b;
}

// A mask with a gap counts only its lowest run of set bits, so no channel spills into the
// next and every colour stays within 24 bits.
TEST(RobustMends, BitFieldMaskWithAGapKeepsEachChannelInItsByte) {
    struct Case {
        int Bpp;
        uint32_t Red, Green, Blue, Pixel, Expected;
    };
    const Case cases[] = {
        // Red mask 0b1011: the run is the low two bits; pixel bits 3 must not count.
        {16, 0x000B, 0x00F0, 0x0F00, 0x000B, 0x0000FF},
        {16, 0x000B, 0x00F0, 0x0F00, 0x0008, 0x000000},
        // Blue mask with a gap at the top of a 32-bit pixel.
        {32, 0x000000FF, 0x0000FF00, 0xA0000000 | 0x00030000, 0xFFFFFFFF, 0xFFFFFF},
        {32, 0x000000FF, 0x0000FF00, 0x80010000, 0x80000000, 0x000000},
        // Ordinary masks are unchanged.
        {16, 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0xFFFFFF},
        {16, 0xF800, 0x07E0, 0x001F, 0x07E0, 0x00FF00},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = BitFieldPixel(c.Bpp, c.Red, c.Green, c.Blue, c.Pixel);
        TBmpImage image;
        ASSERT_TRUE(BmpDecode(file.data(), file.size(), image)) << std::hex << c.Pixel;
        ASSERT_EQ(image.Pixels.size(), 1u);
        EXPECT_EQ(image.Pixels[0], c.Expected) << std::hex << c.Red << " " << c.Pixel;
    }
}

// Memory indices are stored as written minus one; the lowest 32-bit integer must not
// overflow doing so, and stays an index outside every collection.
TEST(RobustMends, LowestIntegerAsMemoryIndexDoesNotOverflow) {
    FakeEngine_Install();
    ScratchDir dir;
    WriteFile(dir.Path / "Other" / "story.ini",
              std::string("[Main]\nItemsCount=1\nMemsCount=1\nHeroesCount=1\n"
                          "[I_1]\nQ=2\nQ1I=-2147483648\nQ2I=-2147483647\n"
                          "[Mem_1]\nId=-2147483648\n"
                          "[Hero_1]\nC=2\nI1=-2147483648\nI2=2147483647\n"));
    LoadStoryFrom(dir.Str(), "story");
    ASSERT_EQ(Memories.size(), 1u);
    ASSERT_EQ(Memories[0].Questions.size(), 2u);
    EXPECT_EQ(Memories[0].Questions[0].Target, INT32_MIN);
    EXPECT_EQ(Memories[0].Questions[1].Target, INT32_MIN);
    ASSERT_EQ(MemZones.size(), 1u);
    EXPECT_EQ(MemZones[0].Memory, INT32_MIN);
    ASSERT_EQ(Heroes.size(), 1u);
    EXPECT_EQ(Heroes[0].Answers[0].Unlocks, INT32_MIN);
    EXPECT_EQ(Heroes[0].Answers[1].Unlocks, 2147483646);
}

// A water region's size is taken in double before it can overflow: a region from the lowest
// to the highest integer is drawn 2^32 - 1 cells wide, not -1.
TEST(RobustMends, WaterRegionSpanningEveryIntegerDrawsItsTrueSize) {
    FakeEngine_Install();
    GameState = gsPlay;
    WaterRegs.push_back({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    WaterRegs.push_back({10, 20, 5, 26});
    DrawFrame();
    std::vector<std::pair<double, double>> sizes;
    for (const FakeCall& c : FakeCallsNamed("Pr2D_Rect"))
        if (c.Num[5] == 64) sizes.push_back({c.Num[2], c.Num[3]});
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].first, double(float(4294967295.0 * TileSize)));
    EXPECT_EQ(sizes[0].second, double(float(4294967295.0 * TileSize)));
    EXPECT_EQ(sizes[1].first, -5.0 * TileSize);
    EXPECT_EQ(sizes[1].second, 6.0 * TileSize);
}

// The memory screen centres a memory by an offset taken in 64 bits and kept within +-2^30:
// a memory at an extreme position cannot overflow it, nor can scrolling on from there.
TEST(RobustMends, MemoryScreenTargetOfAnExtremePositionDoesNotOverflow) {
    struct Case {
        int32_t Centre, At, Expected;
    };
    const Case cases[] = {
        {320, 100, 220},
        {240, -60, 300},
        {320, INT32_MIN, 1 << 30},
        {240, INT32_MAX, -(1 << 30)},
        {320, (1 << 30) + 320, -(1 << 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoryTarget(c.Centre, c.At), c.Expected) << c.At;
    // Opening the memory screen on such a memory, then scrolling at the screen's corner.
    FakeEngine_Install();
    GameState = gsPlay;
    TMyMemory m{};
    m.X = INT32_MIN;
    m.Y = INT32_MAX;
    Memories.push_back(m);
    CurrentMemory = 0;
    FakeHoldKey(69, true);
    SlowTick();
    ASSERT_EQ(GameState, gsMemories);
    EXPECT_EQ(MemTargetX, 1 << 30);
    EXPECT_EQ(MemTargetY, -(1 << 30));
    FakeReleaseAll();
    FakeMouse(0, 0);
    for (int i = 0; i < 10; ++i)
        FastTick();
    EXPECT_EQ(MemTargetX, (1 << 30) + 40);
    EXPECT_EQ(MemTargetY, -(1 << 30) + 40);
}

// A chain of known memories; each leads to the next by `links` links.
void MemoryChain(int32_t count, int32_t links) {
    FakeEngine_Install();
    SelectedMemory = -1;
    CursorX = CursorY = -1000;
    for (int32_t m = 0; m < count; ++m) {
        TMyMemory memory{};
        memory.Text = "m";
        memory.X = 100 * m;
        memory.Y = 7 * m;
        memory.Known = true;
        for (int32_t k = 0; k < links && m + 1 < count; ++k)
            memory.Questions.push_back({"q", m + 1});
        Memories.push_back(memory);
    }
}

// Links that meet again (every memory reached by two links from the one before) must not
// multiply the drawing: without a bound a chain of n such memories draws 2^n nodes a frame,
// and a story of a few dozen hangs the memory screen. Every memory is still drawn.
TEST(RobustMends, MemoryLinksThatMeetAgainDrawInBoundedTime) {
    MemoryChain(2, 2);
    DrawMemoryNode(0);
    const size_t perNode = Fake.Calls.size(); // a node with two links, more than one node
    for (int32_t count : {8, 16, 24}) {
        SCOPED_TRACE(count);
        MemoryChain(count, 2);
        DrawMemoryNode(0);
        EXPECT_LE(Fake.Calls.size(), 4 * size_t(count) * perNode);
        // The last memory's node is reached: its link circle is drawn.
        bool last = false;
        for (const FakeCall& c : FakeCallsNamed("Pr2D_Circle"))
            last = last || (c.Num[0] == 100.0 * (count - 1) - 50 && c.Num[1] == 7.0 * (count - 1));
        EXPECT_TRUE(last);
        for (uint8_t flag : MemoryOnPath)
            EXPECT_EQ(flag, 0);
    }
}

// A story may hold 100,000 memories; a chain of them all known must not take the drawing's
// recursion beyond the stack.
TEST(RobustMends, LongestMemoryChainDrawsWithoutExhaustingTheStack) {
    MemoryChain(MaxStoryElements, 1);
    Fake.Recording = false;
    DrawMemoryNode(0);
    DrawMemoryScreen();
    for (uint8_t flag : MemoryOnPath)
        EXPECT_EQ(flag, 0);
}

} // namespace
