// The content checker on small Data directories written by the test, one problem each.
#include "base/u_base.h"
#include "content/loading.h"
#include "content/u_const.h"
#include "content_fixtures.h"
#include "game/layout.h"
#include "game/rules.h"
#include "gui/vexorgui.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

constexpr uint32_t M = 0xFF00FF; // free
constexpr uint32_t B = 0xFF0000; // drip source
constexpr uint32_t R = 0x0000FF; // start
// Solid is not one particular colour: the pale-floor case paints 0x90C0D0 and still expects those
// cells to count as the pool's floor.
constexpr uint32_t S = 0x556677; // solid

// CheckFixture and SetPixel use this size for the level, so a Fixture's Level must keep W * H
// cells. The last column is 23 and the last row 13.
constexpr int W = 24, H = 14;

// A sound level: walls all round, a floor at row 10, the start at (5, 9), a raised bank from
// column 13 to 22 at row 6 with a pool dug in it at columns 15 to 18, rows 6 to 11 (its water
// region reaches one column into the rock on the left, two past it and one row down, as the
// game draws regions half a cell up and left), a drip at (16, 1).
std::vector<uint32_t> GoodLevel() {
    std::vector<uint32_t> px(W * H, M);
    // Returns a reference into px, so a cell can be read or assigned; it stays valid because px is
    // not resized afterwards.
    auto at = [&](int x, int y) -> uint32_t& { return px[std::size_t(y) * W + x]; };
    // The floor first fills rows 10 to 13 across the whole width, including the columns where the
    // pool will be.
    for (int x = 0; x < W; ++x) {
        at(x, 0) = S;
        for (int y = 10; y < H; ++y)
            at(x, y) = S;
    }
    for (int y = 0; y < H; ++y)
        at(0, y) = at(W - 1, y) = S;
    // Must come after the floor, because it opens rows 10 and 11 again in the pool's columns. So
    // (16, 11) ends up free, (16, 12) is the pool's floor and (14, 8) is bank.
    for (int x = 13; x <= 22; ++x)
        for (int y = 6; y < H; ++y)
            at(x, y) = x >= 15 && x <= 18 && y <= 11 ? M : S;
    // Row 9 is the last free row above the floor, so the player starts on solid ground. The drip
    // is placed over the pool.
    at(5, 9) = R;
    at(16, 1) = B;
    return px;
}

const std::string GoodStory =
    "[Main]\nItemsCount=3\nMemsCount=2\nACount=1\nHeroesCount=1\n"
    "WaterRegs=1\n"
    "[I_1]\nText=root\nX=10\nY=10\nM=mem.mp3\nQ=2\nQ1T=then?\nQ1I=2\nQ2T=and?\n"
    "Q2I=3\n[I_2]\nText=second\nX=215\nY=90\n[I_3]\nText=third\nX=215\nY=170\n"
    "[Mem_1]\nX1=4\nY1=6\nX2=8\nY2=9\nId=1\n"
    "[Mem_2]\nX1=9\nY1=6\nX2=12\nY2=9\nId=2\nN=true\n"
    "[A_1]\nN=torch.tga\nX=3\nY=3\nW=8\nH=8\nS=2\n"
    "[Hero_1]\nX=10\nY=9\nHello=hi\nName=Ann\nH=false\nU=0\nC=1\n"
    "Q1=who?\nA1=me\nI1=3\n"
    "[W_1]\nX1=14\nY1=6\nX2=20\nY2=13\n";

// Every file the game names: its own list, the intro's music and the files GoodStory names.
void WriteNamedFiles(const std::filesystem::path& dir) {
    // One byte of content is enough for these files, as the sound fixture passes with it.
    for (const TContentFile& file : ContentFiles)
        WriteFile(dir / InData(file), std::string("x"));
    // Logos is counted from 1. An entry without music is skipped, since joining an empty name
    // would give the path of the Sound directory itself.
    for (int i = 1; i <= LogoCount; ++i)
        if (Logos[i].Music[0] != 0) WriteFile(dir / "Sound" / Logos[i].Music, std::string("x"));
    for (const char* file : {"Textures/torch.tga", "Sound/mem.mp3"})
        WriteFile(dir / file, std::string("x"));
}

// A Data directory: every file the game names, the story and the level.
struct Fixture {
    std::string Story = GoodStory;
    std::vector<uint32_t> Level = GoodLevel();
    std::vector<std::string> Remove;                        // files to leave out
    std::vector<std::pair<std::string, std::string>> Write; // files written instead
};

// Status is the checker's exit code, or -1 if it could not be started or did not exit normally, so
// -1 matches no expected value.
struct RunResult {
    int Status;
    std::string Output;
};

