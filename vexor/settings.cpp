// The player's settings: defaults, the INI file, the per-user folder and portable mode.
#include "settings.h"

#include "save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

VxSettings VxSet = VxDefaultSettings();
bool VxFirstStart = false;

// The name of the settings file, in the per-user folder or beside the executable.
constexpr const char* SettingsName = "settings.ini";
// The per-user folder's name (the data folder of the platform holds it).
constexpr const char* AppFolder = "Velmora";
// The byte-order mark some editors put before UTF-8 text.
constexpr const char* Utf8Mark = "\xEF\xBB\xBF";

namespace {

// A line of the file the engine does not know, kept to be written back in its section.
struct KeptLine {
    std::string section; // without brackets, as written; empty before the first section
    std::string text;    // the whole line, without its end
};
std::vector<KeptLine> Kept;
// The folder and file in use, or empty.
std::string Folder, File;
// How the file fares, and the text known to be on disk (what the settings read gave, or what
// was last written): a write that would change nothing is not made.
VxFileState State = FileNone;
std::string OnDisk;

// The sections the engine writes, in order.
constexpr const char* Sections[] = {"sound", "display", "gamepad", "keys"};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// True for a section the engine writes (in any case).
bool KnownSection(const std::string& section) {
    for (const char* name : Sections)
        if (Lower(section) == name) return true;
    return false;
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

// Applies one known key (section and key in lower case); false when the key is unknown, `bad`
// set when its value is bad.
bool ApplyKey(const std::string& section, const std::string& key, const std::string& value,
              bool* bad) {
    VxSettings& s = VxSet;
    *bad = false;
    if (section == "sound" && key == "music")
        *bad = !ParseInt(value, 0, 100, &s.musicVolume);
    else if (section == "sound" && key == "effects")
        *bad = !ParseInt(value, 0, 100, &s.soundVolume);
    else if (section == "display" && key == "fullscreen")
        *bad = !ParseBool(value, &s.fullscreen);
    else if (section == "display" && key == "scaling") {
        std::string v = Lower(value);
        *bad = v != "fit" && v != "crisp";
        if (!*bad) s.crisp = v == "crisp";
    } else if (section == "display" && key == "dim_flashing")
        *bad = !ParseBool(value, &s.dimFlashing);
    else if (section == "display" && key == "pause_on_focus_loss")
        *bad = !ParseBool(value, &s.focusPause);
    else if (section == "gamepad" && key == "dead_zone")
        *bad = !ParseInt(value, DeadZoneMin, DeadZoneMax, &s.deadZone);
    else if (section == "keys") {
        for (int i = 0; i < VxBindableCount; ++i) {
            if (key != VxBindables[i].iniName) continue;
            SDL_Scancode code = VxKeyFromName(value);
            *bad = VxReservedKey(code) || !VxBind(i, code);
            return true;
        }
        return false;
    } else
        return false;
    return true;
}

} // namespace

VxSettings VxDefaultSettings() {
    VxSettings s{};
    s.musicVolume = 100;
    s.soundVolume = 100;
    s.fullscreen = false;
    s.crisp = false;
    s.dimFlashing = false;
    s.focusPause = true;
    s.deadZone = 25;
    for (int i = 0; i < VxBindableCount; ++i)
        s.keys[i] = VxBindables[i].initial;
    return s;
}

namespace {

// Reads the whole file into `text`; false (with one line on standard error and State set) when
// it cannot be read or is too big.
bool ReadWhole(const char* path, std::string* text) {
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        State = FileUnreadable;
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
        State = FileUnreadable;
        std::fprintf(stderr,
                     "VEXOR: cannot read %s (%s); playing on the default settings, and the file "
                     "is left as it is\n",
                     path, std::strerror(err));
        return false;
    }
    if (text->size() > static_cast<size_t>(MaxSettingsBytes)) {
        State = FileTooBig;
        std::fprintf(stderr,
                     "VEXOR: %s is bigger than %ld bytes, too big for a settings file; playing "
                     "on the default settings, and the file is left as it is\n",
                     path, MaxSettingsBytes);
        return false;
    }
    return true;
}

// Reads the lines of the file's text into VxSet and Kept.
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
            Kept.push_back({section, line});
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
            Kept.push_back({section, line}); // a newer version's key: kept as it is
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
                     "VEXOR: %s: %d setting(s) %s, outside [sound], [display], [gamepad] and "
                     "[keys], are not used (they are kept in the file)\n",
                     path, outside, strays.c_str());
}

