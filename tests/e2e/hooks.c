// Hooks the end-to-end tests preload into the real game (LD_PRELOAD), for what a script cannot
// do from outside at the right moment:
//  - VXHOOK_DIE=CALL:SUFFIX:N:WHEN:SIGNAL ends the game by SIGNAL (KILL, SEGV, ABRT, ...) at the
//    N-th call of CALL (fflush, fsync, fclose, rename) on a file whose path ends in SUFFIX,
//    BEFORE or AFTER the call itself: a crash at an exact moment of writing the player's files.
//    TERM is the system asking the game to end (the game may handle it), and QUIT the window's
//    close button (SDL's quit event);
//  - VXHOOK_LOG=FILE writes one line per call of those on any file: CALL PATH N, N counting the
//    calls of that CALL on files of that path (a test learns from it where the moments are);
//  - VXHOOK_PAD=FILE plugs a virtual gamepad in once the game opens its pads; FILE names the
//    buttons held (a b x y back start lb rb up down left right), read again whenever it changes.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Dying at a call

enum { MaxPaths = 64 };

// Calls counted per call and path.
static struct {
    char call[8];
    char path[512];
    int count;
} Counts[MaxPaths];
static int CountsUsed = 0;

static int Counted(const char* call, const char* path) {
    for (int i = 0; i < CountsUsed; ++i)
        if (strcmp(Counts[i].call, call) == 0 && strcmp(Counts[i].path, path) == 0)
            return ++Counts[i].count;
    if (CountsUsed == MaxPaths) return 0;
    snprintf(Counts[CountsUsed].call, sizeof Counts[0].call, "%s", call);
    snprintf(Counts[CountsUsed].path, sizeof Counts[0].path, "%s", path);
    Counts[CountsUsed].count = 1;
    return Counts[CountsUsed++].count;
}

static int SignalNamed(const char* name) {
    static const struct {
        const char* name;
        int number;
    } names[] = {{"KILL", SIGKILL}, {"SEGV", SIGSEGV}, {"ABRT", SIGABRT},
                 {"TERM", SIGTERM}, {"BUS", SIGBUS},   {"XFSZ", SIGXFSZ}};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (strcmp(names[i].name, name) == 0) return names[i].number;
    return SIGKILL;
}

// Before (`after` 0) or after a call of `call` on `path`: logs it, and dies when it is the one.
static void AtCall(const char* call, const char* path, int after) {
    static int number = -1, busy = 0;
    if (path == NULL || path[0] == '\0' || busy) return;
    if (!after) number = Counted(call, path);
    if (!after) {
        busy = 1; // the log's own calls are not counted
        const char* log = getenv("VXHOOK_LOG");
        if (log != NULL) {
            FILE* f = fopen(log, "a");
            if (f != NULL) {
                fprintf(f, "%s %s %d\n", call, path, number);
                fclose(f);
            }
        }
        busy = 0;
    }
    const char* die = getenv("VXHOOK_DIE");
    if (die == NULL) return;
    char want_call[16], suffix[256], when[16], sig[16];
    int n = 0;
    if (sscanf(die, "%15[^:]:%255[^:]:%d:%15[^:]:%15s", want_call, suffix, &n, when, sig) != 5)
        return;
    size_t len = strlen(path), slen = strlen(suffix);
    if (strcmp(want_call, call) != 0 || len < slen || strcmp(path + len - slen, suffix) != 0 ||
        number != n || (strcmp(when, "AFTER") == 0) != (after != 0))
        return;
    if (strcmp(sig, "QUIT") == 0) {
        SDL_Event quit;
        SDL_zero(quit);
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return;
    }
    if (strcmp(sig, "TERM") == 0) {
        raise(SIGTERM);
        return;
    }
    signal(SignalNamed(sig), SIG_DFL);
    raise(SignalNamed(sig));
    kill(getpid(), SIGKILL); // a signal the game handles does not save it
}

// The path of an open file (empty when unknown).
static const char* PathOf(FILE* f, char* buf, size_t size) {
    buf[0] = '\0';
    if (f == NULL) return buf;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(f));
    ssize_t n = readlink(link, buf, size - 1);
    buf[n > 0 ? n : 0] = '\0';
    return buf;
}

static const char* PathOfFd(int fd, char* buf, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, buf, size - 1);
    buf[n > 0 ? n : 0] = '\0';
    return buf;
}

int fflush(FILE* f) {
    static int (*real)(FILE*) = NULL;
    if (real == NULL) real = (int (*)(FILE*))dlsym(RTLD_NEXT, "fflush");
    char path[512];
    PathOf(f, path, sizeof path);
    AtCall("fflush", path, 0);
    int r = real(f);
    AtCall("fflush", path, 1);
    return r;
}

int fsync(int fd) {
    static int (*real)(int) = NULL;
    if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    char path[512];
    PathOfFd(fd, path, sizeof path);
    AtCall("fsync", path, 0);
    int r = real(fd);
    AtCall("fsync", path, 1);
    return r;
}

int fclose(FILE* f) {
    static int (*real)(FILE*) = NULL;
    if (real == NULL) real = (int (*)(FILE*))dlsym(RTLD_NEXT, "fclose");
    char path[512];
    PathOf(f, path, sizeof path);
    AtCall("fclose", path, 0);
    int r = real(f);
    AtCall("fclose", path, 1);
    return r;
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*) = NULL;
    if (real == NULL) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    // Named by the file that moves.
    char path[512];
    if (realpath(from, path) == NULL) snprintf(path, sizeof path, "%s", from);
    AtCall("rename", path, 0);
    int r = real(from, to);
    AtCall("rename", path, 1);
    return r;
}

// ---------------------------------------------------------------------------------------------
// A virtual gamepad

static SDL_JoystickID PadId = -1;
static struct timespec PadSeen;
static off_t PadSize = -1;

static const struct {
    const char* name;
    int button;
} PadButtons[] = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

// Plugs the pad in once the joysticks are up; sets its buttons whenever the file changed.
static void PadUpdate(void) {
    const char* file = getenv("VXHOOK_PAD");
    if (file == NULL || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    if (PadId < 0) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test controller";
        int device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) return;
        PadId = SDL_JoystickGetDeviceInstanceID(device);
        PadSize = -1;
    }
    // The pad is set through the game's own handle of it, once the game has opened it.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(PadId);
    struct stat st;
    if (pad == NULL || stat(file, &st) != 0) return;
    if (st.st_size == PadSize && st.st_mtim.tv_sec == PadSeen.tv_sec &&
        st.st_mtim.tv_nsec == PadSeen.tv_nsec)
        return;
    char held[256] = "";
    FILE* f = fopen(file, "r");
    if (f == NULL) return;
    size_t n = fread(held, 1, sizeof held - 1, f);
    held[n] = '\0';
    fclose(f);
    PadSize = st.st_size;
    PadSeen = st.st_mtim;
    enum { Buttons = sizeof PadButtons / sizeof PadButtons[0] };
    int on[Buttons] = {0};
    for (char* word = strtok(held, " \t\n"); word != NULL; word = strtok(NULL, " \t\n"))
        for (int i = 0; i < Buttons; ++i)
            if (strcmp(word, PadButtons[i].name) == 0) on[i] = 1;
    for (int i = 0; i < Buttons; ++i)
        SDL_JoystickSetVirtualButton(pad, PadButtons[i].button, on[i] ? 1 : 0);
}

int SDL_PollEvent(SDL_Event* e) {
    static int (*real)(SDL_Event*) = NULL;
    if (real == NULL) real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    PadUpdate();
    return real(e);
}
