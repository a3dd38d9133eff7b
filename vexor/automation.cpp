// Automation: recording and replaying input on a virtual clock, screenshots, the call trace.
#include "vx_internal.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

bool VxReplaying = false;

namespace {

// The replay's events sorted by time, the next input and the next mark to apply, and the
// virtual time at which the replay ends.
std::vector<VxEvent> VxEvents;
size_t VxNextInput = 0, VxNextMark = 0, VxNextCheck = 0;
int64_t VxReplayEnd = 0;
// What the replay's header says: the version of the engine and the hash of the content it was
// recorded on; the files of that content. No header: a file of the first format, without
// checks, replayed with the input rules of that format (short presses not held).
bool VxReplayHasHeader = false;
char VxReplayVersion[32];
uint64_t VxReplayContent = 0;
std::vector<std::string> VxReplayFiles;
// The first second whose calls differed from the recording's, or -1.
int64_t VxDivergedAt = -1;
// The last whole second marked (its check written), 0 for none.
int64_t VxLastMark = 0;
// Files of VEXOR_RECORD and VEXOR_TRACE, or null; the directory of VEXOR_SHOTS, or empty.
FILE* VxRecordFile = nullptr;

} // namespace

FILE* VxSessionFile = nullptr;

namespace {

FILE* VxTraceFile = nullptr;
char VxShotsDir[1024];

// An automation variable's value, or null when it is unset or empty.
const char* VxEnv(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

} // namespace

void VxPlatformPath(const char* path, char* out, size_t size) {
    size_t n = 0;
    for (; path[n] != '\0' && n + 1 < size; ++n) {
#ifdef _WIN32
        out[n] = path[n];
#else
        out[n] = path[n] == '\\' ? '/' : path[n];
#endif
    }
    out[n] = '\0';
}

// Writes one line into every recording: VEXOR_RECORD's and the session's.
[[gnu::format(printf, 1, 2)]] static void VxRecordf(const char* format, ...) {
    for (FILE* f : {VxRecordFile, VxSessionFile}) {
        if (f == nullptr) continue;
        va_list args;
        va_start(args, format);
        std::vfprintf(f, format, args);
        va_end(args);
    }
}

// ---------------------------------------------------------------------------------------------
// Replay file

bool VxReadLine(FILE* in, char* line, size_t size, bool* too_long) {
    *too_long = false;
    if (std::fgets(line, static_cast<int>(size), in) == nullptr) return false;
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
    ev->kind = -1;
    for (const Verb& v : verbs)
        if (std::strcmp(verb, v.name) == 0) ev->kind = v.kind;
    switch (ev->kind) {
    case VxEvDown:
    case VxEvUp:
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
        if (std::sscanf(rest, "%llx%n", &hash, &digits) != 1 || digits != 16) return false;
        ev->hash = hash;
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
    std::snprintf(version, size, "%s", v);
    *content = hash;
    return true;
}

bool VxParseFileLine(const char* line, std::string* path) {
    if (std::strncmp(line, "#!file ", 7) != 0) return false;
    *path = line + 7;
    while (!path->empty() && (path->back() == '\n' || path->back() == '\r'))
        path->pop_back();
    return true;
}

namespace {

// Reads the replay file; a line that does not parse, is too long, or lies beyond the last
// check by more than a second is reported with its number and skipped.
void VxLoadReplay(const char* path) {
    VxEvents.clear();
    VxNextInput = VxNextMark = VxNextCheck = 0;
    VxDivergedAt = -1;
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "VEXOR: cannot read the replay %s\n", path);
        VxReplayEnd = 0;
        return;
    }
    VxReplayHasHeader = false;
    VxReplayFiles.clear();
    std::vector<int> numbers; // the line of each event
    char line[1200];
    bool too_long = false;
    for (int number = 1; VxReadLine(in, line, sizeof line, &too_long); ++number) {
        if (too_long) {
            std::fprintf(stderr, "VEXOR: %s:%d: a line too long, skipped\n", path, number);
            continue;
        }
        if (number == 1)
            VxReplayHasHeader =
                VxParseHeader(line, VxReplayVersion, sizeof VxReplayVersion, &VxReplayContent);
        std::string file;
        if (VxReplayHasHeader && VxParseFileLine(line, &file)) VxReplayFiles.push_back(file);
        const char* p = line + std::strspn(line, " \t");
        if (*p == '#' || *p == '\r' || *p == '\n' || *p == '\0') continue;
        VxEvent ev;
        if (VxParseEventLine(p, &ev)) {
            VxEvents.push_back(ev);
            numbers.push_back(number);
        } else {
            std::fprintf(stderr, "VEXOR: %s:%d: not a replay event, skipped\n", path, number);
        }
    }
    std::fclose(in);
    // A recording checks every second it played: nothing of it lies more than a second after
    // its last check.
    int64_t last_check = -1;
    for (const VxEvent& ev : VxEvents)
        if (ev.kind == VxEvCheck && ev.time > last_check) last_check = ev.time;
    if (last_check >= 0) {
        size_t kept = 0;
        for (size_t i = 0; i < VxEvents.size(); ++i) {
            if (VxEvents[i].time > last_check + 1000) {
                std::fprintf(stderr,
                             "VEXOR: %s:%d: later than a second after the last check, "
                             "skipped\n",
                             path, numbers[i]);
                continue;
            }
            VxEvents[kept++] = VxEvents[i];
        }
        VxEvents.resize(kept);
    }
    std::stable_sort(VxEvents.begin(), VxEvents.end(),
                     [](const VxEvent& l, const VxEvent& r) { return l.time < r.time; });
    // The replay ends at its first `end`, or else at its last event.
    VxReplayEnd = VxEvents.empty() ? 0 : VxEvents.back().time;
    for (const VxEvent& ev : VxEvents)
        if (ev.kind == VxEvEnd) {
            VxReplayEnd = ev.time;
            break;
        }
}

} // namespace

