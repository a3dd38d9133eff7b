// The player's settings: the table's defaults, the INI file read and written from the table,
// the per-user folder and portable mode.
#include "vexor/player/settings.h"

#include "vexor/platform/save_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The byte-order mark some editors put before UTF-8 text.
constexpr const char* Utf8Mark = "\xEF\xBB\xBF";

// True when every row of the table names its own field, of the right kind, and a number's
// default lies in its range: the table is the settings' one description.
consteval bool TableIsWhole() {
    for (const VxSettingRow& r : VxSettingRows) {
        bool number = r.kind == VxSettingKind::Number, code = r.kind == VxSettingKind::Code;
        if (code != (r.code != nullptr)) return false;
        if (code) {
            if (r.number != nullptr || r.flag != nullptr || r.initial != 0) return false;
            continue;
        }
        if (number != (r.number != nullptr) || number == (r.flag != nullptr)) return false;
        if (number && (r.initial < r.lo || r.initial > r.hi || r.step < 1)) return false;
        if (r.kind == VxSettingKind::Choice && (r.words[0] == nullptr || r.words[1] == nullptr))
            return false;
        if (!number && r.initial != 0 && r.initial != 1) return false;
    }
    return true;
}
static_assert(TableIsWhole(), "each setting's row is whole");

// A line of the file the engine does not know, kept to be written back in its section.
struct KeptLine {
    std::string section; // without brackets, as written; empty before the first section
    std::string text;    // the whole line, without its end
};

// Everything the settings keep.
struct SettingsState {
    VxSettings set = VxDefaultSettings(); // the settings in force
    bool firstStart = false;              // this start found no settings file
    std::vector<KeptLine> kept;           // lines of the file the engine does not know
    std::string folder, file;             // the folder and file in use, or empty
    VxFileState state = FileNone;         // how the file fares
    // The text known to be on disk (what the settings read gave, or what was last written): a
    // write that would change nothing is not made.
    std::string onDisk;
};
SettingsState Settings;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The sections the engine writes, in order: the table's, each once, then the keys'.
std::vector<std::string> Sections() {
    std::vector<std::string> sections;
    for (const VxSettingRow& r : VxSettingRows)
        if (std::find(sections.begin(), sections.end(), r.section) == sections.end())
            sections.push_back(r.section);
    sections.push_back(KeysSection);
    return sections;
}

// True for a section the engine writes (in any case).
bool KnownSection(const std::string& section) {
    for (const std::string& name : Sections())
        if (Lower(section) == name) return true;
    return false;
}

// The engine's sections as the file's lines name them: "[sound], [display] ... and [keys]".
std::string SectionList() {
    std::vector<std::string> sections = Sections();
    std::string list;
    for (size_t i = 0; i < sections.size(); ++i)
        list += (i == 0                     ? ""
                 : i + 1 == sections.size() ? " and "
                                            : ", ") +
                ("[" + sections[i] + "]");
    return list;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool ParseInt(const std::string& v, int lo, int hi, int* out) {
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0' || errno != 0 || n < lo || n > hi) return false;
    *out = static_cast<int>(n);
    return true;
}

bool ParseBool(const std::string& value, bool* out) {
    std::string v = Lower(value);
    if (v == "1" || v == "on" || v == "yes" || v == "true")
        *out = true;
    else if (v == "0" || v == "off" || v == "no" || v == "false")
        *out = false;
    else
        return false;
    return true;
}

// Reads one setting's value into `s`; false (nothing changed) when the value is bad.
bool ReadValue(const VxSettingRow& r, const std::string& value, VxSettings& s) {
    switch (r.kind) {
    case VxSettingKind::Number:
        return ParseInt(value, r.lo, r.hi, &(s.*r.number));
    case VxSettingKind::Switch:
        return ParseBool(value, &(s.*r.flag));
    case VxSettingKind::Choice: {
        std::string v = Lower(value);
        if (v != r.words[0] && v != r.words[1]) return false;
        s.*r.flag = v == r.words[1];
        return true;
    }
    case VxSettingKind::Code:
        if (!value.empty() && !VxLanguageCode(value.c_str())) return false;
        std::snprintf(s.*r.code, sizeof(s.*r.code), "%s", value.c_str());
        return true;
    }
    return false;
}

// How one setting's value is written.
std::string WrittenValue(const VxSettingRow& r, const VxSettings& s) {
    switch (r.kind) {
    case VxSettingKind::Number:
        return std::to_string(s.*r.number);
    case VxSettingKind::Switch:
        return s.*r.flag ? "1" : "0";
    case VxSettingKind::Choice:
        return r.words[s.*r.flag ? 1 : 0];
    case VxSettingKind::Code:
        return s.*r.code;
    }
    return "";
}

// Applies one known key (section and key in lower case); false when the key is unknown, `bad`
// set when its value is bad.
bool ApplyKey(const std::string& section, const std::string& key, const std::string& value,
              bool* bad) {
    *bad = false;
    if (section == KeysSection) {
        for (int i = 0; i < VxBindableCount; ++i) {
            if (key != VxBindables[i].iniName) continue;
            SDL_Scancode code = VxKeyFromName(value);
            *bad = VxReservedKey(code) || !VxBind(i, code);
            return true;
        }
        return false;
    }
    for (const VxSettingRow& r : VxSettingRows)
        if (section == r.section && key == r.key) {
            *bad = !ReadValue(r, value, Settings.set);
            return true;
        }
    return false;
}

} // namespace