// Runs the checker on a Data directory; with a language, on that language's folder in it.
RunResult RunChecker(const std::string& dataDir, const std::string& language = "") {
    const std::string command = std::string("\"") + CONTENT_CHECK_EXE + "\" " +
                                (language.empty() ? "" : "--lang " + language + " ") + "\"" +
                                dataDir + "\"";
    RunResult r{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.Output.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

RunResult CheckFixture(const Fixture& f) {
    ScratchDir dir;
    WriteNamedFiles(dir.Path);
    WriteFile(dir.Path / "Other" / "story.ini", f.Story);
    WriteFile(dir.Path / "Levels" / "level.bmp", MakeBmp(f.Level, W, H, {}));
    for (const auto& [file, text] : f.Write)
        WriteFile(dir.Path / file, text);
    for (const std::string& file : f.Remove)
        std::filesystem::remove(dir.Path / file);
    return RunChecker(dir.Str());
}

// Works on its own copy of the text and changes the first match only. A missing match is reported
// with the text sought, since otherwise a case would quietly test the unspoilt story. It is an
// EXPECT because an ASSERT cannot be used in a function that returns a value.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(ContentCheck, ASoundDataDirectoryPassesWithoutFindings) {
    const RunResult r = CheckFixture({});
    EXPECT_EQ(r.Status, 0) << r.Output;
    // The exit code alone is not enough here, because warnings also leave it at 0; the summary
    // line rules them out.
    EXPECT_NE(r.Output.find("0 errors, 0 warnings"), std::string::npos) << r.Output;
}

// Spoil changes one thing in a good Fixture. Status settles both the exit code and the prefix,
// error: or warning:, that the reported line must start with.
struct ProblemCase {
    const char* Name;
    void (*Spoil)(Fixture&);
    int Status;            // 1 error, 0 warning only
    const char* Expected1; // both must appear on one line of the output
    const char* Expected2;
};

// Rows are W cells wide here, so this suits the small level only, not the taller and wider ones
// built further down.
void SetPixel(Fixture& f, int x, int y, uint32_t c) {
    f.Level[std::size_t(y) * W + x] = c;
}

// A game font's info file whose every glyph moves the pen 12 pixels, on lines 32 high: enough
// for the checker to measure the memory screen's hint and question marks.
std::string EvenFontInfo() {
    std::string info = "vfi 1\nheight 32\n";
    for (int c = 32; c < 256; ++c)
        info += "glyph " + std::to_string(c) + " 0 0 10 18 1 6 12\n";
    return info;
}

// The fixture with memory 2 moved; I_2 is at (215, 90), a row under its link from memory 1.
void MoveMemory2(Fixture& f, const char* to) {
    f.Story = Replace(f.Story, "X=215\nY=90", to);
}

const ProblemCase ProblemCases[] = {
    {"zone Id out of range", [](Fixture& f) { f.Story = Replace(f.Story, "Id=2", "Id=5"); }, 1,
     "[Mem_2] Id (line", "memory 5 does not exist"},
    {"question target out of range",
     [](Fixture& f) { f.Story = Replace(f.Story, "Q1I=2", "Q1I=9"); }, 1, "[I_1] Q1I",
     "memory 9 does not exist"},
    {"answer unlock out of range", [](Fixture& f) { f.Story = Replace(f.Story, "I1=3", "I1=4"); },
     1, "[Hero_1] I1", "memory 4 does not exist"},
    {"cycle in the links",
     [](Fixture& f) { f.Story = Replace(f.Story, "Text=second\n", "Text=second\nQ=1\nQ1I=1\n"); },
     1, "[I_2] Q1I", "cycle (1 -> 2 -> 1)"},
    {"memory nothing makes known",
     [](Fixture& f) {
         f.Story = Replace(f.Story, "ItemsCount=3", "ItemsCount=4") + "[I_4]\nText=lost\n";
     },
     0, "[I_4]", "memory 4 can never become known"},
    {"no memory at all",
     [](Fixture& f) { f.Story = Replace(f.Story, "ItemsCount=3", "ItemsCount=0"); }, 1,
     "ItemsCount", "root of the memory tree"},
    {"zone outside the level",
     [](Fixture& f) { f.Story = Replace(f.Story, "X1=4\nY1=6\nX2=8", "X1=40\nY1=6\nX2=48"); }, 1,
     "[Mem_1]", "outside the level"},
    {"zone never fires",
     [](Fixture& f) { f.Story = Replace(f.Story, "X1=4\nY1=6\nX2=8", "X1=9\nY1=6\nX2=8"); }, 1,
     "[Mem_1]", "can never fire"},
    {"hero outside the level",
     [](Fixture& f) { f.Story = Replace(f.Story, "X=10\nY=9", "X=30\nY=9"); }, 1, "[Hero_1]",
     "outside the level"},
    {"sprite outside the level",
     [](Fixture& f) { f.Story = Replace(f.Story, "X=3\nY=3", "X=-1\nY=3"); }, 1, "[A_1]",
     "outside the level"},
    {"hero in the air", [](Fixture& f) { f.Story = Replace(f.Story, "X=10\nY=9", "X=10\nY=5"); }, 0,
     "[Hero_1] Y", "not standing on solid ground"},
    {"water too shallow to stand in with the head under",
     [](Fixture& f) {
         for (int x = 15; x <= 18; ++x)
             for (int y = 9; y <= 11; ++y)
                 SetPixel(f, x, y, S);
     },
     0, "[W_1]", "head above its surface and drown there, at (15, 8), (16, 8), (17, 8), (18, 8)"},
    {"bank open beside the painted water", [](Fixture& f) { SetPixel(f, 19, 9, M); }, 0, "[W_1]",
     "does not meet the pool's banks and floor: free cells (19, 9)"},
    {"region a column short on the left",
     [](Fixture& f) { f.Story = Replace(f.Story, "X1=14\nY1=6", "X1=15\nY1=6"); }, 0, "[W_1]",
     "free cells (15, 6), (15, 7)"},
    {"region a row short at the floor",
     [](Fixture& f) { f.Story = Replace(f.Story, "X2=20\nY2=13", "X2=20\nY2=12"); }, 0, "[W_1]",
     "free cells (15, 11), (16, 11), (17, 11), (18, 11)"},
    {"water outside the level",
     [](Fixture& f) { f.Story = Replace(f.Story, "X2=20\nY2=13", "X2=30\nY2=13"); }, 1, "[W_1]",
     "reaches outside the level"},
    {"answer takes a checkpoint zone's memory",
     [](Fixture& f) { f.Story = Replace(f.Story, "Id=1\n", "Id=3\n"); }, 0, "[Hero_1] I1",
     "makes memory 3 known, so the zone [Mem_1] never fires and its checkpoint is lost"},
    {"answer takes a zone's memory without a checkpoint",
     [](Fixture& f) { f.Story = Replace(f.Story, "I1=3", "I1=2"); }, 0, "[Hero_1] I1",
     "makes memory 2 known, so the zone [Mem_2] never fires"},
    {"the ending hero unlocks a memory",
     [](Fixture& f) { f.Story = Replace(f.Story, "U=0", "U=2"); }, 0, "[Hero_1] I1",
     "starts the ending"},
    {"memory reached by two links",
     [](Fixture& f) { f.Story = Replace(f.Story, "Q2I=3", "Q2I=2"); }, 0, "[I_2]",
     "target of two links"},
    {"zone without room for the player",
     [](Fixture& f) {
         f.Story = Replace(f.Story, "X1=4\nY1=6\nX2=8\nY2=9", "X1=4\nY1=11\nX2=8\nY2=12");
     },
     0, "[Mem_1]", "no cell of the zone has room"},
    {"memory screen background falls short",
     [](Fixture& f) { f.Story = Replace(f.Story, "X=215\nY=90", "X=700\nY=0"); }, 0, "[I_2] X",
     "with memory 2 selected, the memory screen's background leaves"},
    {"memory plate cut by the screen edge",
     [](Fixture& f) { f.Story = Replace(f.Story, "X=215\nY=90", "X=290\nY=10"); }, 0, "[I_2] X",
     "with memory 1 selected, memory 2 is cut by the edge of the screen"},
    {"a link's line over its own memory's text",
     [](Fixture& f) {
         f.Story = Replace(f.Story, "Text=root", "Text=a root in the ground");
         MoveMemory2(f, "X=215\nY=10");
     },
     0, "[I_1] Q1I",
     "the line of memory 1's link \"then?\" (to memory 2) crosses the text of memory 1's plate"},
    {"a link's line over the label under it",
     [](Fixture& f) {
         f.Story = Replace(f.Story, "Q2T=and?", "Q2T=and what then?");
         MoveMemory2(f, "X=215\nY=190");
         f.Story = Replace(f.Story, "X=215\nY=170", "X=215\nY=290");
     },
     0, "[I_1] Q1I", "crosses the label of memory 1's link \"and what then?\""},
    {"a link's line over a question mark",
     [](Fixture& f) {
         f.Story = Replace(f.Story, "Q2T=and?", "Q2T=and what then?");
         f.Write = {{"Fonts/FontInfo.vfi", EvenFontInfo()}};
     },
     0, "[I_1] Q1I", "crosses the question mark after memory 1's link \"and what then?\""},
    {"a selected memory's link leaving the screen",
     [](Fixture& f) { f.Story = Replace(f.Story, "X=215\nY=170", "X=215\nY=300"); }, 0, "[I_1] Q2I",
     "with memory 1 selected, the line of memory 1's link \"and?\" (to memory 3) leaves the "
     "screen"},
    {"a link's line under the hint",
     [](Fixture& f) {
         MoveMemory2(f, "X=215\nY=10");
         f.Story = Replace(f.Story, "X=215\nY=170", "X=420\nY=250");
         f.Write = {{"Fonts/FontInfo.vfi", EvenFontInfo()}};
     },
     0, "[I_1] Q1I",
     "with memory 3 selected, the line of memory 1's link \"then?\" (to memory 2) runs under "
     "the hint"},
    {"two memories' plates over each other",
     [](Fixture& f) { f.Story = Replace(f.Story, "X=215\nY=170", "X=215\nY=100"); }, 0, "[I_3] X",
     "the plates of memories 2 and 3 lie over each other"},
    {"four dots", [](Fixture& f) { f.Story = Replace(f.Story, "Text=second", "Text=second...."); },
     0, "[I_2] Text", "four dots"},
    {"26 drip sources",
     [](Fixture& f) {
         for (int x = 1; x <= 22; ++x)
             SetPixel(f, x, 2, B);
         for (int x = 1; x <= 3; ++x)
             SetPixel(f, x, 3, B);
     },
     0, "level.bmp", "26 drip sources"},
    {"no start cell", [](Fixture& f) { SetPixel(f, 5, 9, M); }, 1, "level.bmp", "no start cell"},
    {"start too close to the top",
     [](Fixture& f) {
         SetPixel(f, 5, 9, M);
         SetPixel(f, 5, 3, R);
     },
     1, "level.bmp", "(5, 3) is too close to an edge"},
    {"start too close to the left",
     [](Fixture& f) {
         SetPixel(f, 5, 9, M);
         SetPixel(f, 0, 9, R);
     },
     1, "level.bmp", "(0, 9) is too close to an edge"},
    {"missing sprite texture",
     [](Fixture& f) { f.Story = Replace(f.Story, "N=torch.tga", "N=torhc.tga"); }, 1, "[A_1] N",
     "Textures/torhc.tga is missing"},
    {"missing memory music", [](Fixture& f) { f.Remove = {"Sound/mem.mp3"}; }, 1, "[I_1] M",
     "Sound/mem.mp3 is missing"},
    {"missing fixed sound", [](Fixture& f) { f.Remove = {"Sound/pong3.wav"}; }, 1,
     "Sound/pong3.wav", "missing"},
    {"missing GUI texture", [](Fixture& f) { f.Remove = {"Gui/Thefont.tga"}; }, 1,
     "Gui/Thefont.tga", "missing"},
    {"missing story", [](Fixture& f) { f.Remove = {"Other/story.ini"}; }, 1, "Other/story.ini",
     "missing"},
    {"missing level picture", [](Fixture& f) { f.Remove = {"Levels/level.bmp"}; }, 1,
     "Levels/level.bmp", "missing"},
    {"misspelt key", [](Fixture& f) { f.Story = Replace(f.Story, "Name=Ann", "Nmae=Ann"); }, 0,
     "[Hero_1] Nmae (line", "unknown key"},
    {"question key beyond its count",
     [](Fixture& f) { f.Story = Replace(f.Story, "Q1T=then?", "Q1T=then?\nQ3T=never"); }, 0,
     "[I_1] Q3T", "never read"},
    {"section beyond its count", [](Fixture& f) { f.Story += "[Hero_2]\nName=Bob\n"; }, 0,
     "[Hero_2]", "never read"},
    {"section missing for its count",
     [](Fixture& f) { f.Story = Replace(f.Story, "HeroesCount=1", "HeroesCount=2"); }, 0,
     "[Hero_2]", "missing"},
    {"malformed number", [](Fixture& f) { f.Story = Replace(f.Story, "S=2", "S=2a"); }, 0,
     "[A_1] S", "not a whole number"},
    {"flag in the wrong case", [](Fixture& f) { f.Story = Replace(f.Story, "N=true", "N=True"); },
     0, "[Mem_2] N", "only \"true\" in lower case"},
    {"repeated key",
     [](Fixture& f) { f.Story = Replace(f.Story, "Name=Ann", "Name=Ann\nName=Bo"); }, 0,
     "[Hero_1] Name", "repeated"},
    {"a ledge in a jump's reach with rock over every take-off place",
     [](Fixture& f) {
         for (int x = 1; x <= 12; ++x)
             SetPixel(f, x, 5, S);
     },
     0, "level.bmp", "the ledge x 13..14 (feet at row 5) is in a jump's reach, but every place"},
    {"a memory plate cut inside a word at its start",
     [](Fixture& f) { f.Story = Replace(f.Story, "Text=second", "Text=secondhand books"); }, 0,
     "[I_2] Text", "the first 13 characters and \"...\", which cut a word: \"secondhand bo...\""},
    {"a memory plate cut inside a word at its end",
     [](Fixture& f) { f.Story = Replace(f.Story, "Text=second", "Text=go to the lighthouse"); }, 0,
     "[I_2] Text", "the last 13 characters, which cut a word: \"...he lighthouse\""},
    {"a memory notice cut inside a word",
     [](Fixture& f) {
         f.Story =
             Replace(f.Story, "Text=second", "Text=the first of the memory|notice stops inside");
     },
     0, "[I_2] Text", "the first 41 characters and \"...\", which cut a word"},
    {"a deep pool with a pale floor near its surface",
     [](Fixture& f) {
         for (int x = 15; x <= 18; ++x)
             SetPixel(f, x, 12, 0x90C0D0);
     },
     0, "[W_1]", "its floor is drawn pale within 8 rows of the surface (columns 15..18)"},
};

// One line of the output is an error (or a warning) holding both texts.
bool HasFinding(const std::string& output, bool error, const char* text1, const char* text2) {
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.find(text1) != std::string::npos && line.find(text2) != std::string::npos &&
            line.rfind(error ? "error:" : "warning:", 0) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

TEST(ContentCheck, EachProblemIsReportedWithItsPlace) {
    for (const ProblemCase& c : ProblemCases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        c.Spoil(f);
        const RunResult r = CheckFixture(f);
        EXPECT_EQ(r.Status, c.Status) << r.Output;
        EXPECT_TRUE(HasFinding(r.Output, c.Status == 1, c.Expected1, c.Expected2)) << r.Output;
    }
}

// A checkpoint zone reaching high into the air saves a respawn the fall kills; a level 40 rows
// high, its ground from row 30, a pool in columns 14..19 down to row 38.
TEST(ContentCheck, ACheckpointHighInTheAirIsReported) {
    constexpr int TallH = 40;
    std::vector<uint32_t> level(std::size_t(W) * TallH, M);
    // The border is solid all round, so the pool's floor is the border row 39. The ground is
    // otherwise solid from row 30 down.
    for (int y = 0; y < TallH; ++y)
        for (int x = 0; x < W; ++x)
            if (x == 0 || x == W - 1 || y == 0 || y == TallH - 1 ||
                (y >= 30 && !(x >= 14 && x <= 19 && y <= 38)))
                level[std::size_t(y) * W + x] = S;
    level[std::size_t(29) * W + 5] = R;
    // The zone's top row: the fall from rest that kills, by the game's rules of movement, from
    // a feet row that many rows of air above the ground at row 30 (18 rows today).
    const int32_t fatalRows = FatalFallRows();
    // Keeps the computed zone top far enough below the ceiling for the figure to fit there; if the
    // rules of movement change too much, the test stops here instead of testing a wrong place.
    ASSERT_LT(fatalRows, 29 - FigureRows);
    // With 18 fatal rows the top is row 11: feet there have rows 12 to 29 below them, 18 rows of
    // air. The other top is row 12, with 17.
    const std::string deadlyTop = "Y1=" + std::to_string(29 - fatalRows) + "\n";
    const std::string safeTop = "Y1=" + std::to_string(30 - fatalRows) + "\n";
    // The last three cases each differ from the first in one respect, so a warning there would
    // show which condition is ignored.
    struct Case {
        const char* Name;
        std::string Zone; // the Mem_1 section's keys
        bool Warned;
    } cases[] = {
        {"the deadly fall's rows of air under the zone's top",
         "X1=3\n" + deadlyTop + "X2=8\nY2=29\n", true},
        {"a row fewer", "X1=3\n" + safeTop + "X2=8\nY2=29\n", false},
        {"no checkpoint", "X1=3\n" + deadlyTop + "X2=8\nY2=29\nN=true\n", false},
        {"water under the zone", "X1=15\n" + deadlyTop + "X2=18\nY2=29\n", false},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        WriteNamedFiles(dir.Path);
        // CheckFixture is not used because it writes a picture of W by H. The water region exceeds
        // the pool by the same margins as in GoodStory: one column on the left, two on the right
        // and two rows at the bottom.
        WriteFile(dir.Path / "Other" / "story.ini",
                  std::string("[Main]\nItemsCount=1\nMemsCount=1\nWaterRegs=1\n"
                              "[I_1]\nText=root\n[Mem_1]\n") +
                      c.Zone + "Id=1\n[W_1]\nX1=13\nY1=30\nX2=21\nY2=40\n");
        WriteFile(dir.Path / "Levels" / "level.bmp", MakeBmp(level, W, TallH, {}));
        // Just this one message is looked for, in both directions; the exit code and other
        // findings are left out of the verdict.
        const RunResult r = RunChecker(dir.Str());
        EXPECT_EQ(r.Output.find("[Mem_1]: the checkpoint can be saved in the air") !=
                      std::string::npos,
                  c.Warned)
            << c.Name << "\n"
            << r.Output;
    }
}

// A level w by h: its border and the rows from `ground` down solid, but for the columns
// holeX1..holeX2 down to the bottom border; the start at (5, ground - 1).
std::vector<uint32_t> GroundWithHole(int w, int h, int ground, int holeX1, int holeX2) {
    std::vector<uint32_t> level(std::size_t(w) * std::size_t(h), M);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || x == w - 1 || y == 0 || y == h - 1 ||
                (y >= ground && !(x >= holeX1 && x <= holeX2)))
                level[std::size_t(y) * std::size_t(w) + std::size_t(x)] = S;
    level[std::size_t(ground - 1) * std::size_t(w) + 5] = R;
    return level;
}

// The checker's output on that level with one zone (Mem_1, its keys `zone`) and the hero who
// starts the ending standing at (heroX, heroY).
std::string CheckWithEndingHero(const std::vector<uint32_t>& level, int w, int h,
                                const std::string& zone, int heroX, int heroY) {
    ScratchDir dir;
    WriteNamedFiles(dir.Path);
    WriteFile(dir.Path / "Other" / "story.ini",
              "[Main]\nItemsCount=1\nMemsCount=1\nHeroesCount=1\n[I_1]\nText=root\n[Hero_1]\nX=" +
                  std::to_string(heroX) + "\nY=" + std::to_string(heroY) +
                  "\nHello=hi\nName=Gate\nU=2\n[Mem_1]\n" + zone + "Id=1\n");
    WriteFile(dir.Path / "Levels" / "level.bmp", MakeBmp(level, w, h, {}));
    return RunChecker(dir.Str()).Output;
}

// A hole with no way up, past the hero who starts the ending, can only be left with R: a
// level 80 by 40, its ground from row 30, the hole x 60..63 nine rows deep; the start at
// (5, 29), the ending hero at (50, 29).
TEST(ContentCheck, ADeadEndFarFromEveryCheckpointIsReported) {
    constexpr int WideW = 80, TallH = 40;
    std::vector<uint32_t> level = GroundWithHole(WideW, TallH, 30, 60, 63);
    struct Case {
        const char* Name;
        const char* Zone; // the Mem_1 section's keys
        bool Warned;
    } cases[] = {
        {"the only checkpoint at the start", "X1=3\nY1=26\nX2=8\nY2=29\n", true},
        {"a checkpoint by the ending hero", "X1=45\nY1=26\nX2=52\nY2=29\n", false},
        {"a zone by him without a checkpoint", "X1=45\nY1=26\nX2=52\nY2=29\nN=true\n", true},
    };
    for (const Case& c : cases) {
        const std::string out = CheckWithEndingHero(level, WideW, TallH, c.Zone, 50, 29);
        EXPECT_EQ(out.find("from where no way leads on to the ending: only R gets him out") !=
                      std::string::npos,
                  c.Warned)
            << c.Name << "\n"
            << out;
    }
}

// A death goes back to the last checkpoint: beside the way on, an edge a step off which kills
// needs one near. A level 80 by 40, its ground from row 12, a chasm x 40..43 down to row 39
// (a fall of 27 rows) that the way jumps over; the start at (5, 11), the ending hero at
// (70, 11).
TEST(ContentCheck, ADeadlyEdgeFarFromEveryCheckpointIsReported) {
    constexpr int WideW = 80, TallH = 40;
    std::vector<uint32_t> level = GroundWithHole(WideW, TallH, 12, 40, 43);
    ASSERT_LT(FatalFallRows(), 38 - 11) << "the chasm no longer kills";
    struct Case {
        const char* Name;
        const char* Zone; // the Mem_1 section's keys
        bool Warned;
    } cases[] = {
        {"the only checkpoint at the start", "X1=3\nY1=8\nX2=8\nY2=11\n", true},
        {"a checkpoint before the chasm", "X1=30\nY1=8\nX2=36\nY2=11\n", false},
        {"a zone there without a checkpoint", "X1=30\nY1=8\nX2=36\nY2=11\nN=true\n", true},
    };
    for (const Case& c : cases) {
        const std::string out = CheckWithEndingHero(level, WideW, TallH, c.Zone, 70, 11);
        EXPECT_EQ(out.find("is a fatal fall, and no checkpoint zone") != std::string::npos,
                  c.Warned)
            << c.Name << "\n"
            << out;
    }
}

// The memory screen opens centred on the memory just recalled, and draws it only when every
// memory on its chain of links from memory 1 is known. On GoodStory (memory 2 a zone's, at
// columns 9..12, below memory 1; memory 3 an answer's), each case re-links the tree; a third
// zone at columns 1..3, nearer the start (5, 9) than memory 2's, recalls memory 3 where a case
// needs it to be a zone's.
TEST(ContentCheck, AZoneMemoryNotDrawnWhenItsZoneIsEnteredIsReported) {
    const std::string thirdZone = "[Mem_3]\nX1=1\nY1=6\nX2=3\nY2=9\nId=3\nN=true\n";
    struct Case {
        const char* Name;
        std::string Links1, Links2, Links3; // the Q keys of I_1, I_2 and I_3
        bool ThirdZone;
        const char* Zone;     // the zone reported, or nullptr for none
        const char* Expected; // what the finding says
    } cases[] = {
        {"the zone memory below the root, the answer's below it", "Q=1\nQ1T=then?\nQ1I=2\n",
         "Q=1\nQ1T=and?\nQ1I=3\n", "", false, nullptr, ""},
        {"a zone memory below an answer's", "Q=1\nQ1T=and?\nQ1I=3\n", "", "Q=1\nQ1T=then?\nQ1I=2\n",
         false, "[Mem_2] Id", "it hangs below memory 3, which no zone recalls (only an answer)"},
        {"a zone memory below one whose zone lies further from the start",
         "Q=1\nQ1T=then?\nQ1I=2\n", "Q=1\nQ1T=and?\nQ1I=3\n", "", true, "[Mem_3] Id",
         "it hangs below memory 2, whose zone [Mem_2] lies no nearer the start"},
        {"the same two zone memories the other way round", "Q=1\nQ1T=and?\nQ1I=3\n", "",
         "Q=1\nQ1T=then?\nQ1I=2\n", true, nullptr, ""},
        {"a zone memory no link leads to", "Q=1\nQ1T=and?\nQ1I=3\n", "", "", false, "[Mem_2] Id",
         "no chain of links from memory 1 leads to memory 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        f.Story = Replace(f.Story, "Q=2\nQ1T=then?\nQ1I=2\nQ2T=and?\nQ2I=3\n", c.Links1);
        f.Story = Replace(f.Story, "Text=second\n", "Text=second\n" + c.Links2);
        f.Story = Replace(f.Story, "Text=third\n", "Text=third\n" + c.Links3);
        if (c.ThirdZone) {
            f.Story = Replace(f.Story, "MemsCount=2", "MemsCount=3") + thirdZone;
            f.Story = Replace(f.Story, "I1=3\n", ""); // memory 3 is the zone's alone
        }
        const RunResult r = CheckFixture(f);
        if (c.Zone == nullptr)
            EXPECT_EQ(r.Output.find("E would open on an empty sky"), std::string::npos) << r.Output;
        else
            EXPECT_TRUE(HasFinding(r.Output, false, c.Zone, c.Expected)) << r.Output;
    }
}

// A hero who steps off when his talk is closed falls and makes memory 19 current: it must be
// drawn from the moment the talk can be closed. A flat level 80 columns wide, the start at
// (5, 9), the hero at (60, 9), within talking reach from column 44 on; memory 19 is recalled
// by a zone (Mem_2) or unlocked by the hero, and hangs below memory 1 or memory 2, which his
// second answer unlocks.
TEST(ContentCheck, TheFallingHerosMemoryNotDrawnAtHisFallIsReported) {
    constexpr int WideW = 80;
    std::vector<uint32_t> level(std::size_t(WideW) * H, M);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < WideW; ++x)
            if (x == 0 || x == WideW - 1 || y == 0 || y >= 10)
                level[std::size_t(y) * WideW + x] = S;
    level[std::size_t(9) * WideW + 5] = R;
    struct Case {
        const char* Name;
        int Parent;           // the memory memory 19 hangs below
        const char* Zone;     // Mem_2's columns, recalling memory 19, or "" for no such zone
        const char* Action;   // the hero's U
        const char* Expected; // the finding, or nullptr for none
    } cases[] = {
        {"recalled on the way to him, below memory 1", 1, "X1=20\nY1=6\nX2=26\nY2=9\n", "1",
         nullptr},
        {"below an answer's memory", 2, "X1=20\nY1=6\nX2=26\nY2=9\n", "1",
         "it hangs below memory 2, which no zone recalls (only an answer)"},
        {"recalled only within his reach", 1, "X1=44\nY1=6\nX2=50\nY2=9\n", "1",
         "its zone [Mem_2] lies no nearer the start than the fall"},
        {"unlocked only by an answer", 1, "", "1", "no zone recalls it (only an answer)"},
        {"below an answer's memory, but the hero never steps off", 2, "X1=20\nY1=6\nX2=26\nY2=9\n",
         "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool zone = c.Zone[0] != 0;
        std::string story = std::string("[Main]\nItemsCount=19\nMemsCount=") + (zone ? "2" : "1") +
                            "\nHeroesCount=1\n";
        for (int i = 1; i <= 19; ++i) {
            story += "[I_" + std::to_string(i) + "]\nText=memory " + std::to_string(i) + "\n";
            std::vector<int> links;
            for (int t = 2; t <= 18; ++t) // memories 2 to 18 below memory 1, 19 below Parent
                if (i == 1) links.push_back(t);
            if (i == c.Parent) links.push_back(19);
            story += "Q=" + std::to_string(links.size()) + "\n";
            for (std::size_t k = 0; k < links.size(); ++k)
                story += "Q" + std::to_string(k + 1) + "T=on?\nQ" + std::to_string(k + 1) +
                         "I=" + std::to_string(links[k]) + "\n";
        }
        story += "[Mem_1]\nX1=3\nY1=6\nX2=8\nY2=9\nId=1\n";
        if (zone) story += std::string("[Mem_2]\n") + c.Zone + "Id=19\nN=true\n";
        story += std::string("[Hero_1]\nX=60\nY=9\nHello=hi\nName=Sleeper\nU=") + c.Action +
                 "\nC=2\nQ1=dream?\nA1=yes\nI1=" + (zone ? "3" : "19") +
                 "\nQ2=home?\nA2=there\nI2=2\n";
        ScratchDir dir;
        WriteNamedFiles(dir.Path);
        WriteFile(dir.Path / "Other" / "story.ini", story);
        WriteFile(dir.Path / "Levels" / "level.bmp", MakeBmp(level, WideW, H, {}));
        const RunResult r = RunChecker(dir.Str());
        if (c.Expected == nullptr)
            EXPECT_FALSE(HasFinding(r.Output, false, "[Hero_1]", "E would open on an empty sky"))
                << r.Output;
        else
            EXPECT_TRUE(HasFinding(r.Output, false, "[Hero_1] U", c.Expected)) << r.Output;
    }
}

// The checker measures the memory screen by the game's own layout: a memory whose node plate
// ends exactly at the right edge of the screen, with the root memory selected, is whole, and
// one pixel further right it is cut. The places come from the game's layout header, so a
// change to the plate moves the checker with the game.
TEST(ContentCheck, TheMemoryScreenIsMeasuredByTheGamesLayout) {
    const int rootX = 10; // GoodStory's I_1
    const double viewX = ScreenW / 2 - rootX;
    const double plateRight = PlateLeft + NodePlateW + 2 * GUI_PanelFrame;
    const int edgeX = int(ScreenW - viewX - plateRight);
    for (const int x : {edgeX, edgeX + 1}) {
        Fixture f;
        f.Story = Replace(f.Story, "X=215\nY=90", "X=" + std::to_string(x) + "\nY=10");
        const RunResult r = CheckFixture(f);
        EXPECT_EQ(r.Output.find("memory 2 is cut by the edge of the screen") != std::string::npos,
                  x > edgeX)
            << "X=" << x << "\n"
            << r.Output;
    }
}

TEST(ContentCheck, BadUsageIsRefused) {
    // Two arguments instead of one. The complaint on the error stream is discarded to keep the
    // test's output readable.
    const std::string command = std::string("\"") + CONTENT_CHECK_EXE + "\" a b 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // 2 is distinct from the 1 for errors in the content, so a caller can tell wrong usage from
    // bad data.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// --- A language folder (--lang) ------------------------------------------------------------

// GoodStory in another language: every text translated, nothing else changed.
std::string Translated(std::string story) {
    const std::pair<const char*, const char*> texts[] = {
        {"Text=root", "Text=base"},    {"Q1T=then?", "Q1T=next?"},  {"Q2T=and?", "Q2T=also?"},
        {"Text=second", "Text=later"}, {"Text=third", "Text=last"}, {"Hello=hi", "Hello=hallo"},
        {"Name=Ann", "Name=Anna"},     {"Q1=who?", "Q1=wer?"},      {"A1=me", "A1=ich"},
    };
    for (auto [from, to] : texts)
        story = Replace(story, from, to);
    return story;
}

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sound Data directory with a language "en" beside it: its story translated, the shipped
// English fixed texts, and the shipped fonts, so that every text is measured.
struct LangFixture {
    std::string Story = Translated(GoodStory);
    std::string Texts = ReadSource("Data/Lang/en/texts.ini");
    std::vector<uint32_t> Level;     // a level picture of the language's own; empty: none
    std::vector<std::string> Remove; // files left out, relative to Data/
};

RunResult CheckLanguage(const LangFixture& f) {
    ScratchDir dir;
    WriteNamedFiles(dir.Path);
    WriteFile(dir.Path / "Other" / "story.ini", GoodStory);
    WriteFile(dir.Path / "Levels" / "level.bmp", MakeBmp(GoodLevel(), W, H, {}));
    for (const char* font : {"Fonts/Font.tga", "Fonts/FontInfo.vfi", "Gui/Thefont.tga"})
        WriteFile(dir.Path / font, ReadSource(std::string("Data/") + font));
    const std::filesystem::path lang = dir.Path / "Lang" / "en";
    WriteFile(lang / "Other" / "story.ini", f.Story);
    WriteFile(lang / "texts.ini", f.Texts);
    if (!f.Level.empty()) WriteFile(lang / "Levels" / "level.bmp", MakeBmp(f.Level, W, H, {}));
    for (const std::string& file : f.Remove)
        std::filesystem::remove_all(dir.Path / file);
    return RunChecker(dir.Str(), "en");
}

TEST(ContentCheckLanguage, AWholeTranslationPassesWithoutFindings) {
    const RunResult r = CheckLanguage({});
    EXPECT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("/Lang/en: 0 errors, 0 warnings"), std::string::npos) << r.Output;
}

struct LangCase {
    const char* Name;
    void (*Spoil)(LangFixture&);
    bool Error;            // false: a warning
    const char* Expected1; // both must appear on one line of the output
    const char* Expected2;
};

const LangCase LangCases[] = {
    // Keys.
    {"a text missing from the story",
     [](LangFixture& f) { f.Story = Replace(f.Story, "Name=Anna\n", ""); }, true,
     "Lang/en/Other/story.ini [Hero_1] Name: missing", "has it, and the game shows nothing"},
    {"a structural key missing from the story",
     [](LangFixture& f) { f.Story = Replace(f.Story, "S=2\n", ""); }, true, "[A_1] S: missing",
     "the game takes the default"},
    {"a key the Russian story has not",
     [](LangFixture& f) { f.Story = Replace(f.Story, "Text=later\n", "Text=later\nNote=x\n"); },
     false, "[I_2] Note (line 19)", "the Russian story has no such key"},
    {"a fixed text missing",
     [](LangFixture& f) { f.Texts = Replace(f.Texts, "RewindLine=", "; RewindLine="); }, true,
     "Lang/en/texts.ini [Texts] RewindLine", "the game shows its Russian text there"},
    {"a fixed text misspelt", [](LangFixture& f) { f.Texts += "AnswerHeadr=Reply:\n"; }, false,
     "texts.ini [Texts] AnswerHeadr (line 30)", "unknown key"},
    {"a fixed text outside its section",
     [](LangFixture& f) { f.Texts += "[Text]\nRewindLine=No.\n"; }, false, "texts.ini [Text]",
     "outside [Texts]"},
    {"no texts file", [](LangFixture& f) { f.Remove = {"Lang/en/texts.ini"}; }, true,
     "Lang/en/texts.ini", "every fixed text shows in Russian"},
    {"no story", [](LangFixture& f) { f.Remove = {"Lang/en/Other"}; }, true,
     "Lang/en/Other/story.ini", "the story shows in Russian"},
    {"no folder", [](LangFixture& f) { f.Remove = {"Lang/en"}; }, true, "Lang/en",
     "no such folder"},
    // Structure.
    {"a memory moved",
     [](LangFixture& f) { f.Story = Replace(f.Story, "X=215\nY=170", "X=216\nY=170"); }, true,
     "[I_3] X (line", "the memory's place on the memory screen differs from the Russian"},
    {"a link to another memory",
     [](LangFixture& f) { f.Story = Replace(f.Story, "Q2I=3", "Q2I=2"); }, true, "[I_1] Q2I",
     "the memory the link leads to differs"},
    {"a zone moved", [](LangFixture& f) { f.Story = Replace(f.Story, "X1=9\nY1=6", "X1=9\nY1=5"); },
     true, "[Mem_2]", "the zone differs"},
    {"a sprite's other picture",
     [](LangFixture& f) { f.Story = Replace(f.Story, "N=torch.tga", "N=torch2.tga"); }, true,
     "[A_1] N", "the sprite's picture differs"},
    {"an answer more",
     [](LangFixture& f) {
         f.Story = Replace(f.Story, "C=1\n", "C=2\n");
         f.Story = Replace(f.Story, "I1=3\n", "I1=3\nQ2=why?\nA2=so\n");
     },
     true, "[Hero_1] C", "the number of answers differs"},
    {"answers in another order", [](LangFixture& f) { f.Story = Replace(f.Story, "I1=3", "I1=2"); },
     true, "[Hero_1] I1", "the memory the answer makes known differs"},
    {"a hero's other action", [](LangFixture& f) { f.Story = Replace(f.Story, "U=0", "U=1"); },
     true, "[Hero_1] U", "what closing the talk does differs"},
    {"a memory more",
     [](LangFixture& f) {
         f.Story = Replace(f.Story, "ItemsCount=3", "ItemsCount=4") + "[I_4]\nText=more\n";
     },
     true, "[Main] ItemsCount", "the number of memories differs"},
    {"a level picture of its own with a cell more",
     [](LangFixture& f) {
         f.Level = GoodLevel();
         f.Level[std::size_t(9) * W + 2] = S;
     },
     true, "Lang/en/Levels/level.bmp", "its solid and free cells differ"},
    // Texts in their places, measured with the game's fonts.
    {"a greeting too wide for the talk window",
     [](LangFixture& f) {
         f.Story =
             Replace(f.Story, "Hello=hallo",
                     "Hello=hallo, and welcome to a greeting far too wide for the window it is "
                     "drawn in");
     },
     false, "[Hero_1] Hello (line", "the greeting is"},
    {"a fixed text too wide for the screen",
     [](LangFixture& f) {
         f.Texts = Replace(f.Texts, "EndingLine1=",
                           "EndingLine1=Alas, this is your fate, and it is a long one to read, ");
     },
     false, "texts.ini [Texts] EndingLine1 (line", "its place holds 640"},
    {"a centred text of two lines",
     [](LangFixture& f) { f.Texts = Replace(f.Texts, "RewindLine=", "RewindLine=No.|"); }, false,
     "[Texts] RewindLine", "has 2 lines; its place holds 1"},
    {"a button caption too wide for the GUI's font",
     [](LangFixture& f) {
         f.Texts = Replace(f.Texts, "CloseCaption=Close", "CloseCaption=Close this");
     },
     false, "[Texts] CloseCaption", "the close button's caption is 70 pixels"},
    {"a name too long for the talk window's caption",
     [](LangFixture& f) {
         f.Story = Replace(f.Story, "Name=Anna", "Name=Anna" + std::string(90, 'a'));
     },
     false, "[Hero_1] Name", "the talk window's caption is"},
    {"a character the fonts lack",
     [](LangFixture& f) { f.Story = Replace(f.Story, "A1=ich", "A1=ich \x98"); }, true,
     "[Hero_1] A1", "the game font has no glyph for"},
    {"a control character in a link",
     [](LangFixture& f) { f.Story = Replace(f.Story, "Q1T=next?", "Q1T=next\x01?"); }, true,
     "[I_1] Q1T", "the GUI's font has no glyph for, drawn as nothing: (code 1)"},
    // The fixed cuts of the memory texts.
    {"a plate cut inside a word",
     [](LangFixture& f) { f.Story = Replace(f.Story, "Text=later", "Text=latecomers arrived"); },
     false, "[I_2] Text", "the first 13 characters and \"...\", which cut a word"},
    {"a notice cut inside a word",
     [](LangFixture& f) {
         f.Story =
             Replace(f.Story, "Text=later", "Text=later, much later, when|the evenings darkened");
     },
     false, "[I_2] Text", "the first 41 characters and \"...\", which cut a word"},
};

TEST(ContentCheckLanguage, EachFindingIsReportedWithItsPlace) {
    for (const LangCase& c : LangCases) {
        SCOPED_TRACE(c.Name);
        LangFixture f;
        c.Spoil(f);
        const RunResult r = CheckLanguage(f);
        EXPECT_EQ(r.Status, c.Error ? 1 : 0) << r.Output;
        EXPECT_TRUE(HasFinding(r.Output, c.Error, c.Expected1, c.Expected2)) << r.Output;
    }
}

TEST(ContentCheckLanguage, TheShareTranslatedCountsTheStorysTextsAndTheFixedOnes) {
    // GoodStory has nine texts (three memories, two links, a hero's name, greeting, question and
    // answer); the game has fifteen fixed ones.
    struct Case {
        const char* Name;
        void (*Spoil)(LangFixture&);
        const char* Share;
    } cases[] = {
        {"all", [](LangFixture&) {}, "24 of 24 texts translated (100%)"},
        {"a name as in Russian", [](LangFixture& f) { f.Story = Replace(f.Story, "Anna", "Ann"); },
         "23 of 24 texts translated (95%)"},
        {"a fixed text missing",
         [](LangFixture& f) { f.Texts = Replace(f.Texts, "MemoryHint=", "; MemoryHint="); },
         "23 of 24 texts translated (95%)"},
        {"no fixed texts", [](LangFixture& f) { f.Texts = "[Texts]\n"; },
         "9 of 24 texts translated (37%)"},
        {"a story text missing", [](LangFixture& f) { f.Story = Replace(f.Story, "A1=ich\n", ""); },
         "23 of 24 texts translated (95%)"},
    };
    for (const Case& c : cases) {
        LangFixture f;
        c.Spoil(f);
        const RunResult r = CheckLanguage(f);
        EXPECT_NE(r.Output.find(std::string("/Lang/en: ") + c.Share), std::string::npos)
            << c.Name << "\n"
            << r.Output;
    }
}

TEST(ContentCheckLanguage, OnlyAnotherLanguagesCodeIsTaken) {
    for (const char* args : {"--lang ru", "--lang EN", "--lang eng", "--lang", "--lang en a b"}) {
        const std::string command =
            std::string("\"") + CONTENT_CHECK_EXE + "\" " + args + " 2>/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

} // namespace

// Runs on the real Data directory, so a change to the content alone can fail it. A single warning
// is enough, although the exit code would still be 0.
TEST(ContentCheck, TheShippedContentHasNoFindings) {
    const RunResult r = RunChecker(std::string(VELMORA_SOURCE_DIR) + "/Data");
    EXPECT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("0 errors, 0 warnings"), std::string::npos) << r.Output;
}

TEST(ContentCheckLanguage, TheShippedEnglishHasNoFindingsAndIsWhole) {
    const RunResult r = RunChecker(std::string(VELMORA_SOURCE_DIR) + "/Data", "en");
    EXPECT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("/Lang/en: 0 errors, 0 warnings"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("texts translated (100%)"), std::string::npos) << r.Output;
}
