// Replaying a recording on the virtual clock: its input, its shots, its checks.
#include "vexor/automation/replay.h"

#include "vexor/automation/record.h"
#include "vexor/automation/replay_file.h"
#include "vexor/platform/draw.h"
#include "vexor/platform/save_file.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Everything the replay keeps.
struct ReplayState {
    // True while a replay drives the loop.
    bool replaying = false;
    // The replay's events sorted by time, the next input, mark and check to look at, and the
    // virtual time at which the replay ends.
    std::vector<VxEvent> events;
    size_t nextInput = 0, nextMark = 0, nextCheck = 0;
    int64_t end = 0;
    // What the replay's header says: the version of the engine and the hash of the content it
    // was recorded on; the files of that content. No header: a file of the first format, without
    // checks, replayed with the input rules of that format (short presses not held).
    bool hasHeader = false;
    char version[32] = "";
    uint64_t content = 0;
    std::vector<std::string> files;
    // The language the header names: "ru" for a header without one.
    char language[3] = {'r', 'u', '\0'};
    // The first second whose calls differed from the recording's, or -1.
    int64_t divergedAt = -1;
    // The directory of VEXOR_SHOTS, or empty.
    char shotsDir[1024] = "";
};
ReplayState Replay;

// An automation variable's value, or null when it is unset or empty.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

// Reads the replay file; a line that does not parse, is too long, or lies beyond the last
// check by more than a second is reported with its number and skipped.
void VxLoadReplay(const char* path) {
    Replay.events.clear();
    Replay.nextInput = Replay.nextMark = Replay.nextCheck = 0;
    Replay.divergedAt = -1;
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "VEXOR: cannot read the replay %s\n", path);
        Replay.end = 0;
        return;
    }
    Replay.hasHeader = false;
    Replay.files.clear();
    std::snprintf(Replay.language, sizeof Replay.language, "%s", OwnLanguage);
    std::vector<int> numbers; // the line of each event
    char line[1200];
    bool too_long = false;
    for (int number = 1; VxReadLine(in, line, sizeof line, &too_long); ++number) {
        if (too_long) {
            std::fprintf(stderr, "VEXOR: %s:%d: a line too long, skipped\n", path, number);
            continue;
        }
        if (number == 1)
            Replay.hasHeader =
                VxParseHeader(line, Replay.version, sizeof Replay.version, &Replay.content);
        std::string file;
        if (Replay.hasHeader && VxParseFileLine(line, &file)) Replay.files.push_back(file);
        if (Replay.hasHeader) VxParseLanguageLine(line, Replay.language);
        const char* p = line + std::strspn(line, " \t");
        if (*p == '#' || *p == '\r' || *p == '\n' || *p == '\0') continue;
        VxEvent ev;
        if (VxParseEventLine(p, &ev)) {
            Replay.events.push_back(ev);
            numbers.push_back(number);
        } else {
            std::fprintf(stderr, "VEXOR: %s:%d: not a replay event, skipped\n", path, number);
        }
    }
    std::fclose(in);
    // A recording checks every second it played: nothing of it lies more than a second after
    // its last check.
    int64_t last_check = -1;
    for (const VxEvent& ev : Replay.events)
        if (ev.kind == VxEvCheck && ev.time > last_check) last_check = ev.time;
    if (last_check >= 0) {
        size_t kept = 0;
        for (size_t i = 0; i < Replay.events.size(); ++i) {
            if (Replay.events[i].time > last_check + 1000) {
                std::fprintf(stderr,
                             "VEXOR: %s:%d: later than a second after the last check, "
                             "skipped\n",
                             path, numbers[i]);
                continue;
            }
            Replay.events[kept++] = Replay.events[i];
        }
        Replay.events.resize(kept);
    }
    std::stable_sort(Replay.events.begin(), Replay.events.end(),
                     [](const VxEvent& l, const VxEvent& r) { return l.time < r.time; });
    // The replay ends at its first `end`, or else at its last event.
    Replay.end = Replay.events.empty() ? 0 : Replay.events.back().time;
    for (const VxEvent& ev : Replay.events)
        if (ev.kind == VxEvEnd) {
            Replay.end = ev.time;
            break;
        }
}

// Writes the screen as DIR/NAME.png; a name keeps letters, digits, '-', '_' and '.'.
void VxSaveShot(const char* name) {
    if (Replay.shotsDir[0] == '\0') return;
    char file[1200];
    int n = std::snprintf(file, sizeof file, "%s/", Replay.shotsDir);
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

const bool& VxReplayingView = Replay.replaying;

bool VxReplayInput(int64_t t) {
    for (; Replay.nextInput < Replay.events.size() && Replay.events[Replay.nextInput].time <= t;
         ++Replay.nextInput) {
        const VxEvent& ev = Replay.events[Replay.nextInput];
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
    return t < Replay.end;
}

bool VxReplayMarks(int64_t t) {
    for (; Replay.nextMark < Replay.events.size() && Replay.events[Replay.nextMark].time <= t;
         ++Replay.nextMark)
        if (Replay.events[Replay.nextMark].kind == VxEvShot)
            VxSaveShot(Replay.events[Replay.nextMark].name);
    return t < Replay.end;
}

void VxReplaySkipTo(int64_t t) {
    while (Replay.nextInput < Replay.events.size() && Replay.events[Replay.nextInput].time < t)
        ++Replay.nextInput;
    while (Replay.nextMark < Replay.events.size() && Replay.events[Replay.nextMark].time < t)
        ++Replay.nextMark;
}

int64_t VxReplayDivergedAt() {
    return Replay.divergedAt;
}

void VxReplayCheck(int64_t t, uint64_t hash) {
    ReplayState& r = Replay;
    if (!r.replaying || !r.hasHeader || r.divergedAt >= 0) return;
    // The recording's check of this second: a missing one is no divergence.
    while (r.nextCheck < r.events.size() &&
           (r.events[r.nextCheck].kind != VxEvCheck || r.events[r.nextCheck].time < t))
        ++r.nextCheck;
    if (r.nextCheck == r.events.size() || r.events[r.nextCheck].time != t) return;
    if (r.events[r.nextCheck].hash == hash) return;
    r.divergedAt = t / 1000 - 1;
    std::fprintf(stderr, "VEXOR: the replay diverges at %lld s\n",
                 static_cast<long long>(r.divergedAt));
}

void VxReplayStart() {
    const char* replay = Env("VEXOR_REPLAY");
    Replay.replaying = replay != nullptr;
    if (Replay.replaying) VxLoadReplay(replay);
    const char* shots = Env("VEXOR_SHOTS");
    std::snprintf(Replay.shotsDir, sizeof Replay.shotsDir, "%s", shots != nullptr ? shots : "");
}

bool VxReplayHasHeader() {
    return Replay.hasHeader;
}

const char* VxReplayLanguage() {
    return Replay.replaying && Replay.hasHeader ? Replay.language : nullptr;
}

void VxReplayCompare(uint64_t content) {
    if (!Replay.replaying || !Replay.hasHeader) return;
    if (std::strcmp(Replay.version, VxVersion) != 0)
        std::fprintf(stderr, "VEXOR: the replay was recorded on engine %s, this is %s\n",
                     Replay.version, VxVersion);
    if (Replay.content != content)
        std::fprintf(stderr, "VEXOR: the replay was recorded on other content; playing it "
                             "anyway\n");
}

void VxReplayStop() {
    Replay.replaying = false;
    Replay.events.clear();
}
