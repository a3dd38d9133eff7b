// Recordings: a live session replays to the same trace and screen, short presses are seen by
// every timer, and a replay checks its content and its calls second by second. Continuing a
// session: the offer, the catch-up's trace, screen, music and progress bar.
#include "vexor_test.h"

#include "vexor/automation/record.h"
#include "vexor/automation/replay.h"
#include "vexor/automation/session.h"
#include "vexor/platform/text.h"
#include "vexor/platform/textures.h"
#include "vexor/player/offer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace {

// A small game: Right held moves a box in the fast tick; E and Up are read by the slow tick, a
// click by the frame; each read that sees the input plays the beep, so the trace shows it. A
// press of M plays the next of two pieces of music.
constexpr uint8_t KeyE = 69, KeyUp = 38, KeyRight = 39, KeyM = 77, KeyEsc = 27;
constexpr const char* Musics[2] = {"one.wav", "two.wav"};
constexpr int MusicMs[2] = {300, 400}; // their lengths
int32_t Beep = 0;
int MusicCount = 0;
float BoxX = 0;
// Loop ms at which the game quits.
int64_t GameQuitAt = 1500;
// From this loop ms on the game plays its beeps one step quieter: "other content".
int64_t GameChangesAt = -1;
// Set once the splash has run: the loop is about to start.
std::atomic<bool> GameStarted{false};
// The screen when the loop ended, read by the end procedure.
std::vector<uint32_t> FinalScreen;
// Whether the next RunGame continues the session kept in its folder.
bool ContinueSession = false;

// What the frames of a continued session saw: the mixer's music, and the catch-up's screen.
struct FrameNote {
    int64_t at;      // loop ms
    bool catchingUp; // the frame ran during the catch-up
    int musicMs;     // the length of the music playing (which piece it is), 0 for none
    int bar;         // while catching up: lit pixels across the middle of the progress bar
};
std::vector<FrameNote> FrameNotes;
// Each slow tick of a catch-up takes this long (ms), so that its progress bar shows.
int SlowCatchUpMs = 0;

// The progress bar's colour, its inside's left edge, width and middle row (the engine's own).
constexpr uint32_t BarColour = 0xC8D2E6;
constexpr int BarLeft = 122, BarWidth = 396, BarRow = 240;

int LitAcrossTheBar() {
    SDL_Surface* s = VxReadScreen();
    const uint32_t* row = static_cast<uint32_t*>(s->pixels) + BarRow * (s->pitch / 4);
    int lit = 0;
    for (int x = BarLeft; x < BarLeft + BarWidth; ++x)
        lit += (row[x] & 0xFFFFFF) == BarColour;
    SDL_FreeSurface(s);
    return lit;
}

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
    MusicCount = 0;
}
void GameFast() {
    if (Key_Down(KeyRight)) BoxX += 1;
    if (U_GetTime() >= GameQuitAt) VE_Quit();
}
void GameSlow() {
    if (Key_Down(KeyE)) Snd_Play(Beep, 0, BeepVolume(-100), 0, 0);
    if (Key_Down(KeyUp)) Snd_Play(Beep, 0, BeepVolume(-200), 0, 0);
    if (Key_Press(KeyM)) Media_Play(Musics[MusicCount++ % 2], 1);
    if (Key_Press(KeyEsc)) Snd_Play(Beep, 0, BeepVolume(-400), 0, 0);
    if (VxCatchingUp() && SlowCatchUpMs > 0) SDL_Delay(SlowCatchUpMs);
}
void GameFrame() {
    const int64_t now = U_GetTime(); // read in every run: the calls are the same
    if (ContinueSession) {
        FrameNote note{now, VxCatchingUp(), 0, -1};
        if (Mix_PlayingMusic()) note.musicMs = static_cast<int>(Mix_MusicDuration(nullptr) * 1000);
        if (VxCatchingUp() && SlowCatchUpMs > 0) note.bar = LitAcrossTheBar();
        FrameNotes.push_back(note);
    }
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
    setenv("VEXOR_CONTINUE", ContinueSession ? "1" : "0", 1);
    FrameNotes.clear();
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

void PushFocus(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}
void Tap(SDL_Scancode code) {
    PushKey(code, true);
    PushKey(code, false);
}

// A session with pauses: E tapped, Right held into the menu and let go in it, E, Esc and a
// click in the menu, Esc twice to close it, E again just after it closed (the game still
// stands), E tapped later, F12, a focus loss, Up held through the focus loss; it ends by the
// menu's quit, which keeps the session.
void PlayWithPauses() {
    while (!GameStarted)
        SDL_Delay(1);
    At(0);
    At(100);
    Tap(SDL_SCANCODE_E);
    At(200);
    PushKey(SDL_SCANCODE_RIGHT, true);
    At(400);
    Tap(SDL_SCANCODE_F1);
    At(450);
    Tap(SDL_SCANCODE_E);
    PushKey(SDL_SCANCODE_RIGHT, false);
    PushMove(200, 150);
    PushButton(true);
    PushButton(false);
    At(600);
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_ESCAPE);
    At(700);
    Tap(SDL_SCANCODE_E);
    At(1400);
    Tap(SDL_SCANCODE_E);
    At(1600);
    Tap(SDL_SCANCODE_F12);
    PushKey(SDL_SCANCODE_UP, true);
    At(1800);
    PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    At(2300);
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    At(2500);
    PushKey(SDL_SCANCODE_UP, false);
    At(3600);
    // Quit from the menu: up from the top to its last row, Enter, up to "Yes", Enter.
    Tap(SDL_SCANCODE_F1);
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_RETURN);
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

