// The level loader on level pictures written by the test.
#include "content_fixtures.h"
#include "fake_engine.h"

#include "base/u_base.h"
#include "content/level.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "game/u_game.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t M = 0xFF00FF; // magenta: free
// Blue is in the high byte and red in the low one, the reverse of the usual RRGGBB notation.
constexpr uint32_t B = 0xFF0000; // blue: drip source
constexpr uint32_t R = 0x0000FF; // red: start
constexpr uint32_t S = 0x336699; // an ordinary solid colour

// Writes the picture as Levels/level.bmp of a scratch Data directory and loads it.
void LoadPicture(const ScratchDir& dir, const std::vector<uint32_t>& px, int w, int h,
                 BmpLayout layout = {}) {
    WriteFile(dir.Path / "Levels" / "level.bmp", MakeBmp(px, w, h, layout));
    LoadLevelFrom(dir.Str(), "level");
}

TEST(Level, LoadsInTheOrderOfItsSteps) {
    FakeEngine_Install();
    ScratchDir dir;
    LoadPicture(dir, {S, M, M, R}, 2, 2);
    // The picture has one solid pixel, hence one Pr2D_Pixel. It has to come between the begin and
    // end calls to land in the level texture.
    const std::vector<std::string> expected = {
        "Tex_LoadFromFile", "Tex_CreateZero", "Tex_BeginRenderIn", "Pr2D_Pixel", "Tex_EndRenderIn"};
    ASSERT_EQ(FakeCallNames(), expected);
    // The backdrop's path starts with "Data/" whatever directory the loader was given; just the
    // level picture is read from the scratch directory.
    EXPECT_EQ(Fake.Calls[0].Str, "Data/Levels/level_Mask.bmp");
    EXPECT_EQ(Fake.Calls[0].Num[0], 0xFF00FF);
    EXPECT_EQ(Fake.Calls[0].Num[1], 2);
    EXPECT_EQ(TexBackdrop->id, Fake.Calls[0].Num[2]);
    EXPECT_EQ(Fake.Calls[1].Num, (std::vector<double>{2, 2, 0, double(TexLevel->id)}));
    EXPECT_EQ(TexLevel->width, 2);
    EXPECT_EQ(TexLevel->height, 2);
    EXPECT_EQ(Fake.Calls[2].Num, (std::vector<double>{double(TexLevel->id), 0, 1, 1}));
}

