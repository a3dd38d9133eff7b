// The loop under a replay: order of procedures, timers, presses, the pointer, trace and shots.
#include "vexor_test.h"

#include "vexor/automation/replay_file.h"
#include "vexor/clock/schedule.h"

#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>

namespace {

// What the procedures of one run did, in order: 3 splash, 1 loading, F frame, T and S timers,
// 2 end.
std::string Log;
// Key_Press(65) as read at the frames of Reads, by frame time.
std::map<int64_t, bool> PressSeen;
// Each time is a multiple of the 16 ms frame step (112 is 7 * 16, 336 is 21 * 16), so a frame
// falls exactly on it. A time off that grid would match no frame and leave no entry in PressSeen.
const int64_t Reads[] = {0, 16, 112, 224, 336};
// Key_Down(65) at frame times.
std::map<int64_t, bool> HeldSeen;
// Virtual time at which the fast timer quits, or -1.
int64_t QuitAt = -1;

void Splash() {
    Log += '3';
}
void Loading() {
    Log += '1';
}
void End() {
    Log += '2';
}
void Fast() {
    Log += 'T';
    // The T is logged before the quit, so the call that quits still shows in Log. QuitAt has to be
    // a multiple of 10 to match a tick, and -1 matches no virtual time, as those start at 0.
    if (VxNowMs() == QuitAt) VE_Quit();
}
void Slow() {
    Log += 'S';
}
void Frame() {
    Log += 'F';
}

// Key_Down is sampled at each frame, but Key_Press just at the times in Reads: reading a press
// uses it up, so a read at other frames would change what the later ones see.
void ReadKeysFrame() {
    HeldSeen[VxNowMs()] = Key_Down(65);
    for (int64_t t : Reads)
        if (t == VxNowMs()) PressSeen[t] = Key_Press(65);
}

// Runs the engine's loop on `replay` with the given procedures and timers (10 and 64 ms).
void RunReplay(const std::string& dir, const std::string& replay, void (*frame)(),
               bool timers = true) {
    Log.clear();
    // The stream is a temporary, closed at the end of this statement, so the whole replay is on
    // disk before VE_Init runs.
    std::ofstream(dir + "/replay.txt") << replay;
    setenv("VEXOR_HEADLESS", "1", 1);
    setenv("VEXOR_REPLAY", (dir + "/replay.txt").c_str(), 1);
    VE_RegProcedure(3, Splash);
    VE_RegProcedure(1, Loading);
    VE_RegProcedure(0, frame);
    VE_RegProcedure(2, End);
    if (timers) {
        Timer_Create(Fast, 10, 0);
        Timer_Create(Slow, 64, 0);
    }
    // Runs the whole loop and returns after the end procedure, so callers can check results
    // straight after RunReplay.
    VE_Init(16, 0);
    // The variables would otherwise carry over into later tests in this process, such as the one
    // on the real clock. Callers set the trace, shots and record variables before each run that
    // needs them, because they are cleared here.
    unsetenv("VEXOR_REPLAY");
    unsetenv("VEXOR_TRACE");
    unsetenv("VEXOR_SHOTS");
    unsetenv("VEXOR_RECORD");
}

} // namespace

TEST(Loop, SplashLoadingThenTimersAndFramesOnTheVirtualClockThenEnd) {
    QuitAt = -1;
    // The timer due at 100 still runs although the end is at 100 too. The tail reads F64, T70,
    // T80, F80, T90, F96, T100, then 2.
    RunReplay(TestDir(), "# nothing but the end\n100 end\n", Frame);
    // Frames every 16 ms from 0; timers at multiples of 10 and 64 ms, before that ms's frame.
    EXPECT_EQ(Log, "31FTFTTFTFTTSFTTFTFT2");
}

