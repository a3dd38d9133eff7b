// The overlays: talk prompts, the memory notice, the conversation window and the memory screen
// with its tree, its selection and its close button.
#include "fake_engine.h"

#include "content/cp1251.h"
#include "content/u_const.h"
#include "game/draw_frame.h"
#include "game/memories.h"
#include "game/talk.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Nums = std::vector<double>;

// GameFont is pointed at this byte so that it is not null; this file uses its address and not its
// contents.
char FontToken;

// Gives a test the textures, font and click sound the overlays draw with. Loops call it once per
// case and then push heroes and memories from index 0, so they count on each call leaving those
// lists and the recorded calls empty.
void InstallOverlays() {
    FakeEngine_Install();
    TexShow = FakeMakeTexture(640, 480, "show");
    TexCursor = FakeMakeTexture(64, 64, "cursor");
    GuiTex = FakeMakeTexture(256, 256, "gui");
    FontTex = FakeMakeTexture(224, 100, "font");
    GameFont = reinterpret_cast<VexFont*>(&FontToken);
    ClickSound = 9;
    // -1 means no selection; 0 would already name the first memory.
    SelectedMemory = -1;
    CursorX = CursorY = -1000; // nowhere near anything
}

// Action stays 0 and Answers stays empty unless a test fills them. The greeting is built from the
// name, so a test can tell from ConversationText which hero is speaking.
THero MakeHero(int32_t x, int32_t y, const std::string& name) {
    THero h{};
    h.X = x;
    h.Y = y;
    h.Active = true;
    h.Name = name;
    h.Hello = "Hello from " + name;
    return h;
}

// Each link is a label and the index of the memory it leads to. The index isn't checked here, so
// tests can pass one outside the story on purpose.
TMyMemory MakeMemory(const std::string& text, int32_t x, int32_t y, bool known,
                     std::vector<TQuestion> links = {}) {
    TMyMemory m{};
    m.Text = text;
    m.X = x;
    m.Y = y;
    m.Known = known;
    m.Questions = std::move(links);
    return m;
}

// What GUI_Text drew, as a string of bytes (frame + 31 per glyph), and where it began.
std::string GuiGlyphText() {
    // Texts drawn one after another run together with no separator, in drawing order. Frame 34,
    // for example, becomes byte 65, "A".
    std::string out;
    for (const FakeCall& c : FakeCallsNamed("ASprite_Draw"))
        out += char(int(c.Num[5]) + 31);
    return out;
}

// Top-left corners of the panels drawn (their first piece).
std::vector<std::pair<double, double>> PanelCorners() {
    // One piece per panel is matched, by its arguments 5 to 7, so a panel built from several
    // pieces counts once. The corners keep the drawing order, which the tree test relies on.
    std::vector<std::pair<double, double>> out;
    for (const FakeCall& c : FakeCallsNamed("CSprite_Draw"))
        if (c.Num[5] == 112 && c.Num[6] == 0 && c.Num[7] == 16) out.push_back({c.Num[1], c.Num[2]});
    return out;
}

// Compares doubles exactly, so it suits corners that fall on whole pixels.
int CountPanelsAt(double x, double y) {
    const auto corners = PanelCorners();
    return int(std::count(corners.begin(), corners.end(), std::make_pair(x, y)));
}

// Matches the whole string, so a label with a prefix must be passed with it. The results keep the
// drawing order.
std::vector<FakeCall> TextsNamed(const std::string& text) {
    std::vector<FakeCall> out;
    for (const FakeCall& c : FakeCallsNamed("Text_Draw"))
        if (c.Str == text) out.push_back(c);
    return out;
}

// Root 0 at (100, 50) with links to a known memory, an unknown one and one outside the story.
void MakeSmallTree() {
    // Link targets are indices into Memories, so the list must be empty before this call. Index 7
    // lies past the three memories pushed here.
    Memories.push_back(
        MakeMemory("Root memory text long", 100, 50, true, {{"ab", 1}, {"cde", 2}, {"x", 7}}));
    Memories.push_back(MakeMemory("One", 300, 200, true));
    Memories.push_back(MakeMemory("Two", 300, 300, false));
    // A memory's screen place is its own place plus the view: memory 1 at (300, 200) shows at
    // (310, 205), and the root at (110, 55).
    MemViewX = 10;
    MemViewY = 5;
}

} // namespace

