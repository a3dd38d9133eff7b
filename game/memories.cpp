// The memory screen: opening it, easing and scrolling its view, closing it, and drawing the
// tree of known memories; and the notice of the memory last recalled.
#include "memories.h"

#include "base/u_base.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "drawing.h"
#include "engine/vexor.h"
#include "gui/vexorgui.h"
#include "keys.h"
#include "layout.h"
#include "u_game.h"

#include <algorithm>

namespace {

// A memory reached by several links is drawn under each of them, but at most this often in
// one frame, so that links meeting again cannot multiply the drawing.
constexpr uint8_t MaxMemoryDraws = 4;
// Deepest chain of links the tree is drawn along; far beyond any screen of memories, and
// shallow enough for the stack.
constexpr int32_t MaxMemoryTreeDepth = 1000;

// The pointer is over a node within this box from its plate's left edge.
constexpr float NodeHoverW = 106, NodeHoverH = 32;

// Pixels the view moves in a fast tick, easing toward its target or scrolling at an edge.
constexpr int32_t ViewStep = 4;

// Points the view's target at a memory, centred on the screen.
void CentreOn(const TMyMemory& m) {
    MemTargetX = MemoryTarget(ScreenW / 2, m.X);
    MemTargetY = MemoryTarget(ScreenH / 2, m.Y);
}

// Back to the level; the notice of the last memory ends.
void CloseMemories() {
    GameState = gsPlay;
    NoticeTime = 0;
}

// Points the memory screen at a memory: selected, with the click, scrolled to the centre.
void SelectMemory(int32_t index) {
    SelectedMemory = index;
    GUI_ClickSound();
    CentreOn(Memories[index]);
}

} // namespace

int32_t MemoryTarget(int32_t centre, int32_t at) {
    constexpr int64_t Limit = int64_t(1) << 30;
    return int32_t(std::clamp(int64_t(centre) - at, -Limit, Limit));
}

void OpenMemories() {
    GameState = gsMemories;
    MemOpenTime = MemOpenTicks;
    int32_t shown = CurrentMemory;
    if (!IsMemory(shown)) shown = Memories.empty() ? -1 : 0;
    if (shown >= 0) {
        CentreOn(Memories[shown]);
    } else {
        MemTargetX = 0;
        MemTargetY = 0;
    }
    MemViewX = static_cast<float>(MemTargetX);
    MemViewY = static_cast<float>(MemTargetY);
    SelectedMemory = shown;
}

void MemoriesFastTick() {
    if (MemOpenTime > 0) MemOpenTime -= 1;
    const float distance = M_Distance(MemViewX, MemViewY, static_cast<float>(MemTargetX),
                                      static_cast<float>(MemTargetY));
    if (double(distance) > ViewStep) {
        const int32_t angle = M_FindAngle(Round(MemViewX), Round(MemViewY), MemTargetX, MemTargetY);
        MemViewX = static_cast<float>(double(MemViewX) - Round(ViewStep * double(M_Cos(angle))));
        MemViewY = static_cast<float>(double(MemViewY) - Round(ViewStep * double(M_Sin(angle))));
    }
    if (CursorX <= 0) MemTargetX += ViewStep;
    if (CursorY <= 0) MemTargetY += ViewStep;
    if (CursorX >= ScreenW - 1) MemTargetX -= ViewStep;
    if (CursorY >= ScreenH - 1) MemTargetY -= ViewStep;
}

void MemoriesSlowTick() {
    if (Key_Down(KeyEsc)) CloseMemories();
}

void DrawMemoryNotice() {
    // Only while the notice runs, for a memory there is.
    if (NoticeTime < 1 || !IsMemory(CurrentMemory)) return;
    // The panel at the bottom left.
    GUI_Panel(200, NoticePanelX, NoticePanelY, NoticePanelW, 0);
    // The start of the memory.
    DrawScratch.assign(Memories[CurrentMemory].Text, 0, NoticeChars);
    DrawScratch += "...";
    DrawGameText(DrawScratch, NoticeTextX, NoticeTextY, NoticeScale, White, 255, AlignLeft);
    // The key letter.
    DrawKeyLetter("E", NoticeKeyX, NoticeKeyY);
}