bool VxReplayInput(int64_t t) {
    for (; VxNextInput < VxEvents.size() && VxEvents[VxNextInput].time <= t; ++VxNextInput) {
        const VxEvent& ev = VxEvents[VxNextInput];
        switch (ev.kind) {
        case VxEvDown:
            VxKeyEvent(static_cast<uint8_t>(ev.a), true);
            break;
        case VxEvUp:
            VxKeyEvent(static_cast<uint8_t>(ev.a), false);
            break;
        case VxEvMove:
            VxMouseMove(ev.a, ev.b);
            break;
        case VxEvPress:
            VxMouseButton(ev.a, true);
            break;
        case VxEvRelease:
            VxMouseButton(ev.a, false);
            break;
        default:
            break;
        }
    }
    return t < VxReplayEnd;
}

namespace {

// Writes the screen as DIR/NAME.png; a name keeps letters, digits, '-', '_' and '.'.
void VxSaveShot(const char* name) {
    if (VxShotsDir[0] == '\0') return;
    char file[1200];
    int n = std::snprintf(file, sizeof file, "%s/", VxShotsDir);
    for (const char* p = name; *p != '\0' && n + 5 < static_cast<int>(sizeof file); ++p, ++n) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || (c == '.' && p != name);
        file[n] = plain ? c : '_';
    }
    std::snprintf(file + n, sizeof file - n, ".png");
    SDL_Surface* screen = VxReadScreen();
    if (screen == nullptr || IMG_SavePNG(screen, file) != 0)
        std::fprintf(stderr, "VEXOR: cannot write the shot %s\n", file);
    SDL_FreeSurface(screen);
}

} // namespace

bool VxReplayMarks(int64_t t) {
    for (; VxNextMark < VxEvents.size() && VxEvents[VxNextMark].time <= t; ++VxNextMark)
        if (VxEvents[VxNextMark].kind == VxEvShot) VxSaveShot(VxEvents[VxNextMark].name);
    return t < VxReplayEnd;
}