// The heroes stand 2 and 10 cells from the player, both within reach. Heroes are handled in list
// order, so when both answer the same key the last one decides the conversation.
TEST(TalkPrompt, TwoHeroesInReachBothPromptAndTheLaterOneTalks) {
    InstallOverlays();
    GameState = gsPlay;
    PlayerX = 10;
    PlayerY = 20;
    Heroes.push_back(MakeHero(12, 20, "Ann"));
    Heroes.push_back(MakeHero(20, 20, "Bob"));
    // 84 is the code of "T". It is held rather than pressed once, so the key still answers when
    // the second hero's prompt reads it.
    FakeHoldKey(84, true);
    DrawFrame();
    // A prompt's place doesn't depend on the hero, so both panels share one corner.
    EXPECT_EQ(CountPanelsAt(324, 444), 2);
    const auto names = TextsNamed(Utf8ToCp1251("Поговорить с: \r") + "Ann");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].Num, (Nums{1, 352, 446, 0.5, 0, 255, 0xFFFFFF}));
    EXPECT_EQ(TextsNamed(Utf8ToCp1251("Поговорить с: \r") + "Bob").size(), 1u);
    // No notice runs: k = cos 0 = 1, so the letter sits still at (331, 446).
    const auto letters = TextsNamed("T");
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].Num, (Nums{1, 331, 446, 0.9f, 0, 255, 0x00FFFF}));
    EXPECT_EQ(GameState, gsTalk);
    EXPECT_EQ(ConversationHero, 1);
    EXPECT_EQ(ConversationText, "Hello from Bob");
}

// The prompt is called directly rather than through DrawFrame, which also draws other things; that
// lets the out-of-reach case demand an empty call log.
TEST(TalkPrompt, ReachIsSixteenCellsAndTheLetterWobblesWithTheNotice) {
    struct Case {
        int32_t HeroX;
        int32_t Notice;
        bool Drawn;
    };
    // The player is at 10, so the distances are 16, 17 and, on the other side, 16. The limit
    // itself is within reach.
    for (const Case& c : {Case{26, 0, true}, Case{27, 0, false}, Case{-6, 1600, true}}) {
        SCOPED_TRACE(c.HeroX);
        InstallOverlays();
        PlayerX = 10;
        PlayerY = 20;
        NoticeTime = c.Notice;
        Heroes.push_back(MakeHero(c.HeroX, 20, "Ann"));
        DrawTalkPrompt(0);
        const auto letters = TextsNamed("T");
        ASSERT_EQ(letters.size(), c.Drawn ? 1u : 0u);
        if (!c.Drawn) {
            EXPECT_TRUE(Fake.Calls.empty());
            continue;
        }
        // The notice time is taken as an angle in degrees. For 1600 the remainder is 160, so k is
        // about -0.94 and the letter is expected near (332.94, 447.94) at scale 0.706.
        const double k = std::cos(c.Notice % 360 * std::acos(-1.0) / 180);
        EXPECT_NEAR(letters[0].Num[1], 332 - k, 1e-5);
        EXPECT_NEAR(letters[0].Num[2], 447 - k, 1e-5);
        EXPECT_NEAR(letters[0].Num[3], 0.8 + 0.1 * k, 1e-6);
    }
}

