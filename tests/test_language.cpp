// The player's language: asked of the engine once, the files the game reads looked up in the
// language's folder first, the fixed texts taken from its texts.ini key by key, and in the
// game's own language (or with an engine that names none) the game exactly as without it.
#include "content_fixtures.h"
#include "fake_engine.h"

#include "content/language.h"
#include "content/loading.h"
#include "content/u_const.h"
#include "engine/vexor.h"
#include "game/draw_frame.h"
#include "game/fast_tick.h"
#include "game/slow_tick.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the body with the working directory at dir, as the game runs in its folder.
template <typename Body>
void InFolder(const ScratchDir& dir, Body body) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path);
    body();
    std::filesystem::current_path(previous);
}

// Ann, standing at the start cell, with one question.
THero Ann() {
    THero h{};
    h.Name = "Ann";
    h.Active = true;
    h.Answers.push_back({"who?", "me", -1});
    return h;
}

// Leaves the engine's language slot empty, as an engine without it does.
void WithoutLanguageEntry() {
    EngineBinding[EngineSlot("U_GetLanguage")] = nullptr;
}

// The fake engine installed answering `language`, or without the entry point for nullptr.
void InstallEngineSpeaking(const char* language) {
    FakeEngine_Install();
    if (language != nullptr)
        Fake.Language = language;
    else
        WithoutLanguageEntry();
}

