// The game's fixed texts in the player's language.
#include "texts.h"

#include "ini.h"
#include "language.h"
#include "story.h"
#include "u_const.h"

// Fills Texts with the built-in set first, so that either early return leaves it complete. Each
// key is looked up before reading, or IniRead's empty default would blank the texts a language
// file leaves out.
void LoadFixedTexts(const std::string& dataDir) {
    Texts = BuiltInTexts();
    const std::string folder = LanguageFolder(dataDir);
    if (folder.empty()) return;
    TIniFile ini;
    if (!IniLoadFile(folder + "/" + LanguageTextsFile, ini)) return;
    for (int i = 0; i < FixedText::Count; ++i)
        if (IniHasKey(ini, LanguageTextsSection, FixedTexts[i].Key))
            Texts[std::size_t(i)] =
                LinesFromBars(IniRead(ini, LanguageTextsSection, FixedTexts[i].Key, ""));
}
