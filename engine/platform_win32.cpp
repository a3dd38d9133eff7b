// The binding's operating-system services on Windows: LoadLibraryA and a message box.
#include "platform.h"

#include <cstdio>
#include <windows.h>

std::string PlatformLibraryPath(std::string_view path) {
    // The path passes unchanged: Windows accepts its backslashes and its .dll suffix as they are.
    return std::string(path);
}

void* PlatformOpenLibrary(const char* path) {
    return reinterpret_cast<void*>(LoadLibraryA(path));
}

void* PlatformFindSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void PlatformShowError(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    // The box blocks until it is dismissed, so the line on standard error is written first.
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
}
