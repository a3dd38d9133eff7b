// LoadContent: the fixed order of loads and the handle each one fills.
#include "content_fixtures.h"
#include "fake_engine.h"

#include "content/loading.h"
#include "content/u_const.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"

#include <gtest/gtest.h>

namespace {

// A recorded load: the entry point, its path and its numeric arguments.
struct Load {
    std::string Name;
    std::string Path;
    std::vector<double> Args;
    bool operator==(const Load&) const = default;
};

std::vector<Load> Loads(std::size_t from) {
    std::vector<Load> out;
    for (std::size_t i = from; i < Fake.Calls.size(); ++i)
        out.push_back({Fake.Calls[i].Name, Fake.Calls[i].Str, Fake.Calls[i].Num});
    return out;
}

// Runs LoadContent in a working directory holding the given Data files.
void RunLoadContent(const ScratchDir& dir) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path);
    LoadContent();
    std::filesystem::current_path(previous);
}

TEST(Loading, LanguageFirstThenGuiThenEveryAssetInItsOrderThenStoryThenLevel) {
    // What GUI_Init("Data/Gui") does on its own, whatever that is.
    FakeEngine_Install();
    GUI_Init("Data/Gui");
    const std::vector<Load> gui = Loads(0);

    FakeEngine_Install();
    ScratchDir dir;
    WriteFile(dir.Path / "Data" / "Other" / "story.ini",
              std::string("[Main]\nACount=1\nHeroesCount=1\n[A_1]\nN=a.tga\nW=2\nH=3\n"));
    WriteFile(dir.Path / "Data" / "Levels" / "level.bmp", MakeBmp({0x0000FF, 0x123456}, 2, 1, {}));
    RunLoadContent(dir);

    // The language is asked first, then the GUI loads.
    ASSERT_GE(Fake.Calls.size(), gui.size() + 1);
    EXPECT_EQ(Fake.Calls[0].Name, "U_GetLanguage");
    const std::vector<Load> all = Loads(1);
    EXPECT_EQ(std::vector<Load>(all.begin(), all.begin() + std::ptrdiff_t(gui.size())), gui);
    std::vector<Load> rest = Loads(gui.size() + 1);
    // Handles are numbered by the fake in loading order; check them apart from the order.
    const std::vector<Load> expected = {
        {"Tex_LoadFromFile", "Data/Textures/Cursor.tga", {-1, 0}},
        {"Tex_LoadFromFile", "Data/Textures/Show.gif", {-1, 0}},
        {"Text_LoadFontFromFile", "Data/Fonts/Font.tga", {0, 266}},
        {"Snd_LoadFromFile", "Data/Sound/death.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/Oo.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/Dow.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/TheGame.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/Jump.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/Hhh.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/Efforts.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/Explo.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/pong1.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/pong2.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/pong3.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/pong4.wav", {2}},
        {"Snd_LoadFromFile", "Data/Sound/Water.wav", {8}},
        {"Snd_LoadFromFile", "Data/Sound/inwater.wav", {2}},
        {"Tex_LoadFromFile", "Data/Textures/a.tga", {0xFF00FF, 0}},
        {"Tex_SetFramesSize", "", {}},
        {"Tex_LoadFromFile", "Data/Levels/level_Mask.bmp", {0xFF00FF, 2}},
        {"Tex_CreateZero", "", {2, 1, 0}},
        {"Tex_BeginRenderIn", "", {}},
        {"Pr2D_Pixel", "", {1, 0, double(0x123456), 255}},
        {"Tex_EndRenderIn", "", {}},
    };
    ASSERT_EQ(rest.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].Path);
        EXPECT_EQ(rest[i].Name, expected[i].Name);
        EXPECT_EQ(rest[i].Path, expected[i].Path);
        const std::size_t n = expected[i].Args.size();
        ASSERT_GE(rest[i].Args.size(), n);
        EXPECT_EQ(std::vector<double>(rest[i].Args.begin(), rest[i].Args.begin() + n),
                  expected[i].Args);
    }
    EXPECT_EQ(FakeCallsNamed("Text_LoadFontFromFile")[0].Str2, "Data/Fonts/FontInfo.vfi");
    // The story and level ran: one hero, the start from the picture.
    EXPECT_EQ(Heroes.size(), 1u);
    EXPECT_EQ(CamX, 40.0f);
}

