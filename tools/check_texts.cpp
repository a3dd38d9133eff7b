// content_check, the texts: each of the story's texts measured in the game font at the place
// and scale the screens draw it, and the memory screen at every selection.
#include "content_check.h"

#include "base/u_base.h"
#include "content/loading.h"
#include "content/u_const.h"
#include "engine/font_info.h"
#include "game/layout.h"
#include "gui/vexorgui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace ContentCheck {

namespace {

// The game font, read from its info file, to measure texts as the engine does; Loaded once a
// readable file has given a line height.
TFontInfo Font;
bool FontLoaded = false;

// Width of the widest line at a scale, and the number of lines.
double TextWidth(const std::string& text, double scale) {
    double best = 0, pen = 0;
    for (unsigned char c : text) {
        if (c == 13) {
            pen = 0;
            continue;
        }
        if (Font.Glyphs[c].Present) pen += Font.Glyphs[c].Advance * scale;
        best = std::max(best, pen);
    }
    return best;
}
int64_t LineCount(const std::string& text) {
    return 1 + std::count(text.begin(), text.end(), '\r');
}

// A text drawn in the game font at a scale fits a box of width by lines.
void CheckFits(const std::string& where, const std::string& what, const std::string& text,
               double scale, double width, int64_t lines) {
    if (text.empty() || !FontLoaded) return;
    const double w = TextWidth(text, scale);
    if (w > width)
        Report(false, where,
               what + " is " + N(int64_t(w + 0.5)) + " pixels wide at scale " +
                   std::to_string(scale).substr(0, 3) + "; its place holds " + N(int64_t(width)));
    if (LineCount(text) > lines)
        Report(false, where,
               what + " has " + N(LineCount(text)) + " lines; its place holds " + N(lines));
}

// Punctuation a reader trips over: four dots, a space before a mark.
void CheckPunctuation(const std::string& where, const std::string& text) {
    if (text.find("....") != std::string::npos)
        Report(false, where, "four dots in a row: \"" + text + "\"");
    for (const char* bad : {" ,", " .", " !", " ?", " :", " ;"})
        for (std::size_t at = text.find(bad); at != std::string::npos; at = text.find(bad, at + 1))
            if (text.compare(at, 4, " ...") != 0) { // an ellipsis may open a phrase
                Report(false, where, std::string("a space before \"") + (bad + 1) + "\"");
                break;
            }
}

} // namespace

void LoadFontMetrics() {
    FontLoaded = FontInfoLoad(DataDir + "/" + InData(ContentFiles[ContentFile::FontInfo]), Font) &&
                 Font.Height > 0;
}

void CheckTexts() {
    for (std::size_t i = 0; i < Memories.size(); ++i) {
        const std::string& t = Memories[i].Text;
        const std::string where = Where("I_" + N(i + 1), "Text");
        CheckPunctuation(where, t);
        CheckFits(where, "the memory in its panel", t, MemPanelScale, MemPanelW, MemPanelLines);
        const std::string shown = t.substr(0, NoticeChars);
        CheckFits(where, "the notice (the first " + N(NoticeChars) + " characters and \"...\")",
                  shown + "...", NoticeScale, NoticePanelW, NoticeLines);
        if (!shown.empty() && std::strchr(".,!?:; ", shown.back()) != nullptr)
            Report(false, where,
                   "the notice shows the first " + N(NoticeChars) +
                       " characters and \"...\", which here follows \"" +
                       std::string(1, shown.back()) + "\"");
    }
    for (std::size_t h = 0; h < Heroes.size(); ++h) {
        const THero& hero = Heroes[h];
        const std::string s = "Hero_" + N(h + 1);
        CheckPunctuation(Where(s, "Hello"), hero.Hello);
        CheckFits(Where(s, "Hello"), "the greeting", hero.Hello, TalkScale, TalkTextW, TalkLines);
        CheckFits(Where(s, "Name"), "the talk prompt", "x\r" + hero.Name, PromptScale, PromptPanelW,
                  PromptLines);
        std::string list = "x";
        for (std::size_t k = 0; k < hero.Answers.size(); ++k) {
            const TQA& qa = hero.Answers[k];
            const std::string kk = N(k + 1);
            CheckPunctuation(Where(s, "Q" + kk), qa.Question);
            CheckPunctuation(Where(s, "A" + kk), qa.Answer);
            CheckFits(Where(s, "A" + kk), "the question with its answer",
                      " - " + qa.Question + "\r - " + qa.Answer, TalkScale, TalkTextW, TalkLines);
            list += "\r" + kk + ". " + qa.Question;
        }
        CheckFits(Where(s, "C"), "the list of questions", list, TalkListScale, TalkTextW,
                  TalkListLines);
    }
}