// The offer shown a pass at a time, as the loop shows it, until the player chooses.
VxAnswer OfferAnswer(VxSessionFault fault = VxSessionFault::None) {
    VxOfferBegin(fault);
    VxAnswer answer = VxAnswer::Close;
    while (!VxOfferPass(&answer))
        SDL_Delay(10);
    return answer;
}

// The session started as VE_Init starts it: the offer to continue, when there is one, answered
// first.
int64_t StartSession() {
    if (VxSessionAsk())
        while (!VxSessionOfferPass())
            SDL_Delay(10);
    return VxSessionStart();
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

namespace {

// The input of a short game: E, M, Right, M again, E, a click. A session of it cut at 3.5 s,
// as if the game had been killed then, holds its checks up to 3 s: it goes on from 3 s.
const std::string WholeInput = "0 move 100 100\n500 down 69\n900 up 69\n1200 down 77\n"
                               "1230 up 77\n1500 down 39\n2600 up 39\n2750 down 77\n"
                               "2790 up 77\n3300 down 69\n3400 up 69\n3600 move 200 150\n"
                               "3600 press 1\n3650 release 1\n4500 end\n";
const std::string CutInput = "0 move 100 100\n500 down 69\n900 up 69\n1200 down 77\n"
                             "1230 up 77\n1500 down 39\n2600 up 39\n2750 down 77\n"
                             "2790 up 77\n3300 down 69\n3400 up 69\n3500 end\n";
constexpr int64_t CutGoodSecond = 3000;

// Writes the files the small game loads into the current folder `dir`.
void WriteGameFiles(const std::string& dir) {
    WriteWav(dir + "/beep.wav", 50);
    WriteWav(dir + "/one.wav", MusicMs[0]);
    WriteWav(dir + "/two.wav", MusicMs[1]);
    std::filesystem::current_path(dir);
    GameQuitAt = 100000; // the game never quits by itself here
    GameChangesAt = -1;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

} // namespace

// The menu, F12 and a focus loss in a live session: none of it is part of the game's time. The
// recording replays to the same trace without a divergence, nothing pressed in a pause reached
// the game, and what was let go in a pause is let go when it ends.
TEST(Recording, PausesAreNotPartOfTheGamesTime) {
    std::string dir = TestDir();
    WriteGameFiles(dir);
    UserFolderUnder home(dir + "/home"); // where F12 writes
    std::string live = RunGame(dir, "", dir + "/live.replay", PlayWithPauses);
    float live_box = BoxX;
    std::string recording = ReadText(dir + "/live.replay");
    ::testing::internal::CaptureStderr();
    std::string replayed = RunGame(dir + "/again", dir + "/live.replay", "");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(replayed, live);
    EXPECT_EQ(VxReplayDivergedAt(), -1) << err;
    EXPECT_EQ(BoxX, live_box);
    // E reached the game twice (before the menu and well after it; not in it, nor in the half
    // second after it), Esc and the click never; Right, let go in the menu, was let go when
    // its pause ended.
    EXPECT_EQ(TimesOf(recording, " down 69\n").size(), 2u) << recording;
    EXPECT_EQ(TimesOf(recording, " down 27\n").size(), 0u) << recording;
    EXPECT_EQ(TimesOf(recording, " press 1\n").size(), 0u) << recording;
    EXPECT_EQ(TimesOf(recording, " up 39\n").size(), 1u) << recording;
    EXPECT_EQ(Lines(live, " -400 "), 0) << live;                // no Esc reached it
    EXPECT_GT(live_box, 10);                                    // Right walked it
    EXPECT_LT(live_box, 60);                                    // not on by itself
    EXPECT_GE(Lines(live, " -100 "), 2) << live;                // the E after the pause was seen
    EXPECT_EQ(live.find("VE_Quit"), std::string::npos) << live; // the menu's quit is not the game's
    // The menu's quit kept the session: it is there to be continued, and continues without a
    // divergence to the same trace.
    std::string session = ReadText(dir + "/sessions/session.replay");
    ASSERT_NE(session.find(" check "), std::string::npos) << session;
    int64_t good = TimesOf(session, " check ").back();
    std::ofstream(dir + "/rest.replay") << "#!vexor-replay 2 1.2 0000000000000000\n"
                                        << good + 300 << " end\n";
    ContinueSession = true;
    ::testing::internal::CaptureStderr();
    std::string continued = RunGame(dir, dir + "/rest.replay", "");
    err = ::testing::internal::GetCapturedStderr();
    ContinueSession = false;
    EXPECT_EQ(err.find("diverges"), std::string::npos) << err;
    auto upto = [](const std::string& trace, int64_t ms) {
        std::string out;
        std::istringstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (std::atoll(line.c_str()) < ms) out += line + "\n";
        return out;
    };
    EXPECT_EQ(upto(continued, good), upto(live, good));
}

TEST(Continue, ASessionTheGameDidNotQuitContinuesToTheSameTraceScreenAndMusic) {
    std::string dir = TestDir();
    WriteGameFiles(dir);
    std::ofstream(dir + "/whole.replay") << WholeInput;
    std::ofstream(dir + "/cut.replay") << CutInput;
    // The whole game, and the same game cut at 3.5 s with its session kept.
    std::string whole = RunGame(dir + "/whole", dir + "/whole.replay", "");
    std::vector<uint32_t> whole_screen = FinalScreen;
    ASSERT_NE(whole.find("Media_Play two.wav 1"), std::string::npos) << whole;
    RunGame(dir, dir + "/cut.replay", "");
    std::string session = ReadText(dir + "/sessions/session.replay");
    // Written in binary: lines end in LF alone on every system.
    EXPECT_EQ(session.find('\r'), std::string::npos);
    EXPECT_NE(session.find("\n3000 check "), std::string::npos) << session;

    // The catch-up and the replay after it run in passes of a bounded time (a browser runs
    // between them); cut into the shortest passes, they take the same steps.
    struct Case {
        const char* name;
        std::string recording;
        int64_t passUs;
    };
    const Case cases[] = {{"as written", session, 30000},
                          {"with CR LF line ends", WithCrLf(session), 30000},
                          {"in the shortest passes", session, 0}};
    for (const Case& c : cases) {
        WriteBytes(dir + "/sessions/session.replay",
                   std::vector<uint8_t>(c.recording.begin(), c.recording.end()));
        ContinueSession = true;
        VxSetPassBudget(c.passUs);
        ::testing::internal::CaptureStderr();
        std::string trace = RunGame(dir, dir + "/whole.replay", "");
        std::string err = ::testing::internal::GetCapturedStderr();
        VxSetPassBudget(30000);
        ContinueSession = false;
        // The caught-up calls are traced too: the whole trace is the uninterrupted game's.
        EXPECT_EQ(trace, whole) << c.name << "\n" << err;
        EXPECT_TRUE(FinalScreen == whole_screen) << c.name;
        // Silent through the catch-up; from its first frame on, the last music plays again.
        ASSERT_FALSE(FrameNotes.empty()) << c.name;
        auto after = std::find_if(FrameNotes.begin(), FrameNotes.end(),
                                  [](const FrameNote& n) { return !n.catchingUp; });
        ASSERT_NE(after, FrameNotes.end()) << c.name << ": no frame after the catch-up";
        EXPECT_EQ(after->at, CutGoodSecond + 8) << c.name; // the first frame from 3 s
        for (auto n = FrameNotes.begin(); n != after; ++n)
            ASSERT_EQ(n->musicMs, 0) << c.name << ": music during the catch-up at " << n->at;
        EXPECT_EQ(after->musicMs, MusicMs[1])
            << c.name << ": not the last music after the catch-up";
    }
}

// Closing the window at the offer ends the game without touching the recording: the same
// session is offered again at the next start.
TEST(Continue, ClosingTheWindowAtTheOfferKeepsTheSession) {
    std::string dir = TestDir();
    WriteGameFiles(dir);
    std::ofstream(dir + "/cut.replay") << CutInput;
    RunGame(dir, dir + "/cut.replay", "");
    const std::string path = dir + "/sessions/session.replay";
    const std::string session = ReadText(path);
    ASSERT_NE(session.find("\n3000 check "), std::string::npos) << session;

    setenv("VEXOR_HEADLESS", "1", 1);
    setenv("VEXOR_SESSION_DIR", (dir + "/sessions").c_str(), 1);
    ASSERT_TRUE(VxOpen());
    VxSetHeadless(false); // as in a window: the offer is shown, and the window closed at it
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(StartSession(), -1);
    VxSetHeadless(true);
    VxSessionStop(false);
    VxClose();
    unsetenv("VEXOR_SESSION_DIR");
    EXPECT_EQ(ReadText(path), session);
}

TEST(Continue, TheCatchUpShowsAProgressBarThatFills) {
    std::string dir = TestDir();
    WriteGameFiles(dir);
    // Ten seconds of play, each slow tick of the catch-up taking 4 ms: at least 0.6 s.
    std::ofstream(dir + "/ten.replay") << "500 down 69\n9000 up 69\n10500 end\n";
    RunGame(dir, dir + "/ten.replay", "");
    SlowCatchUpMs = 4;
    ContinueSession = true;
    std::ofstream(dir + "/after.replay") << "10200 end\n";
    RunGame(dir, dir + "/after.replay", "");
    ContinueSession = false;
    SlowCatchUpMs = 0;
    std::vector<int> bars;
    for (const FrameNote& n : FrameNotes)
        if (n.catchingUp) bars.push_back(n.bar);
    ASSERT_FALSE(bars.empty());
    // The bar only grows, from empty, never past what was caught up, and is seen part way.
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_EQ(bars.front(), 0);
    int part_way = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_LE(bars[i], BarWidth * FrameNotes[i].at / 10000) << "at " << FrameNotes[i].at;
        part_way += bars[i] > 0 && bars[i] < BarWidth;
    }
    EXPECT_GT(part_way, 0);
    EXPECT_GE(std::set<int>(bars.begin(), bars.end()).size(), 3u);
}

namespace {

// One thing the player does in the offer: a key, a click or a move of the pointer (at x, y),
// or a press of a pad's button.
struct OfferAct {
    enum Kind { Key, Click, Move, Pad, Close } kind;
    int a = 0, x = 0, y = 0;
};

void PushOfferAct(const OfferAct& act) {
    SDL_Event e{};
    switch (act.kind) {
    case OfferAct::Key:
        PushKey(static_cast<SDL_Scancode>(act.a), true);
        PushKey(static_cast<SDL_Scancode>(act.a), false);
        return;
    case OfferAct::Move:
        PushMove(act.x, act.y);
        return;
    case OfferAct::Click:
        e.type = SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = act.x;
        e.button.y = act.y;
        SDL_PushEvent(&e);
        return;
    case OfferAct::Close:
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return;
    case OfferAct::Pad:
        return;
    }
}

} // namespace

using Offer = EngineTest;

// The offer to continue, answered with the keyboard, the mouse and a pad: Continue is chosen
// first, New game below it.
TEST_F(Offer, KeysMouseAndPadChooseAndTake) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test controller";
    int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr);
    using A = OfferAct;
    constexpr int Up = SDL_CONTROLLER_BUTTON_DPAD_UP, Down = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    struct Case {
        const char* name;
        std::vector<OfferAct> acts;
        VxAnswer answer;
    };
    constexpr VxAnswer Continue = VxAnswer::Continue, NewGame = VxAnswer::NewGame;
    const Case cases[] = {
        {"Enter", {{A::Key, SDL_SCANCODE_RETURN}}, Continue},
        {"Down, Enter", {{A::Key, SDL_SCANCODE_DOWN}, {A::Key, SDL_SCANCODE_RETURN}}, NewGame},
        {"Tab, Right, Space",
         {{A::Key, SDL_SCANCODE_TAB}, {A::Key, SDL_SCANCODE_RIGHT}, {A::Key, SDL_SCANCODE_SPACE}},
         Continue},
        {"Up, keypad Enter", {{A::Key, SDL_SCANCODE_UP}, {A::Key, SDL_SCANCODE_KP_ENTER}}, NewGame},
        {"Esc", {{A::Key, SDL_SCANCODE_ESCAPE}}, NewGame},
        {"a click on the lower choice", {{A::Click, 0, 320, 272}}, NewGame},
        {"a click on the upper choice",
         {{A::Key, SDL_SCANCODE_DOWN}, {A::Click, 0, 300, 200}},
         Continue},
        {"pointer over the lower choice, Enter",
         {{A::Move, 0, 320, 272}, {A::Key, SDL_SCANCODE_RETURN}},
         NewGame},
        {"pad A", {{A::Pad, SDL_CONTROLLER_BUTTON_A}}, Continue},
        {"pad down, A", {{A::Pad, Down}, {A::Pad, SDL_CONTROLLER_BUTTON_A}}, NewGame},
        {"pad up, up, A",
         {{A::Pad, Up}, {A::Pad, Up}, {A::Pad, SDL_CONTROLLER_BUTTON_A}},
         Continue},
        {"pad B", {{A::Pad, SDL_CONTROLLER_BUTTON_B}}, NewGame},
        {"closing the window", {{A::Close}}, VxAnswer::Close},
        {"Down, then closing the window",
         {{A::Key, SDL_SCANCODE_DOWN}, {A::Close}},
         VxAnswer::Close},
    };
    for (const Case& c : cases) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The keys and the mouse wait in SDL's queue; the pad's buttons are pressed and let go
        // while the offer runs. An offer still open after all that is closed: a failure.
        std::atomic<bool> answered{false}, closed{false};
        std::vector<int> buttons;
        for (const OfferAct& act : c.acts)
            if (act.kind == A::Pad)
                buttons.push_back(act.a);
            else
                PushOfferAct(act);
        std::thread player([&] {
            for (int b : buttons) {
                SDL_Delay(80);
                SDL_JoystickSetVirtualButton(pad, b, 1);
                SDL_Delay(80);
                SDL_JoystickSetVirtualButton(pad, b, 0);
            }
            for (int i = 0; i < 200 && !answered; ++i)
                SDL_Delay(10);
            if (answered) return;
            closed = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        VxAnswer answer = OfferAnswer();
        answered = true;
        player.join();
        EXPECT_FALSE(closed) << c.name << ": the offer did not take the answer";
        EXPECT_EQ(answer, c.answer) << c.name;
    }
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

// A session that cannot be continued: the offer says why and offers a new game (chosen first)
// or keeping it (Esc keeps it too); what it loaded to say so is gone before the game loads.
TEST_F(Offer, ASessionThatCannotBeContinuedIsReplacedOnlyByChoice) {
    using A = OfferAct;
    struct Case {
        const char* name;
        std::vector<OfferAct> acts;
        VxAnswer answer;
    };
    const Case cases[] = {
        {"Enter", {{A::Key, SDL_SCANCODE_RETURN}}, VxAnswer::NewGame},
        {"Down, Enter",
         {{A::Key, SDL_SCANCODE_DOWN}, {A::Key, SDL_SCANCODE_RETURN}},
         VxAnswer::Keep},
        {"Esc", {{A::Key, SDL_SCANCODE_ESCAPE}}, VxAnswer::Keep},
        {"a click on the lower choice", {{A::Click, 0, 320, 272}}, VxAnswer::Keep},
        {"closing the window", {{A::Close}}, VxAnswer::Close},
    };
    const int textures = VxTexturesMade(), fonts = VxFontsMade();
    for (VxSessionFault fault :
         {VxSessionFault::Damaged, VxSessionFault::OtherVersion, VxSessionFault::OtherContent})
        for (const Case& c : cases) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            for (const OfferAct& act : c.acts)
                PushOfferAct(act);
            EXPECT_EQ(OfferAnswer(fault), c.answer) << c.name;
            EXPECT_EQ(VxTexturesMade(), textures) << c.name;
            EXPECT_EQ(VxFontsMade(), fonts) << c.name;
        }
}