TEST(Loading, EveryHandleLandsInItsOwnGlobal) {
    FakeEngine_Install();
    ScratchDir dir;
    RunLoadContent(dir);
    struct Case {
        const char* Path;
        int32_t Handle;
    };
    const Case sounds[] = {
        {"Data/Sound/death.wav", SndDeath},     {"Data/Sound/Oo.wav", SndOo},
        {"Data/Sound/Dow.wav", SndDow},         {"Data/Sound/TheGame.wav", SndTheGame},
        {"Data/Sound/Jump.wav", SndJump},       {"Data/Sound/Hhh.wav", SndHhh},
        {"Data/Sound/Efforts.wav", SndEfforts}, {"Data/Sound/Explo.wav", SndExplo},
        {"Data/Sound/pong1.wav", SndPong[1]},   {"Data/Sound/pong2.wav", SndPong[2]},
        {"Data/Sound/pong3.wav", SndPong[3]},   {"Data/Sound/pong4.wav", SndPong[4]},
        {"Data/Sound/Water.wav", SndWater},     {"Data/Sound/inwater.wav", SndInWater},
    };
    for (const Case& c : sounds) {
        EXPECT_NE(c.Handle, 0) << c.Path;
        EXPECT_EQ(c.Handle, FakeSoundHandle(c.Path)) << c.Path;
    }
    EXPECT_EQ(SndPong[0], 0);
    const std::pair<VexTexture*, const char*> textures[] = {
        {TexCursor, "Data/Textures/Cursor.tga"},
        {TexShow, "Data/Textures/Show.gif"},
        {TexBackdrop, "Data/Levels/level_Mask.bmp"},
    };
    for (auto [tex, path] : textures) {
        ASSERT_NE(tex, nullptr) << path;
        EXPECT_EQ(reinterpret_cast<FakeTexture*>(tex)->Path, path);
    }
    ASSERT_NE(TexLevel, nullptr);
    EXPECT_EQ(reinterpret_cast<FakeTexture*>(TexLevel)->Path, "");
    EXPECT_NE(GameFont, nullptr);
    // No Data at all: empty story and level, and the game goes on.
    EXPECT_TRUE(Memories.empty());
    EXPECT_EQ(LevelGrid.Width, 0);
    EXPECT_EQ(NoticeTime, 1600);
}

} // namespace

namespace {

// The one list of the content files is the order LoadContent loads them in: every file the
// GUI and LoadContent hand the engine is the list's next file of its kind, a sound with the
// list's copies, and the list names no file the loading skips but the two the game reads
// itself (the story and the level picture) and the music started by name.
TEST(Loading, TheListOfContentFilesIsTheOrderOfLoading) {
    FakeEngine_Install();
    ScratchDir dir;
    WriteFile(dir.Path / "Data" / "Other" / "story.ini", std::string("[Main]\n"));
    WriteFile(dir.Path / "Data" / "Levels" / "level.bmp", MakeBmp({0x0000FF}, 1, 1, {}));
    RunLoadContent(dir);
    std::vector<std::string> loaded;
    for (const FakeCall& c : Fake.Calls) {
        if (c.Name == "Snd_LoadFromFile") {
            loaded.push_back(c.Str + " x" + std::to_string(int(c.Num[0])));
        } else if (c.Name == "Tex_LoadFromFile" || c.Name == "Text_LoadFontFromFile") {
            loaded.push_back(c.Str);
            if (!c.Str2.empty()) loaded.push_back(c.Str2);
        }
    }
    std::vector<std::string> listed;
    for (int f = 0; f < ContentFile::Count; ++f) {
        if (f == ContentFile::Story || f == ContentFile::LevelPicture ||
            f == ContentFile::SplashMusic || f == ContentFile::EndingMusic)
            continue;
        const TContentFile& file = ContentFiles[f];
        listed.push_back(file.Copies > 0
                             ? std::string(file.Path) + " x" + std::to_string(file.Copies)
                             : std::string(file.Path));
    }
    EXPECT_EQ(loaded, listed);
}

} // namespace
