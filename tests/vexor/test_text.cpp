// Text: the font format, widths, tinted and scaled drawing, line breaks, bad fonts.
#include "vexor_test.h"

#include <fstream>

using Text = EngineTest;

namespace {

// A font of two glyphs: 'A' a 4 x 8 white block advancing 5, 'B' a 4 x 8 block advancing 6,
// and a space that draws nothing; lines 10 pixels apart.
VexFont* LoadTestFont(const std::string& dir) {
    WritePng(dir + "/font.png", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    std::ofstream(dir + "/font.vfi") << "# test font\n"
                                        "vfi 1\n"
                                        "height 10\n"
                                        "glyph 65 0 0 4 8 0 0 5\n"
                                        "glyph 66 4 0 4 8 0 1 6\n"
                                        "glyph 32 0 0 0 0 0 0 3\n"
                                        "glyph 67 6 0 4 8 0 0 9\n"   // leaves the picture
                                        "glyph 68 0 0 4\n"           // does not parse
                                        "glyph 300 0 0 4 8 0 0 5\n"; // no such code
    return Text_LoadFontFromFile((dir + "/font.png").c_str(), (dir + "/font.vfi").c_str(), 0, 266);
}

} // namespace

TEST_F(Text, WidthIsTheWidestLineAtThatScale) {
    VexFont* font = LoadTestFont(TestDir());
    struct Case {
        const char* text;
        float scale, width;
    };
    const Case cases[] = {{"A", 1, 5},    {"AB", 1, 11},    {"AB", 2, 22},     {"AB", 0.5f, 5.5f},
                          {"A B", 1, 14}, {"AB\rA", 1, 11}, {"A\rABB", 1, 17}, {"ACD", 1, 5},
                          {"", 1, 0},     {"\r\r", 1, 0},   {"AB", 0, 0},      {"AB", -1, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Text_GetWidth(font, c.text, c.scale, 0), c.width)
            << "\"" << c.text << "\" at " << c.scale;
    EXPECT_FLOAT_EQ(Text_GetWidth(font, "AB", 1, 2), 15);
}

TEST_F(Text, DrawsTintedScaledGlyphsAndBreaksLinesAtCarriageReturn) {
    VexFont* font = LoadTestFont(TestDir());
    Text_Draw(font, 100, 100, "AB\rA", 2, 0, 255, 0x0000FF);
    EXPECT_EQ(ScreenRGB(104, 108), 0xFF0000u); // 'A': 8 x 16 at (100, 100)
    EXPECT_EQ(ScreenRGB(109, 104), 0u);        // gap between A (ends at 108) and B (from 110)
    EXPECT_EQ(ScreenRGB(114, 101), 0u);        // 'B' is drawn 1 pixel lower, 2 at scale 2
    EXPECT_EQ(ScreenRGB(114, 103), 0xFF0000u);
    EXPECT_EQ(ScreenRGB(104, 124), 0xFF0000u); // second line 20 pixels lower, same left edge
    EXPECT_EQ(ScreenRGB(114, 124), 0u);
    Text_Draw(font, 300, 100, "A", 1, 0, 128, 0x00FF00);
    int half = Green(ScreenRGB(302, 104));
    EXPECT_GE(half, 120);
    EXPECT_LE(half, 136);
}

TEST_F(Text, MissingOrBrokenFontsHaveNoGlyphs) {
    std::string dir = TestDir();
    WritePng(dir + "/font.png", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    std::ofstream(dir + "/noheader.vfi") << "glyph 65 0 0 4 8 0 0 5\n";
    WriteBytes(dir + "/garbage.png", {1, 2, 3});
    std::ofstream(dir + "/ok.vfi") << "vfi 1\nheight 10\nglyph 65 0 0 4 8 0 0 5\n";
    struct Case {
        std::string image, info;
    };
    const Case cases[] = {{dir + "/font.png", dir + "/none.vfi"},
                          {dir + "/none.png", dir + "/ok.vfi"},
                          {dir + "/garbage.png", dir + "/ok.vfi"},
                          {dir + "/font.png", dir + "/noheader.vfi"},
                          {dir + "/font.png", dir + "/garbage.png"}};
    for (const Case& c : cases) {
        VexFont* font = Text_LoadFontFromFile(c.image.c_str(), c.info.c_str(), 0, 266);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(Text_GetWidth(font, "AAA", 1, 0), 0) << c.image << " " << c.info;
        Text_Draw(font, 0, 0, "AAA", 1, 0, 255, 0xFFFFFF);
    }
    VexFont* none = Text_LoadFontFromFile(nullptr, nullptr, 0, 266);
    Text_Draw(none, 0, 0, "A", 1, 0, 255, 0xFFFFFF);
    Text_Draw(reinterpret_cast<VexFont*>(dir.data()), 0, 0, "A", 1, 0, 255, 0xFFFFFF);
    EXPECT_EQ(Text_GetWidth(reinterpret_cast<VexFont*>(dir.data()), "A", 1, 0), 0);
    Text_Draw(none, 0, 0, nullptr, 1, 0, 255, 0xFFFFFF);
    EXPECT_EQ(ScreenRGB(1, 1), 0u);
    // The good pair does draw, so the cases above failed for their own reasons.
    VexFont* ok =
        Text_LoadFontFromFile((dir + "/font.png").c_str(), (dir + "/ok.vfi").c_str(), 0, 266);
    EXPECT_EQ(Text_GetWidth(ok, "AAA", 1, 0), 15);
}
