// content_check, the memory screen's links: every line the tree draws, measured by the game's
// layout and its drawing of plates, labels and links, at every selection the player can make.
//
// A link is drawn as a stub from its label's plate, a line to the target's anchor with a dot
// on either end and a short line from the anchor to the target's plate. Three rules:
//  - with a memory selected (the view centred on it, as a click or the opening leaves it, and
//    so also after its panel is closed), its own links and the links that lead to it lie
//    whole on the screen, dots included;
//  - no line or dot crosses a plate's text (a node's two lines, a label, the question mark of
//    a link whose target is not yet known) or passes closer to it than TextClearance;
//  - at every selection no line or dot runs under the hint in the top left corner.
// And the plates themselves: no plate lies over another one.
// Every memory the tree draws counts as known: once all are, every line is drawn.
#include "content_check.h"

#include "base/u_base.h"
#include "content/language.h"
#include "content/loading.h"
#include "content/u_const.h"
#include "engine/font_info.h"
#include "game/layout.h"
#include "gui/vexorgui.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ContentCheck {

namespace {

// A line passes at least this far from the cell of a letter.
constexpr double TextClearance = 1;

struct TPoint {
    double X, Y;
};
struct TRect {
    double X1, Y1, X2, Y2;
};

// One thing a link draws: a line from A to B, or a dot of radius R at A (B unused).
struct TMark {
    bool Dot;
    TPoint A, B;
    double R;
};

// A text on the screen: its rectangle and whose it is, for the findings.
struct TText {
    TRect Box;
    int32_t Memory;
    int32_t Link; // -1 the node's own lines, else the link's label or question mark
    bool Question;
};

// A link of the tree as drawn: from memory Parent's question Index to memory Target.
struct TLink {
    int32_t Parent, Index, Target;
    std::vector<TMark> Marks;
};

TFontInfo Font;
bool FontLoaded = false;

// Width of a text in the game font at a scale, as the engine measures it.
double GameTextWidth(const std::string& text, double scale) {
    return FontInfoTextWidth(Font, text, scale);
}

// The cells GUI_Text fills for a text whose pen starts at (x, y), one rectangle a line.
void GuiTextCells(const std::string& text, double x, double y, int32_t memory, int32_t link,
                  std::vector<TText>& out) {
    const double left = Round(x) + GUI_GlyphDX;
    double top = Round(y) + GUI_GlyphDY;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos) end = text.size();
        if (end > start)
            out.push_back(
                {{left, top, left + double(GUI_GlyphW) * double(end - start), top + GUI_GlyphH},
                 memory,
                 link,
                 false});
        top += GUI_GlyphH;
        start = end + 1;
    }
}

// The first and the last PlateChars characters of a memory, as its node shows them.
std::string PlateStart(const std::string& text) {
    return text.substr(0, PlateChars) + "...";
}
std::string PlateEnd(const std::string& text) {
    return "..." + text.substr(text.size() > PlateChars ? text.size() - PlateChars : 0);
}

// The width of a link's label plate: the question in the toolkit's font and the padding.
double LabelW(const TQuestion& q) {
    return GUI_TextWidth(q.Text) + LinkPadW;
}
double LinkRow(const TMyMemory& m, std::size_t i) {
    return m.Y + LinkRowH * double(i);
}

// Every text of a memory's node and its links, with the view at (0, 0).
void TextsOf(int32_t index, std::vector<TText>& out) {
    const TMyMemory& m = Memories[std::size_t(index)];
    const double left = m.X + PlateLeft;
    GuiTextCells(PlateStart(m.Text), left, m.Y, index, -1, out);
    GuiTextCells(PlateEnd(m.Text), left, m.Y + NodeLineH, index, -1, out);
    for (std::size_t i = 0; i < m.Questions.size(); ++i) {
        const double row = LinkRow(m, i);
        GuiTextCells(m.Questions[i].Text, left, row + LinkTop + 1, index, int32_t(i), out);
        if (!FontLoaded) continue;
        const double qx = left + LabelW(m.Questions[i]) + QuestionX, qy = row + QuestionY;
        out.push_back({{qx, qy, qx + GameTextWidth("?", QuestionScale),
                        qy + Font.Height * double(QuestionScale)},
                       index,
                       int32_t(i),
                       true});
    }
}

