// The few services of the operating system that the binding needs; one file per platform.
#pragma once

#include <string>
#include <string_view>

// The platform's form of a library path: its separator and its shared-library suffix.
std::string PlatformLibraryPath(std::string_view path);

// Opens a shared library by path; null when it cannot be loaded.
void* PlatformOpenLibrary(const char* path);

// The address a library exports under a name; null when it exports none.
void* PlatformFindSymbol(void* library, const char* name);

// Shows an error message to the player: on standard error, and as a dialog where a desktop
// is available. Returns when the player has dismissed it.
void PlatformShowError(const char* text, const char* caption);
