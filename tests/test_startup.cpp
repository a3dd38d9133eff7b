// Start-up: the engine binding, the program's entry and the first frame.
#include "fake_engine.h"

#include "content/loading.h"
#include "engine/platform.h"
#include "engine/vexor.h"
#include "game/draw_frame.h"
#include "game/fast_tick.h"
#include "game/slow_tick.h"
#include "game/startup.h"
#include "game/u_game.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

// The fake records engine calls in order and the whole list of names is compared, so a swapped,
// added or dropped call fails here before any arguments are checked.
TEST(Startup, TimersThenProceduresThenScreenThenLoop) {
    FakeEngine_Install();
    RunEngine();
    const std::vector<std::string> expected = {
        "Timer_Create",           "Timer_Create",    "VE_RegProcedure",
        "VE_RegProcedure",        "VE_RegProcedure", "VE_RegProcedure",
        "VE_ChangeScreenOptions", "VE_ShowCursor",   "VE_Init"};
    EXPECT_EQ(FakeCallNames(), expected);

    // Num holds the numeric arguments alone, so the callbacks are checked apart, through
    // Fake.Timers in order of creation: the one created with 10 runs FastTick, the one with 64
    // SlowTick.
    auto timers = FakeCallsNamed("Timer_Create");
    EXPECT_EQ(timers[0].Num, (std::vector<double>{10, 0}));
    EXPECT_EQ(timers[1].Num, (std::vector<double>{64, 0}));
    EXPECT_EQ(Fake.Timers[0].Proc, &FastTick);
    EXPECT_EQ(Fake.Timers[1].Proc, &SlowTick);

    // Registration runs 3, 1, 0, 2, but Fake.Procedures is indexed by the kind itself, so its
    // entries do not follow the order of the calls.
    auto kinds = FakeCallsNamed("VE_RegProcedure");
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0].Num[0], 3);
    EXPECT_EQ(kinds[1].Num[0], 1);
    EXPECT_EQ(kinds[2].Num[0], 0);
    EXPECT_EQ(kinds[3].Num[0], 2);
    EXPECT_EQ(Fake.Procedures[3], &ShowSplash);
    EXPECT_EQ(Fake.Procedures[1], &LoadContent);
    EXPECT_EQ(Fake.Procedures[0], &DrawFrame);
    EXPECT_EQ(Fake.Procedures[2], &Shutdown);

    EXPECT_EQ(FakeCallsNamed("VE_ChangeScreenOptions")[0].Num,
              (std::vector<double>{640, 480, 32, 0, 1, 0}));
    EXPECT_EQ(FakeCallsNamed("VE_ShowCursor")[0].Num[0], 0);
    EXPECT_EQ(FakeCallsNamed("VE_Init")[0].Num, (std::vector<double>{16, 0}));
}

TEST(Startup, SplashIsABlackScreenWithTheOpeningMusicOnce) {
    FakeEngine_Install();
    RunEngine();
    // Drops the calls made by RunEngine but keeps the registered procedures, which the next line
    // needs.
    FakeClearCalls();
    FakeRunProcedure(ProcSplash);
    ASSERT_EQ(FakeCallNames(), (std::vector<std::string>{"Pr2D_Rect", "Media_Play"}));
    EXPECT_EQ(Fake.Calls[0].Num, (std::vector<double>{0, 0, 640, 480, 0, 255, 0}));
    EXPECT_EQ(Fake.Calls[1].Str, "Data/Sound/start.mp3");
    // The loop argument: 0 plays the music once.
    EXPECT_EQ(Fake.Calls[1].Num[0], 0);
}

TEST(Startup, ShutdownChangesNothing) {
    FakeEngine_Install();
    // A state set beforehand makes a reset inside Shutdown visible.
    GameState = gsFinale;
    Shutdown();
    EXPECT_TRUE(Fake.Calls.empty());
    EXPECT_EQ(GameState, gsFinale);
}

TEST(Binding, VolumeLevel) {
    struct Case {
        int percent;
        int32_t volume;
    };
    // Each percent is worth 50 above -5000. The argument is a byte, so 300 wraps to 44, and 44 *
    // 50 - 5000 = -2800.
    for (Case c : {Case{100, 0}, Case{50, -2500}, Case{0, -5000}, Case{300, -2800}})
        EXPECT_EQ(VolumeLevel(uint8_t(c.percent)), c.volume) << c.percent;
}

