// Frame drawing: the level scene and its camera clamp, the rewind, flash, dark and final
// screens, the text and figure helpers, and the cursor on top.
#include "fake_engine.h"

#include "content/cp1251.h"
#include "content/u_const.h"
#include "game/draw_frame.h"
#include "game/drawing.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Nums = std::vector<double>;

// Only the address of this byte matters: it gives GameFont a non-null value, and the tests never
// read a font through it.
char FontToken;

// The fake engine with the game's textures and font in place.
void InstallScene() {
    // The install has to come first and to empty the shared game state as well. Loops below call
    // this again for each case, then push one hero and expect a single figure, so leftovers would
    // break the counts.
    FakeEngine_Install();
    TexBackdrop = FakeMakeTexture(100, 70, "backdrop");
    TexLevel = FakeMakeTexture(100, 70, "level");
    TexCursor = FakeMakeTexture(64, 64, "cursor");
    TexShow = FakeMakeTexture(640, 480, "show");
    GuiTex = FakeMakeTexture(256, 256, "gui");
    FontTex = FakeMakeTexture(224, 100, "font");
    GameFont = reinterpret_cast<VexFont*>(&FontToken);
    GameState = gsPlay;
}

// Braces zero the fields that are not set here, so a test hero differs from another only by its
// arguments.
THero MakeHero(int32_t x, int32_t y, bool active, bool hidden) {
    THero h{};
    h.X = x;
    h.Y = y;
    h.Active = active;
    h.Hidden = hidden;
    h.Name = "Bob";
    h.Hello = "Hi";
    return h;
}

// The texts drawn in the game font, in order.
std::vector<std::string> GameTexts() {
    std::vector<std::string> out;
    for (const FakeCall& c : FakeCallsNamed("Text_Draw"))
        out.push_back(c.Str);
    return out;
}

// Pr2D_Rect calls of one colour.
int RectsOfColour(int32_t colour) {
    int n = 0;
    // The recorded numbers of a rectangle are left, top, width, height, colour, alpha and a last
    // flag, which puts the colour at index 4.
    for (const FakeCall& c : FakeCallsNamed("Pr2D_Rect"))
        if (c.Num[4] == colour) ++n;
    return n;
}

} // namespace

