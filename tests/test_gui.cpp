// The GUI toolkit: loading, the pointer, the one-shot click, the click sound and the widgets.
#include "fake_engine.h"

#include "gui/vexorgui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Nums = std::vector<double>;

// A piece of GuiTex as CSprite_Draw received it: destination, source, alpha.
struct Piece {
    double X, Y, W, H;
    // Source rectangle in texture pixels; a stretched piece takes a strip one pixel wide or high,
    // so SW or SH is 1 there.
    double SX, SY, SW, SH;
    double Alpha;
};

// Converts the recorded draws in call order, which lets ExpectPieces check the drawing order too.
// The checks are EXPECT because ASSERT can't be used in a function that returns a value.
std::vector<Piece> Pieces() {
    std::vector<Piece> out;
    for (const FakeCall& c : FakeCallsNamed("CSprite_Draw")) {
        EXPECT_EQ(c.Num[0], GuiTex->id);
        EXPECT_EQ(c.Num[10], 0); // angle
        EXPECT_EQ(c.Num[11], 1); // fx
        // Num[0] is the texture id, so the destination starts at 1, the source at 5 and the alpha
        // is at 9.
        out.push_back({c.Num[1], c.Num[2], c.Num[3], c.Num[4], c.Num[5], c.Num[6], c.Num[7],
                       c.Num[8], c.Num[9]});
    }
    return out;
}

// Compares position by position, so the same pieces in another order fail. The size check stops
// the loop from reading past the shorter list, but it leaves just this helper: the calling test
// goes on.
void ExpectPieces(const std::vector<Piece>& expected) {
    const std::vector<Piece> got = Pieces();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_EQ((Nums{got[i].X, got[i].Y, got[i].W, got[i].H}),
                  (Nums{expected[i].X, expected[i].Y, expected[i].W, expected[i].H}));
        EXPECT_EQ((Nums{got[i].SX, got[i].SY, got[i].SW, got[i].SH}),
                  (Nums{expected[i].SX, expected[i].SY, expected[i].SW, expected[i].SH}));
        EXPECT_EQ(got[i].Alpha, expected[i].Alpha);
    }
}

// A glyph as ASprite_Draw received it.
struct Glyph {
    double X, Y;
    // The character code less 31: 'A' is 65, so its frame is 34.
    int Frame;
};

// Checks what stays the same for each glyph, the 7 x 10 size and the last two arguments. The alpha
// in Num[6] differs between callers, so they check it themselves.
std::vector<Glyph> Glyphs() {
    std::vector<Glyph> out;
    for (const FakeCall& c : FakeCallsNamed("ASprite_Draw")) {
        EXPECT_EQ(c.Num[0], FontTex->id);
        EXPECT_EQ((Nums{c.Num[3], c.Num[4], c.Num[7], c.Num[8]}), (Nums{7, 10, 0, 1}));
        out.push_back({c.Num[1], c.Num[2], int(c.Num[5])});
    }
    return out;
}

// Sets the toolkit's globals directly instead of through GUI_Init, so no loading calls stand in
// the log. Calling it again starts a fresh log, which the tests that loop over cases or draw twice
// rely on.
void InstallWithTextures() {
    FakeEngine_Install();
    GuiTex = FakeMakeTexture(256, 256, "gui");
    FontTex = FakeMakeTexture(224, 100, "font");
    // An arbitrary handle; the click sound test expects it back as the first argument of Snd_Play.
    ClickSound = 7;
}

} // namespace

TEST(GuiCore, InitStartsSoundLoadsResourcesAndSetsTheLayout) {
    FakeEngine_Install();
    GUI_Init("Data/Gui");
    // An ASSERT, because the checks below pick calls by their index in this exact order.
    ASSERT_EQ(FakeCallNames(), (std::vector<std::string>{"Snd_Init", "Tex_LoadFromFile",
                                                         "Tex_LoadFromFile", "Tex_SetFramesSize",
                                                         "Snd_LoadFromFile", "Key_LoadLayout"}));
    const auto& c = Fake.Calls;
    EXPECT_EQ(c[1].Str, "Data/Gui/Gui.tga");
    EXPECT_EQ((Nums{c[1].Num[0], c[1].Num[1]}), (Nums{0, 0}));
    EXPECT_EQ(c[2].Str, "Data/Gui/Thefont.tga");
    EXPECT_EQ((Nums{c[2].Num[0], c[2].Num[1]}), (Nums{0, 0}));
    // The frame size can be set only once the font texture exists, hence its place after both
    // loads. GUI_Text advances by the same 7 and 10.
    EXPECT_EQ(c[3].Num, (Nums{double(FontTex->id), 7, 10}));
    EXPECT_EQ(c[4].Str, "Data/Gui/buttonclick.wav");
    EXPECT_EQ(c[4].Num[0], 1);
    EXPECT_EQ(c[5].Str, "00000419");
    // Num[2] of a load is the id of the texture it made, so this ties GuiTex to Gui.tga and not to
    // the font.
    EXPECT_EQ(GuiTex->id, c[1].Num[2]);
    EXPECT_NE(GuiTex, FontTex);
    EXPECT_EQ(ClickSound, FakeSoundHandle("Data/Gui/buttonclick.wav"));
}

