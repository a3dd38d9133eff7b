// The player's layer on live input: keys by position through the bindings, the menu and its
// pause, volumes from the menu, focus loss stopping the game's time, and replays untouched.
#include "vexor_test.h"

#include "vexor/clock/schedule.h"
#include "vexor/platform/input.h"
#include "vexor/platform/save_file.h"
#include "vexor/player/bindings.h"
#include "vexor/player/menu.h"
#include "vexor/player/player.h"
#include "vexor/player/settings.h"
#include "vexor/player/texts.h"

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A headless engine taking live input, with the defaults and no settings file.
class Player : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Input straight through: these tests are about where it comes from, not how long a
        // short press is held (an earlier run of the loop may have left that on).
        VxSetHoldShortPresses(false);
        VxPlayerStart();
    }
    void TearDown() override {
        VxPlayerStop();
        EngineTest::TearDown();
    }
};

void PushKey(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// Presses and releases a key, and lets the engine take the events as in a live frame.
void Tap(SDL_Scancode code) {
    PushKey(code, true);
    PushKey(code, false);
    VxPollEvents(true);
}

// Clicks the left button at (x, y) of the window, and lets the engine take the events.
void Click(int x, int y) {
    SDL_Event e{};
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    VxPollEvents(true);
}

// Waits out the half second the game still stands after the menu closed.
void WaitOutThePause() {
    SDL_Delay(550);
    VxPollEvents(true);
}

// The virtual keys held after pressing (and holding) one physical key.
std::vector<int> HeldAfterPressing(SDL_Scancode code) {
    PushKey(code, true);
    VxPollEvents(true);
    std::vector<int> held;
    for (int k = 1; k < 256; ++k)
        if (Key_Down(static_cast<uint8_t>(k))) held.push_back(k);
    PushKey(code, false);
    VxPollEvents(true);
    return held;
}

} // namespace

TEST_F(Player, KeysAreReadByPositionThroughTheBindings) {
    using Held = std::vector<int>;
    // Today's keys.
    EXPECT_EQ(HeldAfterPressing(SDL_SCANCODE_LEFT), Held{37});
    EXPECT_EQ(HeldAfterPressing(SDL_SCANCODE_W), Held{87});
    EXPECT_EQ(HeldAfterPressing(SDL_SCANCODE_5), Held{53});
    // A player who moves walking to J and L, and the A key to where Q is (AZERTY's A).
    ASSERT_TRUE(VxBind(0, SDL_SCANCODE_J));
    ASSERT_TRUE(VxBind(1, SDL_SCANCODE_L));
    ASSERT_TRUE(VxBind(4, SDL_SCANCODE_Q));
    struct Case {
        SDL_Scancode pressed;
        Held game_sees;
    };
    const Case cases[] = {
        {SDL_SCANCODE_J, {37}},  {SDL_SCANCODE_L, {39}},   {SDL_SCANCODE_Q, {65}},
        {SDL_SCANCODE_LEFT, {}}, {SDL_SCANCODE_RIGHT, {}}, {SDL_SCANCODE_A, {}}, // moved away
        {SDL_SCANCODE_UP, {38}}, {SDL_SCANCODE_Z, {90}}, // untouched keys keep their codes
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeldAfterPressing(c.pressed), c.game_sees) << SDL_GetScancodeName(c.pressed);
}

TEST_F(Player, BindingAKeyInUseSwapsAndReservedKeysCannotBeBound) {
    // Jump onto the Left arrow: walking left takes the Up arrow that jump gave up.
    ASSERT_TRUE(VxBind(2, SDL_SCANCODE_LEFT));
    EXPECT_EQ(VxSet().keys[2], SDL_SCANCODE_LEFT);
    EXPECT_EQ(VxSet().keys[0], SDL_SCANCODE_UP);
    for (SDL_Scancode reserved :
         {SDL_SCANCODE_F1, SDL_SCANCODE_F10, SDL_SCANCODE_F11, SDL_SCANCODE_F12})
        EXPECT_FALSE(VxBind(3, reserved));
    EXPECT_EQ(VxSet().keys[3], SDL_SCANCODE_DOWN);
}

