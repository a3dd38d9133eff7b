// The binding's operating-system services on POSIX systems: dlopen and a desktop dialog.
#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

std::string PlatformLibraryPath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    constexpr std::string_view dll = ".dll";
#if defined(__APPLE__)
    constexpr std::string_view suffix = ".dylib";
#else
    constexpr std::string_view suffix = ".so";
#endif
    if (out.size() >= dll.size()) {
        std::string tail = out.substr(out.size() - dll.size());
        for (char& c : tail)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (tail == dll) out.replace(out.size() - dll.size(), dll.size(), suffix);
    }
    // A bare file name would make the loader search the system's paths; the game means the
    // file relative to the working directory.
    if (out.find('/') == std::string::npos) out = "./" + out;
    return out;
}

void* PlatformOpenLibrary(const char* path) {
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* PlatformFindSymbol(void* library, const char* name) {
    return dlsym(library, name);
}

namespace {
// Runs a dialog program with fixed arguments (no shell) and waits for it; true if it ran.
bool RunDialog(char* const argv[]) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    // 127: the program could not be started by the spawned child.
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}
} // namespace

void PlatformShowError(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0)) return;

    std::string title = std::string("--title=") + caption;
    std::string body = std::string("--text=") + text;
    char* zenity[] = {const_cast<char*>("zenity"), const_cast<char*>("--error"), title.data(),
                      body.data(), nullptr};
    if (RunDialog(zenity)) return;
    char* xmessage[] = {const_cast<char*>("xmessage"), const_cast<char*>("-center"),
                        const_cast<char*>("-title"),   const_cast<char*>(caption),
                        const_cast<char*>(text),       nullptr};
    RunDialog(xmessage);
}
