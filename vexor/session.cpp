// Continue where the player left off: the running session is recorded into the player's data
// folder as it goes; when the last session did not end by the game's own quit, the engine
// offers to continue it and replays its recording on the virtual clock, muted and undrawn.
#include "display.h"
#include "menu.h"
#include "player.h"
#include "save_file.h"
#include "settings.h"
#include "vx_internal.h"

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

bool VxCatchingUp = false;

namespace {

// The session's recording, the last session's (kept after the game's quit), the recording of
// a continuation while it catches up, and a session that diverged (kept aside), or empty when
// sessions are off.
std::string VxSessionPath, VxLastSessionPath, VxNewSessionPath, VxDivergedPath;
// The last session's input, up to its last good second, and the checks of those seconds.
std::vector<VxEvent> VxSessionEvents;
size_t VxSessionNext = 0, VxSessionNextCheck = 0;
// True while this session is recorded beside the one it replaces (until the catch-up ends).
bool VxSessionPending = false;
// The second at which the continued session diverged, or -1.
int64_t VxSessionDiverged = -1;

} // namespace

// Name of the recordings in the folder, and of the lock that keeps one session per folder.
constexpr char SessionName[] = "session.replay";
constexpr char LastSessionName[] = "last-session.replay";
constexpr char NewSessionName[] = "session.replay.new";
constexpr char DivergedName[] = "diverged-session.replay";
constexpr char LockName[] = "session.lock";

// ---------------------------------------------------------------------------------------------
// Where sessions are kept

namespace {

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
    if (VxHeadless) return "";
    return VxPickFolder();
}

// The lock on the folder's sessions: an open file locked by this process, which the system lets
// go of when the process ends however it ends. Nothing but the lock's holder reads its file.
#if defined(_WIN32)
HANDLE VxLock = INVALID_HANDLE_VALUE;
#else
int VxLock = -1;
#endif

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
    VxLock = h;
#else
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    VxLock = fd;
#endif
    return true;
}