// What a link draws when its target is known, with the view at (0, 0).
std::vector<TMark> MarksOf(const TMyMemory& m, std::size_t i, const TMyMemory& t) {
    const double stubX = m.X + PlateLeft + LabelW(m.Questions[i]);
    const double lineY = LinkRow(m, i) + LinkLineY;
    const TPoint end = {stubX + LinkStubW, lineY}, anchor = {t.X + LinkAnchorX, double(t.Y)};
    return {{false, {stubX, lineY}, end, 0},
            {false, end, anchor, 0},
            {false, {t.X + PlateLeft, double(t.Y)}, anchor, 0},
            {true, end, end, LinkDotR},
            {true, anchor, anchor, LinkDotR}};
}

// The plates of a memory's node and its labels (with the stub and its mark after each).
std::vector<TRect> PlatesOf(const TMyMemory& m) {
    const double left = m.X + PlateLeft;
    std::vector<TRect> plates = {
        {left, double(m.Y), left + NodePlateW + 2 * GUI_PanelFrame, m.Y + 2 * GUI_PanelFrame}};
    for (std::size_t i = 0; i < m.Questions.size(); ++i) {
        const double top = LinkRow(m, i) + LinkTop;
        plates.push_back({left, top, left + LabelW(m.Questions[i]) + LinkTailW, top + LinkH});
    }
    return plates;
}

TRect Grown(const TRect& r, double by) {
    return {r.X1 - by, r.Y1 - by, r.X2 + by, r.Y2 + by};
}
bool Overlap(const TRect& a, const TRect& b) {
    return a.X1 < b.X2 && b.X1 < a.X2 && a.Y1 < b.Y2 && b.Y1 < a.Y2;
}

// Whether the segment from a to b meets the rectangle (edges included).
bool SegmentMeets(TPoint a, TPoint b, const TRect& r) {
    double t0 = 0, t1 = 1;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.X - r.X1, r.X2 - a.X, a.Y - r.Y1, r.Y2 - a.Y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

// Whether a mark, moved by (dx, dy), meets the rectangle.
bool MarkMeets(const TMark& mark, double dx, double dy, const TRect& r) {
    const TPoint a = {mark.A.X + dx, mark.A.Y + dy};
    if (!mark.Dot) return SegmentMeets(a, {mark.B.X + dx, mark.B.Y + dy}, r);
    const double nx = std::clamp(a.X, r.X1, r.X2), ny = std::clamp(a.Y, r.Y1, r.Y2);
    return (nx - a.X) * (nx - a.X) + (ny - a.Y) * (ny - a.Y) <= mark.R * mark.R;
}

// Whether a mark, moved by (dx, dy), lies whole on the screen.
bool MarkOnScreen(const TMark& mark, double dx, double dy) {
    const double r = mark.Dot ? mark.R : 0;
    for (const TPoint& p : {mark.A, mark.B})
        if (p.X + dx - r < 0 || p.X + dx + r > ScreenW || p.Y + dy - r < 0 ||
            p.Y + dy + r > ScreenH)
            return false;
    return true;
}

// "memory 3's link "Who am I?" (to memory 7)"
std::string LinkName(const TLink& l) {
    return "memory " + N(l.Parent + 1) + "'s link \"" +
           Memories[std::size_t(l.Parent)].Questions[std::size_t(l.Index)].Text + "\" (to memory " +
           N(l.Target + 1) + ")";
}
std::string TextName(const TText& t) {
    if (t.Link < 0) return "the text of memory " + N(t.Memory + 1) + "'s plate";
    const std::string& q = Memories[std::size_t(t.Memory)].Questions[std::size_t(t.Link)].Text;
    return (t.Question ? "the question mark after memory " : "the label of memory ") +
           N(t.Memory + 1) + "'s link \"" + q + "\"";
}
std::string LinkWhere(const TLink& l) {
    return Where("I_" + N(l.Parent + 1), "Q" + N(l.Index + 1) + "I");
}

// The memories the tree draws (from memory 0 along the links, each once) and its links.
void DrawnTree(std::vector<int32_t>& drawn, std::vector<TLink>& links) {
    std::vector<bool> seen(Memories.size(), false);
    std::vector<int32_t> stack = {0};
    seen[0] = true;
    while (!stack.empty()) {
        const int32_t m = stack.back();
        stack.pop_back();
        drawn.push_back(m);
        const TMyMemory& memory = Memories[std::size_t(m)];
        for (std::size_t i = 0; i < memory.Questions.size(); ++i) {
            const int32_t t = memory.Questions[i].Target;
            if (!ValidMemory(t)) continue;
            links.push_back({m, int32_t(i), t, MarksOf(memory, i, Memories[std::size_t(t)])});
            if (!seen[std::size_t(t)]) {
                seen[std::size_t(t)] = true;
                stack.push_back(t);
            }
        }
    }
}

} // namespace

