// content_check, the texts: each of the story's texts and of the game's fixed texts measured
// in the font that draws it, at the place and scale the screens draw it; every character of
// them in that font; and the memory screen at every selection.
#include "content_check.h"

#include "base/u_base.h"
#include "content/language.h"
#include "content/loading.h"
#include "content/u_const.h"
#include "engine/font_info.h"
#include "font_ink.h"
#include "game/layout.h"
#include "gui/vexorgui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace ContentCheck {

namespace {

// The game font, read from its info file, to measure texts as the engine does; Loaded once a
// readable file has given a line height. Its picture and the GUI's font, for their ink; a
// picture that cannot be read is not looked at.
TFontInfo Font;
bool FontLoaded = false;
TInkPicture FontPicture, GuiFont;
bool FontPictureRead = false, GuiFontRead = false;

// A file of the content list as the game finds it in its language.
std::string ContentPath(int file) {
    return LanguageFile(DataDir, InData(ContentFiles[file]));
}

// Width of the widest line at a scale, and the number of lines.
double TextWidth(const std::string& text, double scale) {
    return FontInfoTextWidth(Font, text, scale);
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

// A GUI text fits a width.
void CheckGuiFits(const std::string& where, const std::string& what, const std::string& text,
                  double width) {
    const double w = GUI_TextWidth(text);
    if (w > width)
        Report(false, where,
               what + " is " + N(int64_t(w)) + " pixels wide in the GUI's font; its place holds " +
                   N(int64_t(width)));
    if (text.find('\r') != std::string::npos)
        Report(false, where, what + " has a line break, and its place holds one line");
}

// The characters of a text one of the fonts cannot draw, as "a", "b" (code 98).
std::string Lacking(const std::string& text, bool gui) {
    std::set<unsigned char> lack;
    for (unsigned char c : text) {
        if (c == 13) continue;
        const bool has = gui ? GuiGlyphInked(GuiFont, c)
                             : c >= 32 && Font.Glyphs[c].Present &&
                                   (c == ' ' || !FontPictureRead ||
                                    RectInked(FontPicture, Font.Glyphs[c].X, Font.Glyphs[c].Y,
                                              Font.Glyphs[c].W, Font.Glyphs[c].H));
        if (!has) lack.insert(c);
    }
    std::string list;
    for (unsigned char c : lack)
        list += (list.empty() ? "" : ", ") +
                (c >= 32 ? "\"" + std::string(1, char(c)) + "\" " : std::string()) + "(code " +
                N(c) + ")";
    return list;
}

// A text's characters are all in the font that draws it: the game font, or the GUI's.
void CheckGlyphsOf(const std::string& where, const std::string& what, const std::string& text,
                   bool gui) {
    if (gui ? !GuiFontRead : !FontLoaded) return;
    const std::string lack = Lacking(text, gui);
    if (!lack.empty())
        Report(true, where,
               what + " needs characters " + (gui ? "the GUI's font" : "the game font") +
                   " has no glyph for, drawn as nothing: " + lack);
}

} // namespace

void LoadFontMetrics() {
    FontLoaded = FontInfoLoad(ContentPath(ContentFile::FontInfo), Font) && Font.Height > 0;
    FontPictureRead = ReadInkTga(ContentPath(ContentFile::FontPicture), FontPicture);
    GuiFontRead = ReadInkTga(ContentPath(ContentFile::GuiFont), GuiFont);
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
        CheckFits(Where(s, "Name"), "the talk prompt", Texts[FixedText::TalkPrompt] + hero.Name,
                  PromptScale, PromptPanelW, PromptLines);
        CheckGuiFits(Where(s, "Name"), "the talk window's caption",
                     Texts[FixedText::TalkCaption] + hero.Name, TalkWindowW - 2 * GUI_CaptionInset);
        std::string list = Texts[FixedText::AnswerHeader];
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

void CheckFixedTexts() {
    using namespace FixedText;
    const auto fits = [](int text, double scale, double width, int64_t lines) {
        CheckPunctuation(FixedTextWhere(text), Texts[std::size_t(text)]);
        CheckFits(FixedTextWhere(text), "the text", Texts[std::size_t(text)], scale, width, lines);
    };
    // The intro cards' lines, the large one at its largest.
    for (const TCardText& t : CardTexts)
        fits(t.Text,
             t.Line == 2 ? double(Logos[t.Card].Scale) * CardZoom(1) * CardLargeFactor
                         : CardSmallScale,
             ScreenW, CentredLines);
    fits(RewindLine, RewindScale, ScreenW, CentredLines);
    fits(EndingLine1, FateScale, ScreenW, CentredLines);
    fits(EndingLine2, HomeScale, ScreenW, CentredLines);
    // The words of the talk, measured with the heroes' names by CheckTexts too.
    fits(TalkPrompt, PromptScale, PromptPanelW, PromptLines);
    fits(AnswerHeader, TalkListScale, TalkTextW, 1);
    CheckGuiFits(FixedTextWhere(TalkCaption), "the talk window's caption", Texts[TalkCaption],
                 TalkWindowW - 2 * GUI_CaptionInset);
    // The memory screen's button and hint.
    CheckGuiFits(FixedTextWhere(CloseCaption), "the close button's caption", Texts[CloseCaption],
                 CloseButtonW - 2 * GUI_ButtonCap);
    fits(MemoryHint, MemHintScale, ScreenW - MemHintX, 1);
}

void CheckGlyphs() {
    for (std::size_t i = 0; i < Memories.size(); ++i) {
        const TMyMemory& m = Memories[i];
        const std::string s = "I_" + N(i + 1);
        CheckGlyphsOf(Where(s, "Text"), "the memory", m.Text, false);
        CheckGlyphsOf(Where(s, "Text"), "the memory's plate", m.Text, true);
        for (std::size_t k = 0; k < m.Questions.size(); ++k)
            CheckGlyphsOf(Where(s, "Q" + N(k + 1) + "T"), "the link", m.Questions[k].Text, true);
    }
    for (std::size_t h = 0; h < Heroes.size(); ++h) {
        const THero& hero = Heroes[h];
        const std::string s = "Hero_" + N(h + 1);
        CheckGlyphsOf(Where(s, "Name"), "the name", hero.Name, false);
        CheckGlyphsOf(Where(s, "Name"), "the talk window's caption", hero.Name, true);
        CheckGlyphsOf(Where(s, "Hello"), "the greeting", hero.Hello, false);
        for (std::size_t k = 0; k < hero.Answers.size(); ++k) {
            CheckGlyphsOf(Where(s, "Q" + N(k + 1)), "the question", hero.Answers[k].Question,
                          false);
            CheckGlyphsOf(Where(s, "A" + N(k + 1)), "the answer", hero.Answers[k].Answer, false);
        }
    }
    for (int t = 0; t < FixedText::Count; ++t) {
        const bool gui = t == FixedText::TalkCaption || t == FixedText::CloseCaption;
        CheckGlyphsOf(FixedTextWhere(t), "the text", Texts[std::size_t(t)], gui);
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