// Pins the whole draw list, because the order decides what covers what: drops, player, bubbles and
// water come after the backdrop but before the level, while animations and heroes lie over the
// level and the cursor ends the frame.
TEST(LevelScene, SmallSceneInOrderAtItsPositions) {
    InstallScene();
    // The camera is added to cell positions, so -5 means that the view starts at cell 5. The
    // screen shows 80 by 60 cells of 8 pixels, and the player at column 20 gets left edge (-5 + 20
    // - 0.5) * 8 = 116.
    CamX = -5;
    CamY = -3;
    DripCount = 1;
    // Drips, drops and bubbles are filled from index 1, with the count naming the last used
    // element.
    DripSources[1] = {10, 6, 20};
    DropCount = 1;
    Drops[1] = {12.5f, 7.25f, 0.1f};
    PlayerX = 20;
    PlayerY = 30;
    BubbleCount = 1;
    // A bubble's position is in pixels, not cells, so only the camera is scaled: 200 - 5 * 8 = 160
    // and 100 - 3 * 8 = 76.
    Bubbles[1] = {200, 100, -1, 0, 0, 3};
    // The corners are cells. The left edge is (-5 + 30 - 0.5) * 8 = 196, and the size is the plain
    // difference of the corners: (50 - 30) * 8 = 160 by (45 - 40) * 8 = 40.
    WaterRegs.push_back({30, 40, 50, 45});
    VexTexture* anim = FakeMakeTexture(64, 24, "anim");
    // The 16 by 24 frame is drawn eight times larger, as 128 by 192 pixels, with its left edge at
    // (-5 + 15 - 0.5) * 8 = 76.
    AnimSprites.push_back({anim, 15, 8, 16, 24, 2, 3, 0});
    Heroes.push_back(MakeHero(60, 40, true, false)); // out of reach: no prompt
    CursorX = 300;
    CursorY = 200;

    DrawFrame();

    const double backdrop = TexBackdrop->id, level = TexLevel->id;
    const std::vector<std::pair<std::string, Nums>> expected = {
        {"CSprite_Draw", {backdrop, 0, 0, 640, 480, 5, 3, 80, 60, 255, 0, 1}},
        // forming drop: ((10 - 5 - 0.5) * 8 + 2, (6 - 3 - 0.5 - 20 / 40) * 8)
        {"Pr2D_Rect", {38, 16, 3, 3, 0xFF0000, 128, 1}},
        // falling drop: ((-5 + 12.5 - 0.5) * 8 + 2, (-3 + 7.25 + 0.5) * 8)
        {"Pr2D_Rect", {58, 38, 3, 3, 0xFF0000, 128, 1}},
        // the player: body then head
        {"Pr2D_Rect", {116, 192, 7, 31, 0x0088FF, 255, 1}},
        {"Pr2D_Rect", {116, 192, 7, 7, 0x4488, 255, 1}},
        {"Pr2D_Circle", {160, 76, 3, 0xFFFFFF, 255, 32, 0}},
        {"Pr2D_Rect", {196, 292, 160, 40, 0xFF0000, 64, 1}},
        {"CSprite_Draw", {level, 0, 0, 640, 480, 5, 3, 80, 60, 255, 0, 1}},
        {"ASprite_Draw", {double(anim->id), 76, 48, 128, 192, 3, 255, 0, 1}},
        // the hero half a cell higher: ((-5 + 60 - 0.5) * 8, (-3 + 39.5 + 1) * 8 - 32)
        {"Pr2D_Rect", {436, 268, 7, 31, 0x0088FF, 255, 1}},
        {"Pr2D_Rect", {436, 268, 7, 7, 0x222222, 255, 1}},
        {"SSprite_Draw", {double(TexCursor->id), 268, 168, 64, 64, 255, 0, 1}},
    };
    // A fatal check, since the loop below indexes both lists by the same number. The printed names
    // show which call is extra or absent.
    ASSERT_EQ(Fake.Calls.size(), expected.size()) << ::testing::PrintToString(FakeCallNames());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Fake.Calls[i].Name, expected[i].first) << i;
        EXPECT_EQ(Fake.Calls[i].Num, expected[i].second) << i << " " << expected[i].first;
    }
    // On a 100 by 70 level the camera may lie between -20 and 0 across and between -10 and 0 down,
    // so the clamp must leave these values alone.
    EXPECT_EQ(CamX, -5);
    EXPECT_EQ(CamY, -3);
}

TEST(LevelScene, EmptyCollectionsDrawOnlyBackdropPlayerAndLevel) {
    InstallScene();
    CamX = -1;
    CamY = -1;
    DrawFrame();
    EXPECT_EQ(FakeCallNames(), (std::vector<std::string>{"CSprite_Draw", "Pr2D_Rect", "Pr2D_Rect",
                                                         "CSprite_Draw", "SSprite_Draw"}));
}