// The memory screen at every selection: the selected memory sits at the screen's centre, and
// every plate and label that shows must be whole, clear of the hint in the top left corner;
// the background, tiled three by three from the view offset, must cover the screen.
namespace {

struct TBox {
    double X1, Y1, X2, Y2;
};
bool Overlap(const TBox& a, const TBox& b) {
    return a.X1 < b.X2 && b.X1 < a.X2 && a.Y1 < b.Y2 && b.Y1 < a.Y2;
}

} // namespace

void CheckMemoryLayout() {
    const TBox screen = {0, 0, ScreenW, ScreenH};
    const TBox hint = {MemHintX, MemHintY,
                       MemHintX + TextWidth(Texts[FixedText::MemoryHint], MemHintScale),
                       MemHintY + MemHintScale * std::max(Font.Height, 1)};
    // Plates and labels of a memory drawn with the view offset (sx, sy): the node's plate with
    // its frame, and each link's plate with the stub and its dot or question mark after it.
    auto boxes = [](const TMyMemory& m, double sx, double sy) {
        const double left = m.X + sx + PlateLeft;
        std::vector<TBox> b = {{left, m.Y + sy, left + NodePlateW + 2 * GUI_PanelFrame,
                                m.Y + sy + 2 * GUI_PanelFrame}};
        for (std::size_t i = 0; i < m.Questions.size(); ++i) {
            const double y = m.Y + sy + LinkRowH * double(i) + LinkTop;
            const double w = GUI_TextWidth(m.Questions[i].Text) + LinkPadW;
            b.push_back({left, y, left + w + LinkTailW, y + LinkH});
        }
        return b;
    };
    int listed = 0;
    for (std::size_t s = 0; s < Memories.size(); ++s) {
        const double sx = double(ScreenW / 2) - Memories[s].X,
                     sy = double(ScreenH / 2) - Memories[s].Y;
        const std::string where = Where("I_" + N(s + 1), "X");
        // The background's tiles start one and a half screens up and left of (sx rem the
        // screen's width, sy rem its height).
        const double rx = std::fmod(sx, double(ScreenW)), ry = std::fmod(sy, double(ScreenH));
        if ((rx < -ScreenW / 2 || ry < -ScreenH / 2) && listed++ < MaxListed)
            Report(false, where,
                   "with memory " + N(s + 1) +
                       " selected, the memory screen's background leaves part of the screen "
                       "black (keep X at most " +
                       N(ScreenW / 2) + " and Y at most " + N(ScreenH / 2) + ")");
        for (std::size_t m = 0; m < Memories.size(); ++m)
            for (const TBox& b : boxes(Memories[m], sx, sy)) {
                if (!Overlap(b, screen)) continue;
                const bool cut = b.X1 < 0 || b.Y1 < 0 || b.X2 > ScreenW || b.Y2 > ScreenH;
                if ((cut || Overlap(b, hint)) && listed++ < MaxListed)
                    Report(false, Where("I_" + N(m + 1), "X"),
                           "with memory " + N(s + 1) + " selected, memory " + N(m + 1) +
                               (cut ? " is cut by the edge of the screen"
                                    : " lies under the hint [ESC]") +
                               " (its plate or a label at " + N(int64_t(b.X1)) + ", " +
                               N(int64_t(b.Y1)) + ")");
            }
    }
}

} // namespace ContentCheck