// Kept for later, a session of another engine version stays as it was, and this run records
// nothing; chosen away, it is replaced only once the new game's loop starts.
TEST(Continue, ASessionOfAnotherVersionKeptForLaterStaysAsItWas) {
    std::string dir = TestDir();
    WriteGameFiles(dir);
    std::ofstream(dir + "/cut.replay") << CutInput;
    RunGame(dir, dir + "/cut.replay", "");
    const std::string path = dir + "/sessions/session.replay";
    std::string session = ReadText(path);
    ASSERT_EQ(session.rfind("#!vexor-replay 2 1.2 ", 0), 0u) << session;
    session.replace(0, 21, "#!vexor-replay 2 0.9 ");
    WriteBytes(path, std::vector<uint8_t>(session.begin(), session.end()));

    setenv("VEXOR_HEADLESS", "1", 1);
    setenv("VEXOR_SESSION_DIR", (dir + "/sessions").c_str(), 1);
    for (SDL_Scancode answer : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN}) {
        ASSERT_TRUE(VxOpen());
        VxSetHeadless(false); // as in a window: the offer is shown and answered
        PushKey(answer, true);
        PushKey(answer, false);
        EXPECT_EQ(StartSession(), 0);
        VxSetHeadless(true);
        EXPECT_EQ(VxSessionFile() == nullptr, answer == SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(ReadText(path), session); // nothing replaced before the loop starts
        VxSessionStop(false);
        VxClose();
        EXPECT_EQ(ReadText(path), session);
    }
    unsetenv("VEXOR_SESSION_DIR");
}

