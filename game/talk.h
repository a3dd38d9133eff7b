// The talk: the prompt that offers it beside a hero in the level, and the conversation
// window with the hero's questions.
//
// Rules of the talk:
//  - Both are drawn anew every frame; the conversation keeps its hero and its text in
//    ConversationHero and ConversationText (u_game.h).
//  - The indices of the hero and of an answer's unlocked memory are checked against their
//    collection before use: one outside it is never followed.
#pragma once

#include <cstdint>

// Distance in cells within which a hero offers to talk.
constexpr float TalkReach = 16;

// The talk prompt of hero j when the player is within TalkReach; T held opens the talk.
void DrawTalkPrompt(int32_t j);

// The conversation window with its numbered questions; digits ask, Esc closes and applies
// the hero's action.
void DrawConversation();