TEST(Loop, QuitEndsTheLoopAfterTheCallingProcedure) {
    // Ticks come at 10, 20 and 30 with frames at 0 and 16. The tick at 30 quits, so the frame due
    // at 32 is not run, yet the end procedure still is.
    QuitAt = 30;
    RunReplay(TestDir(), "1000 end\n", Frame);
    EXPECT_EQ(Log, "31FTFTT2");
    QuitAt = -1;
}

TEST(Loop, WithoutAnEndTheReplayEndsAtItsLastEvent) {
    QuitAt = -1;
    // The last event is at 40, so the frame due at 48 is not reached.
    RunReplay(TestDir(), "20 down 65\n40 up 65\n", Frame, false);
    EXPECT_EQ(Log, "31FFF2"); // frames at 0, 16, 32
}

TEST(Loop, KeyPressIsTrueOncePerPressAndDroppedAfterTheNextFrame) {
    QuitAt = -1;
    RunReplay(TestDir(),
              "0 down 65\n40 up 65\n"    // read at frame 0, again at 16 while still held
              "100 down 65\n105 up 65\n" // released before the frame at 112 reads it
              "200 down 65\n210 up 65\n" // unread at 208, read at 224: the frame after
              "300 down 65\n310 up 65\n" // unread at 304 and 320: dropped before 336
              "400 end\n",
              ReadKeysFrame, false);
    const std::map<int64_t, bool> expected = {
        {0, true}, {16, false}, {112, true}, {224, true}, {336, false}};
    EXPECT_EQ(PressSeen, expected);
    // Held state follows the events, not the reads: down from 0 to 40 covers the frames at 16 and
    // 32 but not 48. At 112 the key is already up, although Key_Press is true there.
    EXPECT_TRUE(HeldSeen[16]);
    EXPECT_TRUE(HeldSeen[32]);
    EXPECT_FALSE(HeldSeen[48]);
    EXPECT_FALSE(HeldSeen[112]);
    EXPECT_TRUE(HeldSeen[208]);
}

namespace {
int PointerX, PointerY;
bool LeftHeld, RightHeld;
void ReadPointerFrame() {
    // 32 is the first frame after the last pointer event at 30, so one reading sees the sum of
    // them all: button 1 still down, button 2 pressed and let go.
    if (VxNowMs() != 32) return;
    PointerX = Mouse_X();
    PointerY = Mouse_Y();
    LeftHeld = Mouse_Down(1);
    RightHeld = Mouse_Down(2);
}
} // namespace

TEST(Loop, PointerAndButtonsComeFromTheReplay) {
    RunReplay(TestDir(), "10 move 100 200\n20 press 1\n25 press 2\n30 release 2\n40 end\n",
              ReadPointerFrame, false);
    EXPECT_EQ(PointerX, 100);
    EXPECT_EQ(PointerY, 200);
    EXPECT_TRUE(LeftHeld);
    EXPECT_FALSE(RightHeld);
}

namespace {
// Kept outside the frame procedure because the sound is loaded at frame 0 and used by the frames
// at 32, 48 and 64.
int32_t Drip = 0;
void SoundsFrame() {
    if (VxNowMs() == 0) {
        Snd_Init();
        Drip = Snd_LoadFromFile("Data/Sound/none.wav", 2);
        Media_Play("Data/Sound/none.mp3", 1);
    }
    if (VxNowMs() == 32) Snd_Play(Drip, 0, -500, 0, 0);
    if (VxNowMs() == 48) Snd_ChangeParam(Drip, 0, 0, -1000, 0);
    if (VxNowMs() == 64) Snd_Stop(Drip);
    if (VxNowMs() == 80) Media_Stop();
    // The colour has red in its low byte: 0x0000FF draws red, which the shot test reads back as
    // 0xFF0000. The square is red up to the frame at 48 and green from 64 on.
    Pr2D_Rect(0, 0, 40, 40, VxNowMs() >= 64 ? 0x00FF00 : 0x0000FF, 255, 1);
}
} // namespace

