// The bitmap reader: every layout reads to the same colours; lying files fail cleanly.
#include "content_fixtures.h"

#include "content/bmp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 7 x 3 picture (odd width, so rows are padded) with the level's special colours, a colour
// one step off magenta, and colours whose three channels differ.
const std::vector<uint32_t> Picture = {
    0xFF00FF, 0xFF0000, 0x0000FF, 0x000000, 0xFFFFFF, 0x123456, 0xFE00FF, //
    0x0000FF, 0x0000FF, 0x0000FF, 0xABCDEF, 0xABCDEF, 0xABCDEF, 0x123456, //
    0x000000, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF0000, 0x010203,
};
// Colours a 16-bit pixel holds exactly.
const std::vector<uint32_t> Pure = {
    0xFF00FF, 0xFF0000, 0x0000FF, 0x000000, 0xFFFFFF, 0x00FF00, 0xFFFF00, //
    0x00FFFF, 0x000000, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFFFFFF, 0x0000FF, //
    0x000000, 0xFF00FF, 0xFF00FF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFFFF,
};
// Two colours, for one bit a pixel.
const std::vector<uint32_t> TwoColours = {
    0xFF00FF, 0x0000FF, 0x0000FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0x0000FF, //
    0x0000FF, 0xFF00FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, //
    0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0x0000FF,
};

// Colours points at the picture that is both encoded and expected back, so it must be one that the
// layout's depth can hold without loss.
struct LayoutCase {
    const char* Name;
    BmpLayout Layout;
    const std::vector<uint32_t>* Colours;
};

// Picture has 9 different colours, so it fits the 16 palette entries of a 4-bit file as well as
// the 256 of an 8-bit one. The 16-bit rows need Pure because five or six bits cannot hold a
// channel such as 0x12 exactly, and the 1-bit rows need TwoColours. A new row must choose its
// picture by the same measure.
const LayoutCase LayoutCases[] = {
    {"24 bottom-up", {24, false, 0, 40}, &Picture},
    {"24 top-down", {24, true, 0, 40}, &Picture},
    {"24 core header", {24, false, 0, 12}, &Picture},
    {"24 V5 header", {24, false, 0, 124}, &Picture},
    {"32 plain", {32, false, 0, 40}, &Picture},
    {"32 top-down", {32, true, 0, 40}, &Picture},
    {"32 bit fields after info header", {32, false, 3, 40}, &Picture},
    {"32 bit fields V4 header", {32, true, 3, 108}, &Picture},
    {"32 bit fields V5 header", {32, false, 3, 124}, &Picture},
    {"16 plain 5-5-5", {16, false, 0, 40}, &Pure},
    {"16 bit fields 5-6-5", {16, true, 3, 40}, &Pure},
    {"8 palette", {8, false, 0, 40}, &Picture},
    {"8 top-down", {8, true, 0, 40}, &Picture},
    {"8 core header", {8, false, 0, 12}, &Picture},
    {"8 RLE", {8, false, 1, 40}, &Picture},
    {"8 RLE V5 header", {8, false, 1, 124}, &Picture},
    {"4 palette", {4, false, 0, 40}, &Picture},
    {"4 top-down", {4, true, 0, 40}, &Picture},
    {"4 RLE", {4, false, 2, 40}, &Picture},
    {"1 palette", {1, false, 0, 40}, &TwoColours},
    {"1 top-down", {1, true, 0, 40}, &TwoColours},
    {"1 core header", {1, false, 0, 12}, &TwoColours},
};

// A layout that does not decode ends the whole test, since its image holds nothing worth
// comparing; a wrong size or colour is only noted, and the layouts after it still run.
TEST(Bmp, EveryLayoutReadsToTheSameColours) {
    for (const LayoutCase& c : LayoutCases) {
        SCOPED_TRACE(c.Name);
        // At 24 bits a row is 7 * 3 = 21 bytes, padded to 24. A reader that forgot the padding
        // would start the second row 3 bytes early and fail the colour comparison.
        const std::vector<uint8_t> file = MakeBmp(*c.Colours, 7, 3, c.Layout);
        TBmpImage image;
        ASSERT_TRUE(BmpDecode(file.data(), file.size(), image));
        EXPECT_EQ(image.Width, 7);
        EXPECT_EQ(image.Height, 3);
        // Comparing whole vectors also checks the row order: bottom-up and top-down files must
        // both come out with the top row first.
        EXPECT_EQ(image.Pixels, *c.Colours);
    }
}

TEST(Bmp, ReadsFromAFileAndFailsOnAMissingOne) {
    ScratchDir dir;
    WriteFile(dir.Path / "p.bmp", MakeBmp(Picture, 7, 3, {}));
    TBmpImage image;
    ASSERT_TRUE(BmpLoadFile((dir.Path / "p.bmp").string(), image));
    EXPECT_EQ(image.Pixels, Picture);
    // The image still holds the picture from the load above, so the zero width and the empty
    // pixels show that a failed load clears old data.
    EXPECT_FALSE(BmpLoadFile((dir.Path / "none.bmp").string(), image));
    EXPECT_EQ(image.Width, 0);
    EXPECT_TRUE(image.Pixels.empty());
    EXPECT_FALSE(BmpLoadFile(dir.Str(), image)); // a directory is no picture
}

