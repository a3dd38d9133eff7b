// The story loader on story files written by the test.
#include "content_fixtures.h"
#include "fake_engine.h"

#include "content/story.h"
#include "content/u_const.h"
#include "game/u_game.h"

#include <gtest/gtest.h>

namespace {

// Writes text as Other/story.ini of a scratch Data directory and loads it.
void LoadStoryText(const ScratchDir& dir, const std::string& text) {
    // LoadStoryFrom gets the Data directory and a bare name, so this path has to match the one it
    // builds. The load fills global collections, which the tests read once this returns.
    WriteFile(dir.Path / "Other" / "story.ini", text);
    LoadStoryFrom(dir.Str(), "story");
}

// The expected values mirror FullStory from the fixtures header, so a change to that text has to
// be carried over here. The collection sizes are checked with ASSERT, which ends the test before a
// missing element is indexed.
TEST(Story, FullFileFillsEveryCollection) {
    FakeEngine_Install();
    ScratchDir dir;
    LoadStoryText(dir, FullStory);
    ASSERT_EQ(Memories.size(), 2u);
    const TMyMemory& m = Memories[0];
    EXPECT_EQ(m.Text, "first\rsecond");
    EXPECT_EQ(m.X, 100);
    EXPECT_EQ(m.Y, -20);
    EXPECT_EQ(m.Music, "mem.mp3");
    EXPECT_FALSE(m.Known);
    ASSERT_EQ(m.Questions.size(), 2u);
    EXPECT_EQ(m.Questions[0].Text, "where?\rnow");
    // Memories holds two elements, so the target 9 below names none of them: the loader keeps a
    // target as read, without checking it against the count.
    EXPECT_EQ(m.Questions[0].Target, 1);
    EXPECT_EQ(m.Questions[1].Target, 9);
    EXPECT_EQ(Memories[1].Text, "two");
    EXPECT_TRUE(Memories[1].Questions.empty());

    ASSERT_EQ(MemZones.size(), 1u);
    const TMemZone& z = MemZones[0];
    EXPECT_EQ((std::vector<int32_t>{z.X1, z.Y1, z.X2, z.Y2, z.Memory}),
              (std::vector<int32_t>{1, 2, 3, 4, 1}));
    EXPECT_TRUE(z.NoCheckpoint);
    EXPECT_EQ(z.SavedX, 0);

    ASSERT_EQ(AnimSprites.size(), 1u);
    const TAnimSprite& a = AnimSprites[0];
    EXPECT_EQ((std::vector<int32_t>{a.X, a.Y, a.W, a.H, a.Delay}),
              (std::vector<int32_t>{5, 6, 16, 24, 3}));
    ASSERT_NE(a.Tex, nullptr);
    auto loads = FakeCallsNamed("Tex_LoadFromFile");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].Str, "Data/Textures/torch.tga");
    // The third number is the id of the texture the call returned, which ties the recorded load to
    // this sprite. The next check finds the same id in the call that sets the frame size.
    EXPECT_EQ(loads[0].Num, (std::vector<double>{0xFF00FF, 0, double(a.Tex->id)}));
    EXPECT_EQ(FakeCallsNamed("Tex_SetFramesSize")[0].Num,
              (std::vector<double>{double(a.Tex->id), 16, 24}));

    ASSERT_EQ(Heroes.size(), 1u);
    const THero& h = Heroes[0];
    EXPECT_EQ(h.X, 7);
    EXPECT_EQ(h.Y, 8);
    EXPECT_EQ(h.Hello, "hi|there"); // a string keeps its bar
    EXPECT_EQ(h.Name, "Old man");
    EXPECT_TRUE(h.Hidden);
    EXPECT_EQ(h.Action, 2);
    EXPECT_TRUE(h.Active);
    EXPECT_FALSE(h.Falling);
    ASSERT_EQ(h.Answers.size(), 2u);
    EXPECT_EQ(h.Answers[0].Question, "ask\rmore");
    EXPECT_EQ(h.Answers[0].Answer, "answer\rmore");
    EXPECT_EQ(h.Answers[0].Unlocks, 1);
    EXPECT_EQ(h.Answers[1].Unlocks, -1); // no I2: unlocks nothing

    ASSERT_EQ(WaterRegs.size(), 1u);
    const TWaterReg& w = WaterRegs[0];
    EXPECT_EQ((std::vector<int32_t>{w.X1, w.Y1, w.X2, w.Y2}),
              (std::vector<int32_t>{10, 11, 12, 13}));
    EXPECT_EQ(CurrentMemory, -1);
    EXPECT_EQ(NoticeTime, 1600);
}