TEST_F(Player, TheMenuBindsAKeyAndF1StillOpensItWhateverIsBound) {
    Tap(SDL_SCANCODE_F1);
    ASSERT_EQ(VxMenuPage(), 1);
    for (int i = 0; i < 4; ++i) // down to "Keys..."
        Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_EQ(VxMenuPage(), 2);
    Tap(SDL_SCANCODE_DOWN); // "Walk right"
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_F1); // refused: still waiting for a key
    Tap(SDL_SCANCODE_K);
    EXPECT_EQ(VxSet().keys[1], SDL_SCANCODE_K);
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(VxMenuActive());
    WaitOutThePause();
    EXPECT_EQ(HeldAfterPressing(SDL_SCANCODE_K), std::vector<int>{39});
    // Every game key on one letter after another: F1 still opens the menu, and reset brings
    // today's keys back.
    for (int i = 0; i < VxBindableCount; ++i)
        VxBind(i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i));
    Tap(SDL_SCANCODE_F1);
    ASSERT_TRUE(VxMenuActive());
    for (int i = 0; i < 9; ++i) // down to "Reset to defaults..."
        Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_UP); // "Yes, reset everything"
    Tap(SDL_SCANCODE_RETURN);
    for (int i = 0; i < VxBindableCount; ++i)
        EXPECT_EQ(VxSet().keys[i], VxBindables[i].initial);
}

TEST_F(Player, TheMenuHoldsTheGameKeysBackAndLetsGoOfHeldOnes) {
    // Right held into the menu and let go in it, Left held through it: after the pause the
    // game holds Left alone, and nothing pressed in the menu or just after it reaches it.
    struct Case {
        const char* name;
        bool right_let_go_in_menu;
        bool right_held_after;
    };
    for (const Case& c :
         {Case{"let go in the menu", true, false}, Case{"held through the menu", false, true}}) {
        PushKey(SDL_SCANCODE_RIGHT, true);
        PushKey(SDL_SCANCODE_LEFT, true);
        VxPollEvents(true);
        ASSERT_TRUE(Key_Down(39) && Key_Down(37)) << c.name;
        Tap(SDL_SCANCODE_F10);
        EXPECT_TRUE(VxGamePaused()) << c.name;
        EXPECT_EQ(HeldAfterPressing(SDL_SCANCODE_A), std::vector<int>({37, 39})) << c.name;
        if (c.right_let_go_in_menu) {
            PushKey(SDL_SCANCODE_RIGHT, false);
            VxPollEvents(true);
        }
        // Esc closes the menu; the rest of the burst, and A, find the game still standing.
        Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(VxMenuActive()) << c.name;
        EXPECT_TRUE(VxGamePaused()) << c.name;
        Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(VxMenuActive()) << c.name; // the second Esc opened nothing either
        EXPECT_FALSE(Key_Press(27)) << c.name;
        WaitOutThePause();
        EXPECT_FALSE(VxGamePaused()) << c.name;
        EXPECT_TRUE(Key_Down(37)) << c.name;
        EXPECT_EQ(Key_Down(39), c.right_held_after) << c.name;
        EXPECT_FALSE(Key_Press(27)) << c.name;
        EXPECT_FALSE(Key_Press(65)) << c.name;
        PushKey(SDL_SCANCODE_LEFT, false);
        PushKey(SDL_SCANCODE_RIGHT, false);
        VxPollEvents(true);
        EXPECT_EQ(HeldAfterPressing(SDL_SCANCODE_A), std::vector<int>{65}) << c.name;
        EXPECT_TRUE(Key_Press(65)) << c.name;
    }
}

TEST_F(Player, TheMenuSetsTheVolumeTheNextSoundPlaysWith) {
    Snd_Init();
    std::string dir = TestDir();
    WriteWav(dir + "/tone.wav", 3000);
    int32_t tone = Snd_LoadFromFile((dir + "/tone.wav").c_str(), 1);
    auto played_volume = [&] {
        Snd_Play(tone, 0, 0, 0, 0);
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) return Mix_Volume(ch, -1);
        return -1;
    };
    EXPECT_EQ(played_volume(), MIX_MAX_VOLUME);
    Tap(SDL_SCANCODE_F1);
    Tap(SDL_SCANCODE_DOWN); // "Sound volume"
    for (int i = 0; i < 3; ++i)
        Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(VxSet().soundVolume, 70);
    EXPECT_EQ(VxSet().musicVolume, 100); // the music's volume is its own
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(played_volume(), MIX_MAX_VOLUME * 70 / 100);
    // The music's own row, down to silence and no further.
    Tap(SDL_SCANCODE_F1);
    for (int i = 0; i < 12; ++i)
        Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(VxSet().musicVolume, 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(VxSet().soundVolume, 70);
}

