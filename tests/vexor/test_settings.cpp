// The settings file: defaults, round trip, garbage, bad values, unknown lines kept, atomic
// writes, the first start and portable mode.
#include "vexor_test.h"

#include "vexor/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Settings unlike the defaults in every field.
VxSettings Unusual() {
    VxSettings s = VxDefaultSettings();
    s.musicVolume = 30;
    s.soundVolume = 70;
    s.fullscreen = true;
    s.crisp = true;
    s.dimFlashing = true;
    s.focusPause = false;
    s.deadZone = 40;
    for (int i = 0; i < VxBindableCount; ++i)
        s.keys[i] = static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i); // all unlike today's keys
    return s;
}

void ExpectSame(const VxSettings& a, const VxSettings& b) {
    EXPECT_EQ(a.musicVolume, b.musicVolume);
    EXPECT_EQ(a.soundVolume, b.soundVolume);
    EXPECT_EQ(a.fullscreen, b.fullscreen);
    EXPECT_EQ(a.crisp, b.crisp);
    EXPECT_EQ(a.dimFlashing, b.dimFlashing);
    EXPECT_EQ(a.focusPause, b.focusPause);
    EXPECT_EQ(a.deadZone, b.deadZone);
    for (int i = 0; i < VxBindableCount; ++i)
        EXPECT_EQ(a.keys[i], b.keys[i]) << VxBindables[i].iniName;
}

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

} // namespace

TEST(Settings, WrittenSettingsReadBackTheSame) {
    std::string path = TestDir() + "/settings.ini";
    VxReadSettings(path.c_str()); // none yet: the defaults
    VxSet = Unusual();
    ASSERT_TRUE(VxWriteSettings(path.c_str()));
    VxSet = VxDefaultSettings();
    ASSERT_TRUE(VxReadSettings(path.c_str()));
    ExpectSame(VxSet, Unusual());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(Settings, MissingOrGarbageFilesGiveTheDefaults) {
    std::string dir = TestDir();
    VxSet = Unusual();
    EXPECT_FALSE(VxReadSettings((dir + "/none.ini").c_str()));
    ExpectSame(VxSet, VxDefaultSettings());

    std::vector<uint8_t> junk;
    for (int i = 0; i < 5000; ++i)
        junk.push_back(static_cast<uint8_t>(i * 131 + (i >> 3)));
    WriteBytes(dir + "/garbage.ini", junk);
    VxSet = Unusual();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(VxReadSettings((dir + "/garbage.ini").c_str()));
    std::string said = testing::internal::GetCapturedStderr();
    ExpectSame(VxSet, VxDefaultSettings());
    EXPECT_NE(said.find("not understood"), std::string::npos) << said;
}

TEST(Settings, EachBadValueFallsBackToItsDefaultWithOneLine) {
    struct Case {
        const char* section;
        const char* line;
    };
    const Case cases[] = {
        {"sound", "music = 101"},          {"sound", "music = -5"},
        {"sound", "effects = loud"},       {"sound", "effects = 50x"},
        {"display", "fullscreen = maybe"}, {"display", "scaling = stretch"},
        {"display", "dim_flashing = 2"},   {"display", "pause_on_focus_loss ="},
        {"gamepad", "dead_zone = 99"},     {"gamepad", "dead_zone = 99999999999999999999"},
        {"keys", "left = NoSuchKey"},      {"keys", "t = F1"},
        {"keys", "escape = F12"},
    };
    std::string dir = TestDir();
    for (const Case& c : cases) {
        // A good value beside the bad one must survive.
        std::ofstream(dir + "/s.ini") << "[" << c.section << "]\n"
                                      << c.line << "\n[sound]\nmusic = 40\n[keys]\nright = L\n";
        testing::internal::CaptureStderr();
        VxReadSettings((dir + "/s.ini").c_str());
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lines(said), 1) << c.line << ": " << said;
        VxSettings want = VxDefaultSettings();
        want.musicVolume = 40;
        want.keys[1] = SDL_SCANCODE_L;
        ExpectSame(VxSet, want);
    }
}

