// Recordings: a live session replays to the same trace and screen, short presses are seen by
// every timer, and a replay checks its content and its calls second by second.
#include "vexor_test.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// A small game: Right held moves a box in the fast tick; E and Up are read by the slow tick, a
// click by the frame; each read that sees the input plays the beep, so the trace shows it.
constexpr uint8_t KeyE = 69, KeyUp = 38, KeyRight = 39;
int32_t Beep = 0;
float BoxX = 0;
// Loop ms at which the game quits.
int64_t GameQuitAt = 1500;
// From this loop ms on the game plays its beeps one step quieter: "other content".
int64_t GameChangesAt = -1;
// Set once the splash has run: the loop is about to start.
std::atomic<bool> GameStarted{false};
// The screen when the loop ended, read by the end procedure.
std::vector<uint32_t> FinalScreen;

int32_t BeepVolume(int32_t volume) {
    const int64_t now = U_GetTime();
    return GameChangesAt >= 0 && now >= GameChangesAt ? volume - 1 : volume;
}
void GameSplash() {
    GameStarted = true;
}
void GameLoading() {
    Snd_Init();
    Beep = Snd_LoadFromFile("beep.wav", 4);
    BoxX = 0;
}
void GameFast() {
    if (Key_Down(KeyRight)) BoxX += 1;
    if (U_GetTime() >= GameQuitAt) VE_Quit();
}
void GameSlow() {
    if (Key_Down(KeyE)) Snd_Play(Beep, 0, BeepVolume(-100), 0, 0);
    if (Key_Down(KeyUp)) Snd_Play(Beep, 0, BeepVolume(-200), 0, 0);
}
void GameFrame() {
    if (Mouse_Down(1)) Snd_Play(Beep, 0, BeepVolume(-300), Mouse_X(), 0);
    Pr2D_Rect(BoxX, 100, 20, 20, 0x00FF00, 255, 1);
    Pr2D_Rect(static_cast<float>(Mouse_X()), static_cast<float>(Mouse_Y()), 4, 4, 0xFFFFFF, 255, 1);
}
void GameEnd() {
    SDL_Surface* s = VxReadScreen();
    FinalScreen.assign(static_cast<uint32_t*>(s->pixels),
                       static_cast<uint32_t*>(s->pixels) + s->w * s->h);
    SDL_FreeSurface(s);
}

// Runs the game once with the automation variables given (empty: unset); returns the trace.
std::string RunGame(const std::string& dir, const std::string& replay, const std::string& record,
                    void (*while_running)() = nullptr) {
    auto set = [](const char* name, const std::string& value) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    };
    // VEXOR_TEST_WINDOW=1 (under Xvfb or a desktop) runs the game in a real window.
    const char* window = std::getenv("VEXOR_TEST_WINDOW");
    setenv("VEXOR_HEADLESS", window != nullptr && window[0] == '1' ? "0" : "1", 1);
    // The session's recording stays in the test's folder and is never continued.
    std::filesystem::create_directories(dir + "/sessions");
    setenv("VEXOR_SESSION_DIR", (dir + "/sessions").c_str(), 1);
    setenv("VEXOR_CONTINUE", "0", 1);
    set("VEXOR_REPLAY", replay);
    set("VEXOR_RECORD", record);
    set("VEXOR_TRACE", dir + "/trace.txt");
    GameStarted = false;
    FinalScreen.clear();
    VE_RegProcedure(3, GameSplash);
    VE_RegProcedure(1, GameLoading);
    VE_RegProcedure(0, GameFrame);
    VE_RegProcedure(2, GameEnd);
    Timer_Create(GameFast, 10, 0);
    Timer_Create(GameSlow, 64, 0);
    std::thread player;
    if (while_running != nullptr) player = std::thread(while_running);
    VE_Init(16, 0);
    if (player.joinable()) player.join();
    for (const char* name :
         {"VEXOR_REPLAY", "VEXOR_RECORD", "VEXOR_TRACE", "VEXOR_SESSION_DIR", "VEXOR_CONTINUE"})
        unsetenv(name);
    return ReadText(dir + "/trace.txt");
}

