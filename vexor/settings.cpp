// The player's settings: defaults, the INI file, the per-user folder and portable mode.
#include "settings.h"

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
// Longest line read from the file; longer ones are cut.
constexpr int MaxLine = 1024;

namespace {

// A line of the file the engine does not know, kept to be written back in its section.
struct KeptLine {
    std::string section; // without brackets; empty before the first section
    std::string text;    // the whole line, without its end
};
std::vector<KeptLine> Kept;
// The folder and file in use, or empty.
std::string Folder, File;

// The sections the engine writes, in order.
constexpr const char* Sections[] = {"sound", "display", "gamepad", "keys"};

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

bool ParseBool(const std::string& v, bool* out) {
    if (v == "1" || v == "on" || v == "yes" || v == "true")
        *out = true;
    else if (v == "0" || v == "off" || v == "no" || v == "false")
        *out = false;
    else
        return false;
    return true;
}

// Applies one known key; false when the key is unknown, `bad` set when its value is bad.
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
        *bad = value != "fit" && value != "crisp";
        if (!*bad) s.crisp = value == "crisp";
    } else if (section == "display" && key == "dim_flashing")
        *bad = !ParseBool(value, &s.dimFlashing);
    else if (section == "display" && key == "pause_on_focus_loss")
        *bad = !ParseBool(value, &s.focusPause);
    else if (section == "gamepad" && key == "dead_zone")
        *bad = !ParseInt(value, DeadZoneMin, DeadZoneMax, &s.deadZone);
    else if (section == "keys") {
        for (int i = 0; i < VxBindableCount; ++i) {
            if (key != VxBindables[i].iniName) continue;
            SDL_Scancode code = SDL_GetScancodeFromName(value.c_str());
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

bool VxReadSettings(const char* path) {
    VxSet = VxDefaultSettings();
    Kept.clear();
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        if (errno != ENOENT)
            std::fprintf(stderr, "VEXOR: cannot read %s (%s); using the default settings\n", path,
                         std::strerror(errno));
        return false;
    }
    std::string section;
    int not_understood = 0;
    char buf[MaxLine];
    while (std::fgets(buf, sizeof buf, in) != nullptr) {
        std::string line = Trim(buf);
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
        if (!ApplyKey(section, key, value, &bad)) {
            Kept.push_back({section, line}); // a newer version's key: kept as it is
            continue;
        }
        // A bad value leaves the key at its default: the parsers change nothing on failure.
        if (bad)
            std::fprintf(stderr,
                         "VEXOR: %s: [%s] %s = %s is not a valid value; using the default\n", path,
                         section.c_str(), key.c_str(), value.c_str());
    }
    std::fclose(in);
    if (not_understood > 0)
        std::fprintf(stderr, "VEXOR: %s: %d line(s) not understood, ignored\n", path,
                     not_understood);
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
        known[3] +=
            std::string(VxBindables[i].iniName) + " = " + SDL_GetScancodeName(s.keys[i]) + "\n";
    std::string text;
    for (const KeptLine& k : Kept)
        if (k.section.empty()) text += k.text + "\n";
    for (int i = 0; i < 4; ++i) {
        text += std::string("[") + Sections[i] + "]\n" + known[i];
        for (const KeptLine& k : Kept)
            if (k.section == Sections[i]) text += k.text + "\n";
    }
    std::vector<std::string> others;
    for (const KeptLine& k : Kept) {
        bool ours = k.section.empty();
        for (const char* name : Sections)
            ours = ours || k.section == name;
        if (ours) continue;
        if (others.empty() || others.back() != k.section) {
            bool seen = false;
            for (const std::string& o : others)
                seen = seen || o == k.section;
            if (!seen) others.push_back(k.section);
        }
    }
    for (const std::string& o : others) {
        text += "[" + o + "]\n";
        for (const KeptLine& k : Kept)
            if (k.section == o) text += k.text + "\n";
    }
    return text;
}

} // namespace

bool VxWriteSettings(const char* path) {
    std::string text = VxSettingsText();
    std::string temp = std::string(path) + ".tmp";
    FILE* out = std::fopen(temp.c_str(), "wb");
    bool ok = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (ok && ec && std::filesystem::is_regular_file(path)) {
        // A system whose rename does not replace a file: the old one goes first (the new one
        // is whole on disk by then).
        std::error_code removed;
        std::filesystem::remove(path, removed);
        ec.clear();
        std::filesystem::rename(temp, path, ec);
    }
    if (ok && !ec) return true;
    std::fprintf(stderr, "VEXOR: cannot write the settings file %s (%s)\n", path,
                 ec ? ec.message().c_str() : std::strerror(errno));
    std::filesystem::remove(temp, ec);
    return false;
}

std::string VxPickFolder() {
    if (char* base = SDL_GetBasePath()) {
        std::string beside = base;
        SDL_free(base);
        if (FILE* f = std::fopen((beside + SettingsName).c_str(), "rb")) {
            std::fclose(f);
            return beside;
        }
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
    if (!use_file) return;
    Folder = VxPickFolder();
    if (Folder.empty()) {
        std::fprintf(stderr, "VEXOR: no per-user folder (%s); settings are not kept\n",
                     SDL_GetError());
        return;
    }
    File = Folder + SettingsName;
    VxFirstStart = !VxReadSettings(File.c_str()) && !std::filesystem::exists(File);
    if (VxFirstStart) VxWriteSettings(File.c_str());
}

void VxSettingsSave() {
    if (!File.empty()) VxWriteSettings(File.c_str());
}

const char* VxSettingsPath() {
    return File.c_str();
}

const char* VxUserFolder() {
    return Folder.c_str();
}