TEST_F(Player, ThePointerChoosesRowsAndClicksStepThemOrChangeThem) {
    auto click = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        Click(x, y);
    };
    Tap(SDL_SCANCODE_F1);
    // Rows are 25 pixels apart from y 86; values are centred on x 475.
    click(430, 86 + 25 + 5); // the left half of the sound volume: down
    EXPECT_EQ(VxMenuSelection(), 1);
    EXPECT_EQ(VxSet().soundVolume, 90);
    click(520, 86 + 25 + 5); // the right half: up
    EXPECT_EQ(VxSet().soundVolume, 100);
    click(200, 86 + 6 * 25 + 5); // dim flashing: on
    EXPECT_TRUE(VxSet().dimFlashing);
    EXPECT_FALSE(Mouse_Down(1));  // the game saw no click
    click(200, 86 + 10 * 25 + 5); // back to the game
    EXPECT_FALSE(VxMenuActive());
}

TEST_F(Player, F12WritesNumberedScreenshotsIntoTheUserFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "the per-user folder is %APPDATA%\\Velmora, which a test cannot move";
#endif
    std::string dir = TestDir();
    UserFolderUnder home(dir);
    VxSettingsStart(true);
    Pr2D_Rect(10, 10, 100, 50, 0x0000FF, 255, 1); // a red mark on the screen
    ASSERT_TRUE(VxSaveScreenshot());
    ASSERT_TRUE(VxSaveScreenshot());
    for (const char* name : {"screenshot-0001.png", "screenshot-0002.png"}) {
        SDL_Surface* shot = IMG_Load((dir + "/Velmora/" + name).c_str());
        ASSERT_NE(shot, nullptr) << name;
        EXPECT_EQ(shot->w, 640);
        EXPECT_EQ(shot->h, 480);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
        EXPECT_EQ(static_cast<uint32_t*>(argb->pixels)[20 * argb->w + 20], 0xFFFF0000u) << name;
        SDL_FreeSurface(argb);
        SDL_FreeSurface(shot);
    }
    VxSettingsStart(false);
}

TEST_F(Player, QuittingFromTheMenuAsksFirst) {
    Tap(SDL_SCANCODE_F1);
    Tap(SDL_SCANCODE_UP); // from the top round to "Quit the game"
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_EQ(VxMenuPage(), 4);
    Tap(SDL_SCANCODE_RETURN); // "No" is chosen first
    EXPECT_EQ(VxMenuPage(), 1);
    EXPECT_TRUE(VxMenuActive());
}

TEST_F(Player, LosingTheFocusPausesTheMusicUntilItComesBack) {
    Snd_Init();
    std::string dir = TestDir();
    WriteWav(dir + "/music.wav", 3000);
    Media_Play((dir + "/music.wav").c_str(), 1);
    auto focus = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
        VxPollEvents(true);
    };
    ASSERT_TRUE(Mix_PlayingMusic());
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(VxGamePaused());
    EXPECT_TRUE(Mix_PausedMusic());
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(VxGamePaused());
    EXPECT_FALSE(Mix_PausedMusic());
    // With the setting off, the game plays on in the background.
    VxChangeSettings().focusPause = false;
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(VxGamePaused());
    EXPECT_FALSE(Mix_PausedMusic());
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
}

// ---------------------------------------------------------------------------------------------
// Whole runs of the loop

namespace {

// One tick of the game's timer: game time and real time, in ms.
struct Tick {
    int64_t game;
    Uint64 real;
};
std::vector<Tick> Ticks;
int Frames = 0;
std::vector<Uint64> FrameTimes;

Uint32 GiveFocusBack(Uint32, void*) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    return 0;
}

