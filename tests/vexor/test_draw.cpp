// Drawing on the screen: colours, alpha, outlines, circles, and arguments that draw nothing.
#include "vexor_test.h"

#include <climits>
#include <cmath>
#include <limits>

using Draw = EngineTest;

TEST_F(Draw, ColoursAreRedInTheLowByte) {
    struct Case {
        int32_t colour;
        uint32_t rgb;
    };
    const Case cases[] = {
        {0x0000FF, 0xFF0000}, {0x00FF00, 0x00FF00}, {0xFF0000, 0x0000FF}, {0x123456, 0x563412}};
    for (const Case& c : cases) {
        Pr2D_Rect(10, 10, 20, 20, c.colour, 255, 1);
        EXPECT_EQ(ScreenRGB(15, 15), c.rgb) << std::hex << c.colour;
    }
}

TEST_F(Draw, AlphaBlendsAndIsClamped) {
    struct Case {
        int32_t alpha;
        int lo, hi; // red over white-free black: the result's red channel
    };
    const Case cases[] = {{128, 126, 130}, {255, 255, 255}, {400, 255, 255},
                          {0, 0, 0},       {-5, 0, 0},      {64, 62, 66}};
    for (const Case& c : cases) {
        Pr2D_Rect(0, 0, 640, 480, 0, 255, 1);
        Pr2D_Rect(100, 100, 10, 10, 0x0000FF, c.alpha, 1);
        int red = Red(ScreenRGB(105, 105));
        EXPECT_GE(red, c.lo) << "alpha " << c.alpha;
        EXPECT_LE(red, c.hi) << "alpha " << c.alpha;
    }
}

TEST_F(Draw, RectOutlineIsOnePixelInsideEachPixelOnce) {
    Pr2D_Rect(20, 20, 10, 8, 0x0000FF, 128, 0);
    int edge = Red(ScreenRGB(20, 20));
    EXPECT_GT(edge, 100);
    // Corners are blended once, like the middle of a side.
    EXPECT_EQ(Red(ScreenRGB(29, 27)), edge);
    EXPECT_EQ(Red(ScreenRGB(25, 20)), edge);
    EXPECT_EQ(Red(ScreenRGB(20, 24)), edge);
    EXPECT_EQ(ScreenRGB(25, 24), 0u); // inside stays black
    EXPECT_EQ(ScreenRGB(30, 20), 0u); // right of the rectangle
    EXPECT_EQ(ScreenRGB(20, 28), 0u); // below it
}

TEST_F(Draw, FilledCircleCoversItsDiscOnce) {
    Pr2D_Circle(100, 100, 20, 0x00FF00, 128, 32, 1);
    int centre = Green(ScreenRGB(100, 100));
    EXPECT_GT(centre, 100);
    EXPECT_EQ(Green(ScreenRGB(100, 82)), centre);  // near the top, same single blend
    EXPECT_EQ(Green(ScreenRGB(118, 100)), centre); // near the right
    EXPECT_EQ(ScreenRGB(100, 125), 0u);
    EXPECT_EQ(ScreenRGB(116, 116), 0u); // outside the disc, inside its square
}

TEST_F(Draw, CircleOutlineLeavesTheMiddleEmpty) {
    Pr2D_Circle(100, 100, 20, 0x00FF00, 255, 32, 0);
    EXPECT_EQ(ScreenRGB(100, 100), 0u);
    int lit = 0;
    for (int x = 75; x <= 125; ++x)
        lit += Green(ScreenRGB(x, 100)) > 0;
    EXPECT_GE(lit, 2);
}

TEST_F(Draw, LineAndPixel) {
    Pr2D_Line(10, 50, 60, 50, 0xFFFFFF, 255, 0);
    EXPECT_EQ(ScreenRGB(30, 50), 0xFFFFFFu);
    EXPECT_EQ(ScreenRGB(30, 51), 0u);
    Pr2D_Pixel(200.7f, 300.2f, 0x0000FF, 255);
    EXPECT_EQ(ScreenRGB(200, 300), 0xFF0000u);
    EXPECT_EQ(ScreenRGB(201, 300), 0u);
}

TEST_F(Draw, NothingForEmptyOrNonsenseSizes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y, w, h;
    };
    const Case cases[] = {{10, 10, 0, 20},   {10, 10, 20, 0},   {10, 10, -5, 20},
                          {10, 10, 20, -1},  {nan, 10, 20, 20}, {10, 10, nan, 20},
                          {10, 10, inf, 20}, {-inf, 10, 5, 5},  {10, 10, 1e30f, 1e30f}};
    VexTexture* tex = Tex_CreateZero(4, 4, 0);
    Tex_BeginRenderIn(tex, 0, 1, 1);
    Pr2D_Rect(0, 0, 4, 4, 0xFFFFFF, 255, 1);
    Tex_EndRenderIn();
    for (const Case& c : cases) {
        Pr2D_Rect(c.x, c.y, c.w, c.h, 0xFFFFFF, 255, 1);
        Pr2D_Rect(c.x, c.y, c.w, c.h, 0xFFFFFF, 255, 0);
        SSprite_Draw(tex, c.x, c.y, c.w, c.h, 255, nan, 1);
        VexRect src{c.x, c.y, c.w, c.h};
        CSprite_Draw(tex, 10, 10, 20, 20, &src, 255, 0, 1);
    }
    for (float r : {0.0f, -3.0f, nan, inf, 1e30f})
        Pr2D_Circle(20, 20, r, 0xFFFFFF, 255, 32, 1);
    Pr2D_Circle(nan, 20, 5, 0xFFFFFF, 255, 32, 0);
    Pr2D_Line(nan, 20, 30, 30, 0xFFFFFF, 255, 0);
    Pr2D_Line(20, 20, 30, inf, 0xFFFFFF, 255, 0);
    Pr2D_Pixel(nan, 20, 0xFFFFFF, 255);
    Pr2D_Pixel(20, -inf, 0xFFFFFF, 255);
    SDL_Surface* screen = VxReadScreen();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(static_cast<uint32_t*>(screen->pixels)[y * ScreenW + x] & 0xFFFFFF, 0u)
                << x << "," << y;
    SDL_FreeSurface(screen);
    // The same texture with a sane size does show.
    SSprite_Draw(tex, 100, 100, 4, 4, 255, 0, 1);
    EXPECT_EQ(ScreenRGB(101, 101), 0xFFFFFFu);
}

TEST_F(Draw, ManySegmentsAndHugeCirclesAreHarmless) {
    Pr2D_Circle(320, 240, 1e5f, 0x0000FF, 255, INT_MAX, 1);
    EXPECT_EQ(ScreenRGB(0, 0), 0xFF0000u);
    Pr2D_Circle(320, 240, 50, 0x00FF00, 255, INT_MIN, 0);
    Pr2D_Circle(320, 240, 50, 0x00FF00, 255, 0, 0);
    EXPECT_EQ(ScreenRGB(320, 240), 0xFF0000u);
}
