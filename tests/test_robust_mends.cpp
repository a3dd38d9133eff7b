// Inputs the fuzzers and the random play found mishandled, each kept as a case here.
#include "content/bmp.h"
#include "content/u_const.h"
#include "fake_engine.h"
#include "game/overlays.h"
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
