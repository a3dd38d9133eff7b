// The built-in tables and the global collections of the game's content.
#include "u_const.h"

#include "cp1251.h"

namespace {
// These are named objects at namespace scope because Logos and FixedTexts keep only the pointers
// from c_str(), so the text must live as long as the tables.
constexpr auto Card6Line1 = Cp1251("чтобы изменить свою судьбу");
constexpr auto Card6Line2 = Cp1251("НАЖМИТЕ R");
constexpr auto Card7Line1 = Cp1251("чтобы поговорить с кем-то");
constexpr auto Card7Line2 = Cp1251("НАЖМИТЕ T");
constexpr auto Card8Line1 = Cp1251("произошло что-то странное...");
constexpr auto Card8Line2 = Cp1251("Все дело в моих воспоминаниях.");
constexpr auto Card8Line3 = Cp1251("Но, чёрт! Я ничего не помню!");
constexpr auto Rewind = Cp1251("Нет, это не мои воспоминания, я решил другое...");
constexpr auto Fate = Cp1251("К сожалению это ваша судьба.");
constexpr auto Home = Cp1251("Чувствуйте себя как дома. ESC");
// The closing carriage return puts whatever is appended on a line of its own.
constexpr auto TalkTo = Cp1251("Поговорить с: \r");
constexpr auto TalkingTo = Cp1251("Разговор с: ");
constexpr auto Answer = Cp1251("Ответить:");
constexpr auto Close = Cp1251("Закрыть");
constexpr auto Hint = Cp1251("[ESC] - выход");
} // namespace

// A card's number is its index, and CardTexts refers to cards 6 to 8 by it, so moving a card means
// changing that table too. A Duration of 300 keeps a card up for 301 fast ticks.
const TLogo Logos[LogoCount + 1] = {
    {"", "", "", 0, 0.0f, ""}, // slot 0 unused
    {"", "Qx_tallow", "", 300, 0.6f, ""},
    {"specially for", "questmakers.example.org", "", 300, 0.5f, ""},
    {"", "present", "", 300, 0.4f, ""},
    {"a", "quest game", "", 300, 0.4f, ""},
    {"named", "Velmora", "based on Thornmere", 600, 1.0f, "thegame.mp3"},
    {Card6Line1.c_str(), Card6Line2.c_str(), "", 300, 0.4f, ""},
    {Card7Line1.c_str(), Card7Line2.c_str(), "", 300, 0.4f, ""},
    {Card8Line1.c_str(), Card8Line2.c_str(), Card8Line3.c_str(), 600, 1.0f, ""},
};

// Rows must follow the order of the FixedText enum, since the index is the only link between them:
// IntroCard6Line1 is row 0, MemoryHint row 14. A row too few would still compile, leaving null
// pointers for BuiltInTexts to read.
const TFixedText FixedTexts[FixedText::Count] = {
    {"IntroCard6Line1", Card6Line1.c_str()},
    {"IntroCard6Line2", Card6Line2.c_str()},
    {"IntroCard7Line1", Card7Line1.c_str()},
    {"IntroCard7Line2", Card7Line2.c_str()},
    {"IntroCard8Line1", Card8Line1.c_str()},
    {"IntroCard8Line2", Card8Line2.c_str()},
    {"IntroCard8Line3", Card8Line3.c_str()},
    {"RewindLine", Rewind.c_str()},
    {"EndingLine1", Fate.c_str()},
    {"EndingLine2", Home.c_str()},
    {"TalkPrompt", TalkTo.c_str()},
    {"TalkCaption", TalkingTo.c_str()},
    {"AnswerHeader", Answer.c_str()},
    {"CloseCaption", Close.c_str()},
    {"MemoryHint", Hint.c_str()},
};

TFixedTextStrings BuiltInTexts() {
    TFixedTextStrings texts;
    for (int i = 0; i < FixedText::Count; ++i)
        texts[std::size_t(i)] = FixedTexts[i].BuiltIn;
    return texts;
}

// Stays below FixedTexts: its Texts field starts from BuiltInTexts(), which reads that table while
// Content is being initialised.
TContentState Content;

void ResetContent() {
    // Assigning into the same object keeps the references such as Memories and Texts bound. It
    // also returns GameLanguage to OwnLanguage and Texts to the built-in set, so a loaded language
    // is dropped.
    Content = TContentState{};
}