// Every cut of a plain file short of its last pixel fails; the image stays empty.
TEST(Bmp, TruncatedPlainFilesFail) {
    // Run-length layouts are left out because a cut in their data is no failure, as the next test
    // shows. The list mixes two header sizes, both row orders, palettes and bit fields, so the
    // cuts fall in all of these parts and not just in pixels.
    for (BmpLayout layout :
         {BmpLayout{24, false, 0, 40}, BmpLayout{8, false, 0, 12}, BmpLayout{8, true, 0, 40},
          BmpLayout{1, false, 0, 40}, BmpLayout{32, false, 3, 40}}) {
        const auto& colours = layout.Bpp == 1 ? TwoColours : Picture;
        const std::vector<uint8_t> file = MakeBmp(colours, 7, 3, layout);
        // The last row's padding may be missing: 7 pixels of the last row end here.
        const std::size_t lastPixelEnd = file.size() - ((4 - (7 * layout.Bpp + 7) / 8 % 4) % 4);
        // The padding is 3 bytes at 24 bits (21 bytes a row), 1 at 8 bits (7), 3 at 1 bit (1) and
        // 0 at 32 bits (28), where the outer % 4 turns a 4 into 0. Any n below the end lacks at
        // least one byte of pixels; n = 0 is the empty file.
        for (std::size_t n = 0; n < lastPixelEnd; ++n) {
            // A copy of exactly n bytes lets the address sanitizer notice a read just past the
            // cut; passing a smaller size with the full buffer would hide it.
            std::vector<uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(n));
            TBmpImage image;
            EXPECT_FALSE(BmpDecode(cut.data(), cut.size(), image))
                << "bpp " << layout.Bpp << " cut at " << n;
            EXPECT_TRUE(image.Pixels.empty());
        }
        TBmpImage image;
        // The other side of the limit: one byte more than the longest failing cut, and the picture
        // must be complete.
        std::vector<uint8_t> unpadded(file.begin(), file.begin() + std::ptrdiff_t(lastPixelEnd));
        EXPECT_TRUE(BmpDecode(unpadded.data(), unpadded.size(), image));
        EXPECT_EQ(image.Pixels, colours);
    }
}

// Run-length data cut anywhere stops there: what was decoded stays, the rest is colour 0.
TEST(Bmp, TruncatedRunLengthDataStopsAtTheEnd) {
    const std::vector<uint8_t> file = MakeBmp(Picture, 7, 3, {8, false, 1, 40});
    // The offset is stored low byte first and << binds tighter than |, so this is file[10] + 256 *
    // file[11]. Two bytes are enough while the offset stays below 65536.
    const std::size_t pixelStart = file[10] | file[11] << 8;
    // Starting at the first byte of pixel data keeps the header and the palette whole in each cut,
    // so decoding has to succeed even when no data follows.
    for (std::size_t n = pixelStart; n < file.size(); ++n) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(n));
        TBmpImage image;
        ASSERT_TRUE(BmpDecode(cut.data(), cut.size(), image)) << n;
        ASSERT_EQ(image.Pixels.size(), Picture.size());
        // The bottom row comes first in the file: with no data every pixel has colour 0.
        if (n == pixelStart) {
            for (uint32_t c : image.Pixels)
                EXPECT_EQ(c, Picture[0]);
        }
    }
}

// Helpers to lie in a header.
void Set32(std::vector<uint8_t>& f, std::size_t at, uint32_t v) {
    // Low byte first: uint32_t(-3) is 0xFFFFFFFD and is written as FD FF FF FF, which is how a
    // case stores a negative height. at + 3 must lie inside the file.
    for (int k = 0; k < 4; ++k)
        f[at + k] = uint8_t(v >> (8 * k));
}
void Set16(std::vector<uint8_t>& f, std::size_t at, uint32_t v) {
    f[at] = uint8_t(v);
    f[at + 1] = uint8_t(v >> 8);
}

// Lie is a plain function pointer, so the lambdas in the table cannot capture; they work out what
// they need, such as the size, from the file they are given.
struct LieCase {
    const char* Name;
    BmpLayout Layout;
    void (*Lie)(std::vector<uint8_t>&);
    bool Reads; // true: reads (clamped); false: fails
};