TEST(Binding, GamePathBecomesThisPlatformsLibraryPath) {
    // Backslashes turn into slashes and ".dll", in either case, into ".so". A bare name gains
    // "./", because the loader would otherwise look for it only in the system's library folders. A
    // path already in this form stays as it is.
    EXPECT_EQ(PlatformLibraryPath("Data\\Engine\\VEXOR.dll"), "Data/Engine/VEXOR.so");
    EXPECT_EQ(PlatformLibraryPath("VEXOR.DLL"), "./VEXOR.so");
    EXPECT_EQ(PlatformLibraryPath("/abs/lib.so"), "/abs/lib.so");
}

TEST(Binding, SlotsFollowTheEnginesOrder) {
    EXPECT_EQ(EngineSlot("VE_Init"), 0);
    EXPECT_EQ(EngineSlot("Key_Down"), 36);
    EXPECT_EQ(EngineSlot("Tex_PostProcess"), EngineTableSize - 1);
    // The language comes after the engine's table, in the binding's last slot.
    EXPECT_EQ(EngineSlot("U_GetLanguage"), EngineTableSize);
    EXPECT_EQ(EngineSlotCount, EngineTableSize + 1);
    for (int i = 0; i < EngineSlotCount; ++i)
        for (int j = i + 1; j < EngineSlotCount; ++j)
            EXPECT_NE(EngineNames[i], EngineNames[j]);
}

TEST(Binding, EmptySlotsDoNothingAndReturnZero) {
    FakeEngine_Uninstall();
    // With the binding emptied, each wrapper returns the zero of its own type. M_Cos(0) shows it
    // best: a real cosine would give 1.
    VE_Quit();
    EXPECT_EQ(Timer_Create(nullptr, 10, 0), 0);
    EXPECT_EQ(Tex_LoadFromFile("x", -1, 0), nullptr);
    EXPECT_FALSE(Key_Down(27));
    EXPECT_EQ(M_Cos(0), 0.0f);
    EXPECT_EQ(Text_GetWidth(nullptr, "abc", 1, 0), 0.0f);
}

TEST(Binding, LibraryWithSomeNamesLoadsThemAndLeavesTheRestEmpty) {
    FakeEngine_Uninstall();
    std::filesystem::path lib = PARTIAL_ENGINE;
    // The game's form of the path: backslashes and ".dll".
    std::string gamePath = lib.parent_path().string() + "\\PARTIAL.dll";
    LoadEngine(gamePath.c_str());
    ASSERT_NE(EngineModule, nullptr);
    EXPECT_NE(EngineBinding[EngineSlot("VE_Quit")], nullptr);
    EXPECT_NE(EngineBinding[EngineSlot("Mouse_X")], nullptr);
    EXPECT_EQ(EngineBinding[EngineSlot("VE_Init")], nullptr);
    EXPECT_EQ(EngineBinding[EngineSlot("Key_Down")], nullptr);

    // 123 and the cosines can only come from the library, as an empty slot gives 0. M_Cos takes
    // degrees: 60 gives 0.5.
    EXPECT_EQ(Mouse_X(), 123);
    EXPECT_EQ(M_Cos(0), 1.0f);
    EXPECT_EQ(M_Cos(60), 0.5f);
    VE_Quit();
    // The counter is fetched straight from the module, not through a slot, and proves that VE_Quit
    // reached the library exactly once.
    auto quitCalls =
        reinterpret_cast<int32_t (*)()>(PlatformFindSymbol(EngineModule, "PartialQuitCalls"));
    ASSERT_NE(quitCalls, nullptr);
    EXPECT_EQ(quitCalls(), 1);
    // The missing ones are harmless.
    VE_Init(16, 0);
    EXPECT_FALSE(Key_Press(27));
    EXPECT_EQ(Mouse_Y(), 0);
    // Later tests must not call into this library through slots left filled.
    FakeEngine_Uninstall();
    EngineModule = nullptr;
}

TEST(Binding, MissingLibraryShowsOneMessageAndEndsWithFailure) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("velmora-empty-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The real program runs in an empty folder, so its relative engine path finds nothing. Without
    // the display variables it has no desktop to show a message on; stderr is merged into the
    // pipe, and the shell appends the exit status as a last line.
    std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                          std::string(VELMORA_EXE) + "' 2>&1; echo \"exit=$?\"";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 256> buf{};
    // A line longer than the buffer arrives in pieces, which are joined again here.
    while (fgets(buf.data(), int(buf.size()), p) != nullptr)
        out += buf.data();
    pclose(p);
    fs::remove_all(dir);
    // Comparing the whole output also rules out a second message or stray text.
    EXPECT_EQ(out, "Error: Error while loading VEXOR Engine\nexit=1\n");
}