TEST(GuiCore, PointerComesFromTheEngineOnlyAtUpdate) {
    FakeEngine_Install();
    FakeMouse(123, 456);
    GUI_Update();
    EXPECT_EQ(CursorX, 123);
    EXPECT_EQ(CursorY, 456);
    // Moving the pointer between two updates changes nothing the frame sees.
    FakeMouse(5, 6);
    EXPECT_EQ(CursorX, 123);
    // The hit test uses the stored pointer as well: 123 lies in 120..125 and 456 in 450..460,
    // while the engine's new position (5, 6) would miss.
    EXPECT_TRUE(GUI_MouseIn(120, 450, 5, 10));
    GUI_Update();
    EXPECT_EQ(CursorX, 5);
    EXPECT_EQ(CursorY, 6);
}

// The test is X <= pointer <= X + W, and likewise for Y. A zero size therefore still holds one
// point, and a negative one asks for something like 10 <= x <= 5, which no pointer meets.
TEST(GuiCore, MouseInIncludesBothEdgesAndNegativeSizesHoldNothing) {
    struct Case {
        int32_t Cx, Cy;
        float X, Y, W, H;
        bool In;
    };
    const Case cases[] = {
        {10, 20, 10, 20, 30, 40, true},           // top-left corner
        {40, 60, 10, 20, 30, 40, true},           // bottom-right corner
        {41, 60, 10, 20, 30, 40, false},          // one pixel right
        {40, 61, 10, 20, 30, 40, false},          // one pixel below
        {9, 30, 10, 20, 30, 40, false},           // one pixel left
        {20, 19, 10, 20, 30, 40, false},          // one pixel above
        {10, 20, 10, 20, 0, 0, true},             // a single point
        {10, 20, 10, 20, -5, 40, false},          // negative width
        {5, 20, 10, 20, -5, 40, false},           // where a negative width would reach
        {10, 20, 10, 20, 30, -1, false},          // negative height
        {11, 21, 10.5f, 20.5f, 0.5f, 0.5f, true}, // fractional edges, summed first
    };
    for (const Case& c : cases) {
        FakeEngine_Install();
        // Set after the install and without GUI_Update, which would replace them with the engine's
        // pointer.
        CursorX = c.Cx;
        CursorY = c.Cy;
        EXPECT_EQ(GUI_MouseIn(c.X, c.Y, c.W, c.H), c.In)
            << c.Cx << "," << c.Cy << " in " << c.X << "," << c.Y << "," << c.W << "," << c.H;
    }
}