TEST(Language, OnlyTwoLowercaseLettersNameALanguage) {
    struct Case {
        const char* Answer;
        const char* Language;
    };
    const char accented[] = {char(0xE9), 'n', 0}; // a Windows-1251 letter, not a lowercase one
    const Case cases[] = {
        {"en", "en"}, {"de", "de"},  {"ru", "ru"}, {nullptr, "ru"},  {"", "ru"},
        {"e", "ru"},  {"eng", "ru"}, {"EN", "ru"}, {"En", "ru"},     {"e1", "ru"},
        {"..", "ru"}, {"e/", "ru"},  {" e", "ru"}, {accented, "ru"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOf(c.Answer), c.Language) << (c.Answer ? c.Answer : "null");
}

// Where a file stands in a case: in Data/, in the language's folder, in both or nowhere.
enum Place { InData = 1, InLanguage = 2, InBoth = 3 };

const std::string DataStory = "[Main]\nItemsCount=1\n[I_1]\nText=data story\n";
const std::string LanguageStory = "[Main]\nItemsCount=1\n[I_1]\nText=language story\n";
// Two levels told apart by their width; both start at (0, 0).
const std::vector<uint8_t> DataLevel = MakeBmp({0x0000FF, 0x123456}, 2, 1, {});
const std::vector<uint8_t> LanguageLevel = MakeBmp({0x0000FF, 0x123456, 0x123456}, 3, 1, {});

// Writes the story and the level picture where a case puts them; folder is the language
// folder's name under Data/Lang/.
void WriteCase(const ScratchDir& dir, const std::string& folder, Place story, Place level) {
    const std::filesystem::path data = dir.Path / "Data";
    const std::filesystem::path lang = data / "Lang" / folder;
    if (story & InData) WriteFile(data / "Other" / "story.ini", DataStory);
    if (story & InLanguage) WriteFile(lang / "Other" / "story.ini", LanguageStory);
    if (level & InData) WriteFile(data / "Levels" / "level.bmp", DataLevel);
    if (level & InLanguage) WriteFile(lang / "Levels" / "level.bmp", LanguageLevel);
}

TEST(Language, AFileTheGameReadsIsLookedUpInTheLanguagesFolderFirst) {
    struct Case {
        const char* Name;
        const char* Language; // the engine's answer; null: no entry point
        const char* Folder;   // the language folder written under Data/Lang/
        Place Story, Level;
        const char* StoryText; // the memory read
        int32_t LevelWidth;    // the level read
    };
    const Case cases[] = {
        {"only in the language's folder", "en", "en", InLanguage, InLanguage, "language story", 3},
        {"only in Data", "en", "en", InData, InData, "data story", 2},
        {"in both", "en", "en", InBoth, InBoth, "language story", 3},
        {"the story translated, the level not", "en", "en", InBoth, InData, "language story", 2},
        {"a language without a folder", "de", "en", InBoth, InBoth, "data story", 2},
        {"the game's own language, with a folder of its name", "ru", "ru", InBoth, InBoth,
         "data story", 2},
        {"an engine without the language", nullptr, "en", InBoth, InBoth, "data story", 2},
        {"a code in capitals, with a folder of its name", "EN", "EN", InBoth, InBoth, "data story",
         2},
        {"nowhere", "en", "en", Place(0), Place(0), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallEngineSpeaking(c.Language);
        ScratchDir dir;
        WriteCase(dir, c.Folder, c.Story, c.Level);
        InFolder(dir, LoadContent);
        if (c.StoryText != nullptr) {
            ASSERT_EQ(Memories.size(), 1u);
            EXPECT_EQ(Memories[0].Text, c.StoryText);
        } else {
            EXPECT_TRUE(Memories.empty());
        }
        EXPECT_EQ(LevelGrid.Width, c.LevelWidth);
        // The engine is handed the game's own paths whatever the language.
        std::vector<std::string> paths;
        for (const FakeCall& call : FakeCallsNamed("Tex_LoadFromFile"))
            paths.push_back(call.Str);
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(paths.back(), "Data/Levels/level_Mask.bmp");
        for (const std::string& p : paths)
            EXPECT_EQ(p.find("Lang"), std::string::npos) << p;
    }
}

// Every value of a texts.ini that names each fixed text "<key>".
std::string AllTexts() {
    std::string ini = "[Texts]\n";
    for (const TFixedText& t : FixedTexts)
        ini += std::string(t.Key) + "=<" + t.Key + ">\n";
    return ini;
}

TEST(Language, FixedTextsComeFromTheLanguageKeyByKey) {
    struct Case {
        const char* Key;
        const char* Line;  // the line of texts.ini; null: the key is left out
        const char* Shown; // the text drawn; null: the built-in one
    };
    const Case cases[] = {
        {"IntroCard6Line1", "IntroCard6Line1=to change your fate", "to change your fate"},
        {"IntroCard8Line2", "IntroCard8Line2=one|two", "one\rtwo"},
        {"TalkCaption", "TalkCaption=\"Talking to: \"", "Talking to: "},
        {"MemoryHint", "MemoryHint=   [ESC] - back   ", "[ESC] - back"},
        {"EndingLine1", "endingline1=Alas.", "Alas."}, // keys match in any case
        {"AnswerHeader", "AnswerHeader=", ""},         // a key given empty is drawn empty
        {"RewindLine", nullptr, nullptr},              // missing: the built-in text
        {"CloseCaption", "[Other]\nCloseCaption=Close", nullptr}, // in another section
    };
    std::string ini = "[Texts]\n";
    for (const Case& c : cases)
        if (c.Line != nullptr) ini += std::string(c.Line) + "\n[Texts]\n";
    FakeEngine_Install();
    Fake.Language = "en";
    ScratchDir dir;
    WriteFile(dir.Path / "Data" / "Lang" / "en" / "texts.ini", ini);
    InFolder(dir, LoadContent);
    for (const Case& c : cases) {
        int i = 0;
        while (i < FixedText::Count && std::string(FixedTexts[i].Key) != c.Key)
            ++i;
        ASSERT_LT(i, FixedText::Count) << c.Key;
        EXPECT_EQ(Texts[std::size_t(i)], c.Shown != nullptr ? c.Shown : FixedTexts[i].BuiltIn)
            << c.Key;
    }
    // Every text the file does not name is the built-in one.
    EXPECT_EQ(Texts[FixedText::IntroCard7Line1], FixedTexts[FixedText::IntroCard7Line1].BuiltIn);
}

TEST(Language, TheGameAsksOnceAndKeepsItsLanguageForTheRun) {
    FakeEngine_Install();
    Fake.Language = "en";
    ScratchDir dir;
    WriteCase(dir, "en", InBoth, InBoth);
    WriteFile(dir.Path / "Data" / "Lang" / "en" / "texts.ini", AllTexts());
    InFolder(dir, [] {
        LoadContent();
        // An engine that answered otherwise later changes nothing.
        Fake.Language = "de";
        for (int tick = 0; tick < 4000; ++tick) {
            FastTick();
            if (tick % 6 == 0) SlowTick();
            if (tick % 2 == 0) DrawFrame();
        }
    });
    EXPECT_EQ(FakeCount("U_GetLanguage"), 1);
    EXPECT_EQ(GameLanguage, "en");
    EXPECT_EQ(Texts[FixedText::RewindLine], "<RewindLine>");
    EXPECT_EQ(Memories[0].Text, "language story");
}

// A run of the game from its content through the screens that draw fixed texts: every call
// it makes of the engine, but the question of the language.
std::vector<FakeCall> CallsOfARun() {
    std::vector<FakeCall> calls;
    LoadContent();
    Heroes.push_back(Ann());
    const auto frame = [](int32_t state, int32_t card, int32_t time) {
        GameState = state;
        IntroCard = card;
        IntroTicks = 150;
        SequenceTime = time;
        SelectedMemory = Memories.empty() ? -1 : 0;
        DrawFrame();
    };
    for (int32_t card : {5, 6, 7})
        frame(gsIntro, card, 0);
    frame(gsPlay, 0, 0);
    frame(gsTalk, 0, 0);
    frame(gsRewind, 0, 0);
    frame(gsMemories, 0, 0);
    frame(gsFinale, 0, 150);
    frame(gsFinale, 0, 0);
    for (const FakeCall& c : Fake.Calls)
        if (c.Name != "U_GetLanguage") calls.push_back(c);
    return calls;
}

bool SameCalls(const std::vector<FakeCall>& a, const std::vector<FakeCall>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || a[i].Num != b[i].Num || a[i].Str != b[i].Str ||
            a[i].Str2 != b[i].Str2)
            return false;
    return true;
}

TEST(Language, InTheGamesOwnLanguageTheGameIsCallForCallAsWithoutOne) {
    // The game as without languages: an engine that names none, and no Data/Lang/ at all.
    FakeEngine_Install();
    WithoutLanguageEntry();
    std::vector<FakeCall> reference;
    {
        ScratchDir dir;
        WriteCase(dir, "en", InData, InData);
        InFolder(dir, [&] { reference = CallsOfARun(); });
    }
    ASSERT_GT(reference.size(), 100u);
    struct Case {
        const char* Name;
        const char* Language; // null: no entry point
        const char* Folder;   // a full translation under Data/Lang/
        const char* Played;   // the language the game takes
    };
    const Case cases[] = {
        {"no entry point, a folder of English", nullptr, "en", "ru"},
        {"\"ru\" with a folder of its name", "ru", "ru", "ru"},
        {"a language without a folder", "de", "en", "de"},
        {"a code that is no language, with a folder of its name", "EN", "EN", "ru"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallEngineSpeaking(c.Language);
        ScratchDir dir;
        WriteCase(dir, c.Folder, InBoth, InBoth);
        WriteFile(dir.Path / "Data" / "Lang" / c.Folder / "texts.ini", AllTexts());
        std::vector<FakeCall> calls;
        InFolder(dir, [&] { calls = CallsOfARun(); });
        EXPECT_TRUE(SameCalls(calls, reference));
        EXPECT_EQ(FakeCount("U_GetLanguage"), c.Language != nullptr ? 1 : 0);
        EXPECT_EQ(GameLanguage, c.Played);
        EXPECT_EQ(Texts, BuiltInTexts());
    }
}

// Everything drawn as text in a frame: the game font's texts and the GUI's glyphs, each GUI
// text as one string.
std::vector<std::string> TextsDrawn() {
    std::vector<std::string> out;
    std::string glyphs;
    for (const FakeCall& c : Fake.Calls) {
        const bool glyph =
            c.Name == "ASprite_Draw" && FontTex != nullptr && c.Num[0] == FontTex->id;
        if (glyph) glyphs += char(int(c.Num[5]) + 31);
        if (!glyph && !glyphs.empty()) {
            out.push_back(glyphs);
            glyphs.clear();
        }
        if (c.Name == "Text_Draw") out.push_back(c.Str);
    }
    if (!glyphs.empty()) out.push_back(glyphs);
    return out;
}

TEST(Language, EveryFixedTextIsDrawnInTheLanguageWhereTheGameDrawsIt) {
    struct Case {
        int Text;
        int32_t State;
        int32_t Card, Time; // the intro card shown; the ending's count
        const char* Drawn;  // the text drawn that holds it
    };
    const Case cases[] = {
        {FixedText::IntroCard6Line1, gsIntro, 5, 0, "<IntroCard6Line1>"},
        {FixedText::IntroCard6Line2, gsIntro, 5, 0, "<IntroCard6Line2>"},
        {FixedText::IntroCard7Line1, gsIntro, 6, 0, "<IntroCard7Line1>"},
        {FixedText::IntroCard7Line2, gsIntro, 6, 0, "<IntroCard7Line2>"},
        {FixedText::IntroCard8Line1, gsIntro, 7, 0, "<IntroCard8Line1>"},
        {FixedText::IntroCard8Line2, gsIntro, 7, 0, "<IntroCard8Line2>"},
        {FixedText::IntroCard8Line3, gsIntro, 7, 0, "<IntroCard8Line3>"},
        {FixedText::RewindLine, gsRewind, 0, 0, "<RewindLine>"},
        {FixedText::EndingLine1, gsFinale, 0, 150, "<EndingLine1>"},
        {FixedText::EndingLine2, gsFinale, 0, 0, "<EndingLine2>"},
        {FixedText::TalkPrompt, gsPlay, 0, 0, "<TalkPrompt>Ann"},
        {FixedText::TalkCaption, gsTalk, 0, 0, "<TalkCaption>Ann"},
        {FixedText::AnswerHeader, gsTalk, 0, 0, "<AnswerHeader>\r1. who?"},
        {FixedText::CloseCaption, gsMemories, 0, 0, "<CloseCaption>"},
        {FixedText::MemoryHint, gsMemories, 0, 0, "<MemoryHint>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FixedTexts[c.Text].Key);
        FakeEngine_Install();
        Fake.Language = "en";
        ScratchDir dir;
        WriteCase(dir, "en", InData, InData);
        WriteFile(dir.Path / "Data" / "Lang" / "en" / "texts.ini", AllTexts());
        InFolder(dir, LoadContent);
        Heroes.push_back(Ann());
        GameState = c.State;
        IntroCard = c.Card;
        IntroTicks = 150;
        SequenceTime = c.Time;
        SelectedMemory = 0;
        FakeClearCalls();
        DrawFrame();
        const std::vector<std::string> drawn = TextsDrawn();
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.Drawn), drawn.end());
        // The built-in text is not drawn beside it.
        for (const std::string& t : drawn)
            EXPECT_EQ(t.find(FixedTexts[c.Text].BuiltIn), std::string::npos) << t;
    }
}

} // namespace
