// The replay file's lines: events, the header and its files.
#include "vexor/automation/replay_file.h"

#include "vexor/platform/save_file.h"

#include <cstring>

bool VxReadLine(FILE* in, char* line, size_t size, bool* too_long) {
    *too_long = false;
    if (std::fgets(line, static_cast<int>(size), in) == nullptr) return false;
    // A line with no newline still counts as whole at the end of the file. VxReadSession tests for
    // the newline itself to notice a last line cut short.
    if (std::strchr(line, '\n') != nullptr || std::feof(in)) return true;
    // Longer than the buffer: passed over to its end, none of it read as an event.
    *too_long = true;
    line[0] = '\0';
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
    }
    return true;
}

bool VxParseEventLine(const char* line, VxEvent* ev) {
    long long time = 0;
    char verb[16];
    int digits = 0, used = 0;
    *ev = VxEvent{};
    // The time, then blanks, then the verb: "100000check" is no event.
    if (std::sscanf(line, " %lld%n", &time, &digits) < 1 || time < 0 || time > MaxReplayMs)
        return false;
    if (line[digits] != ' ' && line[digits] != '\t') return false;
    // The blank before %n skips the gap after the verb, so `rest` starts at the first argument.
    // For "2000 check" and its hash, `digits` is 4 and `rest` points at the hash's first digit.
    if (std::sscanf(line + digits, " %15s %n", verb, &used) < 1) return false;
    const char* rest = line + digits + used;
    ev->time = time;
    struct Verb {
        const char* name;
        int kind;
    };
    constexpr Verb verbs[] = {{"down", VxEvDown},   {"up", VxEvUp},           {"move", VxEvMove},
                              {"press", VxEvPress}, {"release", VxEvRelease}, {"shot", VxEvShot},
                              {"end", VxEvEnd},     {"check", VxEvCheck}};
    // The reset above left 0 here, which is VxEvDown; -1 matches no verb, so an unknown one falls
    // to the default case.
    ev->kind = -1;
    for (const Verb& v : verbs)
        if (std::strcmp(verb, v.name) == 0) ev->kind = v.kind;
    switch (ev->kind) {
    case VxEvDown:
    case VxEvUp:
        // Key codes stay within 1 to 255 because the replay and the session cast them to uint8_t.
        return std::sscanf(rest, "%d", &ev->a) == 1 && ev->a > 0 && ev->a < 256;
    case VxEvPress:
    case VxEvRelease:
        return std::sscanf(rest, "%d", &ev->a) == 1 && ev->a >= 1 && ev->a <= 3;
    case VxEvMove:
        return std::sscanf(rest, "%d %d", &ev->a, &ev->b) == 2;
    case VxEvShot:
        return std::sscanf(rest, "%63s", ev->name) == 1;
    case VxEvEnd:
        return true;
    case VxEvCheck: {
        unsigned long long hash = 0;
        int digits = 0;
        // The recorder pads hashes to 16 digits, so a shorter one was cut off and must not be
        // compared.
        if (std::sscanf(rest, "%llx%n", &hash, &digits) != 1 || digits != 16) return false;
        ev->hash = hash;
        // A check closes the second before it, so the earliest is at 1000, for second 0.
        return ev->time % 1000 == 0 && ev->time > 0;
    }
    default:
        return false;
    }
}

bool VxParseHeader(const char* line, char* version, size_t size, uint64_t* content) {
    int format = 0;
    unsigned long long hash = 0;
    char v[32];
    if (std::sscanf(line, "#!vexor-replay %d %31s %llx", &format, v, &hash) != 3 ||
        format != ReplayFormat)
        return false;
    // The outputs are written only once the whole header matches.
    std::snprintf(version, size, "%s", v);
    *content = hash;
    return true;
}

bool VxParseLanguageLine(const char* line, char code[3]) {
    constexpr char Prefix[] = "#!language ";
    if (std::strncmp(line, Prefix, sizeof Prefix - 1) != 0) return false;
    std::string c = line + sizeof Prefix - 1;
    while (!c.empty() && (c.back() == '\n' || c.back() == '\r' || c.back() == ' '))
        c.pop_back();
    // On false `code` is untouched, so the caller's default language stands.
    if (!VxLanguageCode(c.c_str())) return false;
    std::memcpy(code, c.c_str(), 3);
    return true;
}

bool VxParseFileLine(const char* line, std::string* path) {
    if (std::strncmp(line, "#!file ", 7) != 0) return false;
    *path = line + 7;
    // The path goes into the content hash and opens the file, so a leftover line end would break
    // both.
    while (!path->empty() && (path->back() == '\n' || path->back() == '\r'))
        path->pop_back();
    return true;
}
