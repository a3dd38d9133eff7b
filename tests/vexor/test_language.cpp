// The run's language: what U_GetLanguage gives (a replay's or a continued session's recorded
// language, VEXOR_LANGUAGE without a player, "ru" otherwise), the recordings that name it, and
// the game's files looked up in its folder under Data/Lang/ first.
#include "vexor_test.h"

#include "vexor/automation/checks.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/sound.h"

#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The game's files in the run's language

using LanguageFiles = EngineTest;

// Where a case puts a file: in Data/, in the language's folder, in both.
enum Place { InData = 1, InLanguage = 2, InBoth = 3 };

// Runs the body in dir, as the game runs in its folder.
template <typename Body>
void InFolder(const std::string& dir, Body body) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    body();
    std::filesystem::current_path(previous);
}

// Writes a file of the game under Data/ (`data`), under the language folder `folder`
// (`translated`), or both, as the place says; `write` makes one at a path.
template <typename Write>
void Put(const std::string& dir, const std::string& folder, const std::string& relative,
         Place place, Write write) {
    const std::string data = dir + "/Data/" + relative;
    const std::string lang = dir + "/Data/Lang/" + folder + "/" + relative;
    for (const std::string& path : {data, lang})
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (place & InData) write(data, false);
    if (place & InLanguage) write(lang, true);
}

// The length in ms of the sound a handle plays (the chunk on its channel, in the mixer's
// format), 0 when none plays.
int PlayingMs(int32_t sound) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return 0;
    const int frame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
    Snd_Play(sound, 0, 0, 0, 0);
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c) && Mix_GetChunk(c) != nullptr) {
            const double ms = double(Mix_GetChunk(c)->alen) / frame * 1000 / rate;
            Snd_Stop(sound);
            return static_cast<int>(ms + 0.5);
        }
    return 0;
}

TEST_F(LanguageFiles, TheGamesFilesAreLookedUpInTheLanguagesFolderFirst) {
    struct Case {
        const char* name;
        const char* language; // the run's
        const char* folder;   // the language folder written under Data/Lang/
        Place place;
        bool translated; // the language's files are the ones loaded
    };
    const Case cases[] = {
        {"only in the language's folder", "en", "en", InLanguage, true},
        {"only in Data", "en", "en", InData, false},
        {"in both", "en", "en", InBoth, true},
        {"a language without a folder", "de", "en", InBoth, false},
        {"the game's own language, with a folder of its name", "ru", "ru", InBoth, false},
        {"a code that is not a language", "EN", "EN", InBoth, false},
    };
    Snd_Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = TestDir();
        // Each file in its two versions: the language's differs in size, length or advance.
        Put(dir, c.folder, "Textures/a.png", c.place, [](const std::string& p, bool lang) {
            const int side = lang ? 3 : 2;
            WritePng(p, side, side, std::vector<uint32_t>(size_t(side * side), 0xFFFFFFFF));
        });
        Put(dir, c.folder, "Sound/beep.wav", c.place,
            [](const std::string& p, bool lang) { WriteWav(p, lang ? 200 : 100); });
        Put(dir, c.folder, "Sound/music.wav", c.place,
            [](const std::string& p, bool lang) { WriteWav(p, lang ? 2000 : 1000); });
        Put(dir, c.folder, "Fonts/Font.png", InData, [](const std::string& p, bool) {
            WritePng(p, 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
        });
        Put(dir, c.folder, "Fonts/Font.vfi", c.place, [](const std::string& p, bool lang) {
            std::ofstream(p) << "vfi 1\nheight 10\nglyph 65 0 0 4 8 0 0 " << (lang ? 7 : 5) << "\n";
        });
        VxSetContentLanguage(c.language);
        VxContentReset();
        InFolder(dir, [&] {
            const VexTexture* tex = Tex_LoadFromFile("Data/Textures/a.png", -1, 0);
            EXPECT_EQ(tex->width, c.translated ? 3 : 2);
            const int32_t beep = Snd_LoadFromFile("Data/Sound/beep.wav", 1);
            EXPECT_EQ(PlayingMs(beep), c.translated ? 200 : 100);
            // The trace names a sound by the game's own path.
            char name[64];
            EXPECT_STREQ(VxSoundName(beep, name, sizeof name), "Data/Sound/beep.wav");
            Media_Play("Data/Sound/music.wav", 0);
            EXPECT_EQ(static_cast<int>(Mix_MusicDuration(nullptr) * 1000 + 0.5),
                      c.translated ? 2000 : 1000);
            Media_Stop();
            VexFont* font =
                Text_LoadFontFromFile("Data/Fonts/Font.png", "Data/Fonts/Font.vfi", 0, 266);
            EXPECT_FLOAT_EQ(Text_GetWidth(font, "A", 1, 0), c.translated ? 7.0f : 5.0f);
        });
        // The content's list names the files loaded, for the recording's header.
        const std::string prefix =
            c.translated ? std::string("Data/Lang/") + c.folder + "/" : std::string("Data/");
        const std::vector<std::string> expected = {
            prefix + "Textures/a.png", prefix + "Sound/beep.wav", prefix + "Sound/music.wav",
            prefix + "Fonts/Font.vfi", "Data/Fonts/Font.png"};
        EXPECT_EQ(VxContentClose(), expected);
    }
    VxSetContentLanguage(OwnLanguage);
}

