// The player's language and the files the game reads in it.
#include "language.h"

#include "engine/vexor.h"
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