namespace {

// The place of a language among VxLanguages(), or -1.
int LanguagePlace(const char* code) {
    const std::vector<std::string>& all = VxLanguages();
    auto it = std::find(all.begin(), all.end(), code);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

} // namespace

int VxSettingValue(const VxSettings& s, VxSettingId id) {
    const VxSettingRow& r = VxSettingRows[id];
    if (r.kind == VxSettingKind::Code) return LanguagePlace(s.*r.code);
    return r.kind == VxSettingKind::Number ? s.*r.number : s.*r.flag ? 1 : 0;
}

void VxChangeSetting(VxSettings& s, VxSettingId id, int direction) {
    const VxSettingRow& r = VxSettingRows[id];
    if (r.kind == VxSettingKind::Number) {
        s.*r.number = std::clamp(s.*r.number + direction * r.step, r.lo, r.hi);
    } else if (r.kind == VxSettingKind::Code) {
        const std::vector<std::string>& all = VxLanguages();
        const int n = static_cast<int>(all.size());
        int at = LanguagePlace(s.*r.code);
        // Nothing chosen yet plays the game's own language: the step goes from there.
        if (at < 0) at = LanguagePlace(OwnLanguage);
        at = ((at < 0 ? 0 : at) + (direction < 0 ? n - 1 : 1)) % n;
        std::snprintf(s.*r.code, sizeof(s.*r.code), "%s", all[static_cast<size_t>(at)].c_str());
    } else {
        s.*r.flag = !(s.*r.flag);
    }
}

const VxSettings& VxSet() {
    return Settings.set;
}

VxSettings& VxChangeSettings() {
    return Settings.set;
}

bool VxFirstStart() {
    return Settings.firstStart;
}

bool VxNoticeWanted() {
    const SettingsState& s = Settings;
    return s.firstStart || (!s.file.empty() && s.state == FileFine && s.set.language[0] == '\0');
}

VxSettings VxDefaultSettings() {
    VxSettings s{};
    for (const VxSettingRow& r : VxSettingRows)
        if (r.kind == VxSettingKind::Number)
            s.*r.number = r.initial;
        else if (r.kind == VxSettingKind::Code)
            (s.*r.code)[0] = '\0';
        else
            s.*r.flag = r.initial != 0;
    for (int i = 0; i < VxBindableCount; ++i)
        s.keys[i] = VxBindables[i].initial;
    return s;
}

bool VxBind(int index, SDL_Scancode code) {
    return VxBindIn(Settings.set.keys, index, code);
}

uint8_t VxBoundKey(SDL_Scancode code) {
    return VxBoundKeyIn(Settings.set.keys, code);
}

namespace {

// Reads the whole file into `text`; false (with one line on standard error and the state set)
// when it cannot be read or is too big.
bool ReadWhole(const char* path, std::string* text) {
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        Settings.state = FileUnreadable;
        std::fprintf(stderr,
                     "VEXOR: cannot read %s (%s); playing on the default settings, and the file "
                     "is left as it is\n",
                     path, std::strerror(errno));
        return false;
    }
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0 &&
           text->size() <= static_cast<size_t>(MaxSettingsBytes))
        text->append(buf, n);
    bool failed = std::ferror(in) != 0;
    int err = errno;
    std::fclose(in);
    if (failed) {
        Settings.state = FileUnreadable;
        std::fprintf(stderr,
                     "VEXOR: cannot read %s (%s); playing on the default settings, and the file "
                     "is left as it is\n",
                     path, std::strerror(err));
        return false;
    }
    if (text->size() > static_cast<size_t>(MaxSettingsBytes)) {
        Settings.state = FileTooBig;
        std::fprintf(stderr,
                     "VEXOR: %s is bigger than %ld bytes, too big for a settings file; playing "
                     "on the default settings, and the file is left as it is\n",
                     path, MaxSettingsBytes);
        return false;
    }
    return true;
}

