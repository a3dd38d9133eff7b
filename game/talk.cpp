// The talk: the prompt beside a hero and the conversation window.
#include "talk.h"

#include "base/u_base.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "drawing.h"
#include "ending.h"
#include "engine/vexor.h"
#include "gui/vexorgui.h"
#include "keys.h"
#include "layout.h"
#include "u_game.h"

#include <charconv>

namespace {

// Opens the conversation with hero j, greeted.
void OpenTalk(int32_t j, const THero& h) {
    GameState = gsTalk;
    ConversationHero = j;
    ConversationText = h.Hello;
}

// Closes the conversation and applies the hero's action: a step to the right, or the fuse of
// the ending.
void CloseTalk(THero* h) {
    GameState = gsPlay;
    if (h == nullptr) return;
    if (h->Action == ActionStepRight)
        h->X += 1;
    else if (h->Action == ActionEnding)
        LightFuse();
}

} // namespace

void DrawTalkPrompt(int32_t j) {
    if (!IsHero(j)) return;
    const THero& h = Heroes[j];
    // Only within reach.
    if (M_Distance(PlayerX, PlayerY, float(h.X), float(h.Y)) > TalkReach) return;
    // The panel at the bottom right.
    GUI_Panel(200, PromptPanelX, PromptPanelY, PromptPanelW, 0);
    // "Talk to:" and the hero's name.
    DrawScratch.assign(Texts[FixedText::TalkPrompt]);
    DrawScratch += h.Name;
    DrawGameText(DrawScratch, PromptTextX, PromptTextY, PromptScale, White, 255, AlignLeft);
    // The key letter.
    DrawKeyLetter("T", PromptKeyX, PromptKeyY);
    // T held opens the conversation with this hero.
    if (Key_Down(KeyT)) OpenTalk(j, h);
}

void DrawConversation() {
    THero* h = IsHero(ConversationHero) ? &Heroes[ConversationHero] : nullptr;
    // The window, captioned with the hero's name.
    DrawScratch.assign(Texts[FixedText::TalkCaption]);
    if (h != nullptr) DrawScratch += h->Name;
    GUI_Window(DrawScratch, 255, TalkWindowX, TalkWindowY, TalkWindowW, TalkWindowH);
    // The greeting, or the last question with its answer.
    DrawGameText(ConversationText, TalkTextX, TalkTextY, TalkScale, White, 255, AlignLeft);
    // The numbered questions; digit keys 1 to 9 ask the first nine.
    DrawScratch.assign(Texts[FixedText::AnswerHeader]);
    const size_t count = h != nullptr ? h->Answers.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const TQA& q = h->Answers[i];
        char number[16];
        const auto done = std::to_chars(number, number + sizeof number, i + 1);
        DrawScratch += '\r';
        DrawScratch.append(number, done.ptr);
        DrawScratch += ". ";
        DrawScratch += q.Question;
        if (Key_Press(uint8_t(KeyDigit1 + i))) {
            ConversationText.assign(" - ");
            ConversationText += q.Question;
            ConversationText += "\r - ";
            ConversationText += q.Answer;
            if (IsMemory(q.Unlocks)) Memories[q.Unlocks].Known = true;
        }
    }
    // The questions under the greeting.
    DrawGameText(DrawScratch, TalkTextX, ScreenH / 2, TalkListScale, White, 255, AlignLeft);
    // Esc closes the conversation and applies the hero's action.
    if (Key_Down(KeyEsc)) CloseTalk(h);
}