TEST(Level, EveryPixelClassSetsItsCell) {
    FakeEngine_Install();
    RandomSeed(7);
    // Values other than 0, so that the checks at the end can see the loader reset them.
    BubbleCount = 5;
    DropCount = 6;
    ScratchDir dir;
    // Row 0: magenta, blue, red, solid; row 1: one step off each special colour, and black.
    const std::vector<uint32_t> px = {M, B, R, S, 0xFE00FF, 0xFF0001, 0x0001FF, 0x000000};
    LoadPicture(dir, px, 4, 2);
    EXPECT_EQ(LevelGrid.Width, 4);
    EXPECT_EQ(LevelGrid.Height, 2);
    const int expected[2][4] = {{0, 0, 0, 1}, {1, 1, 1, 1}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(LevelCell(x, y), expected[y][x]) << x << "," << y;
    // Only solid pixels are drawn, each in its own colour, opaque, in scan order.
    auto pixels = FakeCallsNamed("Pr2D_Pixel");
    ASSERT_EQ(pixels.size(), 5u);
    EXPECT_EQ(pixels[0].Num, (std::vector<double>{3, 0, double(S), 255}));
    EXPECT_EQ(pixels[1].Num, (std::vector<double>{0, 1, double(0xFE00FF), 255}));
    EXPECT_EQ(pixels[4].Num, (std::vector<double>{3, 1, 0, 255}));
    // Counts the pixels drawn while a texture was the render target, so none went to the screen.
    EXPECT_EQ(Fake.PixelsInTarget, 5);
    // The drip source, the start and the resets.
    ASSERT_EQ(DripCount, 1);
    // The drip sources are filled from index 1; DripCount is also the index of the last one.
    EXPECT_EQ(DripSources[1].X, 1);
    EXPECT_EQ(DripSources[1].Y, 0);
    EXPECT_GE(DripSources[1].Timer, 0);
    EXPECT_LT(DripSources[1].Timer, 40);
    EXPECT_EQ(PlayerX, 2.0f);
    EXPECT_EQ(PlayerY, 0.0f);
    EXPECT_EQ(BubbleCount, 0);
    EXPECT_EQ(DropCount, 0);
}

TEST(Level, DripTimersAreRandomBelowForty) {
    FakeEngine_Install();
    RandomSeed(99);
    ScratchDir dir;
    // 25 sources fill the table exactly, so no blue pixel is dropped here.
    std::vector<uint32_t> px(25, B);
    LoadPicture(dir, px, 25, 1);
    ASSERT_EQ(DripCount, 25);
    bool differ = false;
    for (int i = 1; i <= 25; ++i) {
        EXPECT_EQ(DripSources[i].X, i - 1);
        EXPECT_GE(DripSources[i].Timer, 0);
        EXPECT_LT(DripSources[i].Timer, 40);
        // Compares with the first timer, so one different value is enough. The fixed seed keeps
        // the outcome the same from run to run.
        differ = differ || DripSources[i].Timer != DripSources[1].Timer;
    }
    EXPECT_TRUE(differ);
}

TEST(Level, BlueBeyondTheTwentyFifthIsIgnoredAndStaysFree) {
    FakeEngine_Install();
    ScratchDir dir;
    std::vector<uint32_t> px(30, B);
    // A solid pixel after the surplus blue ones shows that the scan goes on once the table is
    // full.
    px[29] = S;
    LoadPicture(dir, px, 10, 3);
    EXPECT_EQ(DripCount, 25);
    EXPECT_EQ(DripSources[25].X, 4); // the 25th in scan order: row 2, column 4
    EXPECT_EQ(DripSources[25].Y, 2);
    for (int x = 5; x < 9; ++x)
        EXPECT_EQ(LevelCell(x, 2), 0);
    EXPECT_EQ(LevelCell(9, 2), 1);
}

// Start cells and the camera that centres them.
struct StartCase {
    const char* Name;
    std::vector<std::pair<int, int>> Reds; // red pixels in a 50 x 40 picture
    float X, Y;                            // start
    // The camera is (40 - X, 30 - Y) and isn't clamped: a start at (20, 31) gives (20, -1).
    float CamX, CamY;
};

// Scan order goes row by row, so (20, 31) comes after (45, 30) despite its smaller column, and
// after (3, 31) in its own row.
const StartCase StartCases[] = {
    {"one red", {{12, 7}}, 12, 7, 28, 23},
    {"last in scan order wins", {{45, 30}, {3, 31}, {20, 31}, {10, 2}}, 20, 31, 20, -1},
    {"red at (40, 30) gives camera (0, 0)", {{40, 30}}, 40, 30, 0, 0},
    {"no red: start (0, 0), camera (40, 30)", {}, 0, 0, 40, 30},
};

TEST(Level, TheLastRedPixelIsTheStartAndTheCameraCentresIt) {
    for (const StartCase& c : StartCases) {
        SCOPED_TRACE(c.Name);
        FakeEngine_Install();
        ScratchDir dir;
        // Everything but the reds is free, so a drawn pixel could only come from a red one taken
        // as solid.
        std::vector<uint32_t> px(50 * 40, M);
        for (auto [x, y] : c.Reds)
            px[std::size_t(y) * 50 + x] = R;
        LoadPicture(dir, px, 50, 40, {24, true, 0, 40});
        EXPECT_EQ(PlayerX, c.X);
        EXPECT_EQ(PlayerY, c.Y);
        // A fall before any checkpoint respawns at the start.
        EXPECT_EQ(StartX, c.X);
        EXPECT_EQ(StartY, c.Y);
        EXPECT_EQ(CamX, c.CamX);
        EXPECT_EQ(CamY, c.CamY);
        EXPECT_EQ(FakeCount("Pr2D_Pixel"), 0);
        for (auto [x, y] : c.Reds)
            EXPECT_EQ(LevelCell(x, y), 0);
    }
}

TEST(Level, IndexedPictureGivesTheSameLevel) {
    FakeEngine_Install();
    ScratchDir dir;
    const std::vector<uint32_t> px = {M, B, R, S, S, M, 0x000000, M};
    LoadPicture(dir, px, 4, 2, {8, false, 1, 40});
    // Cells are stored row by row, the cell (x, y) at y * Width + x; the second row starts at
    // index 4.
    EXPECT_EQ(LevelGrid.Cells, (std::vector<uint8_t>{0, 0, 0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(DripCount, 1);
    EXPECT_EQ(PlayerX, 2.0f);
}

TEST(Level, MissingOrBrokenPictureGivesAnEmptyLevel) {
    // An empty file, a file that isn't a valid picture, and no file at all; the three end in the
    // same state.
    for (const char* content : std::initializer_list<const char*>{"", "BM broken", nullptr}) {
        FakeEngine_Install();
        // The start is left alone when there is no picture, so the camera follows these old
        // values. A readable picture without red gives (0, 0) instead.
        PlayerX = 3;
        PlayerY = 4;
        DripCount = 2;
        ScratchDir dir;
        if (content != nullptr) WriteFile(dir.Path / "Levels" / "level.bmp", std::string(content));
        LoadLevelFrom(dir.Str(), "level");
        EXPECT_EQ(LevelGrid.Width, 0);
        EXPECT_EQ(LevelGrid.Height, 0);
        EXPECT_TRUE(LevelGrid.Cells.empty());
        // Cells outside the grid read as solid, so an empty level is solid everywhere.
        EXPECT_EQ(LevelCell(0, 0), 1);
        EXPECT_EQ(DripCount, 0);
        EXPECT_EQ(CamX, 40 - 3);
        EXPECT_EQ(CamY, 30 - 4);
        EXPECT_EQ(FakeCallsNamed("Tex_CreateZero")[0].Num[0], 0);
        // The render target is still closed when there is nothing to draw.
        EXPECT_EQ(FakeCount("Tex_EndRenderIn"), 1);
    }
}

TEST(Level, TheGameFacingLoaderReadsDataLevelsUnderTheWorkingDirectory) {
    FakeEngine_Install();
    ScratchDir dir;
    WriteFile(dir.Path / "Data" / "Levels" / "cave.bmp", MakeBmp({S, R, S}, 3, 1, {}));
    // The working directory belongs to the whole process. It is put back before the first check,
    // so a failing check can't leave later tests in the scratch directory.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path);
    LoadLevel("cave");
    std::filesystem::current_path(previous);
    EXPECT_EQ(LevelGrid.Width, 3);
    EXPECT_EQ(PlayerX, 1.0f);
    EXPECT_EQ(FakeCallsNamed("Tex_LoadFromFile")[0].Str, "Data/Levels/cave_Mask.bmp");
}

} // namespace