TEST(Settings, LinesOfANewerVersionAreKeptWhenWriting) {
    std::string path = TestDir() + "/settings.ini";
    std::ofstream(path) << "# written by a newer Velmora\n"
                           "[sound]\nmusic = 20\nvoices = 55\n"
                           "[display]\nshader = crt\n"
                           "[network]\nname = Ada\n; a comment of its own\n";
    VxReadSettings(path.c_str());
    EXPECT_EQ(VxSet.musicVolume, 20);
    VxSet.soundVolume = 60;
    ASSERT_TRUE(VxWriteSettings(path.c_str()));
    std::string text = ReadText(path);
    for (const char* kept : {"# written by a newer Velmora", "voices = 55", "shader = crt",
                             "[network]\nname = Ada\n; a comment of its own"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
    // Kept lines stay in their sections: a second read sees the same settings.
    VxReadSettings(path.c_str());
    EXPECT_EQ(VxSet.musicVolume, 20);
    EXPECT_EQ(VxSet.soundVolume, 60);
    EXPECT_GT(text.find("voices"), text.find("[sound]"));
    EXPECT_LT(text.find("voices"), text.find("[display]"));
    EXPECT_GT(text.find("shader"), text.find("[display]"));
    EXPECT_LT(text.find("shader"), text.find("[gamepad]"));
}

TEST(Settings, AFailedWriteLeavesTheOldFileWhole) {
    std::string path = TestDir() + "/settings.ini";
    VxSet = Unusual();
    ASSERT_TRUE(VxWriteSettings(path.c_str()));
    std::string before = ReadText(path);
    // The temporary file cannot be made: nothing of the new settings may reach the file.
    std::filesystem::create_directory(path + ".tmp");
    std::filesystem::create_directory(path + ".tmp/x");
    VxSet = VxDefaultSettings();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(VxWriteSettings(path.c_str()));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadText(path), before);
}

TEST(Settings, TheFirstStartWritesTheFileAndLaterStartsReadIt) {
#ifdef _WIN32
    GTEST_SKIP() << "the per-user folder is %APPDATA%\\Velmora, which a test cannot move";
#endif
    std::string dir = TestDir();
    UserFolderUnder home(dir);
    VxSettingsStart(true);
    std::string file = dir + "/Velmora/settings.ini";
    EXPECT_EQ(std::string(VxSettingsPath()), file);
    EXPECT_EQ(std::string(VxUserFolder()), dir + "/Velmora/");
    EXPECT_TRUE(VxFirstStart);
    EXPECT_TRUE(std::filesystem::exists(file));
    VxSet.musicVolume = 50;
    VxSettingsSave();
    VxSettingsStart(true);
    EXPECT_FALSE(VxFirstStart);
    EXPECT_EQ(VxSet.musicVolume, 50);
    // Without a file (headless, replays): the defaults, whatever the file says, and no path.
    VxSettingsStart(false);
    EXPECT_EQ(VxSet.musicVolume, 100);
    EXPECT_STREQ(VxSettingsPath(), "");
}

TEST(Settings, ASettingsFileBesideTheProgramMakesItPortable) {
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    std::string beside = std::string(base) + "settings.ini";
    SDL_free(base);
    std::ofstream(beside) << "[sound]\neffects = 10\n";
    std::string dir = TestDir();
    UserFolderUnder home(dir);
    VxSettingsStart(true);
    EXPECT_EQ(std::string(VxSettingsPath()), beside);
    EXPECT_EQ(VxSet.soundVolume, 10);
    EXPECT_FALSE(std::filesystem::exists(dir + "/Velmora/settings.ini"));
    std::filesystem::remove(beside);
    VxSettingsStart(false);
}
