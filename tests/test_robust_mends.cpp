// Inputs the fuzzers and the random play found mishandled, each kept as a case here.
#include "content/bmp.h"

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

} // namespace