// A click needs the latch from the last GUI_EndFrame to be set and the button to be up now. The
// first asker uses it up, so two widgets can't both act on one click.
TEST(GuiCore, AClickIsTheReleaseAfterAFrameThatSawThePress) {
    // Per frame: the button's state during the frame, whether anyone asks, and what the first
    // and a second asker get. GUI_EndFrame closes each frame.
    struct Frame {
        bool Held;
        bool Ask;
        // What the first asker gets; the second is expected to get false in each frame.
        bool First;
    };
    struct Case {
        const char* Name;
        std::vector<Frame> Frames;
    };
    // In the untaken click, frame 1 ends with the latch set and frame 2 has the button up but
    // nobody asks. The end of frame 2 then latches the released button, so the asker in frame 3
    // gets false.
    const Case cases[] = {
        {"press seen, then release", {{true, true, false}, {false, true, true}}},
        {"held for many frames",
         {{true, true, false},
          {true, true, false},
          {true, true, false},
          {false, true, true},
          {false, true, false}}},
        {"press and release between two frame ends", {{false, true, false}, {false, true, false}}},
        {"click nobody takes in its frame is gone",
         {{true, true, false}, {false, false, false}, {false, true, false}}},
        {"release with the button down again is no click",
         {{true, true, false}, {true, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeEngine_Install();
        for (size_t i = 0; i < c.Frames.size(); ++i) {
            const Frame& f = c.Frames[i];
            // The order inside a frame matters: button state first, then the askers, and
            // GUI_EndFrame last. Latching before the askers would overwrite the press they compare
            // with, and the release would be lost.
            FakeHoldMouse(1, f.Held);
            if (f.Ask) {
                EXPECT_EQ(GUI_Clicked(), f.First) << "frame " << i;
                EXPECT_FALSE(GUI_Clicked()) << "second asker, frame " << i;
            }
            GUI_EndFrame();
        }
    }
}

TEST(GuiCore, EndFrameLatchesButtonOne) {
    FakeEngine_Install();
    // Button 2 must not reach the latch, or releasing it would count as a click.
    FakeHoldMouse(2, true);
    GUI_EndFrame();
    EXPECT_FALSE(MouseLatch1);
    FakeHoldMouse(1, true);
    GUI_EndFrame();
    EXPECT_TRUE(MouseLatch1);
}

TEST(GuiCore, ClickSoundPlaysOnceAtTheClickVolume) {
    struct Case {
        uint8_t Volume;
        double Level;
    };
    // The level is (volume - 100) * 50: 60 gives -40 * 50 = -2000, and 0 gives -5000.
    for (const Case& c : {Case{100, 0}, Case{60, -2000}, Case{0, -5000}}) {
        InstallWithTextures();
        ClickVolume = c.Volume;
        GUI_ClickSound();
        ASSERT_EQ(FakeCount("Snd_Play"), 1);
        EXPECT_EQ(FakeCallsNamed("Snd_Play")[0].Num, (Nums{7, 0, c.Level, 0, 0}));
    }
}

TEST(GuiText, PlacesGlyphsOnWholePixelsWithLineBreaks) {
    struct Case {
        const char* Name;
        std::string Text;
        bool Centered;
        float X, Y;
        std::vector<Glyph> Expected;
    };
    // The text origin is rounded first, halves to even, and the glyph then sits 2 right and 4
    // below it: 10.5 becomes 10, so X is 12, and 20.5 becomes 20, so Y is 24. Glyphs advance by 7.
    // A '\r' draws nothing, goes back to the first column and moves down 10. Codes are read as
    // unsigned bytes, so 0xFF gives frame 255 - 31 = 224.
    const Case cases[] = {
        {"left, halves to even", "AB", false, 10.5f, 20.5f, {{12, 24, 34}, {19, 24, 35}}},
        {"left, rounds up", "A", false, 11.5f, 3.6f, {{14, 8, 34}}},
        // 100 - 7 * 4 / 2 - 1 = 85
        {"centred, even length",
         "abcd",
         true,
         100,
         0,
         {{87, 4, 66}, {94, 4, 67}, {101, 4, 68}, {108, 4, 69}}},
        // 100 - 10.5 - 1 = 88.5, nearest even 88
        {"centred, odd length", "abc", true, 100, 0, {{90, 4, 66}, {97, 4, 67}, {104, 4, 68}}},
        {"line break", "A\rBC", false, 0, 0, {{2, 4, 34}, {2, 14, 35}, {9, 14, 36}}},
        // Centring counts the line break too: 50 - 7 * 3 / 2 - 1 = 38.5 -> 38
        {"centred with a line break", "A\rB", true, 50, 0, {{40, 4, 34}, {40, 14, 35}}},
        {"ending in a line break", "A\r", false, 0, 0, {{2, 4, 34}}},
        {"empty", "", true, 0, 0, {}},
        {"space and the last code", std::string(" \xFF"), false, 0, 0, {{2, 4, 1}, {9, 4, 224}}},
        {"control character", std::string("\x05"), false, 0, 0, {{2, 4, -26}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallWithTextures();
        GUI_Text(c.Text, c.Centered, c.X, c.Y, 77);
        const std::vector<Glyph> got = Glyphs();
        // Must be fatal, since the loop indexes both lists by the number of glyphs drawn.
        ASSERT_EQ(got.size(), c.Expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].X, c.Expected[i].X) << i;
            EXPECT_EQ(got[i].Y, c.Expected[i].Y) << i;
            EXPECT_EQ(got[i].Frame, c.Expected[i].Frame) << i;
        }
        for (const FakeCall& call : FakeCallsNamed("ASprite_Draw"))
            EXPECT_EQ(call.Num[6], 77);
    }
}

// The result is 0 with the pointer outside, 1 over the button and 2 for a click. The look is a
// separate matter: holding the button down over it changes the look to 2 but the result stays 1,
// and the click frame already shows the hover look again.
TEST(GuiButton, LooksAndResultFollowThePointerAndTheButton) {
    struct Case {
        const char* Name;
        int32_t Cx, Cy;
        bool Held;  // button 1 now
        bool Latch; // button 1 held at the last frame end
        // Row of button pictures in GuiTex: 0 idle, 1 pointer over it, 2 held down.
        int Look;
        int Result;
        int Sounds;
    };
    // The hover rectangle includes its far edges, so (200, 124) is still on a button at (100, 100)
    // that is 100 wide and 24 high.
    const Case cases[] = {
        {"pointer elsewhere", 5, 5, false, false, 0, 0, 0},
        {"pointer elsewhere, button held", 5, 5, true, true, 0, 0, 0},
        {"held elsewhere, released elsewhere", 5, 5, false, true, 0, 0, 0},
        {"pointer over it", 150, 110, false, false, 1, 1, 0},
        {"held over it", 150, 110, true, true, 2, 1, 0},
        {"released over it", 150, 110, false, true, 1, 2, 1},
        {"on the right edge", 200, 124, false, true, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallWithTextures();
        CursorX = c.Cx;
        CursorY = c.Cy;
        FakeHoldMouse(1, c.Held);
        // Stands in for the GUI_EndFrame of the frame before.
        MouseLatch1 = c.Latch;
        EXPECT_EQ(GUI_Button("", false, 100, 100, 100), c.Result);
        // The looks lie below one another, 24 pixels apart, so look 2 starts at row 48.
        const double ly = 24.0 * c.Look;
        // The two 16-pixel caps leave 100 - 32 = 68 for the middle, which stretches a single
        // source column. Both caps are drawn before it.
        ExpectPieces({
            {100, 100, 16, 24, 0, ly, 16, 24, 255},  // left cap
            {184, 100, 16, 24, 16, ly, 16, 24, 255}, // right cap at X + inner + 16
            {116, 100, 68, 24, 16, ly, 1, 24, 255},  // middle, inner = 68
        });
        EXPECT_EQ(FakeCount("Snd_Play"), c.Sounds);
    }
}

TEST(GuiButton, CaptionCentredOrLeftInFullOpacity) {
    InstallWithTextures();
    // Centred: 100 + 16 + 34 = 150, minus 7 * 2 / 2 + 1 = 142, glyph at 144.
    GUI_Button("OK", true, 100, 100.5f, 100);
    std::vector<Glyph> g = Glyphs();
    ASSERT_EQ(g.size(), 2u);
    // The caption starts 4 below the button's top: 100.5 + 4 = 104.5 rounds to the even 104, and
    // the glyph offset of 4 gives 108. Rounding halves up would give 109.
    EXPECT_EQ((Nums{g[0].X, g[0].Y, g[1].X}), (Nums{144, 108, 151}));
    for (const FakeCall& call : FakeCallsNamed("ASprite_Draw"))
        EXPECT_EQ(call.Num[6], 255);

    // Clears the log; otherwise Glyphs() would return the first caption's two glyphs as well.
    InstallWithTextures();
    GUI_Button("OK", false, 100, 100, 100);
    g = Glyphs();
    ASSERT_EQ(g.size(), 2u);
    // A left caption starts right after the cap: 100 + 16, plus the glyph offset of 2, is 118.
    EXPECT_EQ((Nums{g[0].X, g[0].Y}), (Nums{118, 108}));
}

// With a width of 20 the inner width is 20 - 32 = -12, and it goes into the drawing unclamped: the
// right cap lands at 100 - 12 + 16 = 104. The hover test uses the given width, 100..120, so 119
// hits and 121 misses.
TEST(GuiButton, NarrowButtonKeepsItsHoverRectangle) {
    InstallWithTextures();
    CursorX = 119;
    CursorY = 0;
    EXPECT_EQ(GUI_Button("", false, 100, 0, 20), 1);
    ExpectPieces({
        {100, 0, 16, 24, 0, 24, 16, 24, 255},
        {104, 0, 16, 24, 16, 24, 16, 24, 255}, // right cap left of X + 16
        {116, 0, -12, 24, 16, 24, 1, 24, 255}, // negative middle width
    });
    CursorX = 121;
    EXPECT_EQ(GUI_Button("", false, 100, 0, 20), 0);
}

// The buttons cover 100..200 and 120..220, so x = 150 is in both. The order of the calls decides:
// the first takes the click and plays the sound, the second finds it used up and reports just the
// hover.
TEST(GuiButton, OnlyTheFirstOfTwoOverlappingButtonsGetsTheClick) {
    InstallWithTextures();
    CursorX = 150;
    CursorY = 110;
    MouseLatch1 = true; // the press was seen at the last frame end
    EXPECT_EQ(GUI_Button("", false, 100, 100, 100), 2);
    EXPECT_EQ(GUI_Button("", false, 120, 100, 100), 1);
    EXPECT_EQ(FakeCount("Snd_Play"), 1);
}

// W and H are the inner size, so the panel covers W + 32 by H + 32, unlike GUI_Window, whose size
// is the outer one. The four values are rounded separately, before any piece is placed.
TEST(GuiPanel, RoundsItsRectangleAndDrawsNinePieces) {
    struct Case {
        const char* Name;
        float X, Y, W, H;
        double RX, RY, RW, RH; // rounded
    };
    // A height of 0 puts the lower corners directly under the upper ones. With -12 they start at Y
    // + 4 and cover part of them, so the drawing order shows.
    const Case cases[] = {
        {"fractional, halves to even", 10.5f, 11.5f, 20.4f, 0.5f, 10, 12, 20, 0},
        {"one-line strip", 4, 444, 280, 0, 4, 444, 280, 0},
        {"overlapping strip", -42.6f, 33, 60, -12, -43, 33, 60, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallWithTextures();
        GUI_Panel(200, c.X, c.Y, c.W, c.H);
        const double X = c.RX, Y = c.RY, W = c.RW, H = c.RH;
        // Corners clockwise from the top left, then the bottom, top, left and right edges, and the
        // centre last. GUI_Window uses the same order.
        ExpectPieces({
            {X, Y, 16, 16, 112, 0, 16, 16, 200},
            {X + W + 16, Y, 16, 16, 128, 0, 16, 16, 200},
            {X + W + 16, Y + H + 16, 16, 16, 128, 16, 16, 16, 200},
            {X, Y + H + 16, 16, 16, 112, 16, 16, 16, 200},
            {X + 16, Y + H + 16, W, 16, 128, 16, 1, 16, 200},
            {X + 16, Y, W, 16, 128, 0, 1, 16, 200},
            {X, Y + 16, 16, H, 112, 16, 16, 1, 200},
            {X + W + 16, Y + 16, 16, H, 128, 16, 16, 1, 200},
            {X + 16, Y + 16, W, H, 128, 16, 1, 1, 200},
        });
    }
}

TEST(GuiWindow, NinePiecesAtTheExactPositionAndTheCaption) {
    InstallWithTextures();
    GUI_Window("Hi", 255, 10, 10, 620, 460);
    // The 24-pixel corners lie inside the given size: the right ones at 10 + 620 - 24 = 606, the
    // lower ones at 10 + 460 - 24 = 446. What is left for the stretched pieces is 620 - 48 = 572
    // by 460 - 48 = 412.
    ExpectPieces({
        {10, 10, 24, 24, 64, 0, 24, 24, 255},
        {606, 10, 24, 24, 88, 0, 24, 24, 255},
        {606, 446, 24, 24, 88, 24, 24, 24, 255}, // bottom-right corner
        {10, 446, 24, 24, 64, 24, 24, 24, 255},
        {34, 446, 572, 24, 88, 24, 1, 24, 255},
        {34, 10, 572, 24, 88, 0, 1, 24, 255},
        {10, 34, 24, 412, 64, 24, 24, 1, 255},
        {606, 34, 24, 412, 88, 24, 24, 1, 255},
        {34, 34, 572, 412, 88, 24, 1, 1, 255},
    });
    // The caption at (X + 4, Y + 2) on whole pixels.
    const std::vector<Glyph> g = Glyphs();
    ASSERT_EQ(g.size(), 2u);
    // 10 + 4 + 2 = 16 across and 10 + 2 + 4 = 16 down: the caption's offset plus that of the
    // glyph.
    EXPECT_EQ((Nums{g[0].X, g[0].Y, double(g[0].Frame)}), (Nums{16, 16, 'H' - 31.0}));
    EXPECT_EQ(g[1].X, 23);
}

// Unlike a panel, a window keeps its fractions. The positions used here are exact in a float, so
// plain equality holds.
TEST(GuiWindow, FractionalPositionIsNotRounded) {
    InstallWithTextures();
    GUI_Window("", 99, 10.25f, 5.5f, 100, 60);
    const std::vector<Piece> got = Pieces();
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ((Nums{got[0].X, got[0].Y}), (Nums{10.25, 5.5}));
    // Piece 2 is the bottom-right corner: 10.25 + 100 - 24 = 86.25 and 5.5 + 60 - 24 = 41.5.
    EXPECT_EQ((Nums{got[2].X, got[2].Y}), (Nums{86.25, 41.5}));
    EXPECT_EQ(got[8].Alpha, 99);
}
