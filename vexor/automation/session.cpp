// The player's sessions: recorded as they go, found and read at the next start, caught up with
// on the virtual clock when continued.
#include "vexor/automation/session.h"

#include "vexor/automation/checks.h"
#include "vexor/automation/record.h"
#include "vexor/automation/replay_file.h"
#include "vexor/platform/display.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// Name of the recordings in the folder, and of the lock that keeps one session per folder.
constexpr char SessionName[] = "session.replay";
constexpr char LastSessionName[] = "last-session.replay";
constexpr char NewSessionName[] = "session.replay.new";
constexpr char DivergedName[] = "diverged-session.replay";
constexpr char LockName[] = "session.lock";

// Everything the session keeps.
struct SessionState {
    // The session's recording, the last session's (kept after the game's quit), the recording of
    // a continuation while it catches up, and a session that diverged (kept aside), or empty
    // when sessions are off.
    std::string path, lastPath, newPath, divergedPath;
    // The last session's input, up to its last good second, and the checks of those seconds.
    std::vector<VxEvent> events;
    size_t next = 0, nextCheck = 0;
    // True while this session is recorded beside the one it replaces (until the catch-up ends).
    bool pending = false;
    // True while the last session is caught up with.
    bool catchingUp = false;
    // The second at which the continued session diverged, or -1.
    int64_t diverged = -1;
    // True once this session's recording is the session on disk (it took the last one's place);
    // what the session has to tell the player and has not yet (a recording that failed).
    bool inPlace = false;
    VxSessionNews news = VxSessionNews::None;
    // The language the last session was played in, as its recording names it.
    char language[3] = {'r', 'u', '\0'};
    // The lock on the folder's sessions: an open file locked by this process, which the system
    // lets go of when the process ends however it ends. Nothing but the lock's holder reads it.
#if defined(_WIN32)
    HANDLE lock = INVALID_HANDLE_VALUE;
#else
    int lock = -1;
#endif
};
SessionState Session;

// ---------------------------------------------------------------------------------------------
// Where sessions are kept

const char* VxSessionEnv(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

// The folder of the recordings, ending in a separator: VEXOR_SESSION_DIR; else beside the
// executable when a settings.ini stands there (portable); else the player's data folder.
// Empty when sessions are off: headless without VEXOR_SESSION_DIR (tests), or no folder.
std::string VxSessionFolder() {
    if (const char* dir = VxSessionEnv("VEXOR_SESSION_DIR")) {
        std::string d = dir;
        if (d.back() != '/' && d.back() != '\\') d += '/';
        return d;
    }
    if (VxHeadless()) return "";
    return VxPickFolder();
}

// Takes the lock of the folder's sessions; false when another copy of the game holds it. A
// folder where no lock can be made (read-only) is no one's: true.
bool VxTakeLock(const std::string& folder) {
    std::string path = folder + LockName;
#if defined(_WIN32)
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return true;
    OVERLAPPED at{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        CloseHandle(h);
        return false;
    }
    Session.lock = h;
#else
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    Session.lock = fd;
#endif
    return true;
}

void VxDropLock() {
#if defined(_WIN32)
    if (Session.lock != INVALID_HANDLE_VALUE) CloseHandle(Session.lock);
    Session.lock = INVALID_HANDLE_VALUE;
#else
    if (Session.lock >= 0) close(Session.lock);
    Session.lock = -1;
#endif
}

// ---------------------------------------------------------------------------------------------
// Reading the last session

// Reads the last session's recording: its input up to the last good second, which it gives
// (0 when there is nothing to continue), and why it cannot be continued when it cannot.
int64_t VxReadSession(const std::string& path, VxSessionFault* fault) {
    SessionState& s = Session;
    *fault = VxSessionFault::None;
    s.events.clear();
    std::snprintf(s.language, sizeof s.language, "%s", OwnLanguage);
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return 0;
    char line[1200], version[32] = "";
    uint64_t content = 0;
    bool header = false, too_long = false, any = false;
    std::vector<std::string> files;
    int64_t good = 0, last = 0;
    for (int number = 1; VxReadLine(in, line, sizeof line, &too_long); ++number) {
        any = true;
        std::string file;
        if (number == 1) {
            header = !too_long && VxParseHeader(line, version, sizeof version, &content);
            if (!header) break;
            continue;
        }
        if (!too_long && VxParseFileLine(line, &file)) {
            files.push_back(file);
            continue;
        }
        if (!too_long && VxParseLanguageLine(line, s.language)) continue;
        if (!too_long && line[0] == '#') continue;
        VxEvent ev;
        // A line too long, cut short, that does not parse, or goes back in time is where the
        // damage starts; so is a check that is not the next second's (a session is checked
        // every second it plays, its pauses left out).
        bool bad = too_long || std::strchr(line, '\n') == nullptr || !VxParseEventLine(line, &ev) ||
                   ev.time < last || (ev.kind == VxEvCheck && ev.time != good + 1000);
        if (bad) {
            std::fprintf(stderr, "VEXOR: %s:%d: the recording is damaged from here on\n",
                         path.c_str(), number);
            break;
        }
        last = ev.time;
        if (ev.kind == VxEvCheck) good = ev.time;
        s.events.push_back(ev);
    }
    std::fclose(in);
    if (!header) {
        if (any) {
            std::fprintf(stderr, "VEXOR: %s is not a session's recording; a new game\n",
                         path.c_str());
            *fault = VxSessionFault::Damaged;
        }
        return 0;
    }
    if (std::strcmp(version, VxVersion) != 0) {
        std::fprintf(stderr, "VEXOR: the last session was played on engine %s, this is %s\n",
                     version, VxVersion);
        *fault = VxSessionFault::OtherVersion;
        return 0;
    }
    if (VxContentHash(files) != content) {
        std::fprintf(stderr, "VEXOR: the last session was played on other content\n");
        *fault = VxSessionFault::OtherContent;
        return 0;
    }
    // An `end` without the game's quit (the window closed, the menu's quit) is continued too.
    // Keep what comes before the last good second: its step is where play goes on.
    VxEvent last_check{};
    size_t keep = 0;
    for (const VxEvent& ev : s.events)
        if (ev.kind == VxEvCheck && ev.time == good) last_check = ev;
    while (keep < s.events.size() && s.events[keep].time < good)
        ++keep;
    s.events.resize(keep);
    // The last check stays: the catch-up verifies that second too.
    if (good > 0) s.events.push_back(last_check);
    return good;
}

} // namespace