void DrawMemoryScreen() {
    // How far the screen has opened.
    const float c = M_Cos(Round(MemOpenTime / double(MemOpenTicks) * 90));
    const double sx = MemViewX, sy = MemViewY;
    // The background, three by three, moving with the view and growing while it opens.
    const double offX = (Round(sx) % ScreenW) + (ScreenW - double(ScreenW) * c) / 2;
    const double offY = (Round(sy) % ScreenH) + (ScreenH - double(ScreenH) * c) / 2;
    for (int k = -2; k <= 0; ++k)
        for (int l = -2; l <= 0; ++l)
            SSprite_Draw(TexShow, float(offX + (k + 0.5) * ScreenW * c),
                         float(offY + (l + 0.5) * ScreenH * c), float(double(ScreenW) * c),
                         float(double(ScreenH) * c), 255, 0, 1);
    if (!Memories.empty()) {
        // The tree.
        DrawMemoryNode(0);
        // The selected memory in full, with its close button.
        if (IsMemory(SelectedMemory)) {
            const TMyMemory& s = Memories[SelectedMemory];
            const double x = s.X + sx, y = s.Y + sy;
            GUI_Panel(255, float(x + MemPanelX), float(y + MemPanelY), MemPanelW, MemPanelH);
            DrawGameText(s.Text, float(x + MemPanelTextX), float(y + MemPanelTextY), MemPanelScale,
                         White, 255, AlignLeft);
            if (GUI_Button(Texts[FixedText::CloseCaption], true, float(x + CloseButtonX),
                           float(y + CloseButtonY), CloseButtonW) == 2)
                SelectedMemory = -1;
        }
    }
    // The hint, fading in with the opening.
    DrawGameText(Texts[FixedText::MemoryHint], MemHintX, MemHintY, MemHintScale, Yellow,
                 Round(double(c) * 255), AlignLeft);
}

void DrawMemoryNode(int32_t index) {
    if (!IsMemory(index)) return;
    if (MemoryOnPath.size() != Memories.size()) MemoryOnPath.assign(Memories.size(), 0);
    if (MemoryDraws.size() != Memories.size()) MemoryDraws.assign(Memories.size(), 0);
    // The tree's root starts a new count of draws.
    if (MemoryTreeDepth == 0) std::fill(MemoryDraws.begin(), MemoryDraws.end(), 0);
    if (MemoryOnPath[index] != 0 || MemoryDraws[index] >= MaxMemoryDraws ||
        MemoryTreeDepth >= MaxMemoryTreeDepth)
        return;
    MemoryOnPath[index] = 1;
    MemoryDraws[index] += 1;
    MemoryTreeDepth += 1;
    const TMyMemory& m = Memories[index];
    const double mx = m.X + double(MemViewX), my = m.Y + double(MemViewY);
    // The links, a row apart under the node.
    for (size_t i = 0; i < m.Questions.size(); ++i) {
        const TQuestion& q = m.Questions[i];
        const double w = GUI_TextWidth(q.Text) + LinkPadW; // width of the label's plate
        const double y = my + LinkRowH * double(i);
        // The pointer over the label.
        const bool hover = GUI_MouseIn(float(mx + PlateLeft), float(y + LinkTop), float(w), LinkH);
        const int32_t a = hover ? 255 : 128;
        // The stub to the right of the label, ending in a dot or a question mark.
        const double stubX = mx + PlateLeft + w, lineY = y + LinkLineY;
        Pr2D_Line(float(stubX), float(lineY), float(stubX + LinkStubW), float(lineY), White, a, 0);
        // A known target: joined, clickable and drawn with its own links; otherwise "?".
        if (IsMemory(q.Target) && Memories[q.Target].Known) {
            const TMyMemory& t = Memories[q.Target];
            const double tx = t.X + double(MemViewX), ty = t.Y + double(MemViewY);
            Pr2D_Line(float(stubX + LinkStubW), float(lineY), float(tx + LinkAnchorX), float(ty),
                      White, 255, 0);
            Pr2D_Circle(float(tx + LinkAnchorX), float(ty), LinkDotR, Yellow, a, 32, 1);
            Pr2D_Line(float(tx + PlateLeft), float(ty), float(tx + LinkAnchorX), float(ty), White,
                      255, 0);
            if (hover && GUI_Clicked()) SelectMemory(q.Target);
            DrawMemoryNode(q.Target);
            Pr2D_Circle(float(stubX + LinkStubW), float(lineY), LinkDotR, Yellow, a, 32, 1);
        } else {
            DrawGameText("?", float(stubX + QuestionX), float(y + QuestionY), QuestionScale, Yellow,
                         a, AlignLeft);
        }
        // The label: a plate 20 pixels high with the question.
        GUI_Panel(a, float(mx + PlateLeft), float(y + LinkTop), float(w - 2 * GUI_PanelFrame),
                  LinkH - 2 * GUI_PanelFrame);
        GUI_Text(q.Text, false, float(mx + PlateLeft), float(y + LinkTop + 1), a);
    }
    // The pointer over the node.
    const bool hover = GUI_MouseIn(float(mx + PlateLeft), float(my), NodeHoverW, NodeHoverH);
    const int32_t a = hover ? 255 : 128;
    // The node's plate.
    GUI_Panel(a, float(mx + PlateLeft), float(my), NodePlateW, 0);
    // The start and the end of the memory.
    DrawScratch.assign(m.Text, 0, PlateChars);
    DrawScratch += "...";
    GUI_Text(DrawScratch, false, float(mx + PlateLeft), float(my), a);
    DrawScratch.assign("...");
    DrawScratch.append(m.Text, m.Text.size() > PlateChars ? m.Text.size() - PlateChars : 0);
    GUI_Text(DrawScratch, false, float(mx + PlateLeft), float(my + NodeLineH), a);
    // A click on the node selects it.
    if (hover && GUI_Clicked()) SelectMemory(index);
    MemoryOnPath[index] = 0;
    MemoryTreeDepth -= 1;
}