// The offsets from 18 up fit the 40-byte header, so no case here uses the 12-byte one. The width
// of 9 is deliberate: at 24 bits, rows of 7 and 8 pixels both take 24 bytes, so a width of 8 would
// not ask for more data than there is, while 9 needs 28 bytes a row.
const LieCase LieCases[] = {
    {"not BM", {}, [](std::vector<uint8_t>& f) { f[0] = 'X'; }, false},
    {"pixel offset past the end",
     {},
     [](std::vector<uint8_t>& f) { Set32(f, 10, 1u << 30); },
     false},
    {"pixel offset near the end",
     {},
     [](std::vector<uint8_t>& f) { Set32(f, 10, uint32_t(f.size() - 4)); },
     false},
    {"header larger than the file",
     {},
     [](std::vector<uint8_t>& f) { Set32(f, 14, uint32_t(f.size())); },
     false},
    {"unknown header size", {}, [](std::vector<uint8_t>& f) { Set32(f, 14, 20); }, false},
    {"width zero", {}, [](std::vector<uint8_t>& f) { Set32(f, 18, 0); }, false},
    {"width negative", {}, [](std::vector<uint8_t>& f) { Set32(f, 18, uint32_t(-7)); }, false},
    {"width absurd", {}, [](std::vector<uint8_t>& f) { Set32(f, 18, 0x7FFFFFFF); }, false},
    {"height absurd", {}, [](std::vector<uint8_t>& f) { Set32(f, 22, 1000000); }, false},
    {"height most negative", {}, [](std::vector<uint8_t>& f) { Set32(f, 22, 0x80000000u); }, false},
    {"wider than the data", {}, [](std::vector<uint8_t>& f) { Set32(f, 18, 9); }, false},
    {"bits per pixel 7", {}, [](std::vector<uint8_t>& f) { Set16(f, 28, 7); }, false},
    {"unknown compression", {}, [](std::vector<uint8_t>& f) { Set32(f, 30, 4); }, false},
    {"RLE8 claiming 24 bits",
     {8, false, 1, 40},
     [](std::vector<uint8_t>& f) { Set16(f, 28, 24); },
     false},
    {"RLE8 top-down",
     {8, false, 1, 40},
     [](std::vector<uint8_t>& f) { Set32(f, 22, uint32_t(-3)); },
     false},
    {"RLE8 of 16384 x 16384 in a few bytes",
     {8, false, 1, 40},
     [](std::vector<uint8_t>& f) {
         // 16384 * 16384 is 268435456 pixels, 1 GiB at four bytes each, so the reader has to weigh
         // the claimed size against the data it has.
         Set32(f, 18, 16384);
         Set32(f, 22, 16384);
     },
     false},
    {"palette count in the millions",
     {8, false, 0, 40},
     [](std::vector<uint8_t>& f) { Set32(f, 46, 5000000); },
     true},
    {"RLE8 run past the row and delta past the picture",
     {8, false, 1, 40},
     [](std::vector<uint8_t>& f) {
         const std::size_t at = f[10] | f[11] << 8;
         // A run of 250 pixels in a row of 7, then a delta of 255 right and 255 up, then a run of
         // 3 that starts outside the picture. The file must still read, with the excess dropped.
         const uint8_t codes[] = {250, 1, 0, 2, 255, 255, 3, 2};
         std::memcpy(&f[at], codes, sizeof codes);
     },
     true},
};

TEST(Bmp, LyingHeadersFailOrStayInsideTheFile) {
    for (const LieCase& c : LieCases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> file = MakeBmp(Picture, 7, 3, c.Layout);
        c.Lie(file);
        TBmpImage image;
        const bool read = BmpDecode(file.data(), file.size(), image);
        EXPECT_EQ(read, c.Reads);
        // This holds for failures too: an empty image gives 0 == 0 * 0.
        EXPECT_EQ(image.Pixels.size(), std::size_t(image.Width) * std::size_t(image.Height));
        if (!c.Reads) {
            EXPECT_EQ(image.Width, 0);
        }
    }
}

TEST(Bmp, PaletteCountLargerThanTheFileIsClampedToWhatIsThere) {
    std::vector<uint8_t> file = MakeBmp(Picture, 7, 3, {8, false, 0, 40});
    // The same lie as in the table, but here the colours are compared as well: the count must not
    // move the pixel data or disturb the real palette entries.
    Set32(file, 46, 5000000);
    TBmpImage image;
    ASSERT_TRUE(BmpDecode(file.data(), file.size(), image));
    EXPECT_EQ(image.Pixels, Picture);
}

// Damaged files of every layout: whatever the reader answers, it answers with a consistent
// picture (run under the address sanitizer, this also proves no read leaves the buffer).
TEST(Bmp, RandomlyDamagedFilesGiveConsistentResults) {
    // The fixed seed and the bare use of rng(), without a distribution, give the same damage on
    // each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (const LayoutCase& c : LayoutCases) {
        const std::vector<uint8_t> file = MakeBmp(*c.Colours, 7, 3, c.Layout);
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> damaged = file;
            // From 1 to 4 bytes are overwritten. Two may hit the same place, or a byte may get its
            // old value, so a round can leave the file intact and success is a valid answer.
            const int flips = 1 + int(rng() % 4);
            for (int k = 0; k < flips; ++k)
                damaged[rng() % damaged.size()] = uint8_t(rng());
            // Drops 0 to 7 bytes from the end, so damage to the header is also tried together with
            // missing data.
            damaged.resize(damaged.size() - rng() % 8);
            TBmpImage image;
            if (BmpDecode(damaged.data(), damaged.size(), image)) {
                ASSERT_GT(image.Width, 0);
                ASSERT_GT(image.Height, 0);
                ASSERT_EQ(image.Pixels.size(), std::size_t(image.Width) * image.Height);
            } else {
                ASSERT_TRUE(image.Pixels.empty());
            }
        }
    }
}

} // namespace