TEST(Loop, TheSameReplayGivesTheSameTraceWithVirtualTimes) {
    std::string dir = TestDir();
    std::string traces[2];
    for (std::string& trace : traces) {
        // Set anew for each run, since RunReplay unsets it when the loop is over.
        setenv("VEXOR_TRACE", (dir + "/trace.txt").c_str(), 1);
        // The fast timer ticks at 90, before the replay's end at 100, so the trace closes with the
        // quit.
        QuitAt = 90;
        RunReplay(dir, "100 end\n", SoundsFrame);
        trace = ReadText(dir + "/trace.txt");
    }
    QuitAt = -1;
    EXPECT_EQ(traces[0], traces[1]);
    // Calls on a sound are traced with its file path in place of the handle. Loading, Snd_Init and
    // drawing leave no line.
    EXPECT_EQ(traces[0], "0 Media_Play Data/Sound/none.mp3 1\n"
                         "32 Snd_Play Data/Sound/none.wav 0 -500 0 0\n"
                         "48 Snd_ChangeParam Data/Sound/none.wav 0 0 -1000 0\n"
                         "64 Snd_Stop Data/Sound/none.wav\n"
                         "80 Media_Stop\n"
                         "90 VE_Quit\n");
}

namespace {
// U_GetTime as each procedure read it: "kind@ms" in call order.
std::string ClockReads;
void ClockSplash() {
    ClockReads += "3@" + std::to_string(U_GetTime()) + " ";
}
void ClockTimer() {
    ClockReads += "T@" + std::to_string(U_GetTime()) + " ";
}
void ClockLoading() {
    ClockReads += "1@" + std::to_string(U_GetTime()) + " ";
    // Created while loading, when the clock still reads 0, so the first ticks are due at 25 and
    // 50.
    Timer_Create(ClockTimer, 25, 0);
}
void ClockFrame() {
    ClockReads += "F@" + std::to_string(U_GetTime()) + " ";
}
} // namespace

TEST(Loop, TheEnginesClockIsVirtualUnderAReplayAndStandsStillBeforeTheLoop) {
    std::string dir = TestDir();
    std::string runs[2];
    for (std::string& run : runs) {
        ClockReads.clear();
        std::ofstream(dir + "/replay.txt") << "60 end\n";
        setenv("VEXOR_HEADLESS", "1", 1);
        setenv("VEXOR_REPLAY", (dir + "/replay.txt").c_str(), 1);
        VE_RegProcedure(3, ClockSplash);
        VE_RegProcedure(1, ClockLoading);
        VE_RegProcedure(0, ClockFrame);
        VE_RegProcedure(2, nullptr);
        VE_Init(16, 0);
        unsetenv("VEXOR_REPLAY");
        run = ClockReads;
    }
    // The end at 60 comes before the next frame at 64 and the next tick at 75.
    EXPECT_EQ(runs[0], "3@0 1@0 F@0 F@16 T@25 F@32 F@48 T@50 ");
    // Equal runs also show that the first run's timer is gone by the second; a leftover one would
    // add more T entries.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(Loop, ShotMarksWriteTheScreenAsPng) {
    std::string dir = TestDir();
    setenv("VEXOR_SHOTS", dir.c_str(), 1);
    // Each mark lies between two frames that draw the same colour: 40 between 32 and 48, both red,
    // and 70 between 64 and 80, both green.
    RunReplay(dir, "40 shot before\n70 shot after\n80 end\n", SoundsFrame, false);
    struct Case {
        const char* file;
        uint32_t rgb;
    };
    for (const Case& c : {Case{"/before.png", 0xFF0000}, Case{"/after.png", 0x00FF00}}) {
        SDL_Surface* shot = IMG_Load((dir + c.file).c_str());
        ASSERT_NE(shot, nullptr) << c.file;
        EXPECT_EQ(shot->w, 640);
        EXPECT_EQ(shot->h, 480);
        // Converted to a known 32-bit layout, so the pixel reads below don't depend on how the PNG
        // was stored.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
        const uint32_t* px = static_cast<const uint32_t*>(argb->pixels);
        // The pitch is in bytes, so a quarter of it is the row length in pixels. With a pitch of
        // 2560, row 10, column 10 is index 10 * 640 + 10 = 6410. The mask drops alpha.
        EXPECT_EQ(px[10 * (argb->pitch / 4) + 10] & 0xFFFFFF, c.rgb) << c.file;
        // Row 100, column 100 lies outside the 40 by 40 square and must be black.
        EXPECT_EQ(px[100 * (argb->pitch / 4) + 100] & 0xFFFFFF, 0u) << c.file;
        SDL_FreeSurface(argb);
        SDL_FreeSurface(shot);
    }
}