// Synthetic input from the player's side of SDL, at real times after the loop started.
void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}
void PushButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 200;
    e.button.y = 150;
    SDL_PushEvent(&e);
}
void PushMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}
void At(int ms) {
    static Uint32 origin = 0;
    if (ms == 0) origin = SDL_GetTicks();
    Uint32 until = origin + static_cast<Uint32>(ms);
    while (SDL_GetTicks() < until)
        SDL_Delay(1);
}

// The session: E pressed and released in one event batch, an 18 ms tap of Up, Right held for
// 300 ms, a click within one frame, a 30 ms tap of E.
void PlayASession() {
    while (!GameStarted)
        SDL_Delay(1);
    At(0);
    At(100);
    PushKey(SDL_SCANCODE_E, true);
    PushKey(SDL_SCANCODE_E, false);
    At(300);
    PushKey(SDL_SCANCODE_UP, true);
    At(318);
    PushKey(SDL_SCANCODE_UP, false);
    At(500);
    PushKey(SDL_SCANCODE_RIGHT, true);
    At(800);
    PushKey(SDL_SCANCODE_RIGHT, false);
    At(900);
    PushMove(200, 150);
    PushButton(true);
    PushButton(false);
    At(1100);
    PushKey(SDL_SCANCODE_E, true);
    At(1130);
    PushKey(SDL_SCANCODE_E, false);
}

// Count of trace lines holding `what`.
int Lines(const std::string& trace, const std::string& what) {
    int n = 0;
    for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1))
        ++n;
    return n;
}

// The times of the lines (of a trace or a recording) holding `what`.
std::vector<int64_t> TimesOf(const std::string& text, const std::string& what) {
    std::vector<int64_t> times;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        size_t line = text.rfind('\n', at);
        times.push_back(std::atoll(text.c_str() + (line == std::string::npos ? 0 : line + 1)));
    }
    return times;
}

} // namespace

TEST(Recording, ALiveSessionReplaysToTheSameTraceAndTheSameScreen) {
    std::string dir = TestDir();
    WriteWav(dir + "/beep.wav", 50);
    std::filesystem::current_path(dir);
    GameQuitAt = 1500;
    GameChangesAt = -1;
    std::string live = RunGame(dir, "", dir + "/session.replay", PlayASession);
    std::vector<uint32_t> live_screen = FinalScreen;
    float live_box = BoxX;
    ::testing::internal::CaptureStderr();
    std::string replayed = RunGame(dir, dir + "/session.replay", "");
    std::string err = ::testing::internal::GetCapturedStderr();

    // Every short press was seen: each E tap and the Up tap by the 64 ms tick within 64 ms of
    // the step it went down at, the click by a frame within 16 ms (its beep carries the
    // pointer's x). On a busy machine the loop may take a tap's two events at one step.
    std::string recording = ReadText(dir + "/session.replay");
    struct Tap {
        const char* down; // the recording's event
        const char* beep; // the beep that shows it was seen
        int64_t within;   // ms
    };
    for (const Tap& tap : {Tap{" down 69", " 0 -100 0 0", 64}, Tap{" down 38", " 0 -200 0 0", 64},
                           Tap{" press 1", " 0 -300 200 0", 16}}) {
        std::vector<int64_t> downs = TimesOf(recording, tap.down), beeps = TimesOf(live, tap.beep);
        EXPECT_EQ(downs.size(), std::string(tap.down) == " down 69" ? 2u : 1u) << recording;
        for (int64_t t : downs) {
            bool seen = false;
            for (int64_t b : beeps)
                seen = seen || (b >= t && b <= t + tap.within);
            EXPECT_TRUE(seen) << tap.down << " at " << t << "\n" << live;
        }
    }
    EXPECT_GT(live_box, 20);
    EXPECT_EQ(replayed, live);
    EXPECT_EQ(VxReplayDivergedAt(), -1) << err;
    EXPECT_EQ(BoxX, live_box);
    ASSERT_EQ(FinalScreen.size(), live_screen.size());
    EXPECT_TRUE(FinalScreen == live_screen);
    EXPECT_EQ(recording.rfind("#!vexor-replay ", 0), 0u) << recording;
    EXPECT_NE(recording.find("\n1000 check "), std::string::npos) << recording;
}