TEST(MemoryNotice, ShowsTheStartOfTheCurrentMemoryWhileItRuns) {
    // Longer than the 41 characters the notice shows, so the cut is visible.
    const std::string longText(60, 'm');
    struct Case {
        const char* Name;
        int32_t Notice, Current;
        std::string Text; // shown; empty: no notice
    };
    // The dots follow a short text too, not just a cut one. A notice time of 1 still shows and 0
    // doesn't; index 2 is one past the two memories, so it counts as no memory.
    const Case cases[] = {
        {"long memory", 1600, 0, std::string(41, 'm') + "..."},
        {"short memory", 1, 1, "short..."},
        {"notice over", 0, 0, ""},
        {"no memory", 1600, -1, ""},
        {"memory outside the story", 1600, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallOverlays();
        Memories.push_back(MakeMemory(longText, 0, 0, true));
        Memories.push_back(MakeMemory("short", 0, 0, true));
        NoticeTime = c.Notice;
        CurrentMemory = c.Current;
        DrawMemoryNotice();
        if (c.Text.empty()) {
            EXPECT_TRUE(Fake.Calls.empty());
            continue;
        }
        EXPECT_EQ(CountPanelsAt(4, 444), 1);
        const auto texts = FakeCallsNamed("Text_Draw");
        // Two texts are drawn: the memory's start and then the key letter.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].Str, c.Text);
        EXPECT_EQ(texts[0].Num, (Nums{1, 32, 446, 0.5, 0, 255, 0xFFFFFF}));
        EXPECT_EQ(texts[1].Str, "E");
    }
}

TEST(Conversation, WindowTextAndNumberedQuestions) {
    InstallOverlays();
    GameState = gsTalk;
    THero h = MakeHero(5, 5, "Bob");
    // An answer holds the question, the reply and the index of the memory it unlocks, with -1 for
    // none.
    h.Answers = {{"Q1", "A1", 1}, {"Q2", "A2", -1}};
    Heroes.push_back(h);
    ConversationHero = 0;
    ConversationText = "Hi";
    DrawFrame();
    // The window at (10, 10), 620 x 460, its caption on whole pixels.
    const auto pieces = FakeCallsNamed("CSprite_Draw");
    ASSERT_EQ(pieces.size(), 9u);
    // The window's right and bottom edges are at 10 + 620 = 630 and 10 + 460 = 470; this piece
    // starts 24 short of both, which ties the window's size to its place.
    EXPECT_EQ((Nums{pieces[2].Num[1], pieces[2].Num[2]}), (Nums{606, 446}));
    // The caption goes through the GUI's glyphs and the body through Text_Draw, so the two are
    // checked in separate logs.
    EXPECT_EQ(GuiGlyphText(), Utf8ToCp1251("Разговор с: Bob"));
    const auto texts = FakeCallsNamed("Text_Draw");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Str, "Hi");
    EXPECT_EQ(texts[0].Num, (Nums{1, 20, 40, 0.8f, 0, 255, 0xFFFFFF}));
    // Numbers start at 1 and each question is preceded by "\r", so nothing trails the last one.
    EXPECT_EQ(texts[1].Str, Utf8ToCp1251("Ответить:") + "\r1. Q1\r2. Q2");
    EXPECT_EQ(texts[1].Num, (Nums{1, 20, 240, 0.5, 0, 255, 0xFFFFFF}));
}