TEST(Loop, ARecordingOfAReplayReplaysTheSame) {
    std::string dir = TestDir();
    const std::string replay = "0 down 65\n40 up 65\n100 down 65\n105 up 65\n200 down 65\n"
                               "210 up 65\n300 down 65\n310 up 65\n400 end\n";
    setenv("VEXOR_RECORD", (dir + "/recorded.txt").c_str(), 1);
    RunReplay(dir, replay, ReadKeysFrame, false);
    auto first = PressSeen;
    std::string recorded = ReadText(dir + "/recorded.txt");
    // Without this the first run's entries would remain and the comparison could pass even if the
    // second run read nothing.
    PressSeen.clear();
    RunReplay(dir, recorded, ReadKeysFrame, false);
    EXPECT_EQ(PressSeen, first);
    // The event keeps its own time of 100 and is not moved to the frame at 112 that first sees it.
    EXPECT_NE(recorded.find("100 down 65\n"), std::string::npos) << recorded;
}

TEST(Loop, ReplayLinesParse) {
    struct Case {
        const char* line;
        bool ok;
        int kind, a, b;
    };
    // The pairs mark the limits: key 255 is taken and 256 refused, button 3 taken and 4 refused,
    // and time 360000000 (100 hours in ms) taken but one more refused.
    const Case cases[] = {
        {"10 down 27", true, VxEvDown, 27, 0},
        {"10 up 255", true, VxEvUp, 255, 0},
        {"5 move -3 700", true, VxEvMove, -3, 700},
        {"7 press 1", true, VxEvPress, 1, 0},
        {"7 release 3", true, VxEvRelease, 3, 0},
        {"9 end", true, VxEvEnd, 0, 0},
        {"10 down 256", false, 0, 0, 0},
        {"10 down", false, 0, 0, 0},
        {"-1 down 65", false, 0, 0, 0},
        {"10 jump 65", false, 0, 0, 0},
        {"10 press 4", false, 0, 0, 0},
        {"# 10 down 65", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        // A time and its verb run together, and times beyond any sane length of play.
        {"100000check 0123456789abcdef", false, 0, 0, 0},
        {"10down 65", false, 0, 0, 0},
        {"999999999000 check 0123456789abcdef", false, 0, 0, 0},
        {"360000001 down 65", false, 0, 0, 0},
        {"360000000 down 65", true, VxEvDown, 65, 0},
        {"10\tdown 65", true, VxEvDown, 65, 0},
    };
    for (const Case& c : cases) {
        VxEvent ev;
        ASSERT_EQ(VxParseEventLine(c.line, &ev), c.ok) << c.line;
        // A refused line promises nothing about the event's fields, so the zeros in those rows are
        // not compared.
        if (!c.ok) continue;
        EXPECT_EQ(ev.kind, c.kind) << c.line;
        EXPECT_EQ(ev.a, c.a) << c.line;
        EXPECT_EQ(ev.b, c.b) << c.line;
    }
    VxEvent shot;
    ASSERT_TRUE(VxParseEventLine("1500 shot intro_1", &shot));
    EXPECT_EQ(shot.time, 1500);
    EXPECT_STREQ(shot.name, "intro_1");
}

// A line longer than the reader's buffer is passed over whole, never split into events; the
// lines around it read as usual.
TEST(Loop, ALineTooLongIsReadAsOneAndGivenEmpty) {
    std::string dir = TestDir();
    // The line has 1 + 1198 + 11 = 1210 characters. A 1200 byte buffer holds 1199 and the
    // terminator, so a plain split would fall right after the spaces and leave "500 down 27", a
    // valid event, as the next read.
    const std::string long_line = "#" + std::string(1198, ' ') + "500 down 27";
    // Binary: the lines end as written on every system (Windows' text mode would add CRs).
    std::ofstream(dir + "/lines.txt", std::ios::binary) << "10 down 65\n"
                                                        << long_line << "\n20 up 65\n"
                                                        << long_line;
    FILE* in = std::fopen((dir + "/lines.txt").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::vector<std::pair<std::string, bool>> read;
    char line[1200];
    bool too_long = false;
    while (VxReadLine(in, line, sizeof line, &too_long))
        read.emplace_back(line, too_long);
    std::fclose(in);
    // Lines that fit keep their newline. A long one comes back once, empty and flagged, also when
    // the file ends without a newline, and the flag is false again for the line after it.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"10 down 65\n", false}, {"", true}, {"20 up 65\n", false}, {"", true}};
    EXPECT_EQ(read, expected);
}

namespace {
// -1 is no position on the screen, so the checks fail if the frame procedure does not run.
int PointerSeenX = -1, PointerSeenY = -1;
void SeePointer() {
    PointerSeenX = Mouse_X();
    PointerSeenY = Mouse_Y();
}
} // namespace

// Moves of a replay are clamped to the screen as the window's pointer is.
TEST(Loop, ReplayedMovesStayOnTheScreen) {
    std::string dir = TestDir();
    // The smallest and largest 32-bit values: arithmetic on them before clamping could overflow.
    // The move at 5 is seen by the frame at 16, the last before the end.
    std::ofstream(dir + "/replay.txt") << "5 move -2147483648 2147483647\n20 end\n";
    setenv("VEXOR_HEADLESS", "1", 1);
    setenv("VEXOR_REPLAY", (dir + "/replay.txt").c_str(), 1);
    VE_RegProcedure(3, nullptr);
    VE_RegProcedure(1, nullptr);
    VE_RegProcedure(2, nullptr);
    VE_RegProcedure(0, SeePointer);
    VE_Init(16, 0);
    unsetenv("VEXOR_REPLAY");
    EXPECT_EQ(PointerSeenX, 0);
    EXPECT_EQ(PointerSeenY, ScreenH - 1);
}

namespace {
int FastCalls = 0, Frames = 0;
void CountingFast() {
    // At 10 ms a tick, the twentieth call comes after roughly 200 ms of real time.
    if (++FastCalls == 20) VE_Quit();
}
void CountingFrame() {
    ++Frames;
}
} // namespace

TEST(Loop, OnTheRealClockTimersAndFramesRunUntilQuit) {
    setenv("VEXOR_HEADLESS", "1", 1);
    Log.clear();
    VE_RegProcedure(3, Splash);
    VE_RegProcedure(1, Loading);
    VE_RegProcedure(0, CountingFrame);
    VE_RegProcedure(2, End);
    Timer_Create(CountingFast, 10, 0);
    VE_Init(16, 0);
    // The frame and timer procedures here count instead of logging, so Log holds just splash,
    // loading and end.
    EXPECT_EQ(Log, "312");
    EXPECT_EQ(FastCalls, 20); // nothing runs after the call that quit
    // Just a lower bound, as the number of frames that fit in on the real clock depends on the
    // machine.
    EXPECT_GE(Frames, 1);
}