namespace {

// The hash of a second of the game's calls: it loads two pictures and a font, draws one picture
// (`drawn`) and a text; before it loads, the engine may load its own font and picture (the
// menu's, drawn over the splash when a note is up).
uint64_t HashOfTheGamesCalls(const std::string& dir, bool engine_loads_first, int drawn) {
    VxClose();
    EXPECT_TRUE(VxOpen());
    VxHashCalls(false); // as when VE_Init begins
    const std::string font_png = dir + "/font.png", font_info = dir + "/font.vfi";
    if (engine_loads_first) {
        EXPECT_NE(VxLoadFont(font_png.c_str(), font_info.c_str()), nullptr);
        EXPECT_NE(VxTexLoad((dir + "/a.png").c_str(), -1), nullptr);
    }
    VexTexture* pictures[2] = {Tex_LoadFromFile((dir + "/a.png").c_str(), -1, 0),
                               Tex_LoadFromFile((dir + "/b.png").c_str(), -1, 0)};
    VexFont* font = Text_LoadFontFromFile(font_png.c_str(), font_info.c_str(), 0, 266);
    VxHashCalls(true); // the loop's first step
    SSprite_Draw(pictures[drawn], 10, 10, 8, 8, 255, 0, 1);
    Text_Draw(font, 20, 20, "A", 1, 0, 255, 0xFFFFFF);
    Text_GetWidth(font, "A", 1, 0);
    const uint64_t hash = VxTakeCallHash();
    VxHashCalls(false);
    return hash;
}

} // namespace