// One key's line in a section, and what the loader makes of it.
struct ValueCase {
    const char* Name;
    const char* Lines; // the section with the key
    // Runs after the load and reads a global the loader filled. The lambdas capture nothing, so
    // they convert to a plain function pointer; flags and sizes are cast to share one result type.
    int32_t (*Field)();
    int32_t Expected;
};

// Rows that read element 0 give a count in [Main], because the count, not the sections present,
// sizes a collection. Lower-case true sets a flag, quoted or not, while True and 1 do not; key
// names may be in either case. Ids in the file count from one and are stored less one: an Id that
// fails to parse reads as 1 and gives memory 0.
const ValueCase ValueCases[] = {
    {"N=True is not a flag", "[Main]\nMemsCount=1\n[Mem_1]\nN=True\n",
     [] { return int32_t(MemZones[0].NoCheckpoint); }, 0},
    {"N=true is a flag", "[Main]\nMemsCount=1\n[Mem_1]\nN=true\n",
     [] { return int32_t(MemZones[0].NoCheckpoint); }, 1},
    {"N=\"true\" is a flag once unquoted", "[Main]\nMemsCount=1\n[Mem_1]\nN=\"true\"\n",
     [] { return int32_t(MemZones[0].NoCheckpoint); }, 1},
    {"N=1 is not a flag", "[Main]\nMemsCount=1\n[Mem_1]\nN=1\n",
     [] { return int32_t(MemZones[0].NoCheckpoint); }, 0},
    {"H=True is not a flag", "[Main]\nHeroesCount=1\n[Hero_1]\nH=True\n",
     [] { return int32_t(Heroes[0].Hidden); }, 0},
    {"H=true is a flag", "[Main]\nHeroesCount=1\n[Hero_1]\nh=true\n",
     [] { return int32_t(Heroes[0].Hidden); }, 1},
    {"zone without Id recalls memory 0", "[Main]\nMemsCount=1\n[Mem_1]\nX1=3\n",
     [] { return MemZones[0].Memory; }, 0},
    {"question without QkI leads to memory 0", "[Main]\nItemsCount=1\n[I_1]\nQ=1\n",
     [] { return Memories[0].Questions[0].Target; }, 0},
    {"answer without Ik unlocks nothing", "[Main]\nHeroesCount=1\n[Hero_1]\nC=1\n",
     [] { return Heroes[0].Answers[0].Unlocks; }, -1},
    {"X= 12 reads 12", "[Main]\nHeroesCount=1\n[Hero_1]\nX= 12\n", [] { return Heroes[0].X; }, 12},
    {"X=12a reads the default", "[Main]\nHeroesCount=1\n[Hero_1]\nX=12a\n",
     [] { return Heroes[0].X; }, 0},
    {"Id=12a reads the default 1", "[Main]\nMemsCount=1\n[Mem_1]\nId=12a\n",
     [] { return MemZones[0].Memory; }, 0},
    {"hexadecimal X", "[Main]\nHeroesCount=1\n[Hero_1]\nX=0x20\n", [] { return Heroes[0].X; }, 32},
    {"quoted X", "[Main]\nHeroesCount=1\n[Hero_1]\nX=' 7'\n", [] { return Heroes[0].X; }, 7},
    {"out of range X", "[Main]\nHeroesCount=1\n[Hero_1]\nX=4294967296\n",
     [] { return Heroes[0].X; }, 0},
    {"ItemsCount=abc is 0", "[Main]\nItemsCount=abc\n[I_1]\nText=x\n",
     [] { return int32_t(Memories.size()); }, 0},
    {"key names ignore case", "[MAIN]\nheroescount=1\n[hero_1]\ny=9\n", [] { return Heroes[0].Y; },
     9},
    {"negative count reads 0", "[Main]\nHeroesCount=-3\n", [] { return int32_t(Heroes.size()); },
     0},
    {"negative question count reads 0", "[Main]\nItemsCount=1\n[I_1]\nQ=-1\n",
     [] { return int32_t(Memories[0].Questions.size()); }, 0},
    {"negative answer count reads 0", "[Main]\nHeroesCount=1\n[Hero_1]\nC=-5\n",
     [] { return int32_t(Heroes[0].Answers.size()); }, 0},
    {"absurd count is cut", "[Main]\nWaterRegs=2000000000\n",
     [] { return int32_t(WaterRegs.size()); }, MaxStoryElements},
    {"absurd question count is cut", "[Main]\nItemsCount=1\n[I_1]\nQ=$7FFFFFFF\n",
     [] { return int32_t(Memories[0].Questions.size()); }, MaxStoryQuestions},
    {"absurd answer count is cut", "[Main]\nHeroesCount=1\n[Hero_1]\nC=99999999\n",
     [] { return int32_t(Heroes[0].Answers.size()); }, MaxStoryQuestions},
    {"first of two keys wins", "[Main]\nHeroesCount=1\n[Hero_1]\nX=1\nX=2\n",
     [] { return Heroes[0].X; }, 1},
    {"frame size is passed as 16 bits", "[Main]\nACount=1\n[A_1]\nW=65537\nH=-1\n",
     [] {
         // Width 65537 is 0x10001, whose low 16 bits are 1, and height -1 stays -1 as a signed
         // 16-bit value. Packed into one number they give 1 * 1000 - 1 = 999. Num[0] is the
         // texture's id.
         auto c = FakeCallsNamed("Tex_SetFramesSize")[0];
         return int32_t(c.Num[1] * 1000 + c.Num[2]);
     },
     1 * 1000 - 1},
};

