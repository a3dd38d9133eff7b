// Checks the two fonts gen_fonts writes against every character the game can draw with them:
// the story's texts (read with the game's loader), the intro cards and the game's own texts
// (the Windows-1251 literals of its sources). Each such character needs a glyph in the GUI's
// 7 x 10 font (Data/Gui/Thefont.tga: a lit pixel in its frame) and in the game font
// (Data/Fonts/FontInfo.vfi: a glyph record with a rectangle inside Data/Fonts/Font.tga).
// Usage: font_coverage_check REPO_ROOT   (prints each gap; exit 1 when there is any)
#include "content/cp1251.h"
#include "content/story.h"
#include "content/u_const.h"
#include "engine/font_info.h"
#include "gui/vexorgui.h"
#include "tools/font_ink.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every Windows-1251 character that is drawn, with a note of one text that uses it.
std::set<uint8_t> Used;
std::string UsedIn[256];

void Use(const std::string& cp1251, const std::string& where) {
    for (unsigned char c : cp1251)
        if (c >= 32 && Used.insert(c).second) UsedIn[c] = where;
}

void UseStory() {
    for (std::size_t i = 0; i < Memories.size(); ++i) {
        Use(Memories[i].Text, "memory " + std::to_string(i + 1));
        for (const TQuestion& q : Memories[i].Questions)
            Use(q.Text, "a link of memory " + std::to_string(i + 1));
    }
    for (std::size_t h = 0; h < Heroes.size(); ++h) {
        const std::string who = "hero " + std::to_string(h + 1);
        Use(Heroes[h].Name, who);
        Use(Heroes[h].Hello, who);
        for (const TQA& qa : Heroes[h].Answers) {
            Use(qa.Question, who);
            Use(qa.Answer, who);
        }
    }
    for (int i = 1; i <= LogoCount; ++i)
        for (const char* line : {Logos[i].Line1, Logos[i].Line2, Logos[i].Line3})
            Use(line, "intro card " + std::to_string(i));
}

// The game's own texts: every Cp1251("...") literal of its sources.
void UseSources(const std::filesystem::path& root) {
    const std::regex literal(R"re(Cp1251\("([^"\\]*)"\))re");
    for (const char* dir : {"game", "gui", "content"}) {
        if (!std::filesystem::is_directory(root / dir)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / dir)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            const std::string text = ReadAll(e.path());
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
                Use(Utf8ToCp1251((*m)[1].str()), e.path().filename().string());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: font_coverage_check REPO_ROOT\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    LoadStoryFrom((root / "Data").string(), "story");
    UseStory();
    UseSources(root);
    int gaps = 0;
    auto gap = [&](const char* font, uint8_t c, const char* what) {
        std::printf("%s: \"%s\" (code %d, used in %s) %s\n", font,
                    Cp1251ToUtf8(std::string(1, char(c))).c_str(), c, UsedIn[c].c_str(), what);
        ++gaps;
    };

    // The GUI font: frame n holds code n + 31, frames of the toolkit's glyph size.
    TInkPicture gui;
    if (!ReadInkTga((root / "Data/Gui/Thefont.tga").string(), gui) || gui.W < GUI_GlyphW) {
        std::printf("Data/Gui/Thefont.tga is not a font picture\n");
        return 1;
    }
    for (uint8_t c : Used)
        if (!GuiGlyphInked(gui, c)) gap("GUI font", c, "has an empty frame");

    // The game font: a glyph record for every code, with ink unless it is the space.
    TInkPicture atlas;
    if (!ReadInkTga((root / "Data/Fonts/Font.tga").string(), atlas)) {
        std::printf("Data/Fonts/Font.tga is not readable\n");
        return 1;
    }
    bool has[256] = {}, ink[256] = {};
    TFontInfo info;
    FontInfoLoad((root / "Data/Fonts/FontInfo.vfi").string(), info, atlas.W, atlas.H);
    for (int c = 0; c < 256; ++c) {
        const TFontGlyph& g = info.Glyphs[c];
        if (!g.Present) continue; // no record, or one the engine skips on load
        has[c] = true;
        ink[c] = RectInked(atlas, g.X, g.Y, g.W, g.H);
    }
    for (uint8_t c : Used) {
        if (!has[c])
            gap("game font", c, "has no glyph");
        else if (c != ' ' && !ink[c])
            gap("game font", c, "has a glyph without ink");
    }
    std::printf("%zu characters used, %d gap(s)\n", Used.size(), gaps);
    return gaps == 0 ? 0 : 1;
}