void CheckMemoryLinks() {
    if (Memories.empty()) return;
    FontLoaded =
        FontInfoLoad(LanguageFile(DataDir, InData(ContentFiles[ContentFile::FontInfo])), Font) &&
        Font.Height > 0;
    std::vector<int32_t> drawn;
    std::vector<TLink> links;
    DrawnTree(drawn, links);
    std::sort(drawn.begin(), drawn.end());
    std::vector<TText> texts;
    for (int32_t m : drawn)
        TextsOf(m, texts);
    int listed = 0;
    auto report = [&](const std::string& where, const std::string& text) {
        if (listed++ < MaxListed) Report(false, where, text);
    };

    // Lines over texts: the same wherever the view is.
    for (const TLink& l : links) {
        const TText* last = nullptr; // a text of several lines is named once
        for (const TText& t : texts) {
            // A link's own question mark shows only while its line does not.
            if (t.Memory == l.Parent && t.Link == l.Index) continue;
            if (last != nullptr && last->Memory == t.Memory && last->Link == t.Link &&
                last->Question == t.Question)
                continue;
            const TRect box = Grown(t.Box, TextClearance);
            if (std::any_of(l.Marks.begin(), l.Marks.end(),
                            [&](const TMark& k) { return MarkMeets(k, 0, 0, box); })) {
                report(LinkWhere(l), "the line of " + LinkName(l) + " crosses " + TextName(t));
                last = &t;
            }
        }
    }

    // Plates over plates.
    for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
            const TMyMemory &ma = Memories[std::size_t(drawn[a])],
                            &mb = Memories[std::size_t(drawn[b])];
            bool over = false;
            for (const TRect& pa : PlatesOf(ma))
                for (const TRect& pb : PlatesOf(mb))
                    over = over || Overlap(pa, pb);
            if (over)
                report(Where("I_" + N(drawn[b] + 1), "X"),
                       "the plates of memories " + N(drawn[a] + 1) + " and " + N(drawn[b] + 1) +
                           " lie over each other");
        }

    // At every selection: the links of the selected memory and those to it on the screen,
    // and no line under the hint.
    const TRect hint = Grown(
        {MemHintX, MemHintY,
         MemHintX + (FontLoaded ? GameTextWidth(Texts[FixedText::MemoryHint], MemHintScale) : 0),
         MemHintY + MemHintScale * Font.Height},
        TextClearance);
    for (std::size_t s = 0; s < Memories.size(); ++s) {
        const double sx = double(ScreenW / 2) - Memories[s].X,
                     sy = double(ScreenH / 2) - Memories[s].Y;
        for (const TLink& l : links) {
            const bool own = std::size_t(l.Parent) == s || std::size_t(l.Target) == s;
            if (own && !std::all_of(l.Marks.begin(), l.Marks.end(),
                                    [&](const TMark& k) { return MarkOnScreen(k, sx, sy); }))
                report(LinkWhere(l), "with memory " + N(int64_t(s) + 1) +
                                         " selected, the line of " + LinkName(l) +
                                         " leaves the screen");
            if (FontLoaded && std::any_of(l.Marks.begin(), l.Marks.end(), [&](const TMark& k) {
                    return MarkMeets(k, sx, sy, hint);
                }))
                report(LinkWhere(l), "with memory " + N(int64_t(s) + 1) +
                                         " selected, the line of " + LinkName(l) +
                                         " runs under the hint [ESC]");
        }
    }
    if (listed > MaxListed)
        Report(false, StoryFile, N(listed) + " findings about the memory screen's links in all");
}

} // namespace ContentCheck