TEST(LanguageCode, OnlyTwoLowercaseLettersNameALanguage) {
    struct Case {
        const char* code;
        bool language;
    };
    for (const Case& c :
         {Case{"en", true}, Case{"ru", true}, Case{"EN", false}, Case{"e", false},
          Case{"eng", false}, Case{"..", false}, Case{"", false}, Case{nullptr, false}}) {
        EXPECT_EQ(VxLanguageCode(c.code), c.language) << (c.code ? c.code : "null");
        VxSetContentLanguage(c.code);
        EXPECT_STREQ(VxContentLanguage(), c.language ? c.code : "ru");
    }
    VxSetContentLanguage(OwnLanguage);
}

// ---------------------------------------------------------------------------------------------
// The run's language

// A game that asks for the language in every procedure and remembers what it was told; it quits
// at QuitAt.
std::vector<std::string> Told;
int64_t QuitAt = 400;
void Ask() {
    const char* l = U_GetLanguage();
    if (Told.empty() || Told.back() != l) Told.emplace_back(l != nullptr ? l : "(null)");
}
void AskingFast() {
    Ask();
    if (U_GetTime() >= QuitAt) VE_Quit();
}

// Runs the game with the given automation variables (empty: unset); returns every language the
// game was told, in order.
std::vector<std::string> RunAsking(const std::vector<std::pair<const char*, std::string>>& env) {
    const char* names[] = {"VEXOR_REPLAY", "VEXOR_RECORD", "VEXOR_LANGUAGE", "VEXOR_SESSION_DIR",
                           "VEXOR_CONTINUE"};
    for (const char* n : names)
        unsetenv(n);
    setenv("VEXOR_HEADLESS", "1", 1);
    for (const auto& [name, value] : env)
        if (!value.empty()) setenv(name, value.c_str(), 1);
    Told.clear();
    VE_RegProcedure(3, Ask);
    VE_RegProcedure(1, Ask);
    VE_RegProcedure(0, Ask);
    VE_RegProcedure(2, Ask);
    Timer_Create(AskingFast, 10, 0);
    VE_Init(16, 0);
    for (const char* n : names)
        unsetenv(n);
    return Told;
}

using Told1 = std::vector<std::string>;