const bool& VxCatchingUpView = Session.catchingUp;

namespace {

// The session's recording could not be written (a full disk, a folder the game cannot write
// in): it is closed and this game is recorded no further. What reached the disk whole stays: a
// continuation's recording is left out (the last session stays as it was), a session's own is
// read up to its last whole second. Said on standard error and to the player, once.
void RecordingFailed(const std::string& path, int error) {
    SessionState& s = Session;
    if (FILE* file = VxSessionFile()) {
        VxRecordSessionInto(nullptr);
        std::fclose(file);
    }
    std::fprintf(stderr,
                 "VEXOR: cannot write the session into %s (%s); this game is not saved from "
                 "here on\n",
                 path.c_str(), std::strerror(error));
    s.news = VxSessionNews::NotSaved;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The session's life

VxSessionFound VxSessionFind() {
    SessionState& s = Session;
    s.catchingUp = s.pending = false;
    s.diverged = -1;
    s.events.clear();
    s.next = s.nextCheck = 0;
    s.path.clear();
    std::snprintf(s.language, sizeof s.language, "%s", OwnLanguage);
    VxSessionFound found{false, 0, VxSessionFault::None, VxSessionNews::None};
    std::string folder = VxSessionFolder();
    if (folder.empty()) return found;
    // One session per folder: a second copy of the game plays without recording.
    if (!VxTakeLock(folder)) {
        std::fprintf(stderr,
                     "VEXOR: another copy of the game keeps its session in %s; this one "
                     "is not recorded\n",
                     folder.c_str());
        found.news = VxSessionNews::SecondCopy;
        return found;
    }
    s.path = folder + SessionName;
    s.lastPath = folder + LastSessionName;
    s.newPath = folder + NewSessionName;
    s.divergedPath = folder + DivergedName;
    found.good = VxReadSession(s.path, &found.fault);
    found.ask = found.good > 0 || found.fault != VxSessionFault::None;
    return found;
}

const char* VxSessionLanguage() {
    return Session.language;
}

bool VxSessionAnswerUnasked(VxSessionFault fault, VxAnswer* answer) {
    if (const char* said = VxSessionEnv("VEXOR_CONTINUE")) {
        *answer = std::strcmp(said, "0") != 0 && fault == VxSessionFault::None ? VxAnswer::Continue
                                                                               : VxAnswer::NewGame;
        return true;
    }
    if (VxHeadless()) {
        *answer = VxAnswer::NewGame;
        return true;
    }
    return false;
}

int64_t VxSessionBegin(const VxSessionFound& found, VxAnswer answer, VxSessionNews* news) {
    SessionState& s = Session;
    *news = VxSessionNews::None;
    if (s.path.empty()) return 0; // sessions are off
    const bool cont = answer == VxAnswer::Continue;
    if (!cont) s.events.clear();
    // Closing the window at the offer ends the game; the session stays for the next start.
    if (answer == VxAnswer::Close) return -1;
    if (answer == VxAnswer::Keep) {
        s.path.clear();
        *news = VxSessionNews::NotRecorded;
        return 0;
    }
    // The last session stays whole until this one has caught up with it: this one is written
    // beside it and takes its place then. Binary: the same bytes, lines ending in LF, on every
    // system.
    FILE* file = std::fopen(s.newPath.c_str(), "wb");
    if (file == nullptr) RecordingFailed(s.newPath, errno);
    VxRecordSessionInto(file);
    s.pending = file != nullptr;
    s.inPlace = false;
    s.catchingUp = cont;
    return cont ? found.good : 0;
}

void VxSessionInput(int64_t t) {
    SessionState& s = Session;
    for (; s.next < s.events.size() && s.events[s.next].time <= t; ++s.next) {
        const VxEvent& ev = s.events[s.next];
        switch (ev.kind) {
        case VxEvDown:
        case VxEvUp:
            VxKeyEvent(static_cast<uint8_t>(ev.a), ev.kind == VxEvDown);
            break;
        case VxEvMove:
            VxMouseMove(ev.a, ev.b);
            break;
        case VxEvPress:
        case VxEvRelease:
            VxMouseButton(ev.a, ev.kind == VxEvPress);
            break;
        default:
            break;
        }
    }
}

void VxSessionCheck(int64_t t, uint64_t hash) {
    SessionState& s = Session;
    while (s.nextCheck < s.events.size() &&
           (s.events[s.nextCheck].kind != VxEvCheck || s.events[s.nextCheck].time < t))
        ++s.nextCheck;
    if (s.nextCheck == s.events.size() || s.events[s.nextCheck].time != t ||
        s.events[s.nextCheck].hash == hash)
        return;
    s.diverged = t / 1000 - 1;
    std::fprintf(stderr, "VEXOR: the last session diverges at %lld s; continuing from there\n",
                 static_cast<long long>(s.diverged));
    s.catchingUp = false;
}

void VxSessionSync() {
    FILE* file = VxSessionFile();
    if (file == nullptr) return;
    // While catching up, flushing each second keeps the recording through a crash of the
    // game; one sync when the catch-up ends writes it through to the disk.
    errno = 0;
    bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    if (written && !Session.catchingUp) written = VxSyncFile(file);
    if (!written) RecordingFailed(Session.pending ? Session.newPath : Session.path, errno);
}

int64_t VxSessionCaughtUp(int64_t t) {
    SessionState& s = Session;
    (void)t;
    s.catchingUp = false;
    if (!s.pending) return -1;
    s.pending = false;
    // Only a recording written whole takes the last session's place: one a full disk cut short
    // would lose what the last session held beyond the cut.
    FILE* file = VxSessionFile();
    bool written = file != nullptr;
    errno = 0;
    if (written) written = std::ferror(file) == 0 && VxSyncFile(file);
    if (!written) {
        if (file != nullptr) RecordingFailed(s.newPath, errno);
        std::remove(s.newPath.c_str());
        return -1;
    }
    VxRecordSessionInto(nullptr);
    if (std::fclose(file) != 0) {
        RecordingFailed(s.newPath, errno);
        std::remove(s.newPath.c_str());
        return -1;
    }
    // A session that diverged is kept aside whole, as it was, said on the screen; copied, so
    // that the folder holds a whole session at every moment.
    int64_t said = -1;
    if (s.diverged >= 0 && VxCopyFile(s.path, s.divergedPath)) said = s.diverged;
    std::string recording = s.path;
    if (!VxMoveOver(s.newPath, s.path)) {
        std::fprintf(stderr,
                     "VEXOR: cannot put the session in place of %s; the last session "
                     "stays, this one goes on in %s\n",
                     s.path.c_str(), s.newPath.c_str());
        recording = s.newPath;
    }
    s.inPlace = recording == s.path;
    FILE* going_on = std::fopen(recording.c_str(), "ab");
    if (going_on == nullptr) RecordingFailed(recording, errno);
    VxRecordSessionInto(going_on);
    return said;
}

VxSessionNews VxSessionTakeNews() {
    const VxSessionNews news = Session.news;
    Session.news = VxSessionNews::None;
    return news;
}

void VxSessionStop(bool quit_by_game) {
    SessionState& s = Session;
    s.catchingUp = false;
    s.events.clear();
    FILE* file = VxSessionFile();
    VxRecordSessionInto(nullptr);
    if (file != nullptr) std::fclose(file);
    // After the game's own quit this game's session is done with, wherever its recording stopped
    // (a full disk); a run whose recording never took the session's place (it could not write)
    // leaves the last session as it was.
    bool done = quit_by_game && s.inPlace;
    if (s.pending) {
        // Ended before the catch-up did: the last session stays as it was, unless the game
        // itself ended it.
        s.pending = false;
        std::remove(s.newPath.c_str());
        done = quit_by_game;
    }
    if (done) VxMoveOver(s.path, s.lastPath);
    s.inPlace = false;
    VxDropLock();
}

void VxDrawProgress(int64_t done, int64_t total) {
    SDL_SetRenderTarget(VxRenderer(), VxScreen());
    SDL_SetRenderDrawColor(VxRenderer(), 0, 0, 0, 255);
    SDL_RenderClear(VxRenderer());
    const SDL_Rect frame{120, 228, 400, 24};
    SDL_SetRenderDrawColor(VxRenderer(), 200, 210, 230, 255);
    SDL_RenderDrawRect(VxRenderer(), &frame);
    int w = total > 0 ? static_cast<int>((frame.w - 4) * done / total) : 0;
    const SDL_Rect bar{frame.x + 2, frame.y + 2, w, frame.h - 4};
    // Nothing done yet is an empty frame (SDL would fill a rectangle 0 wide one pixel wide).
    if (w > 0) SDL_RenderFillRect(VxRenderer(), &bar);
    VxDisplayPresent();
}