void VxDropLock() {
#if defined(_WIN32)
    if (VxLock != INVALID_HANDLE_VALUE) CloseHandle(VxLock);
    VxLock = INVALID_HANDLE_VALUE;
#else
    if (VxLock >= 0) close(VxLock);
    VxLock = -1;
#endif
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading the last session

namespace {

// Reads the last session's recording: its input up to the last good second, which it gives
// (0 when there is nothing to continue), and why it cannot be continued when it cannot.
int64_t VxReadSession(const std::string& path, VxSessionFault* fault) {
    *fault = VxSessionFault::None;
    VxSessionEvents.clear();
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
        VxSessionEvents.push_back(ev);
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
    for (const VxEvent& ev : VxSessionEvents)
        if (ev.kind == VxEvCheck && ev.time == good) last_check = ev;
    while (keep < VxSessionEvents.size() && VxSessionEvents[keep].time < good)
        ++keep;
    VxSessionEvents.resize(keep);
    // The last check stays: the catch-up verifies that second too.
    if (good > 0) VxSessionEvents.push_back(last_check);
    return good;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The offer

// The engine's own letters for the offer's two labels, 5 x 7 cells each ('#' lit), lower case
// sitting on rows 2 to 6.
struct VxLetter {
    char32_t code;
    const char* rows[7];
};
constexpr VxLetter VxLetters[] = {
    {U'П', {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#"}},
    {U'Н', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {U'р', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {U'о', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {U'д', {".....", ".....", "..##.", ".#.#.", ".#.#.", "#####", "#...#"}},
    {U'л', {".....", ".....", "..###", ".#..#", ".#..#", ".#..#", "#...#"}},
    {U'ж', {".....", ".....", "#.#.#", "#.#.#", ".###.", "#.#.#", "#.#.#"}},
    {U'и', {".....", ".....", "#...#", "#..##", "#.#.#", "##..#", "#...#"}},
    {U'т', {".....", ".....", "#####", "..#..", "..#..", "..#..", "..#.."}},
    {U'ь', {".....", ".....", "#....", "#....", "####.", "#...#", "####."}},
    {U'в', {".....", ".....", "####.", "#...#", "####.", "#...#", "####."}},
    {U'а', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {U'я', {".....", ".....", ".####", "#...#", ".####", "..#.#", "#...#"}},
    {U'г', {".....", ".....", "#####", "#....", "#....", "#....", "#...."}},
};
// The labels: Continue, New game.
constexpr const char32_t* VxChoiceLabels[2] = {U"Продолжить", U"Новая игра"};
// Screen pixels per cell of a letter, and cells from one letter to the next.
constexpr int LetterScale = 3;
constexpr int LetterAdvance = 6;

namespace {

// Draws one of the labels centred on (cx, cy) in the current draw colour.
void VxDrawLabel(int cx, int cy, int choice) {
    const char32_t* text = VxChoiceLabels[choice];
    int n = 0;
    while (text[n] != 0)
        ++n;
    int x = cx - (n * LetterAdvance - 1) * LetterScale / 2, y = cy - 7 * LetterScale / 2;
    for (int i = 0; i < n; ++i, x += LetterAdvance * LetterScale)
        for (const VxLetter& l : VxLetters) {
            if (l.code != text[i]) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    if (l.rows[row][col] != '#') continue;
                    SDL_Rect cell{x + col * LetterScale, y + row * LetterScale, LetterScale,
                                  LetterScale};
                    SDL_RenderFillRect(VxRenderer, &cell);
                }
        }
}

// Draws one choice of the offer: a frame, filled when chosen, and its label.
void VxDrawChoice(const SDL_Rect& box, bool chosen, int choice) {
    SDL_SetRenderDrawColor(VxRenderer, 40, 60, 90, 255);
    if (chosen) SDL_RenderFillRect(VxRenderer, &box);
    SDL_SetRenderDrawColor(VxRenderer, 200, 210, 230, 255);
    SDL_RenderDrawRect(VxRenderer, &box);
    VxDrawLabel(box.x + box.w / 2, box.y + box.h / 2, choice);
}

// A text in both of the engine's languages.
struct VxWords {
    const char* en;
    const char* ru;
};
// Why a session cannot be continued, by VxSessionFault; then what the choice does.
constexpr VxWords VxFaultWords[] = {
    {"", ""},
    {"The record of the last game is damaged", "Запись прошлой игры повреждена"},
    {"The last game was played on another version", "Прошлая игра шла на другой версии игры"},
    {"The last game was played with other game files", "Прошлая игра шла с другими файлами игры"},
};
constexpr VxWords VxFaultMore[] = {
    {"and cannot be continued here.", "и не может быть продолжена здесь."},
    {"A new game replaces it; kept, it waits", "Новая игра заменит её; сохранённая"},
    {"for later and this game is not saved.", "подождёт, а эта игра не сохранится."},
};
constexpr VxWords VxFaultLabels[2] = {{"New game", "Новая игра"},
                                      {"Keep it for later", "Оставить на потом"}};

// Draws a text of the engine's font centred on x, in its language.
void VxDrawSaid(VexFont* font, const VxWords& w, float cx, float y, int32_t colour) {
    std::string text = VxToCp1251(VxMenuRussian() ? w.ru : w.en);
    float width = Text_GetWidth(font, text.c_str(), 1, 0);
    Text_Draw(font, cx - width / 2, y, text.c_str(), 1, 0, 255, colour);
}

// The offer for a session that cannot be continued: why, and the two choices.
void VxDrawFaultOffer(VexFont* font, VxSessionFault fault, const SDL_Rect* boxes, int chosen) {
    constexpr int32_t Gold = 0x40C8F0, White = 0xFFFFFF;
    float y = 80;
    VxDrawSaid(font, VxFaultWords[static_cast<int>(fault)], ScreenW / 2.0f, y, Gold);
    for (const VxWords& w : VxFaultMore)
        VxDrawSaid(font, w, ScreenW / 2.0f, y += 24, White);
    for (int i = 0; i < 2; ++i) {
        SDL_SetRenderDrawColor(VxRenderer, 40, 60, 90, 255);
        if (i == chosen) SDL_RenderFillRect(VxRenderer, &boxes[i]);
        SDL_SetRenderDrawColor(VxRenderer, 200, 210, 230, 255);
        SDL_RenderDrawRect(VxRenderer, &boxes[i]);
        VxDrawSaid(font, VxFaultLabels[i], boxes[i].x + boxes[i].w / 2.0f,
                   boxes[i].y + boxes[i].h / 2.0f - 8, White);
    }
}

} // namespace

VxAnswer VxOffer(VxSessionFault fault) {
    // The engine's font for a session that cannot be continued: loaded and forgotten here,
    // before the game loads anything.
    VxOwnCalls own;
    const int textures = VxTexturesMade(), fonts = VxFontsMade();
    VexFont* font = nullptr;
    if (fault != VxSessionFault::None)
        font = Text_LoadFontFromFile(MenuFontImage, MenuFontInfo, 0, 0);
    const bool can = fault == VxSessionFault::None;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_GameController* pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && pad == nullptr; ++i)
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    const SDL_Rect boxes[2] = {{200, 190, 240, 44}, {200, 250, 240, 44}};
    int chosen = 0;
    bool done = false;
    // Esc and the pad's B: a new game, or keeping a session that cannot be continued.
    VxAnswer answer = can ? VxAnswer::NewGame : VxAnswer::Keep;
    // Takes the choice now marked (0 is Continue, or a new game).
    auto take = [&](int choice) {
        chosen = choice;
        if (can)
            answer = choice == 0 ? VxAnswer::Continue : VxAnswer::NewGame;
        else
            answer = choice == 0 ? VxAnswer::NewGame : VxAnswer::Keep;
        done = true;
    };
    while (!done) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                answer = VxAnswer::Close;
                done = true;
                break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_UP:
                case SDL_SCANCODE_DOWN:
                case SDL_SCANCODE_LEFT:
                case SDL_SCANCODE_RIGHT:
                case SDL_SCANCODE_TAB:
                    chosen = 1 - chosen;
                    break;
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                case SDL_SCANCODE_SPACE:
                    take(chosen);
                    break;
                case SDL_SCANCODE_ESCAPE:
                    done = true;
                    break;
                default:
                    break;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP ||
                    e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN)
                    chosen = 1 - chosen;
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) take(chosen);
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) done = true;
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONUP: {
                // The pointer in screen pixels, wherever the picture sits in the window.
                SDL_Point p;
                if (e.type == SDL_MOUSEMOTION)
                    VxWindowToScreen(e.motion.x, e.motion.y, &p.x, &p.y);
                else
                    VxWindowToScreen(e.button.x, e.button.y, &p.x, &p.y);
                for (int i = 0; i < 2; ++i)
                    if (SDL_PointInRect(&p, &boxes[i])) {
                        chosen = i;
                        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
                            take(i);
                    }
                break;
            }
            default:
                break;
            }
        }
        SDL_SetRenderTarget(VxRenderer, VxScreen);
        SDL_SetRenderDrawColor(VxRenderer, 0, 0, 0, 255);
        SDL_RenderClear(VxRenderer);
        if (can)
            for (int i = 0; i < 2; ++i)
                VxDrawChoice(boxes[i], i == chosen, i);
        else
            VxDrawFaultOffer(font, fault, boxes, chosen);
        VxShowScreen();
        SDL_Delay(15);
    }
    if (pad != nullptr) SDL_GameControllerClose(pad);
    VxFreeFontsFrom(fonts);
    VxFreeTexturesFrom(textures);
    return answer;
}

namespace {

// VEXOR_CONTINUE=1 continues and =0 starts a new game without asking (a session that cannot
// be continued is replaced by either); headless, nobody can answer: a new game; otherwise the
// player chooses.
VxAnswer VxAskToContinue(VxSessionFault fault) {
    if (const char* answer = VxSessionEnv("VEXOR_CONTINUE"))
        return std::strcmp(answer, "0") != 0 && fault == VxSessionFault::None ? VxAnswer::Continue
                                                                              : VxAnswer::NewGame;
    if (VxHeadless) return VxAnswer::NewGame;
    return VxOffer(fault);
}

// A note for the player in the menu's language, for long.
void VxSessionNote(VxMenuTextId id, const char* arg) {
    VxShowLongNote(VxMenuText(id, arg).c_str());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The session's life

int64_t VxSessionStart() {
    VxCatchingUp = VxSessionPending = false;
    VxSessionDiverged = -1;
    VxSessionEvents.clear();
    VxSessionNext = VxSessionNextCheck = 0;
    VxSessionPath.clear();
    std::string folder = VxSessionFolder();
    if (folder.empty()) return 0;
    // One session per folder: a second copy of the game plays without recording.
    if (!VxTakeLock(folder)) {
        std::fprintf(stderr,
                     "VEXOR: another copy of the game keeps its session in %s; this one "
                     "is not recorded\n",
                     folder.c_str());
        VxSessionNote(TextSecondCopy, "");
        return 0;
    }
    VxSessionPath = folder + SessionName;
    VxLastSessionPath = folder + LastSessionName;
    VxNewSessionPath = folder + NewSessionName;
    VxDivergedPath = folder + DivergedName;
    VxSessionFault fault = VxSessionFault::None;
    int64_t good = VxReadSession(VxSessionPath, &fault);
    VxAnswer answer =
        good > 0 || fault != VxSessionFault::None ? VxAskToContinue(fault) : VxAnswer::NewGame;
    const bool cont = answer == VxAnswer::Continue;
    if (!cont) VxSessionEvents.clear();
    // Closing the window at the offer ends the game; the session stays for the next start.
    if (answer == VxAnswer::Close) return -1;
    if (answer == VxAnswer::Keep) {
        VxSessionPath.clear();
        VxSessionNote(TextNotRecorded, "");
        return 0;
    }
    // The last session stays whole until this one has caught up with it: this one is written
    // beside it and takes its place then. Binary: the same bytes, lines ending in LF, on every
    // system.
    VxSessionFile = std::fopen(VxNewSessionPath.c_str(), "wb");
    if (VxSessionFile == nullptr)
        std::fprintf(stderr, "VEXOR: cannot record the session into %s\n",
                     VxNewSessionPath.c_str());
    VxSessionPending = VxSessionFile != nullptr;
    VxCatchingUp = cont;
    return cont ? good : 0;
}

void VxSessionInput(int64_t t) {
    for (; VxSessionNext < VxSessionEvents.size() && VxSessionEvents[VxSessionNext].time <= t;
         ++VxSessionNext) {
        const VxEvent& ev = VxSessionEvents[VxSessionNext];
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
    while (VxSessionNextCheck < VxSessionEvents.size() &&
           (VxSessionEvents[VxSessionNextCheck].kind != VxEvCheck ||
            VxSessionEvents[VxSessionNextCheck].time < t))
        ++VxSessionNextCheck;
    if (VxSessionNextCheck == VxSessionEvents.size() ||
        VxSessionEvents[VxSessionNextCheck].time != t ||
        VxSessionEvents[VxSessionNextCheck].hash == hash)
        return;
    VxSessionDiverged = t / 1000 - 1;
    std::fprintf(stderr, "VEXOR: the last session diverges at %lld s; continuing from there\n",
                 static_cast<long long>(VxSessionDiverged));
    VxCatchingUp = false;
}

void VxSessionSync() {
    if (VxSessionFile == nullptr) return;
    std::fflush(VxSessionFile);
    // While catching up, flushing each second keeps the recording through a crash of the
    // game; one sync when the catch-up ends writes it through to the disk.
    if (VxCatchingUp) return;
    VxSyncFile(VxSessionFile);
}

void VxSessionCaughtUp(int64_t t) {
    if (!VxSessionPending) return;
    VxSessionPending = false;
    VxSyncFile(VxSessionFile);
    std::fclose(VxSessionFile);
    VxSessionFile = nullptr;
    // A session that diverged is kept aside whole, as it was, said on the screen; copied, so
    // that the folder holds a whole session at every moment.
    if (VxSessionDiverged >= 0 && VxCopyFile(VxSessionPath, VxDivergedPath)) {
        std::string seconds = std::to_string(VxSessionDiverged);
        VxSessionNote(TextDiverged, seconds.c_str());
    }
    std::string recording = VxSessionPath;
    if (!VxMoveOver(VxNewSessionPath, VxSessionPath)) {
        std::fprintf(stderr,
                     "VEXOR: cannot put the session in place of %s; the last session "
                     "stays, this one goes on in %s\n",
                     VxSessionPath.c_str(), VxNewSessionPath.c_str());
        recording = VxNewSessionPath;
    }
    VxSessionFile = std::fopen(recording.c_str(), "ab");
    (void)t;
}

void VxSessionStop(bool quit_by_game) {
    VxCatchingUp = false;
    VxSessionEvents.clear();
    // A run that recorded nothing (it could not write) leaves the last session as it was.
    const bool recorded = VxSessionFile != nullptr;
    if (recorded) std::fclose(VxSessionFile);
    VxSessionFile = nullptr;
    if (VxSessionPending) {
        // Ended before the catch-up did: the last session stays as it was, unless the game
        // itself ended it.
        VxSessionPending = false;
        std::remove(VxNewSessionPath.c_str());
        if (!quit_by_game) {
            VxDropLock();
            return;
        }
    }
    if (quit_by_game && recorded) VxMoveOver(VxSessionPath, VxLastSessionPath);
    VxDropLock();
}

void VxDrawProgress(int64_t done, int64_t total) {
    SDL_SetRenderTarget(VxRenderer, VxScreen);
    SDL_SetRenderDrawColor(VxRenderer, 0, 0, 0, 255);
    SDL_RenderClear(VxRenderer);
    const SDL_Rect frame{120, 228, 400, 24};
    SDL_SetRenderDrawColor(VxRenderer, 200, 210, 230, 255);
    SDL_RenderDrawRect(VxRenderer, &frame);
    int w = total > 0 ? static_cast<int>((frame.w - 4) * done / total) : 0;
    const SDL_Rect bar{frame.x + 2, frame.y + 2, w, frame.h - 4};
    // Nothing done yet is an empty frame (SDL would fill a rectangle 0 wide one pixel wide).
    if (w > 0) SDL_RenderFillRect(VxRenderer, &bar);
    VxShowScreen();
}