std::string VxSettingsText();

} // namespace

bool VxReadSettings(const char* path) {
    VxSet = VxDefaultSettings();
    Kept.clear();
    OnDisk.clear();
    State = FileFine;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    std::string text;
    if (!ReadWhole(path, &text)) return true;
    ReadLines(path, text);
    if (VxReadOnlyFile(path)) State = FileReadOnly;
    OnDisk = VxSettingsText();
    return true;
}

namespace {

// The text of the file: known sections with their keys and kept lines, then unknown sections.
std::string VxSettingsText() {
    const VxSettings& s = VxSet;
    auto flag = [](bool b) { return b ? "1" : "0"; };
    std::string known[4];
    known[0] = "music = " + std::to_string(s.musicVolume) +
               "\neffects = " + std::to_string(s.soundVolume) + "\n";
    known[1] = std::string("fullscreen = ") + flag(s.fullscreen) +
               "\nscaling = " + (s.crisp ? "crisp" : "fit") +
               "\ndim_flashing = " + flag(s.dimFlashing) +
               "\npause_on_focus_loss = " + flag(s.focusPause) + "\n";
    known[2] = "dead_zone = " + std::to_string(s.deadZone) + "\n";
    for (int i = 0; i < VxBindableCount; ++i)
        known[3] += std::string(VxBindables[i].iniName) + " = " + VxKeyName(s.keys[i]) + "\n";
    std::string text;
    for (const KeptLine& k : Kept)
        if (k.section.empty()) text += k.text + "\n";
    for (int i = 0; i < 4; ++i) {
        text += std::string("[") + Sections[i] + "]\n" + known[i];
        for (const KeptLine& k : Kept)
            if (Lower(k.section) == Sections[i]) text += k.text + "\n";
    }
    // Other sections, each once (in any case), in the order they came, as first written.
    std::vector<std::string> others;
    for (const KeptLine& k : Kept) {
        if (k.section.empty() || KnownSection(k.section)) continue;
        bool seen = false;
        for (const std::string& o : others)
            seen = seen || Lower(o) == Lower(k.section);
        if (!seen) others.push_back(k.section);
    }
    for (const std::string& o : others) {
        text += "[" + o + "]\n";
        for (const KeptLine& k : Kept)
            if (Lower(k.section) == Lower(o)) text += k.text + "\n";
    }
    return text;
}

} // namespace

bool VxWriteSettings(const char* path) {
    std::string text = VxSettingsText();
    if (!VxReplaceFile(path, text.data(), text.size())) return false;
    OnDisk = text;
    return true;
}

VxFileState VxSettingsFileState() {
    return File.empty() ? FileNone : State;
}

std::string VxPickFolder() {
    if (char* base = SDL_GetBasePath()) {
        std::string beside = base;
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::exists(beside + SettingsName, ec)) return beside;
    }
    char* pref = SDL_GetPrefPath("", AppFolder);
    if (pref == nullptr) return std::string();
    std::string folder = pref;
    SDL_free(pref);
    return folder;
}

void VxSettingsStart(bool use_file) {
    VxSet = VxDefaultSettings();
    Kept.clear();
    Folder.clear();
    File.clear();
    VxFirstStart = false;
    State = FileNone;
    OnDisk.clear();
    if (!use_file) return;
    Folder = VxPickFolder();
    if (Folder.empty()) {
        std::fprintf(stderr, "VEXOR: no per-user folder (%s); settings are not kept\n",
                     SDL_GetError());
        return;
    }
    File = Folder + SettingsName;
    VxFirstStart = !VxReadSettings(File.c_str());
    if (VxFirstStart && !VxWriteSettings(File.c_str())) State = FileWriteFailed;
}

void VxSettingsSave() {
    // Only a file read whole (or made by us) is written; never one that would not change.
    if (File.empty() || (State != FileFine && State != FileWriteFailed)) return;
    if (VxSettingsText() == OnDisk) return;
    State = VxWriteSettings(File.c_str()) ? FileFine : FileWriteFailed;
}

const char* VxSettingsPath() {
    return File.c_str();
}

const char* VxUserFolder() {
    return Folder.c_str();
}