void FocusFrame() {
    FrameTimes.push_back(SDL_GetTicks64());
    if (++Frames != 5) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    SDL_AddTimer(300, GiveFocusBack, nullptr);
}

void CountTick() {
    Ticks.push_back({VxNowMs(), SDL_GetTicks64()});
    if (Ticks.size() == 40) VE_Quit();
}

} // namespace

TEST(PlayerLoop, LosingTheFocusStopsTheGamesTimeAndFrames) {
    setenv("VEXOR_HEADLESS", "1", 1);
    SDL_InitSubSystem(SDL_INIT_TIMER);
    Ticks.clear();
    FrameTimes.clear();
    Frames = 0;
    VE_RegProcedure(3, nullptr);
    VE_RegProcedure(1, nullptr);
    VE_RegProcedure(2, nullptr);
    VE_RegProcedure(0, FocusFrame);
    Timer_Create(CountTick, 10, 0);
    VE_Init(16, 0);
    ASSERT_EQ(Ticks.size(), 40u);
    Uint64 longest_frame_gap = 0;
    for (size_t i = 1; i < FrameTimes.size(); ++i)
        longest_frame_gap = std::max(longest_frame_gap, FrameTimes[i] - FrameTimes[i - 1]);
    // Outside the pause the game's clock follows the real one; the pause lasted 300 ms of real
    // time, and the game's clock left it out.
    int64_t real = static_cast<int64_t>(Ticks.back().real - Ticks.front().real);
    int64_t game = Ticks.back().game - Ticks.front().game;
    EXPECT_GE(real - game, 250) << "real " << real << " ms, game " << game << " ms";
    EXPECT_LE(real - game, 600) << "real " << real << " ms, game " << game << " ms";
    EXPECT_GE(longest_frame_gap, 250u);
}

namespace {

// Walks left on each press of the Left key with a sound, and notes what the engine set up.
int32_t Step = 0;
std::string PathSeen = "?";
SDL_Scancode LeftKeySeen = SDL_SCANCODE_UNKNOWN;

void StepFrame() {
    if (Key_Press(37)) Snd_Play(Step, -300, -200, 0, 0);
    if (Key_Down(65)) Snd_Play(Step, 0, 0, 0, 0);
    PathSeen = VxSettingsPath();
    LeftKeySeen = VxSet().keys[0];
}

void LoadStep() {
    Snd_Init();
    Step = Snd_LoadFromFile("step.wav", 2);
}

// Runs the replay with a trace; returns the trace.
std::string TraceOf(const std::string& dir, const std::string& name) {
    setenv("VEXOR_HEADLESS", "1", 1);
    setenv("VEXOR_REPLAY", (dir + "/replay.txt").c_str(), 1);
    setenv("VEXOR_TRACE", (dir + "/" + name).c_str(), 1);
    VE_RegProcedure(3, nullptr);
    VE_RegProcedure(1, LoadStep);
    VE_RegProcedure(2, nullptr);
    VE_RegProcedure(0, StepFrame);
    VE_Init(16, 0);
    unsetenv("VEXOR_REPLAY");
    unsetenv("VEXOR_TRACE");
    return ReadText(dir + "/" + name);
}

} // namespace

TEST(PlayerLoop, AReplayIsTheSameWithASettingsFileThatChangesEverything) {
    std::string dir = TestDir();
    std::ofstream(dir + "/replay.txt")
        << "10 down 37\n50 up 37\n100 down 65\n140 up 65\n200 down 37\n230 up 37\n300 end\n";
    UserFolderUnder home(dir + "/home");
    std::string plain = TraceOf(dir, "plain.txt");
    std::filesystem::create_directories(dir + "/home/Velmora");
    std::ofstream settings(dir + "/home/Velmora/settings.ini");
    settings << "[sound]\nmusic = 0\neffects = 0\n[display]\nfullscreen = 1\nscaling = crisp\n"
                "dim_flashing = 1\n[keys]\n";
    for (int i = 0; i < VxBindableCount; ++i)
        settings << VxBindables[i].iniName << " = "
                 << SDL_GetScancodeName(static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i)) << "\n";
    settings.close();
    std::string with_file = TraceOf(dir, "with_file.txt");
    EXPECT_NE(plain.find("Snd_Play step.wav -300 -200"), std::string::npos) << plain;
    EXPECT_NE(plain.find("Snd_Play step.wav 0 0"), std::string::npos) << plain;
    EXPECT_EQ(with_file, plain);
    // The run never looked at the file.
    EXPECT_EQ(PathSeen, "");
    EXPECT_EQ(LeftKeySeen, SDL_SCANCODE_LEFT);
}

