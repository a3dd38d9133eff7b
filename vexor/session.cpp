// Continue where the player left off: the running session is recorded into the player's data
// folder as it goes; when the last session did not end by the game's own quit, the engine
// offers to continue it and replays its recording on the virtual clock, muted and undrawn.
#include "display.h"
#include "settings.h"
#include "vx_internal.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

bool VxCatchingUp = false;

namespace {

// The session's recording and the last session's (kept after the game's quit), or empty
// when sessions are off.
std::string VxSessionPath, VxLastSessionPath;
// The last session's input, up to its last good second, and the checks of those seconds.
std::vector<VxEvent> VxSessionEvents;
size_t VxSessionNext = 0, VxSessionNextCheck = 0;

} // namespace

// Name of the recordings in the folder.
constexpr char SessionName[] = "session.replay";
constexpr char LastSessionName[] = "last-session.replay";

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

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading the last session

namespace {

// Reads the last session's recording: its input up to the last good second, which it returns
// (0 when there is nothing to continue, said on standard error when the file is bad).
int64_t VxReadSession(const std::string& path) {
    VxSessionEvents.clear();
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return 0;
    char line[1200], version[32] = "";
    uint64_t content = 0;
    bool header = false, ended = false;
    std::vector<std::string> files;
    int64_t good = 0, last = 0;
    for (int number = 1; std::fgets(line, sizeof line, in) != nullptr; ++number) {
        std::string file;
        if (number == 1) {
            header = VxParseHeader(line, version, sizeof version, &content);
            if (!header) break;
            continue;
        }
        if (VxParseFileLine(line, &file)) {
            files.push_back(file);
            continue;
        }
        if (line[0] == '#') continue;
        VxEvent ev;
        // A line that does not parse, or goes back in time, is where the damage starts.
        if (std::strchr(line, '\n') == nullptr || !VxParseEventLine(line, &ev) || ev.time < last)
            break;
        last = ev.time;
        if (ev.kind == VxEvEnd) ended = true;
        if (ev.kind == VxEvCheck) good = ev.time;
        VxSessionEvents.push_back(ev);
    }
    std::fclose(in);
    if (!header) {
        std::fprintf(stderr, "VEXOR: %s is not a session's recording; a new game\n", path.c_str());
        return 0;
    }
    if (std::strcmp(version, VxVersion) != 0 || VxContentHash(files) != content) {
        std::fprintf(stderr, "VEXOR: the last session was played on another version or other "
                             "content; a new game\n");
        return 0;
    }
    (void)ended; // an `end` without the game's quit (the window closed) is continued too
    // Keep what comes before the last good second: its step is where play goes on.
    size_t keep = 0;
    while (keep < VxSessionEvents.size() && VxSessionEvents[keep].time < good)
        ++keep;
    VxSessionEvents.resize(keep);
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

} // namespace

VxAnswer VxOffer() {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_GameController* pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && pad == nullptr; ++i)
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    const SDL_Rect boxes[2] = {{200, 190, 240, 44}, {200, 250, 240, 44}};
    int chosen = 0;
    bool done = false;
    VxAnswer answer = VxAnswer::NewGame;
    // Takes the choice now marked (0 is Continue).
    auto take = [&](int choice) {
        chosen = choice;
        answer = choice == 0 ? VxAnswer::Continue : VxAnswer::NewGame;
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
        for (int i = 0; i < 2; ++i)
            VxDrawChoice(boxes[i], i == chosen, i);
        VxShowScreen();
        SDL_Delay(15);
    }
    if (pad != nullptr) SDL_GameControllerClose(pad);
    return answer;
}

namespace {

// VEXOR_CONTINUE=1 continues and =0 starts a new game without asking; headless, nobody can
// answer: a new game; otherwise the player chooses.
VxAnswer VxAskToContinue() {
    if (const char* answer = VxSessionEnv("VEXOR_CONTINUE"))
        return std::strcmp(answer, "0") != 0 ? VxAnswer::Continue : VxAnswer::NewGame;
    if (VxHeadless) return VxAnswer::NewGame;
    return VxOffer();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The session's life

int64_t VxSessionStart() {
    VxCatchingUp = false;
    VxSessionEvents.clear();
    VxSessionNext = VxSessionNextCheck = 0;
    std::string folder = VxSessionFolder();
    VxSessionPath = folder.empty() ? "" : folder + SessionName;
    VxLastSessionPath = folder.empty() ? "" : folder + LastSessionName;
    if (VxSessionPath.empty()) return 0;
    int64_t good = VxReadSession(VxSessionPath);
    VxAnswer answer = good > 0 ? VxAskToContinue() : VxAnswer::NewGame;
    const bool cont = answer == VxAnswer::Continue;
    if (!cont) VxSessionEvents.clear();
    // Closing the window at the offer ends the game; the session stays for the next start.
    if (answer == VxAnswer::Close) return -1;
    // Binary: the same bytes, lines ending in LF, on every system.
    VxSessionFile = std::fopen(VxSessionPath.c_str(), "wb");
    if (VxSessionFile == nullptr)
        std::fprintf(stderr, "VEXOR: cannot record the session into %s\n", VxSessionPath.c_str());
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
    std::fprintf(stderr, "VEXOR: the last session diverges at %lld s; continuing from there\n",
                 static_cast<long long>(t / 1000 - 1));
    VxCatchingUp = false;
}

void VxSessionSync() {
    if (VxSessionFile == nullptr) return;
    std::fflush(VxSessionFile);
    // While catching up, flushing each second keeps the recording through a crash of the
    // game; one sync when the catch-up ends writes it through to the disk.
    if (VxCatchingUp) return;
#if defined(_WIN32)
    _commit(_fileno(VxSessionFile));
#else
    fsync(fileno(VxSessionFile));
#endif
}

void VxSessionStop(bool quit_by_game) {
    VxCatchingUp = false;
    VxSessionEvents.clear();
    if (VxSessionFile == nullptr) return;
    std::fclose(VxSessionFile);
    VxSessionFile = nullptr;
    if (!quit_by_game) return;
    std::remove(VxLastSessionPath.c_str());
    std::rename(VxSessionPath.c_str(), VxLastSessionPath.c_str());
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
