// Replay checks: the hash of strings and of the content files the game loaded before its loop.
#include "vexor/automation/checks.h"

#include "vexor/platform/save_file.h"

#include <cstdio>

namespace {

// Everything the checks keep.
struct ContentState {
    // Paths the game loaded content from before the loop started, each once, in loading order.
    std::vector<std::string> paths;
    // True once the loop has started: later loads are not part of the content's hash.
    bool closed = false;
};
ContentState Content;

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

void VxHashText(uint64_t& h, const char* s) {
    if (s == nullptr) {
        VxHashWord(h, 0xFFFFFFFFFFFFFFFFull);
        return;
    }
    uint64_t word = 0;
    size_t n = 0;
    for (; s[n] != '\0'; ++n) {
        word = word << 8 | static_cast<uint8_t>(s[n]);
        if (n % 8 == 7) {
            VxHashWord(h, word);
            word = 0;
        }
    }
    VxHashWord(h, word ^ static_cast<uint64_t>(n) << 56);
}

void VxNoteContent(const char* path) {
    if (Content.closed || path == nullptr) return;
    // The file loaded, as the run's language finds it: a session's content is hashed again at
    // the next start, before the language of that run is known.
    const std::string file = VxLanguageFile(path);
    for (const std::string& p : Content.paths)
        if (p == file) return;
    Content.paths.push_back(file);
}

const std::vector<std::string>& VxContentClose() {
    Content.closed = true;
    return Content.paths;
}

void VxContentReset() {
    Content.paths.clear();
    Content.closed = false;
}

uint64_t VxContentHash(const std::vector<std::string>& paths) {
    uint64_t h = VxHashStart;
    for (const std::string& p : paths) {
        VxHashText(h, p.c_str());
        VxHashWord(h, VxFileHash(p.c_str()));
    }
    return h;
}