// The clamp works on the global camera itself, so a later reader of CamX and CamY sees the same
// view that was drawn.
TEST(LevelScene, CameraIsClampedToTheLevelAndStoredBack) {
    struct Case {
        const char* Name;
        int W, H;
        float CamX, CamY;
        float ExpX, ExpY;
    };
    // The limits are 0 at the start and 80 - W or 60 - H at the end. For W = 200, -150 becomes 80
    // - 200 = -120. For W = 60 the end limit is 20, above 0, and it wins over the start limit, so
    // -10 becomes 20.
    const Case cases[] = {
        {"inside", 200, 100, -50, -20, -50, -20},
        {"narrow level sits at the right edge", 60, 100, -10, -5, 20, -5},
        {"low level sits at the bottom edge", 200, 40, -10, -5, -10, 20},
        {"before the start", 200, 100, 0.3f, 0.7f, 0, 0},
        {"past the end", 200, 100, -150, -45, -120, -40},
        {"exactly the screen", 80, 60, 3, -2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallScene();
        // Must follow InstallScene, which puts a 100 by 70 texture here. The limits come from the
        // size of this texture.
        TexLevel = FakeMakeTexture(c.W, c.H, "level");
        CamX = c.CamX;
        CamY = c.CamY;
        DrawFrame();
        EXPECT_EQ(CamX, c.ExpX);
        EXPECT_EQ(CamY, c.ExpY);
        const auto sprites = FakeCallsNamed("CSprite_Draw");
        // One sprite is the backdrop and the other the level. Both must be cut from the same
        // cells, or they would slide against each other.
        ASSERT_EQ(sprites.size(), 2u);
        for (const FakeCall& s : sprites)
            EXPECT_EQ((Nums{s.Num[5], s.Num[6], s.Num[7], s.Num[8]}),
                      (Nums{-c.ExpX, -c.ExpY, 80, 60}));
        // The player is drawn under the clamped camera.
        EXPECT_EQ(FakeCallsNamed("Pr2D_Rect")[0].Num[0], (c.ExpX + 0 - 0.5) * 8);
    }
}

// Hidden takes away only the figure, while the prompt and the talk depend on Active and on the
// distance to the player.
TEST(LevelScene, HeroesDrawAndTalkByActiveAndHidden) {
    struct Case {
        const char* Name;
        bool Active, Hidden;
        int32_t X;
        bool Figure, Prompt, Talks;
    };
    const Case cases[] = {
        {"active, near", true, false, 10, true, true, true},
        {"hidden, near", true, true, 10, false, true, true},
        {"inactive, near", false, false, 10, false, false, false},
        {"inactive hidden, near", false, true, 10, false, false, false},
        {"active, out of reach", true, false, 40, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallScene();
        CamX = CamY = 0;
        PlayerX = 5;
        PlayerY = 20;
        Heroes.push_back(MakeHero(c.X, 20, c.Active, c.Hidden));
        // 84 is the T key. It is held in all the cases, so whether a talk starts is decided by the
        // hero alone, here 5 or 35 columns from the player.
        FakeHoldKey(84, true);
        DrawFrame();
        // This is the head colour of heroes. The player's head is 0x4488 and both bodies share one
        // colour, so counting heads tells them apart.
        EXPECT_EQ(RectsOfColour(0x222222), c.Figure ? 1 : 0);
        const std::vector<std::string> texts = GameTexts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "T"), c.Prompt ? 1 : 0);
        EXPECT_EQ(GameState, c.Talks ? gsTalk : gsPlay);
    }
}

// The colour follows the parity of SequenceTime. The case -1 matters because -1 % 2 is -1 in C++,
// so a comparison with 1 would take it for even and draw white.
TEST(Screens, FlashIsWhiteOnEvenCountsAndBlackOnOdd) {
    struct Case {
        int32_t Time;
        double Colour;
    };
    for (const Case& c : {Case{10, 0xFFFFFF}, Case{9, 0}, Case{8, 0xFFFFFF}, Case{-1, 0}}) {
        SCOPED_TRACE(c.Time);
        InstallScene();
        GameState = gsFlash;
        SequenceTime = c.Time;
        DrawFrame();
        ASSERT_EQ(FakeCallNames(), (std::vector<std::string>{"Pr2D_Rect", "SSprite_Draw"}));
        EXPECT_EQ(Fake.Calls[0].Num, (Nums{0, 0, 640, 480, c.Colour, 255, 1}));
    }
}

