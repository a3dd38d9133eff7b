// The display: where the picture lands for fit and crisp scaling, and the limit on flashing.
#include "vexor_test.h"

#include "vexor/platform/display.h"

#include <cmath>

TEST(Display, FitFillsTheDisplayAt4To3AndCrispUsesWholeMultiples) {
    struct Case {
        int w, h;
        bool crisp;
        SDL_Rect want;
    };
    const Case cases[] = {
        {1366, 768, false, {171, 0, 1024, 768}}, // a common laptop: 1024 x 768 in the middle
        {1366, 768, true, {363, 144, 640, 480}},  {1920, 1080, false, {240, 0, 1440, 1080}},
        {1920, 1080, true, {320, 60, 1280, 960}}, {640, 480, false, {0, 0, 640, 480}},
        {800, 1200, false, {0, 300, 800, 600}},   // a tall window: bars above and below
        {300, 200, true, {-170, -140, 640, 480}}, // smaller than the screen: never below 1x
        {2560, 1440, true, {320, 0, 1920, 1440}},
    };
    for (const Case& c : cases) {
        SDL_Rect r = VxPictureRect(c.w, c.h, c.crisp);
        EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h << " crisp " << c.crisp;
        EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h << " crisp " << c.crisp;
        EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h << " crisp " << c.crisp;
        EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h << " crisp " << c.crisp;
    }
}

namespace {

// Turns of the shown brightness by at least a swing, within any one second.
int MostTurnsInASecond(const std::vector<float>& shown, int frame_ms) {
    std::vector<int64_t> turns;
    float extreme = shown[0];
    int direction = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
        float v = shown[i];
        if (direction == 0) {
            if (std::fabs(v - extreme) >= FlashSwing) direction = v > extreme ? 1 : -1;
            extreme = direction != 0 ? v : extreme;
        } else if (direction > 0 ? v >= extreme : v <= extreme)
            extreme = v;
        else if (std::fabs(v - extreme) >= FlashSwing) {
            turns.push_back(static_cast<int64_t>(i) * frame_ms);
            direction = -direction;
            extreme = v;
        }
    }
    int most = 0;
    for (size_t i = 0; i < turns.size(); ++i) {
        int n = 0;
        for (size_t j = i; j < turns.size() && turns[j] < turns[i] + 1000; ++j)
            ++n;
        most = std::max(most, n);
    }
    return most;
}

} // namespace

TEST(Display, DimFlashingKeepsSwingsToThreeASecond) {
    struct Case {
        const char* what;
        int period_frames; // frames of each phase
        float low, high;
        int want_at_most;
        bool untouched; // slow enough to pass unchanged
    };
    const Case cases[] = {
        {"the ending's white and black at 7.8 Hz", 4, 0, 1, FlashSwingsPerSecond, false},
        {"every other frame", 1, 0.1f, 0.9f, FlashSwingsPerSecond, false},
        {"a slow pulse, once a second", 30, 0.2f, 0.8f, FlashSwingsPerSecond, true},
        {"a faint flicker below a swing", 2, 0.5f, 0.55f, 0, true},
    };
    for (const Case& c : cases) {
        VxResetFlashLimit();
        std::vector<float> in, out;
        for (int f = 0; f < 600; ++f) {
            float v = (f / c.period_frames) % 2 == 0 ? c.low : c.high;
            in.push_back(v);
            out.push_back(VxLimitFlash(v, static_cast<int64_t>(f) * 16));
        }
        EXPECT_LE(MostTurnsInASecond(out, 16), c.want_at_most) << c.what;
        if (c.untouched) {
            EXPECT_EQ(out, in) << c.what;
        }
    }
    // A single cut to white and a fade pass as they are.
    VxResetFlashLimit();
    EXPECT_EQ(VxLimitFlash(0, 0), 0);
    EXPECT_EQ(VxLimitFlash(1, 16), 1);
    for (int f = 0; f < 50; ++f)
        EXPECT_FLOAT_EQ(VxLimitFlash(1 - f * 0.02f, 32 + f * 16), 1 - f * 0.02f);
}

// The pointer in a window of any size lands on the screen pixel under it, between frames too
// (when the screen, not the window, is what SDL draws on).
TEST(Display, ThePointerInAScaledWindowMapsToTheScreenPixelUnderIt) {
    unsetenv("VEXOR_HEADLESS");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    bool opened = VxOpen();
    unsetenv("SDL_VIDEODRIVER");
    if (!opened || VxWindow() == nullptr) {
        VxClose();
        GTEST_SKIP() << "no window on SDL's off-screen video driver";
    }
    struct Case {
        int w, h;           // the window
        int wx, wy, sx, sy; // a point in the window, and the screen pixel under it
    };
    const Case cases[] = {
        {1280, 960, 640, 480, 320, 240},  {1280, 960, 0, 0, 0, 0},
        {1280, 960, 1279, 959, 639, 479}, {1280, 960, 640, 544, 320, 272},
        {1366, 768, 683, 384, 320, 240}, // fit: 1024 x 768 from x 171
        {1366, 768, 171, 0, 0, 0},        {640, 480, 100, 200, 100, 200},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(VxWindow(), c.w, c.h);
        VxDisplayPresent(); // leaves the screen as SDL's target, as between frames
        int x = -1, y = -1;
        VxWindowToScreen(c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.sx) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.sy) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
    }
    VxClose();
}
