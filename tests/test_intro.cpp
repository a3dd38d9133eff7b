// The intro cards as drawn: fading, the growth of the large line, the fifth card's picture.
#include "fake_engine.h"

#include "content/u_const.h"
#include "game/draw_frame.h"
#include "game/u_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Nums = std::vector<double>;

// Its address serves as a font handle that isn't null. There is no VexFont behind it, so nothing
// may read through the pointer.
char FontToken;

// Cards count from 0 but their entries in Logos from 1: card 0 shows Logos[1] and card 7 shows
// Logos[8]. The state has to be gsIntro for DrawFrame to draw a card.
void InstallIntro(int32_t card, int32_t ticks) {
    FakeEngine_Install();
    TexShow = FakeMakeTexture(640, 480, "show");
    TexCursor = FakeMakeTexture(64, 64, "cursor");
    GameFont = reinterpret_cast<VexFont*>(&FontToken);
    GameState = gsIntro;
    IntroCard = card;
    IntroTicks = ticks;
}

} // namespace

TEST(IntroCards, FirstCardFadesInHoldsAndFadesOut) {
    // The expected numbers below are worked out from these two values, so the test stops here if
    // the table changes.
    ASSERT_EQ(Logos[1].Duration, 300);
    ASSERT_FLOAT_EQ(Logos[1].Scale, 0.6f);
    struct Case {
        int32_t Ticks;
        double Alpha;
        float Scale; // of the large line: 0.6 x (f / 10 + 1.1) x 1.2
    };
    // The fade f rises over the first quarter, 75 ticks, stays at 1 and falls over the last
    // quarter. The alpha is 255 * f rounded: tick 1 gives 3.4, so 3, and tick 226 gives 255 * 74 /
    // 75 = 251.6, so 252.
    const Case cases[] = {
        {0, 0, 0.792f},     {1, 3, float(0.6 * (1.0 / 750 + 1.1) * 1.2)},
        {75, 255, 0.864f},  {150, 255, 0.864f},
        {225, 255, 0.864f}, {226, 252, float(0.6 * ((1 - 1.0 / 75) / 10 + 1.1) * 1.2)},
        {300, 0, 0.792f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticks);
        InstallIntro(0, c.Ticks);
        DrawFrame();
        // The first card has only its large line, and no picture.
        EXPECT_EQ(FakeCallNames(),
                  (std::vector<std::string>{"Text_GetWidth", "Text_Draw", "SSprite_Draw"}));
        // Kept in a variable because line refers into it.
        const auto texts = FakeCallsNamed("Text_Draw");
        const FakeCall& line = texts[0];
        EXPECT_EQ(line.Str, Logos[1].Line2);
        EXPECT_NEAR(line.Num[3], c.Scale, 1e-6);
        EXPECT_EQ(line.Num[5], c.Alpha);
        EXPECT_EQ((Nums{line.Num[2], line.Num[6]}), (Nums{240, 0xFFFFFF}));
        // The fake font is 10 wide per character at scale 1. Half the scaled width is taken from
        // 320, so the line stays centred while it grows.
        EXPECT_FLOAT_EQ(line.Num[1],
                        float(320 - 10.0 * std::string(Logos[1].Line2).size() * line.Num[3] / 2));
    }
}

TEST(IntroCards, LastCardDrawsItsThreeLinesInOrder) {
    InstallIntro(7, 300); // Duration 600: full opacity
    DrawFrame();
    const auto texts = FakeCallsNamed("Text_Draw");
    ASSERT_EQ(texts.size(), 3u);
    struct Line {
        const char* Text;
        double Y, Scale, Colour;
    };
    // Drawing order, not reading order: the large line comes first although Line1 stands above it.
    // At full opacity f is 1, so its growth factor is 1 / 10 + 1.1 = 1.2, times the fixed 1.2.
    const Line lines[] = {
        {Logos[8].Line2, 240, Logos[8].Scale * 1.2 * 1.2, 0xFFFFFF},
        {Logos[8].Line1, 224, 0.7, 0x404040},
        {Logos[8].Line3, 276, 0.7, 0x2C70},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].Str, lines[i].Text);
        EXPECT_EQ(texts[i].Num[2], lines[i].Y);
        EXPECT_NEAR(texts[i].Num[3], lines[i].Scale, 1e-6);
        EXPECT_EQ((Nums{texts[i].Num[5], texts[i].Num[6]}), (Nums{255, lines[i].Colour}));
    }
    EXPECT_EQ(FakeCount("SSprite_Draw"), 1); // only the cursor
}

TEST(IntroCards, FifthCardShowsThePictureBehindItsLines) {
    struct Case {
        int32_t Ticks;
        double Alpha;
    };
    // Duration 600: quarter 150.
    for (const Case& c : {Case{0, 0}, Case{75, 128}, Case{150, 255}, Case{525, 128}}) {
        SCOPED_TRACE(c.Ticks);
        InstallIntro(4, c.Ticks);
        DrawFrame();
        const auto sprites = FakeCallsNamed("SSprite_Draw");
        ASSERT_EQ(sprites.size(), 2u); // the picture, then the cursor
        EXPECT_EQ(sprites[0].Num, (Nums{double(TexShow->id), 0, 0, 640, 480, c.Alpha, 0, 1}));
        // Later draws cover earlier ones, so the picture has to be the very first call to lie
        // behind the text.
        EXPECT_EQ(Fake.Calls[0].Name, "SSprite_Draw");
        for (const FakeCall& t : FakeCallsNamed("Text_Draw"))
            EXPECT_EQ(t.Num[5], c.Alpha);
    }
}

TEST(IntroCards, CardsOutsideTheTableDrawNothing) {
    // The values just outside the valid 0..7, and one far off. The one sprite left is the cursor.
    for (int32_t card : {-1, 8, 100}) {
        InstallIntro(card, 10);
        DrawFrame();
        EXPECT_EQ(FakeCallNames(), (std::vector<std::string>{"SSprite_Draw"})) << card;
    }
}
