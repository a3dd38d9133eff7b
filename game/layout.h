// Where the screens put the story's texts, the game's fixed texts and the memory tree, in
// pixels of the 640 x 480 screen. The screens draw by these values and the content checker
// measures the texts and the memory screen by them, so that moving a panel or a plate here
// moves both.
//
// Rules of this header:
//  - Values only, each of the type its drawing call takes (a scale is a float, as the font
//    takes it). A panel's size is its inner size: the toolkit draws a frame of GUI_PanelFrame
//    pixels around it.
//  - ...Lines: how many lines of text a place holds, as the content checker counts them.
//  - A text drawn centred on the screen (an intro card's line, the rewind, the ending) has the
//    screen's width and one line: the game centres a text by its widest line, so a second
//    line would not be centred.
#pragma once

#include <cstddef>
#include <cstdint>

// Lines of a text centred on the screen.
constexpr int64_t CentredLines = 1;

// The intro cards: the large line across the middle of the screen, a small line above it and
// one below it at CardSmallScale.
constexpr float CardUpperY = 224, CardLowerY = 276, CardSmallScale = 0.7f;
// The large line grows with the card's opacity f (0 to 1): it is drawn at the card's Scale
// times CardZoom(f) times CardLargeFactor.
constexpr float CardZoom(float f) {
    return float(f / 10.0 + 1.1);
}
constexpr double CardLargeFactor = 1.2;

// The rewind's line, across the middle of the screen.
constexpr float RewindTextY = 236, RewindScale = 0.6f;

// The final screen's lines under the player's figure: the fate, then the welcome and the
// invitation to stay, in the same place.
constexpr float FateTextY = 304, FateScale = 1.0f;
constexpr float HomeTextY = 308, HomeScale = 0.6f;

// The memory notice over the level, at the bottom left: a panel with the memory's first
// NoticeChars characters and "...", after the key letter E.
constexpr float NoticePanelX = 4, NoticePanelY = 444, NoticePanelW = 280;
constexpr float NoticeTextX = 32, NoticeTextY = 446, NoticeScale = 0.5f;
constexpr float NoticeKeyX = 12, NoticeKeyY = 447;
constexpr size_t NoticeChars = 41;
constexpr int64_t NoticeLines = 2;

// The talk prompt beside a hero, at the bottom right: "Talk to:" and the hero's name on the
// next line, after the key letter T.
constexpr float PromptPanelX = 324, PromptPanelY = 444, PromptPanelW = 280;
constexpr float PromptTextX = 352, PromptTextY = 446, PromptScale = 0.5f;
constexpr float PromptKeyX = 332, PromptKeyY = 447;
constexpr int64_t PromptLines = 2;

// The conversation window: the greeting or the last answer at the top, the numbered questions
// from the middle of the screen down, both TalkTextW wide.
constexpr float TalkWindowX = 10, TalkWindowY = 10, TalkWindowW = 620, TalkWindowH = 460;
constexpr float TalkTextX = 20, TalkTextY = 40, TalkScale = 0.8f, TalkListScale = 0.5f;
constexpr double TalkTextW = 590;
constexpr int64_t TalkLines = 7;      // from TalkTextY down to the questions
constexpr int64_t TalkListLines = 13; // from the middle of the screen to the window's bottom

// The memory screen's selected memory in full, placed from the memory's point: a panel, its
// text inside, the close button under it.
constexpr float MemPanelX = -128, MemPanelY = -64, MemPanelW = 256, MemPanelH = 128;
constexpr float MemPanelTextX = -120, MemPanelTextY = -56, MemPanelScale = 0.6f;
constexpr int64_t MemPanelLines = 6;
// The close button under it, from the memory's point; its caption is centred between the
// button's caps.
constexpr float CloseButtonX = 58, CloseButtonY = 66, CloseButtonW = 96;
// The hint in the top left corner.
constexpr float MemHintX = 8, MemHintY = 8, MemHintScale = 0.4f;

// A memory's node in the tree, from the memory's point: a plate NodePlateW wide inside with
// the first and the last PlateChars characters of the memory, the last NodeLineH lower.
constexpr float PlateLeft = -42, NodePlateW = 84;
constexpr size_t PlateChars = 13;
constexpr double NodeLineH = 13;
// Its links, one a row under the other from LinkTop below the point: a plate as wide as the
// question's text plus LinkPadW and LinkH high, then a stub ending in a dot or a question
// mark, LinkTailW beyond the plate in all.
constexpr double LinkRowH = 21.0;
constexpr float LinkTop = 33, LinkH = 20, LinkPadW = 8, LinkTailW = 22;
// The stub leaves the plate's right edge LinkLineY below the row and runs LinkStubW; a known
// target is joined from its end to the target's anchor, LinkAnchorX left of the target's
// point, with a dot of radius LinkDotR on either end and a line from the anchor to the
// target's plate. An unknown target shows instead a question mark in the game font,
// QuestionX beyond the plate and QuestionY below the row, at QuestionScale.
constexpr float LinkLineY = 43, LinkStubW = 10, LinkAnchorX = -50, LinkDotR = 4;
constexpr float QuestionX = 12, QuestionY = 35, QuestionScale = 0.5f;
