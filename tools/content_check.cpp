// content_check: reads a Data directory with the game's own loaders and reports, with the file,
// section and key, every problem an author of the content can make. No engine and no display
// are needed: the loaders run with an empty engine table, whose calls do nothing.
//
// With --lang CODE it checks the language folder DATA_DIR/Lang/CODE/ instead, as a translator
// needs: the keys it lacks and adds against the game's own story and fixed texts, a structure
// that differs, its texts in their places and fonts, the memory texts' cuts, and the share of
// it translated.
//
// Usage: content_check [--lang CODE] [DATA_DIR]   (default "Data")
// Exit status: 0 no errors (warnings may remain), 1 errors found, 2 bad usage.
#include "content_check.h"

#include "content/language.h"
#include "content/level.h"
#include "content/loading.h"
#include "content/story.h"
#include "content/u_const.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace ContentCheck {

std::vector<TProblem> Problems;
std::string DataDir;
TIniFile Story;

std::string StoryFile = InData(ContentFiles[ContentFile::Story]);
const char* const LevelFile = InData(ContentFiles[ContentFile::LevelPicture]);

void Report(bool error, const std::string& where, const std::string& text) {
    Problems.push_back({error, where, text});
}

std::string N(int64_t v) {
    return std::to_string(v);
}

std::string Where(const std::string& section, const std::string& key) {
    std::string w = std::string(StoryFile) + " [" + section + "]";
    if (key.empty()) return w;
    w += " " + key;
    for (const TIniEntry& e : Story.Entries)
        if (IniLower(e.Section) == IniLower(section) && IniLower(e.Key) == IniLower(key))
            return w + " (line " + N(e.Line) + ")";
    return w;
}

bool FileExists(const std::string& relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(DataDir) / relative, ec);
}

std::string ListOf(const std::vector<std::string>& places) {
    std::string list;
    for (std::size_t g = 0; g < places.size() && g < 5; ++g)
        list += (g ? ", " : "") + places[g];
    if (places.size() > 5) list += ", ... (" + N(int64_t(places.size())) + " in all)";
    return list;
}

} // namespace ContentCheck

namespace {

// The findings, then the summary line; the exit status.
int Summary(const std::string& title, const std::string& share) {
    using namespace ContentCheck;
    int errors = 0, warnings = 0;
    for (const TProblem& p : Problems) {
        std::printf("%s: %s: %s\n", p.Error ? "error" : "warning", p.Where.c_str(), p.Text.c_str());
        (p.Error ? errors : warnings)++;
    }
    if (!share.empty()) std::printf("%s: %s\n", title.c_str(), share.c_str());
    std::printf("%s: %d errors, %d warnings\n", title.c_str(), errors, warnings);
    return errors > 0 ? 1 : 0;
}

// The texts as the game shows them: their panels, the fixed texts, the glyphs the fonts have,
// and the memory screen's plates and links.
void CheckShownTexts() {
    using namespace ContentCheck;
    LoadFontMetrics();
    CheckTexts();
    CheckFixedTexts();
    CheckGlyphs();
    CheckMemoryLayout();
    CheckMemoryLinks();
}

// content_check --lang: the language folder against the game's own language.
int CheckLanguageFolder(const std::string& code) {
    using namespace ContentCheck;
    const std::string title = DataDir + "/" + LanguagesDir + "/" + code;
    if (!LoadLanguage(code)) return Summary(title, "");
    const std::string share = CheckLanguage();
    CheckShownTexts();
    CheckMemoryCuts();
    return Summary(title, share);
}

} // namespace

int main(int argc, char** argv) {
    using namespace ContentCheck;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string language;
    if (args.size() >= 2 && args[0] == "--lang") {
        language = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool badLanguage =
        !language.empty() && (!IsLanguageCode(language.c_str()) || language == OwnLanguage);
    if (args.size() > 1 || badLanguage || (!args.empty() && args[0] == "--lang")) {
        std::fprintf(stderr, "usage: content_check [--lang CODE] [DATA_DIR]\n"
                             "  CODE: two lowercase letters, a language other than the game's "
                             "own \"ru\"\n");
        return 2;
    }
    DataDir = args.size() == 1 ? args[0] : "Data";
    if (!language.empty()) return CheckLanguageFolder(language);

    // The story, parsed for its keys and loaded by the game's loader.
    if (!IniLoadFile(DataDir + "/" + StoryFile, Story))
        Report(true, StoryFile, "missing or unreadable: the story would be empty");
    LoadStoryFrom(DataDir, "story");

    // The level picture, read alone for its colours and loaded by the game's loader.
    TBmpImage picture;
    const bool levelRead = BmpLoadFile(DataDir + "/" + LevelFile, picture);
    if (!levelRead)
        Report(true, LevelFile, "missing or not a readable bitmap: the level would be empty");
    LoadLevelFrom(DataDir, "level");

    CheckFixedFiles();
    CheckKeys();
    CheckMissingSections();
    CheckMemories();
    if (levelRead) {
        CheckLevel(picture);
        CheckPlacements();
        CheckWater();
    }
    CheckStoryFiles();
    CheckUnlocks();
    CheckTreeParents();
    if (levelRead) CheckTreeOpenings();
    CheckShownTexts();
    if (levelRead) {
        CheckZonesReachable();
        CheckCheckpointFalls();
    }
    CheckMemoryCuts();
    if (levelRead) {
        CheckJumpHeadroom();
        CheckPoolFloors(picture);
        CheckFallsOnTheWay();
    }

    return Summary(DataDir, "");
}