TEST(Recording, ShortPressesAreHeldUnderTheCurrentFormatOnly) {
    // E down and up in one millisecond, Up for 18 ms, a click within one frame: under a replay
    // of the current format the 64 ms tick and the frame see each; a file of the first format
    // replays as it always did, and they are lost.
    std::string dir = TestDir();
    WriteWav(dir + "/beep.wav", 50);
    std::filesystem::current_path(dir);
    GameQuitAt = 600;
    GameChangesAt = -1;
    const std::string input = "100 down 69\n100 up 69\n300 down 38\n318 up 38\n"
                              "401 move 200 150\n401 press 1\n401 release 1\n1000 end\n";
    struct Case {
        const char* header;
        int beeps;
    };
    const Case cases[] = {{"#!vexor-replay 2 1.2 0000000000000000\n", 3}, {"", 0}};
    for (const Case& c : cases) {
        std::ofstream(dir + "/input.replay") << c.header << input;
        std::string trace = RunGame(dir, dir + "/input.replay", "");
        EXPECT_EQ(Lines(trace, "Snd_Play"), c.beeps) << c.header << trace;
    }
}

TEST(Recording, AReplayNamesTheFirstSecondWhoseCallsDiffer) {
    std::string dir = TestDir();
    WriteWav(dir + "/beep.wav", 50);
    std::filesystem::current_path(dir);
    // Recorded from a replay with E held from 0.5 s to 4.5 s: a beep every 64 ms.
    GameQuitAt = 5000;
    GameChangesAt = -1;
    std::ofstream(dir + "/input.replay") << "500 down 69\n4500 up 69\n6000 end\n";
    RunGame(dir, dir + "/input.replay", dir + "/recorded.replay");
    EXPECT_EQ(VxReplayDivergedAt(), -1);

    struct Case {
        int64_t changes_at; // the game behaves otherwise from this ms
        int64_t second;     // the divergence reported
    };
    const Case cases[] = {{-1, -1}, {2500, 2}, {3000, 3}, {700, 0}};
    for (const Case& c : cases) {
        GameChangesAt = c.changes_at;
        ::testing::internal::CaptureStderr();
        RunGame(dir, dir + "/recorded.replay", "");
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(VxReplayDivergedAt(), c.second) << c.changes_at;
        if (c.second >= 0)
            EXPECT_NE(err.find("the replay diverges at " + std::to_string(c.second) + " s"),
                      std::string::npos)
                << err;
        else
            EXPECT_EQ(err.find("diverges"), std::string::npos) << err;
    }
    GameChangesAt = -1;
}

TEST(Recording, AReplayOnOtherContentWarnsAndGoesOn) {
    std::string dir = TestDir();
    WriteWav(dir + "/beep.wav", 50);
    std::filesystem::current_path(dir);
    GameQuitAt = 1500;
    GameChangesAt = -1;
    std::ofstream(dir + "/input.replay") << "100 down 69\n300 up 69\n2000 end\n";
    std::string first = RunGame(dir, dir + "/input.replay", dir + "/recorded.replay");
    std::string recording = ReadText(dir + "/recorded.replay");
    EXPECT_NE(recording.find("\n#!file beep.wav\n"), std::string::npos) << recording;

    struct Case {
        int wav_ms; // the beep's length on this run
        bool warns;
    };
    for (const Case& c : {Case{50, false}, Case{80, true}}) {
        WriteWav(dir + "/beep.wav", c.wav_ms);
        ::testing::internal::CaptureStderr();
        std::string trace = RunGame(dir, dir + "/recorded.replay", "");
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("recorded on other content") != std::string::npos, c.warns) << err;
        EXPECT_EQ(trace, first); // it goes on, and the game's calls are the same
    }
}