TEST(Conversation, DigitKeysAskQuestionsWithinTheAnswerCount) {
    struct Case {
        const char* Name;
        // Key codes 49 to 57 are the digits 1 to 9, so a key picks the answer at index Key - 49.
        // Key 52 gives index 3, one past the three answers.
        uint8_t Key;
        std::string Text; // ConversationText after the frame
        bool Known1, Known2;
    };
    const Case cases[] = {
        {"first question unlocks a memory", 49, " - Q1\r - A1", true, false},
        {"second question unlocks nothing", 50, " - Q2\r - A2", false, false},
        {"third question's unlock is outside the story", 51, " - Q3\r - A3", false, false},
        {"beyond the answer count", 52, "Hi", false, false},
        {"nine", 57, "Hi", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallOverlays();
        GameState = gsTalk;
        Memories.push_back(MakeMemory("zero", 0, 0, true));
        Memories.push_back(MakeMemory("one", 0, 0, false));
        Memories.push_back(MakeMemory("two", 0, 0, false));
        THero h = MakeHero(5, 5, "Bob");
        // The third answer unlocks index 3, one past the three memories: the reply must still
        // appear while no memory changes.
        h.Answers = {{"Q1", "A1", 1}, {"Q2", "A2", -1}, {"Q3", "A3", 3}};
        Heroes.push_back(h);
        ConversationText = "Hi";
        FakePressKey(c.Key);
        DrawFrame();
        EXPECT_EQ(ConversationText, c.Text);
        EXPECT_EQ(Memories[1].Known, c.Known1);
        EXPECT_EQ(Memories[2].Known, c.Known2);
        EXPECT_EQ(GameState, gsTalk);
        // The text of this frame was drawn before the key was read.
        EXPECT_EQ(FakeCallsNamed("Text_Draw")[0].Str, "Hi");
        // A key beyond the answers is never read.
        if (c.Text == "Hi") {
            EXPECT_EQ(Fake.KeyPresses[c.Key], 1);
        }
    }
}

TEST(Conversation, TwelveAnswersAreListedAndTheNinthHasKeyNine) {
    InstallOverlays();
    GameState = gsTalk;
    THero h = MakeHero(5, 5, "Bob");
    for (int i = 1; i <= 12; ++i)
        h.Answers.push_back({"Q" + std::to_string(i), "A" + std::to_string(i), -1});
    Heroes.push_back(h);
    ConversationText = "Hi";
    // Key 57 picks index 57 - 49 = 8, the ninth answer. Answers ten to twelve are listed, but
    // their numbers have two digits.
    FakePressKey(57);
    DrawFrame();
    const auto texts = FakeCallsNamed("Text_Draw");
    ASSERT_EQ(texts.size(), 2u);
    const std::string list = texts[1].Str;
    EXPECT_NE(list.find("\r9. Q9\r10. Q10\r11. Q11\r12. Q12"), std::string::npos) << list;
    // The last seven characters are exactly the twelfth entry, so the list isn't cut and nothing
    // follows it.
    EXPECT_EQ(list.substr(list.size() - 7), "12. Q12");
    EXPECT_EQ(ConversationText, " - Q9\r - A9");
}

TEST(Conversation, EscClosesAndAppliesTheHerosAction) {
    struct Case {
        int32_t Action;
        int32_t HeroX;    // after two closings
        int32_t Sequence; // after the closing
    };
    // Action 1 moves the hero one cell per closing, so two closings take him from 5 to 7. Action 2
    // sets the sequence time: adding 20 twice would give 40. Actions 0 and 3 change neither value.
    for (const Case& c : {Case{0, 5, 0}, Case{1, 7, 0}, Case{2, 5, 20}, Case{3, 5, 0}}) {
        SCOPED_TRACE(c.Action);
        InstallOverlays();
        THero h = MakeHero(5, 5, "Bob");
        h.Action = c.Action;
        Heroes.push_back(h);
        FakeHoldKey(27, true);
        for (int round = 0; round < 2; ++round) {
            // Closing puts the game back in play, so the talk has to be reopened for the second
            // round.
            GameState = gsTalk;
            DrawFrame();
            EXPECT_EQ(GameState, gsPlay);
        }
        EXPECT_EQ(Heroes[0].X, c.HeroX);
        EXPECT_EQ(SequenceTime, c.Sequence);
    }
}

TEST(Conversation, HeroOutsideTheStoryShowsAnEmptyTalkThatEscCloses) {
    InstallOverlays();
    GameState = gsTalk;
    // Heroes is empty here, so index 3 names nobody. The frame must draw the window without
    // reading a hero, and the digit key has no answer to pick.
    ConversationHero = 3;
    ConversationText = "Hi";
    FakePressKey(49);
    DrawFrame();
    const auto texts = FakeCallsNamed("Text_Draw");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].Str, Utf8ToCp1251("Ответить:"));
    EXPECT_EQ(GameState, gsTalk);
    FakeHoldKey(27, true);
    DrawFrame();
    EXPECT_EQ(GameState, gsPlay);
    // With no hero there is no action to apply, so closing just returns to play.
    EXPECT_EQ(SequenceTime, 0);
}

