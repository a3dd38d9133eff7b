// The binding's services in a web browser: the engine is a side module in the page's file
// system, opened with dlopen; errors are shown by the page over the game's picture.
#include "platform.h"

#include <cstdio>
#include <dlfcn.h>
#include <emscripten.h>

std::string PlatformLibraryPath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    // The game names the Windows library; its side module is built as .so.
    constexpr std::string_view dll = ".dll";
    if (out.size() >= dll.size()) {
        std::string tail = out.substr(out.size() - dll.size());
        for (char& c : tail)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (tail == dll) out.replace(out.size() - dll.size(), dll.size(), ".so");
    }
    return out;
}

void* PlatformOpenLibrary(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    // The loader's reason goes to the browser's console, for whoever looks into it.
    if (library == nullptr) std::fprintf(stderr, "%s: %s\n", path, dlerror());
    return library;
}

void* PlatformFindSymbol(void* library, const char* name) {
    return dlsym(library, name);
}

void PlatformShowError(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    // The page's own message box (index.html); the page that has none keeps the line above.
    EM_ASM(
        {
            if (typeof Module.showGameError == 'function')
                Module.showGameError(UTF8ToString($0), UTF8ToString($1));
        },
        text, caption);
}