namespace {

int RecordFrames = 0;
bool LeftSeen = false;
std::string RecordPathSeen = "?";

void Push(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

void RebindInSplash() {
    VxBind(0, SDL_SCANCODE_J); // Left on J
}

// Presses J at the third frame and lets it go once the game has seen it held (a loaded machine
// may take its events late), then quits two frames later; a run that never sees it ends anyway.
int RecordQuitAt = 0;
void RecordFrame() {
    ++RecordFrames;
    const bool seen = LeftSeen;
    LeftSeen = LeftSeen || Key_Down(37);
    RecordPathSeen = VxSettingsPath();
    if (RecordFrames == 3) Push(SDL_SCANCODE_J, true);
    if (LeftSeen && !seen) {
        Push(SDL_SCANCODE_J, false);
        RecordQuitAt = RecordFrames + 2;
    }
    if (RecordFrames == RecordQuitAt || RecordFrames == 600) VE_Quit();
}

} // namespace

TEST(PlayerLoop, ARecordingHoldsTheVirtualKeysTheGameSaw) {
    std::string dir = TestDir();
    // A headless run reads no settings file, even one that is there.
    std::filesystem::create_directories(dir + "/home/Velmora");
    std::ofstream(dir + "/home/Velmora/settings.ini") << "[keys]\nleft = K\n";
    UserFolderUnder home(dir + "/home");
    setenv("VEXOR_HEADLESS", "1", 1);
    setenv("VEXOR_RECORD", (dir + "/record.txt").c_str(), 1);
    RecordFrames = RecordQuitAt = 0;
    LeftSeen = false;
    VE_RegProcedure(3, RebindInSplash);
    VE_RegProcedure(1, nullptr);
    VE_RegProcedure(2, nullptr);
    VE_RegProcedure(0, RecordFrame);
    VE_Init(16, 0);
    unsetenv("VEXOR_RECORD");
    EXPECT_EQ(RecordPathSeen, "");
    std::string record = ReadText(dir + "/record.txt");
    EXPECT_TRUE(LeftSeen);
    EXPECT_NE(record.find(" down 37\n"), std::string::npos) << record;
    EXPECT_NE(record.find(" up 37\n"), std::string::npos) << record;
    EXPECT_EQ(record.find(" 74\n"), std::string::npos) << record; // J's own code never
}

// ---------------------------------------------------------------------------------------------
// Screenshots on a full disk, and the menu without traps

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>

TEST_F(Player, F12OnAFullDiskSaysSoAndLeavesNoFile) {
    std::string dir = TestDir();
    UserFolderUnder home(dir);
    VxSettingsStart(true); // writes the settings file while there is room
    // A busy picture, so that its PNG is far bigger than the room left.
    for (int i = 0; i < 200; ++i)
        Pr2D_Rect(i * 3, (i * 37) % 470, 7, 9, 0x10203 * i, 255, 1);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    rlimit full = was;
    full.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &full);
    testing::internal::CaptureStderr();
    bool saved = VxSaveScreenshot();
    std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &was);
    EXPECT_FALSE(saved);
    EXPECT_EQ(std::string(VxNoteShown()), VxSay(TextShotFailed, ""));
    EXPECT_NE(said, "");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/Velmora"))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"settings.ini"});
    // With room again, the same key saves the first number.
    ASSERT_TRUE(VxSaveScreenshot());
    EXPECT_EQ(std::string(VxNoteShown()), VxSay(TextShotSaved, "screenshot-0001.png"));
    EXPECT_GT(std::filesystem::file_size(dir + "/Velmora/screenshot-0001.png"), 2048u);
    VxSettingsStart(false);
}
#endif