TEST(Story, KeysReadByTheirKindAndDefault) {
    for (const ValueCase& c : ValueCases) {
        SCOPED_TRACE(c.Name);
        FakeEngine_Install();
        ScratchDir dir;
        LoadStoryText(dir, c.Lines);
        EXPECT_EQ(c.Field(), c.Expected);
    }
}

TEST(Story, LongValuesAreCut) {
    FakeEngine_Install();
    ScratchDir dir;
    // The value is 2100 letters, a bar and a b. The first 2047 characters are kept, so the bar
    // lies past the cut and leaves no carriage return.
    LoadStoryText(dir, "[Main]\nItemsCount=1\n[I_1]\nText=" + std::string(2100, 'a') + "|b\n");
    EXPECT_EQ(Memories[0].Text, std::string(2047, 'a'));
}

TEST(Story, MissingSectionsGiveDefaultElements) {
    FakeEngine_Install();
    ScratchDir dir;
    // Sections are numbered from one and elements from zero, so [Hero_2] fills Heroes[1]. Its two
    // neighbours have no section but exist all the same, active and otherwise blank.
    LoadStoryText(dir, "[Main]\nHeroesCount=3\nACount=2\n[Hero_2]\nName=Two\n");
    ASSERT_EQ(Heroes.size(), 3u);
    for (std::size_t i : {0u, 2u}) {
        EXPECT_EQ(Heroes[i].X, 0);
        EXPECT_EQ(Heroes[i].Y, 0);
        EXPECT_EQ(Heroes[i].Name, "");
        EXPECT_TRUE(Heroes[i].Active);
        EXPECT_FALSE(Heroes[i].Hidden);
        EXPECT_TRUE(Heroes[i].Answers.empty());
    }
    EXPECT_EQ(Heroes[1].Name, "Two");
    // Sprites without a name still load a texture each, in section order.
    auto loads = FakeCallsNamed("Tex_LoadFromFile");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].Str, "Data/Textures/");
    // Num[2] is the texture's id; equal ids would mean that the two nameless sprites share one
    // texture.
    EXPECT_LT(loads[0].Num[2], loads[1].Num[2]);
}

TEST(Story, MissingFileLeavesEverythingEmptyAndStillSetsTheNotice) {
    FakeEngine_Install();
    // Leftovers of an earlier story, put in by hand: the load has to clear the heroes and reset
    // CurrentMemory and NoticeTime itself, even when it finds no file.
    Heroes.resize(2);
    CurrentMemory = 5;
    NoticeTime = 0;
    ScratchDir dir;
    LoadStoryFrom(dir.Str(), "story");
    EXPECT_TRUE(Memories.empty());
    EXPECT_TRUE(MemZones.empty());
    EXPECT_TRUE(AnimSprites.empty());
    EXPECT_TRUE(Heroes.empty());
    EXPECT_TRUE(WaterRegs.empty());
    EXPECT_EQ(CurrentMemory, -1);
    EXPECT_EQ(NoticeTime, 1600);
    EXPECT_EQ(FakeCount("Tex_LoadFromFile"), 0);
}

TEST(Story, TheGameFacingLoaderReadsDataOtherUnderTheWorkingDirectory) {
    FakeEngine_Install();
    ScratchDir dir;
    WriteFile(dir.Path / "Data" / "Other" / "tale.ini", std::string("[Main]\nWaterRegs=2\n"));
    // The working directory belongs to the whole process, so it is put back right after the load,
    // before the check, and later tests do not run inside the scratch directory.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path);
    LoadStory("tale");
    std::filesystem::current_path(previous);
    EXPECT_EQ(WaterRegs.size(), 2u);
}

// Bars are replaced one for one, so neighbouring and trailing bars are kept: the four in the first
// string give four carriage returns.
TEST(Story, LinesFromBarsTurnsEveryBarIntoACarriageReturn) {
    EXPECT_EQ(LinesFromBars("a|b||c|"), "a\rb\r\rc\r");
    EXPECT_EQ(LinesFromBars("none"), "none");
}

} // namespace
