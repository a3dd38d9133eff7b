// The player's language, the files the game reads in it and its fixed texts.
#include "language.h"

#include "engine/vexor.h"
#include "ini.h"
#include "story.h"
#include "u_const.h"

#include <filesystem>
#include <system_error>

namespace {

bool Lowercase(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsOwnLanguage() {
    return GameLanguage == OwnLanguage;
}

} // namespace

bool IsLanguageCode(const char* code) {
    return code != nullptr && Lowercase(code[0]) && Lowercase(code[1]) && code[2] == 0;
}

std::string LanguageOf(const char* answer) {
    return IsLanguageCode(answer) ? std::string(answer) : std::string(OwnLanguage);
}

void AskLanguage() {
    // Once per run: the same language for everything loaded from here on.
    GameLanguage = LanguageOf(U_GetLanguage());
    LoadFixedTexts("Data");
}

std::string LanguageFolder(const std::string& dataDir) {
    if (IsOwnLanguage() || !IsLanguageCode(GameLanguage.c_str())) return "";
    return dataDir + "/" + LanguagesDir + "/" + GameLanguage;
}

std::string LanguageFile(const std::string& dataDir, const std::string& relative) {
    const std::string folder = LanguageFolder(dataDir);
    if (!folder.empty()) {
        const std::string translated = folder + "/" + relative;
        std::error_code ec;
        if (std::filesystem::is_regular_file(translated, ec)) return translated;
    }
    return dataDir + "/" + relative;
}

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