TEST_F(Player, PClosesTheMenuItOpensUnlessItIsAGameKey) {
    Tap(SDL_SCANCODE_P);
    ASSERT_TRUE(VxMenuActive());
    Tap(SDL_SCANCODE_P);
    EXPECT_FALSE(VxMenuActive());
    Tap(SDL_SCANCODE_F10);
    ASSERT_TRUE(VxMenuActive());
    Tap(SDL_SCANCODE_P); // whichever key opened it
    EXPECT_FALSE(VxMenuActive());
    WaitOutThePause();
    // P bound to talking: a game key, never the menu's.
    ASSERT_TRUE(VxBind(8, SDL_SCANCODE_P));
    EXPECT_EQ(HeldAfterPressing(SDL_SCANCODE_P), std::vector<int>{84});
    EXPECT_FALSE(VxMenuActive());
}

TEST_F(Player, ResetAsksFirstAndSaysTheKeysGoToo) {
    ASSERT_TRUE(VxBind(0, SDL_SCANCODE_J));
    VxChangeSettings().musicVolume = 30;
    Tap(SDL_SCANCODE_F1);
    for (int i = 0; i < 9; ++i) // down to "Reset to defaults..."
        Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_EQ(VxMenuPage(), 6);
    Tap(SDL_SCANCODE_RETURN); // "No" is chosen first
    EXPECT_EQ(VxMenuPage(), 1);
    EXPECT_EQ(VxSet().keys[0], SDL_SCANCODE_J);
    EXPECT_EQ(VxSet().musicVolume, 30);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_ESCAPE); // Esc backs out of the question too
    EXPECT_EQ(VxMenuPage(), 1);
    EXPECT_EQ(VxSet().keys[0], SDL_SCANCODE_J);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_UP); // "Yes"
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(VxMenuPage(), 1);
    EXPECT_EQ(VxSet().keys[0], SDL_SCANCODE_LEFT);
    EXPECT_EQ(VxSet().musicVolume, 100);
}

TEST_F(Player, TheQuestionsAnswerThePointerWhereTheirRowsAreDrawn) {
    ASSERT_TRUE(VxBind(0, SDL_SCANCODE_J));
    Tap(SDL_SCANCODE_F1);
    Click(200, 86 + 11 * 25 + 5); // "Quit the game"
    ASSERT_EQ(VxMenuPage(), 4);
    Click(200, 86 + 3 * 25 + 5); // "No", under "Yes, quit" two rows down
    EXPECT_EQ(VxMenuPage(), 1);
    Click(200, 86 + 9 * 25 + 5); // "Reset to defaults..."
    ASSERT_EQ(VxMenuPage(), 6);
    Click(200, 86 + 3 * 25 + 5); // "Yes, reset everything", under its explanation
    EXPECT_EQ(VxMenuPage(), 1);
    EXPECT_EQ(VxSet().keys[0], SDL_SCANCODE_LEFT);
}

TEST_F(Player, AReservedKeyWhileCapturingIsRefusedAloud) {
    Tap(SDL_SCANCODE_F1);
    for (int i = 0; i < 4; ++i) // down to "Keys..."
        Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_RETURN); // waiting for a key for "Walk left"
    std::string waiting = VxMenuMessage();
    for (SDL_Scancode reserved : {SDL_SCANCODE_F1, SDL_SCANCODE_F10}) {
        Tap(reserved);
        std::string said = VxMenuMessage();
        EXPECT_NE(said, waiting);
        EXPECT_EQ(said.rfind(SDL_GetScancodeName(reserved), 0), 0u) << said;
        EXPECT_TRUE(VxMenuActive());
    }
    Tap(SDL_SCANCODE_K); // still waiting: the next key is bound
    EXPECT_EQ(VxSet().keys[0], SDL_SCANCODE_K);
    EXPECT_NE(VxMenuMessage(), waiting);
}

