// The settings file: defaults, round trip, garbage, bad values, unknown lines kept, atomic
// writes, the first start and portable mode.
#include "vexor_test.h"

#include "vexor/platform/save_file.h"
#include "vexor/player/bindings.h"
#include "vexor/player/settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
    std::memcpy(s.language, "en", 3);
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
    EXPECT_STREQ(a.language, b.language);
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
    VxChangeSettings() = Unusual();
    ASSERT_TRUE(VxWriteSettings(path.c_str()));
    VxChangeSettings() = VxDefaultSettings();
    ASSERT_TRUE(VxReadSettings(path.c_str()));
    ExpectSame(VxSet(), Unusual());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(Settings, MissingOrGarbageFilesGiveTheDefaults) {
    std::string dir = TestDir();
    VxChangeSettings() = Unusual();
    EXPECT_FALSE(VxReadSettings((dir + "/none.ini").c_str()));
    ExpectSame(VxSet(), VxDefaultSettings());

    std::vector<uint8_t> junk;
    for (int i = 0; i < 5000; ++i)
        junk.push_back(static_cast<uint8_t>(i * 131 + (i >> 3)));
    WriteBytes(dir + "/garbage.ini", junk);
    VxChangeSettings() = Unusual();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(VxReadSettings((dir + "/garbage.ini").c_str()));
    std::string said = testing::internal::GetCapturedStderr();
    ExpectSame(VxSet(), VxDefaultSettings());
    EXPECT_NE(said.find("not understood"), std::string::npos) << said;
}

TEST(Settings, EachBadValueFallsBackToItsDefaultWithOneLine) {
    struct Case {
        const char* section;
        const char* line;
    };
    const Case cases[] = {
        {"sound", "music = 101"},
        {"sound", "music = -5"},
        {"sound", "effects = loud"},
        {"sound", "effects = 50x"},
        {"display", "fullscreen = maybe"},
        {"display", "scaling = stretch"},
        {"display", "dim_flashing = 2"},
        {"display", "pause_on_focus_loss ="},
        {"gamepad", "dead_zone = 99"},
        {"gamepad", "dead_zone = 99999999999999999999"},
        {"game", "language = EN"},
        {"game", "language = eng"},
        {"game", "language = ../.."},
        {"keys", "left = NoSuchKey"},
        {"keys", "t = F1"},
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
        ExpectSame(VxSet(), want);
    }
}

TEST(Settings, TheLanguageIsNothingUntilChosenAndThenTheCodeChosen) {
    std::string path = TestDir() + "/settings.ini";
    VxReadSettings(path.c_str());
    EXPECT_STREQ(VxSet().language, ""); // nothing chosen: the game plays in Russian
    ASSERT_TRUE(VxWriteSettings(path.c_str()));
    EXPECT_NE(ReadText(path).find("[game]\nlanguage = \n"), std::string::npos) << ReadText(path);
    struct Case {
        const char* line;
        const char* read;
    };
    for (const Case& c : {Case{"language = en", "en"}, Case{"Language = de", "de"},
                          Case{"language =", ""}, Case{"language = ru", "ru"}}) {
        std::ofstream(path) << "[Game]\n" << c.line << "\n";
        VxReadSettings(path.c_str());
        EXPECT_STREQ(VxSet().language, c.read) << c.line;
        ASSERT_TRUE(VxWriteSettings(path.c_str()));
        EXPECT_NE(ReadText(path).find(std::string("\nlanguage = ") + c.read + "\n"),
                  std::string::npos)
            << ReadText(path);
    }
}