// The game's textures and fonts are named in the calls' checks by the game's own count of them:
// what the engine loaded for itself before them (its font and picture for a note over the
// splash) changes nothing, so that such a session replays and continues without a divergence;
// the checks still tell the game's pictures apart.
TEST_F(EngineTest, TheEnginesOwnLoadsLeaveTheGamesCallsAsTheyWere) {
    const std::string dir = TestDir();
    WritePng(dir + "/a.png", 8, 8, std::vector<uint32_t>(64, 0xFFFF0000));
    WritePng(dir + "/b.png", 8, 8, std::vector<uint32_t>(64, 0xFF00FF00));
    WritePng(dir + "/font.png", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    std::ofstream(dir + "/font.vfi") << "vfi 1\nheight 10\nglyph 65 0 0 4 8 0 0 5\n";
    const uint64_t alone = HashOfTheGamesCalls(dir, false, 0);
    struct Case {
        bool engine_loads_first;
        int drawn;
        bool same; // as the game alone drawing its first picture
    };
    const Case cases[] = {{true, 0, true}, {false, 1, false}, {true, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(HashOfTheGamesCalls(dir, c.engine_loads_first, c.drawn) == alone, c.same)
            << "the engine loading first: " << c.engine_loads_first << ", picture " << c.drawn;
}