TEST(RunLanguage, ARecordingsLanguageElseTheVariableElseRussian) {
    const std::string dir = TestDir();
    const std::string header = "#!vexor-replay 2 1.2 0000000000000000\n";
    struct Case {
        const char* name;
        std::string replay;   // the replay file's text; empty: no replay
        const char* variable; // VEXOR_LANGUAGE; empty: unset
        const char* told;
    };
    const Case cases[] = {
        {"nothing set", "", "", "ru"},
        {"the variable", "", "en", "en"},
        {"a variable that is no language", "", "EN", "ru"},
        {"a variable that climbs out of Data", "", "../x", "ru"},
        {"a replay without a header: the variable", "500 end\n", "en", "en"},
        {"a replay without a header, no variable", "500 end\n", "", "ru"},
        {"a header without a language: Russian, whatever the variable", header + "500 end\n", "en",
         "ru"},
        {"a header naming English", header + "#!language en\n500 end\n", "", "en"},
        {"a header naming another language, over the variable", header + "#!language de\n500 end\n",
         "en", "de"},
        {"a header naming a bad code: Russian", header + "#!language EN\n500 end\n", "en", "ru"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string replay;
        if (!c.replay.empty()) {
            replay = dir + "/input.replay";
            std::ofstream(replay) << c.replay;
        }
        const std::string record = dir + "/recorded.replay";
        const Told1 told = RunAsking(
            {{"VEXOR_REPLAY", replay}, {"VEXOR_RECORD", record}, {"VEXOR_LANGUAGE", c.variable}});
        // The same language from the splash to the end.
        EXPECT_EQ(told, Told1{c.told});
        // The recording names it, in its header.
        const std::string recording = ReadText(record);
        EXPECT_NE(recording.find(std::string("\n#!language ") + c.told + "\n"), std::string::npos)
            << recording;
        EXPECT_STREQ(VxContentLanguage(), "ru"); // the next run starts in the game's own again
    }
}

// A session played in one language, killed, continues in it whatever was chosen since; the
// next new game is in the language chosen.
TEST(RunLanguage, AContinuedSessionPlaysOnInItsRecordedLanguage) {
    const std::string dir = TestDir();
    const std::string sessions = dir + "/sessions";
    std::filesystem::create_directories(sessions);
    std::ofstream(dir + "/cut.replay") << "100 down 69\n200 up 69\n2500 end\n";
    std::ofstream(dir + "/rest.replay") << "4000 end\n";
    QuitAt = 100000; // the game does not quit: its session is continued
    // Played in Russian (nothing chosen), cut at 2.5 s: the session holds 2 s.
    EXPECT_EQ(RunAsking({{"VEXOR_REPLAY", dir + "/cut.replay"},
                         {"VEXOR_SESSION_DIR", sessions},
                         {"VEXOR_CONTINUE", "0"}}),
              Told1{"ru"});
    const std::string killed = ReadText(sessions + "/session.replay");
    ASSERT_NE(killed.find("\n2000 check "), std::string::npos) << killed;
    EXPECT_NE(killed.find("\n#!language ru\n"), std::string::npos) << killed;
    struct Case {
        const char* name;
        const char* answer; // VEXOR_CONTINUE
        const char* told;
    };
    const Case cases[] = {
        {"continued with English chosen since: in Russian", "1", "ru"},
        {"a new game with English chosen: in English", "0", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(sessions + "/session.replay", std::ios::binary) << killed;
        ::testing::internal::CaptureStderr();
        const Told1 told = RunAsking({{"VEXOR_REPLAY", dir + "/rest.replay"},
                                      {"VEXOR_SESSION_DIR", sessions},
                                      {"VEXOR_CONTINUE", c.answer},
                                      {"VEXOR_LANGUAGE", "en"}});
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(told, Told1{c.told});
        EXPECT_EQ(err.find("diverges"), std::string::npos) << err;
        // The session recorded now names the language it goes on in.
        const std::string now = ReadText(sessions + "/session.replay");
        EXPECT_NE(now.find(std::string("\n#!language ") + c.told + "\n"), std::string::npos) << now;
    }
    // A session recorded before recordings named their language continues in Russian.
    std::string old = killed;
    old.erase(old.find("#!language ru\n"), std::string("#!language ru\n").size());
    std::ofstream(sessions + "/session.replay", std::ios::binary) << old;
    EXPECT_EQ(RunAsking({{"VEXOR_REPLAY", dir + "/rest.replay"},
                         {"VEXOR_SESSION_DIR", sessions},
                         {"VEXOR_CONTINUE", "1"},
                         {"VEXOR_LANGUAGE", "en"}}),
              Told1{"ru"});
    QuitAt = 400;
}

} // namespace