TEST(MemoryTree, LinksPlatesAndQuestionMarks) {
    InstallOverlays();
    MakeSmallTree();
    DrawMemoryNode(0);
    // Link 0 ("ab", plate 22 wide) leads to a known memory at (310, 205) on the screen.
    const auto lines = FakeCallsNamed("Pr2D_Line");
    // The known link draws three lines: stub, connector and anchor. The other two draw a stub
    // each.
    ASSERT_EQ(lines.size(), 5u);
    // The label plate starts at (68, 88) and is 22 wide, so the stub runs from 68 + 22 = 90 to
    // 100. "cde" is one letter longer and its stub starts at 97, which makes 7 pixels per letter
    // plus 8.
    EXPECT_EQ(lines[0].Num, (Nums{90, 98, 100, 98, 0xFFFFFF, 128, 0}));    // stub
    EXPECT_EQ(lines[1].Num, (Nums{100, 98, 260, 205, 0xFFFFFF, 255, 0}));  // connector
    // The child's plate begins at 310 - 42 = 268, and the anchor lies 8 pixels to its left.
    EXPECT_EQ(lines[2].Num, (Nums{268, 205, 260, 205, 0xFFFFFF, 255, 0})); // to the anchor
    EXPECT_EQ(lines[3].Num, (Nums{97, 119, 107, 119, 0xFFFFFF, 128, 0}));  // stub of "cde"
    const auto circles = FakeCallsNamed("Pr2D_Circle");
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].Num, (Nums{260, 205, 4, 0x00FFFF, 128, 32, 1}));
    EXPECT_EQ(circles[1].Num, (Nums{100, 98, 4, 0x00FFFF, 128, 32, 1}));
    // The unknown target and the one outside the story each show a "?".
    const auto marks = TextsNamed("?");
    ASSERT_EQ(marks.size(), 2u);
    // A mark sits 2 pixels right of its stub's end and 8 above it: 107 + 2 and 119 - 8. The stub
    // of "x" ends at 93, hence 95 below.
    EXPECT_EQ(marks[0].Num, (Nums{1, 109, 111, 0.5, 0, 128, 0x00FFFF}));
    EXPECT_EQ(marks[1].Num, (Nums{1, 95, 132, 0.5, 0, 128, 0x00FFFF}));
    // Plates: the three labels 21 pixels apart, the known child, the root; none for memory 2.
    EXPECT_EQ(PanelCorners(), (std::vector<std::pair<double, double>>{
                                  {268, 205}, {68, 88}, {68, 109}, {68, 130}, {68, 55}}));
    // A plate shows the first 13 characters, six dots and the last 13. A text shorter than that
    // appears whole on both sides, as "One" does. The child's text comes first because a link's
    // target is drawn before the link's own label, and the root's plate comes last.
    EXPECT_EQ(GuiGlyphText(), "One......Oneab"
                              "cde"
                              "x"
                              "Root memory t......ory text long");
    // The flags must be back to 0 once the walk returns, or marks from one drawing would carry
    // over into the next.
    for (uint8_t flag : MemoryOnPath)
        EXPECT_EQ(flag, 0);
}