// Reads the lines of the file's text into the settings in force and the kept lines.
void ReadLines(const char* path, const std::string& text) {
    std::string section, strays;
    int not_understood = 0, outside = 0;
    size_t at = text.compare(0, 3, Utf8Mark) == 0 ? 3 : 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(at, end - at));
        at = end + 1;
        if (line.empty()) continue;
        if (line[0] == '#' || line[0] == ';') {
            Settings.kept.push_back({section, line});
            continue;
        }
        if (line[0] == '[' && line.back() == ']') {
            section = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) {
            ++not_understood;
            continue;
        }
        std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        bool bad = false;
        if (!ApplyKey(Lower(section), Lower(key), value, &bad)) {
            Settings.kept.push_back({section, line}); // a newer version's key: kept as it is
            if (KnownSection(section)) continue;
            // Outside the engine's sections: kept, and said once.
            std::string where = section.empty() ? "before any section" : "[" + section + "]";
            if (strays.find(where) == std::string::npos)
                strays += (strays.empty() ? "" : ", ") + where;
            ++outside;
            continue;
        }
        // A bad value leaves the key at its default: the parsers change nothing on failure.
        if (bad)
            std::fprintf(stderr,
                         "VEXOR: %s: [%s] %s = %s is not a valid value; using the default\n", path,
                         section.c_str(), key.c_str(), value.c_str());
    }
    if (not_understood > 0)
        std::fprintf(stderr, "VEXOR: %s: %d line(s) not understood, ignored\n", path,
                     not_understood);
    if (outside > 0)
        std::fprintf(stderr,
                     "VEXOR: %s: %d setting(s) %s, outside %s, are not used (they are kept in the "
                     "file)\n",
                     path, outside, strays.c_str(), SectionList().c_str());
}

// The text of the file: known sections with their keys and kept lines, then unknown sections.
std::string SettingsText() {
    const VxSettings& s = Settings.set;
    const std::vector<KeptLine>& kept = Settings.kept;
    std::string text;
    for (const KeptLine& k : kept)
        if (k.section.empty()) text += k.text + "\n";
    for (const std::string& section : Sections()) {
        text += "[" + section + "]\n";
        for (const VxSettingRow& r : VxSettingRows)
            if (section == r.section)
                text += std::string(r.key) + " = " + WrittenValue(r, s) + "\n";
        if (section == KeysSection)
            for (int i = 0; i < VxBindableCount; ++i)
                text += std::string(VxBindables[i].iniName) + " = " + VxKeyName(s.keys[i]) + "\n";
        for (const KeptLine& k : kept)
            if (Lower(k.section) == section) text += k.text + "\n";
    }
    // Other sections, each once (in any case), in the order they came, as first written.
    std::vector<std::string> others;
    for (const KeptLine& k : kept) {
        if (k.section.empty() || KnownSection(k.section)) continue;
        bool seen = false;
        for (const std::string& o : others)
            seen = seen || Lower(o) == Lower(k.section);
        if (!seen) others.push_back(k.section);
    }
    for (const std::string& o : others) {
        text += "[" + o + "]\n";
        for (const KeptLine& k : kept)
            if (Lower(k.section) == Lower(o)) text += k.text + "\n";
    }
    return text;
}

} // namespace

bool VxReadSettings(const char* path) {
    Settings.set = VxDefaultSettings();
    Settings.kept.clear();
    Settings.onDisk.clear();
    Settings.state = FileFine;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    std::string text;
    if (!ReadWhole(path, &text)) return true;
    ReadLines(path, text);
    if (VxReadOnlyFile(path)) Settings.state = FileReadOnly;
    Settings.onDisk = SettingsText();
    return true;
}

bool VxWriteSettings(const char* path) {
    std::string text = SettingsText();
    if (!VxReplaceFile(path, text.data(), text.size())) return false;
    Settings.onDisk = text;
    return true;
}

VxFileState VxSettingsFileState() {
    return Settings.file.empty() ? FileNone : Settings.state;
}

void VxSettingsStart(bool use_file) {
    SettingsState& s = Settings;
    s.set = VxDefaultSettings();
    s.kept.clear();
    s.folder.clear();
    s.file.clear();
    s.firstStart = false;
    s.state = FileNone;
    s.onDisk.clear();
    if (!use_file) return;
    s.folder = VxPickFolder();
    if (s.folder.empty()) {
        std::fprintf(stderr, "VEXOR: no per-user folder (%s); settings are not kept\n",
                     SDL_GetError());
        return;
    }
    s.file = s.folder + SettingsName;
    s.firstStart = !VxReadSettings(s.file.c_str());
    if (s.firstStart && !VxWriteSettings(s.file.c_str())) s.state = FileWriteFailed;
}

void VxSettingsSave() {
    SettingsState& s = Settings;
    // Only a file read whole (or made by us) is written; never one that would not change.
    if (s.file.empty() || (s.state != FileFine && s.state != FileWriteFailed)) return;
    if (SettingsText() == s.onDisk) return;
    s.state = VxWriteSettings(s.file.c_str()) ? FileFine : FileWriteFailed;
}

const char* VxSettingsPath() {
    return Settings.file.c_str();
}

const char* VxUserFolder() {
    return Settings.folder.c_str();
}