TEST(Settings, LinesOfANewerVersionAreKeptWhenWriting) {
    std::string path = TestDir() + "/settings.ini";
    std::ofstream(path) << "# written by a newer Velmora\n"
                           "[sound]\nmusic = 20\nvoices = 55\n"
                           "[display]\nshader = crt\n"
                           "[network]\nname = Ada\n; a comment of its own\n";
    VxReadSettings(path.c_str());
    EXPECT_EQ(VxSet().musicVolume, 20);
    VxChangeSettings().soundVolume = 60;
    ASSERT_TRUE(VxWriteSettings(path.c_str()));
    std::string text = ReadText(path);
    for (const char* kept : {"# written by a newer Velmora", "voices = 55", "shader = crt",
                             "[network]\nname = Ada\n; a comment of its own"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
    // Kept lines stay in their sections: a second read sees the same settings.
    VxReadSettings(path.c_str());
    EXPECT_EQ(VxSet().musicVolume, 20);
    EXPECT_EQ(VxSet().soundVolume, 60);
    EXPECT_GT(text.find("voices"), text.find("[sound]"));
    EXPECT_LT(text.find("voices"), text.find("[display]"));
    EXPECT_GT(text.find("shader"), text.find("[display]"));
    EXPECT_LT(text.find("shader"), text.find("[gamepad]"));
}

TEST(Settings, AFailedWriteLeavesTheOldFileWhole) {
    std::string path = TestDir() + "/settings.ini";
    VxChangeSettings() = Unusual();
    ASSERT_TRUE(VxWriteSettings(path.c_str()));
    std::string before = ReadText(path);
    // The temporary file cannot be made: nothing of the new settings may reach the file.
    std::filesystem::create_directory(path + ".tmp");
    std::filesystem::create_directory(path + ".tmp/x");
    VxChangeSettings() = VxDefaultSettings();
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
    EXPECT_TRUE(VxFirstStart());
    EXPECT_TRUE(std::filesystem::exists(file));
    VxChangeSettings().musicVolume = 50;
    VxSettingsSave();
    VxSettingsStart(true);
    EXPECT_FALSE(VxFirstStart());
    EXPECT_EQ(VxSet().musicVolume, 50);
    // Without a file (headless, replays): the defaults, whatever the file says, and no path.
    VxSettingsStart(false);
    EXPECT_EQ(VxSet().musicVolume, 100);
    EXPECT_STREQ(VxSettingsPath(), "");
}

// The notice asks the language at the first start, and once more of a file an older version
// wrote (no language in it); not of a file with one, nor of one the engine cannot write.
TEST(Settings, TheNoticeIsWantedUntilALanguageIsChosen) {
#ifdef _WIN32
    GTEST_SKIP() << "the per-user folder is %APPDATA%\\Velmora, which a test cannot move";
#endif
    struct Case {
        const char* name;
        const char* file; // nullptr: none
        unsigned mode;
        bool wanted;
        int effects; // the effects' volume, kept through the answer
    } cases[] = {
        {"no file", nullptr, 0600, true, 100},
        {"an older version's file", "[sound]\neffects = 10\n", 0600, true, 10},
        {"a language chosen", "[sound]\neffects = 10\n[game]\nlanguage = en\n", 0600, false, 10},
        {"no valid language", "[game]\nlanguage = english\n", 0600, true, 100},
        {"read-only, no language", "[sound]\neffects = 10\n", 0400, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = TestDir();
        UserFolderUnder home(dir);
        std::string file = dir + "/Velmora/settings.ini";
        if (c.file != nullptr) {
            std::filesystem::create_directories(dir + "/Velmora");
            std::ofstream(file) << c.file;
            std::filesystem::permissions(file, std::filesystem::perms(c.mode));
        }
        testing::internal::CaptureStderr();
        VxSettingsStart(true);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(VxNoticeWanted(), c.wanted);
        // The notice answered: the language is written, and the next start asks nothing.
        if (c.wanted) {
            std::snprintf(VxChangeSettings().language, sizeof VxSet().language, "en");
            VxSettingsSave();
            VxSettingsStart(true);
            EXPECT_FALSE(VxNoticeWanted());
        }
        EXPECT_EQ(VxSet().soundVolume, c.effects);
    }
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
    EXPECT_EQ(VxSet().soundVolume, 10);
    EXPECT_FALSE(std::filesystem::exists(dir + "/Velmora/settings.ini"));
    std::filesystem::remove(beside);
    VxSettingsStart(false);
}

// ---------------------------------------------------------------------------------------------
// Every key can be kept, named by SDL or not

TEST(Settings, EveryKeyBoundReadsBackAsTheSameKey) {
    std::string path = TestDir() + "/settings.ini";
    int unnamed = 0;
    for (int n = 0; n < SDL_NUM_SCANCODES; ++n) {
        SDL_Scancode code = static_cast<SDL_Scancode>(n);
        VxChangeSettings() = VxDefaultSettings();
        if (!VxBind(0, code)) {
            EXPECT_TRUE(VxReservedKey(code)) << n;
            continue;
        }
        std::string name = VxKeyName(code);
        ASSERT_FALSE(name.empty()) << n;
        unnamed += name[0] == '#';
        ASSERT_TRUE(VxWriteSettings(path.c_str()));
        ASSERT_TRUE(VxReadSettings(path.c_str()));
        EXPECT_EQ(VxSet().keys[0], code) << n << " written as '" << name << "'";
    }
    // The keys SDL has no name for (among them the ISO key left of Z and LANG1) are kept too.
    EXPECT_GT(unnamed, 200);
    EXPECT_EQ(VxKeyName(SDL_SCANCODE_NONUSBACKSLASH), "#100");
    EXPECT_EQ(VxKeyName(SDL_SCANCODE_LEFT), "Left");
    EXPECT_EQ(VxKeyName(SDL_SCANCODE_RETURN2), "#158");    // its name is Return's
    EXPECT_EQ(VxKeyFromName("#"), SDL_SCANCODE_NONUSHASH); // SDL's own name, not a number
    for (const char* bad : {"#x1", "#512", "#99999", "#-1", "#1 2", "#0"})
        EXPECT_EQ(VxKeyFromName(bad), SDL_SCANCODE_UNKNOWN) << bad;
}

// ---------------------------------------------------------------------------------------------
// The one writer of the player's files (the failures are made with POSIX means)

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file's bytes and permission bits, to compare before and after.
struct OnDiskFile {
    std::string bytes;
    std::filesystem::perms mode;
    bool operator==(const OnDiskFile&) const = default;
};

OnDiskFile Snapshot(const std::string& path) {
    return {ReadText(path), std::filesystem::status(path).permissions()};
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Makes every file written by this process end at `bytes`, as a full disk would, while it lives.
class DiskFullAt {
  public:
    explicit DiskFullAt(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending us
        getrlimit(RLIMIT_FSIZE, &was_);
        rlimit full = was_;
        full.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~DiskFullAt() { setrlimit(RLIMIT_FSIZE, &was_); }
    DiskFullAt(const DiskFullAt&) = delete;
    DiskFullAt& operator=(const DiskFullAt&) = delete;

  private:
    rlimit was_{};
};

TEST(ReplaceFile, AFullDiskLeavesTheOldFileWholeAndNoTemporaryFile) {
    std::string dir = TestDir(), path = dir + "/session.replay";
    std::ofstream(path) << "the player's old file\n";
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    OnDiskFile before = Snapshot(path);
    std::string big(100000, 'x');
    bool written = true;
    testing::internal::CaptureStderr();
    {
        DiskFullAt full(4096);
        written = VxReplaceFile(path, big.data(), big.size());
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(written);
    EXPECT_TRUE(Snapshot(path) == before);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"session.replay"});
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    // With room, the new bytes take the old file's place and keep its mode.
    ASSERT_TRUE(VxReplaceFile(path, big.data(), big.size()));
    EXPECT_EQ(ReadText(path), big);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"session.replay"});
}

TEST(ReplaceFile, AReadOnlyFileOrAMissingFolderIsRefusedWithOneLine) {
    std::string dir = TestDir(), path = dir + "/kept.ini";
    std::ofstream(path) << "[sound]\nmusic = 40\n";
    std::filesystem::permissions(path, std::filesystem::perms(0444));
    OnDiskFile before = Snapshot(path);
    for (const std::string& target : {path, dir + "/no/such/folder/file"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(VxReplaceFile(target, "new", 3)) << target;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lines(said), 1) << said;
    }
    EXPECT_TRUE(Snapshot(path) == before);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"kept.ini"});
}