void VxSecondMark(int64_t t) {
    // Each second once (the end of a catch-up marks the second it goes on from).
    if (t == 0 || t % 1000 != 0 || t == VxLastMark) return;
    VxLastMark = t;
    uint64_t hash = VxCallHash;
    VxCallHash = VxHashStart;
    VxRecordf("%lld check %016llx\n", static_cast<long long>(t),
              static_cast<unsigned long long>(hash));
    if (VxRecordFile != nullptr) std::fflush(VxRecordFile);
    VxSessionSync();
    if (VxCatchingUp) {
        VxSessionCheck(t, hash);
        return;
    }
    if (!VxReplaying || !VxReplayHasHeader || VxDivergedAt >= 0) return;
    // The recording's check of this second: a missing one is no divergence.
    while (VxNextCheck < VxEvents.size() &&
           (VxEvents[VxNextCheck].kind != VxEvCheck || VxEvents[VxNextCheck].time < t))
        ++VxNextCheck;
    if (VxNextCheck == VxEvents.size() || VxEvents[VxNextCheck].time != t) return;
    if (VxEvents[VxNextCheck].hash == hash) return;
    VxDivergedAt = t / 1000 - 1;
    std::fprintf(stderr, "VEXOR: the replay diverges at %lld s\n",
                 static_cast<long long>(VxDivergedAt));
}

void VxReplaySkipTo(int64_t t) {
    while (VxNextInput < VxEvents.size() && VxEvents[VxNextInput].time < t)
        ++VxNextInput;
    while (VxNextMark < VxEvents.size() && VxEvents[VxNextMark].time < t)
        ++VxNextMark;
}

int64_t VxReplayDivergedAt() {
    return VxDivergedAt;
}

// ---------------------------------------------------------------------------------------------
// Start and stop, record and trace

void VxAutomationStart() {
    const char* replay = VxEnv("VEXOR_REPLAY");
    VxReplaying = replay != nullptr;
    if (VxReplaying) VxLoadReplay(replay);
    const char* shots = VxEnv("VEXOR_SHOTS");
    std::snprintf(VxShotsDir, sizeof VxShotsDir, "%s", shots != nullptr ? shots : "");
    // Written in binary mode, so that a trace or a recording has the same bytes (line ends
    // included) on every system and two runs compare line for line.
    if (const char* record = VxEnv("VEXOR_RECORD")) VxRecordFile = std::fopen(record, "wb");
    if (const char* trace = VxEnv("VEXOR_TRACE")) VxTraceFile = std::fopen(trace, "wb");
    VxContentReset();
}

void VxAutomationLoopStart() {
    // The content is what the game loaded before its loop; the calls count from here.
    const std::vector<std::string>& files = VxContentClose();
    uint64_t content = VxContentHash(files);
    VxCallHash = VxHashStart;
    VxHashing = true;
    VxLastMark = 0;
    VxHoldShortPresses = !VxReplaying || VxReplayHasHeader;
    VxRecordf("#!vexor-replay %d %s %016llx\n", ReplayFormat, VxVersion,
              static_cast<unsigned long long>(content));
    for (const std::string& f : files)
        VxRecordf("#!file %s\n", f.c_str());
    VxRecordf("# time_ms event arguments\n");
    if (VxRecordFile != nullptr) std::fflush(VxRecordFile);
    VxSessionSync();
    if (!VxReplaying || !VxReplayHasHeader) return;
    if (std::strcmp(VxReplayVersion, VxVersion) != 0)
        std::fprintf(stderr, "VEXOR: the replay was recorded on engine %s, this is %s\n",
                     VxReplayVersion, VxVersion);
    if (VxReplayContent != content)
        std::fprintf(stderr, "VEXOR: the replay was recorded on other content; playing it "
                             "anyway\n");
}

void VxAutomationStop() {
    VxHashing = false;
    VxRecordf("%lld end\n", static_cast<long long>(VxNowMs));
    if (VxRecordFile != nullptr) std::fclose(VxRecordFile);
    if (VxTraceFile != nullptr) std::fclose(VxTraceFile);
    VxRecordFile = VxTraceFile = nullptr;
    VxReplaying = false;
    VxEvents.clear();
}

void VxRecord(const char* verb, int a, int b, bool two) {
    if (two)
        VxRecordf("%lld %s %d %d\n", static_cast<long long>(VxNowMs), verb, a, b);
    else
        VxRecordf("%lld %s %d\n", static_cast<long long>(VxNowMs), verb, a);
}

void VxTrace(const char* call, const char* args) {
    if (VxTraceFile == nullptr) return;
    std::fprintf(VxTraceFile, "%lld %s%s%s\n", static_cast<long long>(VxNowMs), call,
                 args[0] != '\0' ? " " : "", args);
    std::fflush(VxTraceFile);
}