TEST_F(Player, TheMenuIsOpaqueAndDrawsItsOwnPointer) {
    // The game's picture: white text all over the screen.
    Pr2D_Rect(0, 0, 640, 480, 0xFFFFFF, 255, 1);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 100;
    SDL_PushEvent(&move);
    VxPollEvents(true);
    Tap(SDL_SCANCODE_F1);
    move.motion.x = 300;
    move.motion.y = 150;
    SDL_PushEvent(&move);
    VxPollEvents(true);
    VxMenuDraw();
    // Inside the panel, off every row and text: the panel's own colour, nothing through it.
    EXPECT_EQ(ScreenRGB(70, 440), 0x101830u);
    EXPECT_EQ(ScreenRGB(570, 40), 0x101830u);
    // The arrow's tip, outline and inside where the pointer is; the game's pointer stood still.
    EXPECT_EQ(ScreenRGB(300, 150), 0x000000u);
    EXPECT_EQ(ScreenRGB(301, 152), 0xFFFFFFu);
    EXPECT_EQ(ScreenRGB(303, 153), 0x000000u);
    EXPECT_EQ(Mouse_X(), 100);
    EXPECT_EQ(Mouse_Y(), 100);
}

#ifndef _WIN32
TEST_F(Player, TheMenusFileLineSaysWhatBecomesOfTheSettings) {
    std::string dir = TestDir();
    UserFolderUnder home(dir);
    std::filesystem::create_directories(dir + "/Velmora");
    std::string file = dir + "/Velmora/settings.ini";
    auto message_with = [&](const std::string& text, std::filesystem::perms mode) {
        std::filesystem::remove(file);
        std::ofstream(file) << text;
        std::filesystem::permissions(file, mode);
        testing::internal::CaptureStderr();
        VxSettingsStart(true);
        testing::internal::GetCapturedStderr();
        Tap(SDL_SCANCODE_F1);
        std::string said = VxMenuMessage();
        Tap(SDL_SCANCODE_F1);
        return said;
    };
    using std::filesystem::perms;
    EXPECT_EQ(message_with("[sound]\nmusic = 40\n", perms(0644)), "");
    std::string read_only = message_with("[sound]\nmusic = 40\n", perms(0444));
    std::string too_big = message_with(std::string(MaxSettingsBytes + 10, ';'), perms(0644));
    EXPECT_NE(read_only, "");
    EXPECT_NE(too_big, "");
    EXPECT_NE(read_only, too_big);
    VxSettingsStart(false);
}
#endif

namespace {

// Puts the system's preferred languages, as SDL reads them, while it lives.
class PreferredLocales {
  public:
    explicit PreferredLocales(const char* locales) {
        SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, locales);
    }
    ~PreferredLocales() { SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, nullptr); }
    PreferredLocales(const PreferredLocales&) = delete;
    PreferredLocales& operator=(const PreferredLocales&) = delete;
};

// Its first line, in the language the notice speaks.
std::string NoticeFirstLine() {
    return VxSay(TextNoticeFlashing);
}

} // namespace

TEST_F(Player, TheNoticeOffersTheLanguageTheSystemPrefersAndSpeaksTheOneChosen) {
    const std::string english = "This game contains flashing lights.";
    const std::string russian = "В игре есть мигающий свет и вспышки.";
    struct Case {
        const char* locales;            // the system's preferred, in order
        const char* offered;            // the language the notice starts on
        std::vector<SDL_Scancode> keys; // pressed on it, the last one answering
        const char* chosen;
    };
    const Case cases[] = {
        {"ru_RU", "ru", {SDL_SCANCODE_RETURN}, "ru"},
        {"fr_FR,ru", "ru", {SDL_SCANCODE_SPACE}, "ru"},
        {"en_GB", "en", {SDL_SCANCODE_RETURN}, "en"},
        {"de", "en", {SDL_SCANCODE_RETURN}, "en"}, // no German: English
        {"en_US", "en", {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN}, "ru"},
        {"ru", "ru", {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_ESCAPE}, "ru"},
        {"ru", "ru", {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_A}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locales);
        PreferredLocales system(c.locales);
        VxChangeSettings() = VxDefaultSettings();
        VxMenuShowNotice();
        ASSERT_TRUE(VxMenuActive());
        EXPECT_STREQ(VxNoticeLanguage(), c.offered);
        EXPECT_EQ(NoticeFirstLine(), std::string(c.offered) == "ru" ? russian : english);
        // Nothing is chosen before the answer: the game would play in Russian.
        EXPECT_STREQ(VxSet().language, "");
        for (size_t i = 0; i + 1 < c.keys.size(); ++i) {
            Tap(c.keys[i]);
            ASSERT_TRUE(VxMenuActive()) << "the arrows only choose";
        }
        Tap(c.keys.back());
        EXPECT_FALSE(VxMenuActive());
        EXPECT_STREQ(VxSet().language, c.chosen);
        // The engine's own texts follow the choice.
        EXPECT_EQ(NoticeFirstLine(), std::string(c.chosen) == "ru" ? russian : english);
        WaitOutThePause();
    }
}

