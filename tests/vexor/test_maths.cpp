// Maths: sine and cosine of whole degrees, distance, and angles on the y-down screen.
#include "vexor_test.h"

#include <climits>
#include <cmath>

// Checks the engine's maths calls against tables of inputs and the results they must give. The
// last test feeds M_Cos and M_Sin into M_FindAngle, so all three must agree on where 0 lies and
// which way angles grow.
TEST(Maths, SineAndCosineOfAnyWholeDegree) {
    struct Case {
        int32_t degrees;
        float cos, sin;
    };
    const Case cases[] = {{0, 1, 0},
                          {90, 0, 1},
                          {180, -1, 0},
                          {270, 0, -1},
                          {360, 1, 0},
                          {-90, 0, -1},
                          {450, 0, 1},
                          {-720, 1, 0},
                          {60, 0.5f, 0.8660254f},
                          {-300, 0.5f, 0.8660254f},
                          {3630, 0.8660254f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(M_Cos(c.degrees), c.cos, 1e-6) << c.degrees;
        EXPECT_NEAR(M_Sin(c.degrees), c.sin, 1e-6) << c.degrees;
    }
    // Quarter turns are exact, as the game compares with zero.
    EXPECT_EQ(M_Cos(90), 0.0f);
    EXPECT_EQ(M_Sin(180), 0.0f);
    // The extremes have no listed values, so cos² + sin² = 1 stands in for them. Negating INT_MIN
    // as a 32-bit value would overflow.
    for (int32_t d : {INT_MIN, INT_MAX}) {
        float c = M_Cos(d), s = M_Sin(d);
        EXPECT_NEAR(c * c + s * s, 1.0f, 1e-5) << d;
    }
}

TEST(Maths, Distance) {
    EXPECT_FLOAT_EQ(M_Distance(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(M_Distance(-1, -1, -1, -1), 0);
    EXPECT_FLOAT_EQ(M_Distance(10, 0, 4, 8), 10);
}

TEST(Maths, FindAnglePointsFromTheSecondPointToTheFirstOnAYDownScreen) {
    struct Case {
        int32_t x1, y1, x2, y2, degrees;
    };
    // 57 down over 100 across is about 29.7 degrees and must give 30, so the result is rounded,
    // not cut off. The INT_MAX and INT_MIN rows have differences too big for 32 bits.
    const Case cases[] = {
        {10, 0, 0, 0, 0},    // right
        {0, 10, 0, 0, 90},   // down the screen
        {-10, 0, 0, 0, 180}, // left
        {0, -10, 0, 0, 270}, // up the screen
        {5, 5, 0, 0, 45},
        {-5, -5, 0, 0, 225},
        {0, 0, 10, 0, 180},
        {3, 3, 3, 3, 0},
        {1000, -1, 0, 0, 0}, // just above the x axis rounds to 0, not 360
        {100, 57, 0, 0, 30},
        {107, 207, 100, 200, 45},
        {INT_MAX, 0, INT_MIN, 0, 0},
        {0, INT_MIN, 0, INT_MAX, 270},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M_FindAngle(c.x1, c.y1, c.x2, c.y2), c.degrees)
            << "(" << c.x1 << "," << c.y1 << ") from (" << c.x2 << "," << c.y2 << ")";
}

TEST(Maths, FindAngleAgreesWithCosAndSinAllRound) {
    for (int a = 0; a < 360; ++a) {
        // At radius 1000, rounding to whole pixels turns the direction by less than 0.05 degrees,
        // too little to reach the next whole degree.
        int x = static_cast<int>(std::lround(1000 * M_Cos(a)));
        int y = static_cast<int>(std::lround(1000 * M_Sin(a)));
        ASSERT_EQ(M_FindAngle(200 + x, 300 + y, 200, 300), a);
    }
}