// ---------------------------------------------------------------------------------------------
// The player's odd settings files: what the player gets, and the file left as it was

namespace {

// What one start made of a settings file.
struct StartSeen {
    VxFileState state;
    int music;         // the music volume in force
    SDL_Scancode left; // the key that walks left
    std::string said;  // standard error
};

StartSeen StartWith() {
    testing::internal::CaptureStderr();
    VxSettingsStart(true);
    StartSeen seen{VxSettingsFileState(), VxSet().musicVolume, VxSet().keys[0], ""};
    seen.said = testing::internal::GetCapturedStderr();
    return seen;
}

// Runs `body` in a child process as the user "nobody"; its exit status, or -1.
template <class Body>
int AsAnotherUser(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Settings, OddFilesPlayAsTheySayAndStayAsTheyWereOnDisk) {
    struct Case {
        const char* what;
        std::string bytes;
        int mode;          // permission bits of the file
        VxFileState state; // what the menu's file line tells
        int music;         // the music volume in force
        SDL_Scancode left; // the key that walks left
        int lines_said;    // lines on standard error
        bool changes_kept; // a change in the menu reaches the file
        const char* kept;  // what the file keeps that the engine does not use
    };
    const std::string big = "[sound]\nmusic = 40\n" + std::string(MaxSettingsBytes, ';') + "\n";
    const Case cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF[sound]\nmusic = 40\n", 0644, FileFine, 40,
         SDL_SCANCODE_LEFT, 0, true, ""},
        {"sections and keys in other cases", "[Sound]\nMUSIC = 40\n[KEYS]\nLeft = j\n", 0644,
         FileFine, 40, SDL_SCANCODE_J, 0, true, ""},
        {"read-only", "[sound]\nmusic = 40\n", 0444, FileReadOnly, 40, SDL_SCANCODE_LEFT, 0, false,
         ""},
        {"a section the engine does not know", "[Sound]\nmusic = 40\n[network]\nname = Ada\n", 0644,
         FileFine, 40, SDL_SCANCODE_LEFT, 1, true, "[network]\nname = Ada\n"},
        {"no section at all", "music = 40\n", 0644, FileFine, 100, SDL_SCANCODE_LEFT, 1, true,
         "music = 40\n[sound]"},
        {"bigger than any settings file", big, 0644, FileTooBig, 100, SDL_SCANCODE_LEFT, 1, false,
         ""},
        {"a key SDL has no name for", "[keys]\nleft = #100\n", 0600, FileFine, 100,
         SDL_SCANCODE_NONUSBACKSLASH, 0, true, "left = #100\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = TestDir();
        UserFolderUnder home(dir);
        std::filesystem::create_directories(dir + "/Velmora");
        std::string file = dir + "/Velmora/settings.ini";
        WriteBytes(file, std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        std::filesystem::permissions(file, std::filesystem::perms(c.mode));
        OnDiskFile before = Snapshot(file);

        StartSeen seen = StartWith();
        EXPECT_EQ(seen.state, c.state);
        EXPECT_EQ(seen.music, c.music);
        EXPECT_EQ(seen.left, c.left);
        EXPECT_EQ(Lines(seen.said), c.lines_said) << seen.said;
        EXPECT_FALSE(VxFirstStart());
        // Played and left without a change: the file is exactly as it was.
        VxSettingsSave();
        EXPECT_TRUE(Snapshot(file) == before);
        // A step in the menu.
        VxChangeSettings().soundVolume = 30;
        VxSettingsSave();
        VxSettingsSave();
        if (c.changes_kept) {
            std::string text = ReadText(file);
            VxReadSettings(file.c_str());
            EXPECT_EQ(VxSet().soundVolume, 30) << text;
            EXPECT_EQ(VxSet().musicVolume, c.music) << text;
            EXPECT_EQ(VxSet().keys[0], c.left) << text;
            EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(c.mode));
            EXPECT_NE(text.find(c.kept), std::string::npos) << text;
        } else
            EXPECT_TRUE(Snapshot(file) == before);
        EXPECT_EQ(FilesIn(dir + "/Velmora"), std::vector<std::string>{"settings.ini"});
        VxSettingsStart(false);
    }
}