// The countdown has three borders: no text down to 180, the first line from 179 to 91, the second
// from 90 to 1, and the last at 0. The cases sit on both sides of each border.
TEST(Screens, FinalScreenTextsFollowTheCountdown) {
    // The expected texts are converted because the game draws CP1251, one byte a letter. In UTF-8
    // a Cyrillic letter takes two bytes, and both the comparison and the width below would fail.
    const std::string fate = Utf8ToCp1251("К сожалению это ваша судьба.");
    const std::string hell = "WELCOME TO THE HELL";
    const std::string home = Utf8ToCp1251("Чувствуйте себя как дома. ESC");
    struct Case {
        int32_t Time;
        std::string Text; // empty: none
        double Y, Scale, Alpha;
    };
    const Case cases[] = {
        {200, "", 0, 0, 0},        {180, "", 0, 0, 0},        {179, fate, 304, 1.0, 255},
        {91, fate, 304, 1.0, 255}, {90, hell, 308, 0.6, 128}, {1, hell, 308, 0.6, 128},
        {0, home, 308, 0.6, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Time);
        InstallScene();
        GameState = gsFinale;
        SequenceTime = c.Time;
        DrawFrame();
        // The player's figure in the middle of the screen, cell (40, 30).
        const auto rects = FakeCallsNamed("Pr2D_Rect");
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0].Num, (Nums{316, 216, 7, 31, 0x0088FF, 255, 1}));
        EXPECT_EQ(rects[1].Num, (Nums{316, 216, 7, 7, 0x4488, 255, 1}));
        const auto texts = FakeCallsNamed("Text_Draw");
        // Without a text there is nothing to index, so the case ends here after checking that none
        // was drawn.
        if (c.Text.empty()) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Str, c.Text);
        // The fake engine measures 10 pixels a character times the scale. The 19 characters of the
        // second line at 0.6 give 114, so it starts at 320 - 57 = 263. The scale goes through
        // float because 0.6f is not equal to the double 0.6.
        const double width = 10.0 * double(c.Text.size()) * float(c.Scale);
        EXPECT_FLOAT_EQ(texts[0].Num[1], float(320 - width / 2));
        EXPECT_EQ(texts[0].Num[2], c.Y);
        EXPECT_FLOAT_EQ(texts[0].Num[3], float(c.Scale));
        EXPECT_EQ((Nums{texts[0].Num[5], texts[0].Num[6]}), (Nums{c.Alpha, 0xFFFFFF}));
        EXPECT_FALSE(Fake.QuitCalled);
    }
}

TEST(Screens, EscOnTheFinalScreenQuitsAndFinishesTheFrame) {
    InstallScene();
    GameState = gsFinale;
    SequenceTime = 0;
    FakeHoldKey(27, true);
    // The held button makes the end of the frame visible: the latch checked below is set only if
    // the frame runs on past the quit.
    FakeHoldMouse(1, true);
    DrawFrame();
    EXPECT_TRUE(Fake.QuitCalled);
    const std::vector<std::string> names = FakeCallNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "VE_Quit");
    EXPECT_EQ(names.back(), "SSprite_Draw");
    EXPECT_TRUE(MouseLatch1); // GUI_EndFrame ran after the quit
}

// Esc during the intro is handled by FastTick, so it is not among these states.
TEST(Screens, EscElsewhereDoesNotQuit) {
    for (int32_t state : {gsPlay, gsRewind, gsFlash, gsDark}) {
        InstallScene();
        GameState = state;
        FakeHoldKey(27, true);
        DrawFrame();
        EXPECT_FALSE(Fake.QuitCalled) << state;
    }
}

TEST(Screens, RewindShowsItsLineCentred) {
    InstallScene();
    GameState = gsRewind;
    DrawFrame();
    const std::string text = Utf8ToCp1251("Нет, это не мои воспоминания, я решил другое...");
    ASSERT_EQ(FakeCallNames(),
              (std::vector<std::string>{"Text_GetWidth", "Text_Draw", "SSprite_Draw"}));
    const FakeCall& draw = Fake.Calls[1];
    EXPECT_EQ(draw.Str, text);
    EXPECT_FLOAT_EQ(draw.Num[1], float(320 - 10.0 * double(text.size()) * 0.6f / 2));
    // Position across and scale are compared apart from these, with a float tolerance, since 0.6
    // has no exact binary form. The numbers here are whole and must match exactly.
    EXPECT_EQ((Nums{draw.Num[0], draw.Num[2], draw.Num[4], draw.Num[5], draw.Num[6]}),
              (Nums{1, 236, 0, 255, 0x444444}));
    EXPECT_FLOAT_EQ(draw.Num[3], 0.6f);
}