TEST(MemoryTree, ClicksSelectKnownLinksAndNodes) {
    struct Case {
        const char* Name;
        int32_t Cx, Cy;
        // A click sets the view target that brings the memory to the middle of the 640 x 480
        // screen: memory 1 at (300, 200) gives 320 - 300 = 20 and 240 - 200 = 40, and the root
        // gives (220, 190). Without a hit the target stays 0.
        int32_t Selected, TargetX, TargetY;
        int Sounds;
    };
    // The edge case puts the cursor at (68 + 22, 88 + 20), the plate's far corner, which still
    // counts as inside. Links to unknown or missing memories take no click and make no sound.
    const Case cases[] = {
        {"known link", 70, 90, 1, 20, 40, 1},
        {"known link, right edge of its plate", 90, 108, 1, 20, 40, 1},
        {"unknown link", 70, 110, -1, 0, 0, 0},
        {"link outside the story", 70, 131, -1, 0, 0, 0},
        {"the root's plate", 100, 60, 0, 220, 190, 1},
        {"the child's plate", 300, 210, 1, 20, 40, 1},
        {"nothing", 600, 10, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallOverlays();
        MakeSmallTree();
        CursorX = c.Cx;
        CursorY = c.Cy;
        MouseLatch1 = true; // the press was seen, the button is up now
        DrawMemoryNode(0);
        EXPECT_EQ(SelectedMemory, c.Selected);
        EXPECT_EQ(MemTargetX, c.TargetX);
        EXPECT_EQ(MemTargetY, c.TargetY);
        EXPECT_EQ(FakeCount("Snd_Play"), c.Sounds);
    }
}

TEST(MemoryTree, HoverLightsTheLink) {
    InstallOverlays();
    MakeSmallTree();
    CursorX = 70;
    CursorY = 110; // over "cde"
    DrawMemoryNode(0);
    const auto lines = FakeCallsNamed("Pr2D_Line");
    EXPECT_EQ(lines[0].Num[5], 128);
    EXPECT_EQ(lines[3].Num[5], 255);
    EXPECT_EQ(TextsNamed("?")[0].Num[5], 255);
    EXPECT_EQ(TextsNamed("?")[1].Num[5], 128);
}

TEST(MemoryTree, CyclesEndAndSharedMemoriesDrawUnderEachLink) {
    struct Case {
        const char* Name;
        std::vector<std::vector<int32_t>> Links; // targets per memory
        std::vector<int> Plates;                 // node plates drawn per memory
    };
    // A link back to a memory on the current path isn't followed, so each cycle ends after one
    // plate per memory. Memory 3 in the last case is reached through 1 and then through 2; it is
    // not on the path the second time, so it is drawn twice.
    const Case cases[] = {
        {"two memories leading to each other", {{1}, {0}}, {1, 1}},
        {"a memory leading to itself", {{0, 1}, {1}}, {1, 1}},
        {"a longer cycle", {{1}, {2}, {0}}, {1, 1, 1}},
        {"two paths to one memory", {{1, 2}, {3}, {3}, {}}, {1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallOverlays();
        for (size_t m = 0; m < c.Links.size(); ++m) {
            std::vector<TQuestion> links;
            for (int32_t t : c.Links[m])
                links.push_back({"q", t});
            // The texts are all alike, so memories are told apart by place, 200 pixels from one to
            // the next.
            Memories.push_back(MakeMemory("m", 200 * int32_t(m), 0, true, links));
        }
        DrawMemoryNode(0);
        // A node's plate starts 42 left of its memory. Link labels sit lower, so they don't match
        // this corner.
        for (size_t m = 0; m < c.Plates.size(); ++m)
            EXPECT_EQ(CountPanelsAt(200.0 * double(m) - 42, 0), c.Plates[m]) << "memory " << m;
        for (uint8_t flag : MemoryOnPath)
            EXPECT_EQ(flag, 0);
    }
}

TEST(MemoryScreen, BackgroundTilesMoveWithTheView) {
    struct Case {
        float ViewX, ViewY;
        double OffX, OffY; // Round(view) rem the screen size
    };
    // The remainder keeps the sign of the view: -700 gives -60, not 580. The half in -700.5 rounds
    // to the even -700, and -481.4 rounds to -481, which leaves -1.
    const Case cases[] = {
        {-700, 0, -60, 0},
        {700, 500, 60, 20},
        {-700.5f, -500, -60, -20},
        {0, -481.4f, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ViewX);
        InstallOverlays();
        MemViewX = c.ViewX;
        MemViewY = c.ViewY;
        // 0 is the fully opened screen, so the tiles have their full 640 x 480 size.
        MemOpenTime = 0;
        DrawMemoryScreen();
        const auto tiles = FakeCallsNamed("SSprite_Draw");
        ASSERT_EQ(tiles.size(), 9u);
        for (int k = -2, i = 0; k <= 0; ++k)
            for (int l = -2; l <= 0; ++l, ++i)
                EXPECT_EQ(tiles[i].Num, (Nums{double(TexShow->id), c.OffX + (k + 0.5) * 640,
                                              c.OffY + (l + 0.5) * 480, 640, 480, 255, 0, 1}))
                    << k << "," << l;
    }
}

TEST(MemoryScreen, OpeningGrowsTheBackgroundAndFadesTheHint) {
    struct Case {
        int32_t OpenTime;
        double C;
        double HintAlpha;
    };
    const double c45 = float(std::cos(std::acos(-1.0) / 4));
    // The scale follows a cosine from 0 at time 64 to 1 at time 0. Halfway it is about 0.707:
    // tiles are 452.5 wide, the first is at 93.7 - 678.8 = -585.1, and the hint's opacity is 255 *
    // 0.707, cut to 180.
    for (const Case& c : {Case{64, 0, 0}, Case{32, c45, 180}, Case{0, 1, 255}}) {
        SCOPED_TRACE(c.OpenTime);
        InstallOverlays();
        MemOpenTime = c.OpenTime;
        DrawMemoryScreen();
        const auto tiles = FakeCallsNamed("SSprite_Draw");
        ASSERT_EQ(tiles.size(), 9u);
        EXPECT_NEAR(tiles[0].Num[3], 640 * c.C, 1e-3);
        EXPECT_NEAR(tiles[0].Num[4], 480 * c.C, 1e-3);
        EXPECT_NEAR(tiles[0].Num[1], (640 - 640 * c.C) / 2 - 1.5 * 640 * c.C, 1e-3);
        const auto hint = TextsNamed(Utf8ToCp1251("[ESC] - выход"));
        ASSERT_EQ(hint.size(), 1u);
        EXPECT_EQ(hint[0].Num, (Nums{1, 8, 8, 0.4f, 0, c.HintAlpha, 0x00FFFF}));
    }
}

TEST(MemoryScreen, NoMemoriesDrawOnlyBackgroundAndHint) {
    InstallOverlays();
    GameState = gsMemories;
    // With no memories even index 0 is outside the story, so neither a panel nor a tree may
    // appear.
    SelectedMemory = 0;
    DrawFrame();
    std::vector<std::string> expected(9, "SSprite_Draw");
    expected.push_back("Text_Draw");
    expected.push_back("SSprite_Draw"); // the cursor
    EXPECT_EQ(FakeCallNames(), expected);
}

TEST(MemoryScreen, SelectedMemoryPanelAndCloseButton) {
    struct Case {
        const char* Name;
        int32_t Selected;
        int32_t Cx, Cy;
        bool Latch;
        bool Panel;
        int32_t SelectedAfter;
    };
    // The point (400, 280) lies on the close button. Closing needs the click as well as the hover,
    // and an index outside the story draws no panel and is left as it was.
    const Case cases[] = {
        {"shown", 1, 0, 0, false, true, 1},
        {"close clicked", 1, 400, 280, true, true, -1},
        {"close only hovered", 1, 400, 280, false, true, 1},
        {"nothing selected", -1, 400, 280, true, false, -1},
        {"selection outside the story", 5, 400, 280, true, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InstallOverlays();
        MakeSmallTree();
        GameState = gsMemories;
        SelectedMemory = c.Selected;
        CursorX = c.Cx;
        CursorY = c.Cy;
        MouseLatch1 = c.Latch;
        DrawFrame();
        // Memory 1 sits at (310, 205) on the screen: its panel at (182, 141), its close button
        // at (368, 271).
        EXPECT_EQ(CountPanelsAt(182, 141), c.Panel ? 1 : 0);
        // Tree plates write their text as GUI glyphs, so a Text_Draw of "One" can come just from
        // the selected memory's panel.
        const auto whole = TextsNamed("One");
        EXPECT_EQ(whole.size(), c.Panel ? 1u : 0u);
        if (c.Panel) {
            // The text is inset 8 pixels from the panel's corner: 182 + 8 and 141 + 8.
            EXPECT_EQ(whole[0].Num, (Nums{1, 190, 149, 0.6f, 0, 255, 0xFFFFFF}));
        }
        // One piece of the button is matched by its arguments, so a drawn button counts once.
        int buttonPieces = 0;
        for (const FakeCall& p : FakeCallsNamed("CSprite_Draw"))
            if (p.Num[5] == 0 && p.Num[7] == 16) {
                ++buttonPieces;
                EXPECT_EQ((Nums{p.Num[1], p.Num[2]}), (Nums{368, 271}));
            }
        EXPECT_EQ(buttonPieces, c.Panel ? 1 : 0);
        EXPECT_EQ(GuiGlyphText().find(Utf8ToCp1251("Закрыть")) != std::string::npos, c.Panel);
        EXPECT_EQ(SelectedMemory, c.SelectedAfter);
        // The click sound is due exactly when this frame cleared a selection; a click with nothing
        // selected stays silent.
        EXPECT_EQ(FakeCount("Snd_Play"), c.SelectedAfter == -1 && c.Selected != -1 ? 1 : 0);
    }
}
