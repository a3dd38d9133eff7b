// Replay checks: the engine's version and a hash of the content the game loaded, written at the
// head of a recording; a hash of the calls the game makes, written and compared every second.
#include "vx_internal.h"

#include <cstring>
#include <string>
#include <vector>

uint64_t VxCallHash = VxHashStart;
bool VxHashing = false;
int VxEngineOwn = 0;

namespace {

// Paths the game loaded content from before the loop started, each once, in loading order.
std::vector<std::string> VxContentPaths;
// True once the loop has started: later loads are not part of the content's hash.
bool VxContentClosed = false;

} // namespace

void VxHashText(const char* s) {
    if (s == nullptr) {
        VxHashWord(0xFFFFFFFFFFFFFFFFull);
        return;
    }
    uint64_t word = 0;
    size_t n = 0;
    for (; s[n] != '\0'; ++n) {
        word = word << 8 | static_cast<uint8_t>(s[n]);
        if (n % 8 == 7) {
            VxHashWord(word);
            word = 0;
        }
    }
    VxHashWord(word ^ static_cast<uint64_t>(n) << 56);
}

void VxNoteContent(const char* path) {
    if (VxContentClosed || path == nullptr) return;
    for (const std::string& p : VxContentPaths)
        if (p == path) return;
    VxContentPaths.emplace_back(path);
}

const std::vector<std::string>& VxContentClose() {
    VxContentClosed = true;
    return VxContentPaths;
}

void VxContentReset() {
    VxContentPaths.clear();
    VxContentClosed = false;
    VxCallHash = VxHashStart;
    VxHashing = false;
}

namespace {

// Hash of the bytes of one file (its path in the game's form), or of its absence.
uint64_t VxFileHash(const char* path) {
    char file[1024];
    VxPlatformPath(path, file, sizeof file);
    uint64_t h = VxHashStart;
    FILE* in = std::fopen(file, "rb");
    if (in == nullptr) return h ^ 1;
    unsigned char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        for (size_t i = 0; i < n; ++i)
            h = (h ^ buf[i]) * 0x100000001B3ull;
    std::fclose(in);
    return h;
}

} // namespace

uint64_t VxContentHash(const std::vector<std::string>& paths) {
    uint64_t saved = VxCallHash;
    VxCallHash = VxHashStart;
    for (const std::string& p : paths) {
        VxHashText(p.c_str());
        VxHashWord(VxFileHash(p.c_str()));
    }
    uint64_t h = VxCallHash;
    VxCallHash = saved;
    return h;
}