TEST_F(Player, TheNoticesLanguageRowStepsWithTheMouseAndAClickElsewhereAnswers) {
    PreferredLocales system("en");
    VxChangeSettings() = VxDefaultSettings();
    VxMenuShowNotice();
    Click(200, 270); // the left half of the language's row
    EXPECT_STREQ(VxNoticeLanguage(), "ru");
    Click(450, 270); // the right half
    EXPECT_STREQ(VxNoticeLanguage(), "en");
    Click(450, 270);
    EXPECT_STREQ(VxNoticeLanguage(), "ru");
    ASSERT_TRUE(VxMenuActive());
    Click(320, 160); // on the notice's text: the answer
    EXPECT_FALSE(VxMenuActive());
    EXPECT_STREQ(VxSet().language, "ru");
}

TEST_F(Player, TheMenusLanguageRowChangesTheEnginesTextsAtOnceAndTheGamesFromTheNextNewGame) {
    PreferredLocales system("ru");
    VxChangeSettings() = VxDefaultSettings();
    VxPlayerStart(); // the engine's texts as the settings say: the system's, Russian
    ASSERT_STREQ(VxLanguageCode(), "ru");
    Tap(SDL_SCANCODE_F1);
    for (int i = 0; i < 8; ++i) // down to "Язык / Language"
        Tap(SDL_SCANCODE_DOWN);
    EXPECT_STREQ(VxSay(TextLanguage), "Язык / Language");
    // This game plays in Russian; English chosen waits for the next new game, and says so.
    ASSERT_STREQ(VxContentLanguage(), "ru");
    EXPECT_EQ(VxMenuMessage(), "");
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_STREQ(VxSet().language, "en");
    EXPECT_STREQ(VxLanguageCode(), "en");
    EXPECT_EQ(VxMenuMessage(), "From the next new game on; this game goes on in Русский");
    EXPECT_STREQ(VxContentLanguage(), "ru");
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_STREQ(VxSet().language, "ru");
    EXPECT_STREQ(VxLanguageCode(), "ru");
    EXPECT_EQ(VxMenuMessage(), "");
    // Resetting the settings keeps the language chosen.
    Tap(SDL_SCANCODE_LEFT);
    ASSERT_STREQ(VxSet().language, "en");
    Tap(SDL_SCANCODE_DOWN); // "Reset to defaults..."
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_UP); // "Yes, reset everything"
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_STREQ(VxSet().language, "en");
    Tap(SDL_SCANCODE_ESCAPE);
}

TEST(PlayerLanguages, TheGamesFoldersAddTheirLanguagesToTheEnginesOwn) {
    const std::string dir = TestDir();
    for (const char* folder : {"de", "EN", "pt", "x1", "ru", "toolong"})
        std::filesystem::create_directories(dir + "/Data/Lang/" + folder);
    std::ofstream(dir + "/Data/Lang/fr") << "a file, not a folder";
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    VxForgetLanguage();
    EXPECT_EQ(VxLanguages(), (std::vector<std::string>{"ru", "en", "de", "pt"}));
    EXPECT_EQ(VxLanguageName("de"), "de"); // a language the engine has no texts in
    EXPECT_EQ(VxLanguageName("en"), "English");
    {
        PreferredLocales system("pt_BR,en");
        EXPECT_EQ(VxPreferredLanguage(), "pt");
    }
    // A language the engine has no texts in gives its English ones.
    VxUseLanguage("pt");
    EXPECT_STREQ(VxLanguageCode(), "en");
    VxUseLanguage(nullptr);
    std::filesystem::current_path(previous);
    VxForgetLanguage();
    EXPECT_EQ(VxLanguages(), (std::vector<std::string>{"ru", "en"}));
}