// A state value that the drawing does not know must behave like the dark screen: no scene, but
// still a cursor and a finished frame.
TEST(Screens, DarkAndUnknownStatesDrawOnlyTheCursor) {
    for (int32_t state : {gsDark, 8, -1, 1000}) {
        InstallScene();
        GameState = state;
        CursorX = 10;
        // Lies below the 480-pixel screen on purpose. The cursor is centred on its point without
        // any clamp: 10 - 32 = -22 and 700 - 32 = 668.
        CursorY = 700;
        FakeHoldMouse(1, true);
        DrawFrame();
        ASSERT_EQ(Fake.Calls.size(), 1u) << state;
        EXPECT_EQ(Fake.Calls[0].Name, "SSprite_Draw");
        EXPECT_EQ(Fake.Calls[0].Num, (Nums{double(TexCursor->id), -22, 668, 64, 64, 255, 0, 1}));
        EXPECT_TRUE(MouseLatch1);
    }
}

// The shift is worked out once for the whole text, which then goes to the engine in a single call
// with its line breaks (\r) intact. Shorter lines therefore share the left edge of the widest one.
TEST(GameText, AlignmentMovesByTheWidestLine) {
    struct Case {
        std::string Text;
        int32_t Align;
        double X;
        int Widths;
    };
    const Case cases[] = {
        {"abcd", 0, 100, 0},      // left
        {"abcd", 1, 90, 1},       // centred: width 4 * 10 * 0.5 = 20
        {"abcd", 2, 80, 1},       // right
        {"abcd", 7, 100, 0},      // any other value: left
        {"ab\rabcd", 2, 80, 1},   // the widest line counts
        {"ab\rabcd\r", 1, 90, 1}, // a trailing line break adds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text + " align " + std::to_string(c.Align));
        InstallScene();
        DrawGameText(c.Text, 100, 50.5f, 0.5f, 0x123456, 77, c.Align);
        // Left alignment needs no width, so the engine must not be asked for one.
        EXPECT_EQ(FakeCount("Text_GetWidth"), c.Widths);
        const auto draws = FakeCallsNamed("Text_Draw");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].Str, c.Text);
        // Exact comparison works here because 50.5 and 0.5 are exact in binary. The fractional row
        // must arrive unrounded.
        EXPECT_EQ(draws[0].Num, (Nums{1, c.X, 50.5, 0.5, 0, 77, 0x123456}));
    }
}

// The early exit must come before the alignment, or centred and right-aligned empty texts would
// still ask for a width.
TEST(GameText, EmptyTextDrawsNothingAndAsksNoWidth) {
    for (int32_t align : {0, 1, 2}) {
        InstallScene();
        DrawGameText(std::string(), 100, 50, 1, 0, 255, align);
        DrawGameText("", 100, 50, 1, 0, 255, align);
        EXPECT_TRUE(Fake.Calls.empty()) << align;
    }
}

// Both rectangles share one top left corner, so the head shows only because it is drawn second.
// The colour argument reaches the head alone, and the body colour is fixed.
TEST(Figure, BodyThenHeadUnderTheCamera) {
    struct Case {
        float CamX, CamY, X, Y;
        double L, T;
    };
    const Case cases[] = {
        {0, 0, 40, 30, 316, 216},
        {-10.25f, -2, 12, 7.5f, 10, 20}, // (-10.25 + 12 - 0.5) * 8, (-2 + 7.5 + 1) * 8 - 32
    };
    for (const Case& c : cases) {
        InstallScene();
        CamX = c.CamX;
        CamY = c.CamY;
        DrawFigure(0xABCDEF, c.X, c.Y);
        ASSERT_EQ(Fake.Calls.size(), 2u);
        EXPECT_EQ(Fake.Calls[0].Num, (Nums{c.L, c.T, 7, 31, 0x0088FF, 255, 1}));
        EXPECT_EQ(Fake.Calls[1].Num, (Nums{c.L, c.T, 7, 7, 0xABCDEF, 255, 1}));
    }
}