TEST(Settings, AFileAnotherUserKeepsUnreadableIsNeverOverwritten) {
    std::string dir = TestDir();
    std::filesystem::create_directories(dir + "/Velmora");
    std::filesystem::permissions(dir, std::filesystem::perms(0777));
    std::filesystem::permissions(dir + "/Velmora", std::filesystem::perms(0777));
    std::string file = dir + "/Velmora/settings.ini";
    std::ofstream(file) << "[sound]\nmusic = 40\n";
    std::filesystem::permissions(file, std::filesystem::perms::none);
    OnDiskFile before = Snapshot(file);
    UserFolderUnder home(dir);
    auto play = [] {
        testing::internal::CaptureStderr();
        VxSettingsStart(true);
        std::string said = testing::internal::GetCapturedStderr();
        int seen = VxSettingsFileState() == FileUnreadable && VxSet().musicVolume == 100 &&
                   !VxFirstStart() && Lines(said) == 1;
        VxChangeSettings().soundVolume = 30; // a step in the menu, then the end of the game
        VxSettingsSave();
        VxSettingsStart(false);
        return seen ? 0 : 1;
    };
    // The test runs as another user when it is the administrator, who may read anything.
    int status = geteuid() == 0 ? AsAnotherUser(play) : play();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Snapshot(file) == before);
    EXPECT_EQ(FilesIn(dir + "/Velmora"), std::vector<std::string>{"settings.ini"});
}
#endif

#ifndef _WIN32
TEST(Settings, AChangeTheDiskHasNoRoomForIsSaidAndKeptForTheNextWrite) {
    std::string dir = TestDir();
    UserFolderUnder home(dir);
    std::filesystem::create_directories(dir + "/Velmora");
    std::string file = dir + "/Velmora/settings.ini";
    std::ofstream(file) << "[sound]\nmusic = 40\n";
    VxSettingsStart(true);
    ASSERT_EQ(VxSettingsFileState(), FileFine);
    OnDiskFile before = Snapshot(file);
    VxChangeSettings().soundVolume = 30; // a step in the menu on a full disk
    testing::internal::CaptureStderr();
    {
        DiskFullAt full(16);
        VxSettingsSave();
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(VxSettingsFileState(), FileWriteFailed);
    EXPECT_NE(said, ""); // cut short by the same limit: its whole line is checked above
    EXPECT_TRUE(Snapshot(file) == before);
    EXPECT_EQ(FilesIn(dir + "/Velmora"), std::vector<std::string>{"settings.ini"});
    // Room again: the next write (at the next change, or at the end) keeps it.
    VxSettingsSave();
    EXPECT_EQ(VxSettingsFileState(), FileFine);
    VxReadSettings(file.c_str());
    EXPECT_EQ(VxSet().soundVolume, 30);
    EXPECT_EQ(VxSet().musicVolume, 40);
    VxSettingsStart(false);
}
#endif
