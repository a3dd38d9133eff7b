// Replay checks: the hash the engine keeps of the game's calls (written and compared every
// second), and the list and hash of the content the game loaded before its loop (written at the
// head of a recording).
//
// Rules of the automation layer (this folder): it stands on the platform and the clock; it
// knows nothing of the player's layer or the entry points above it. What it has to tell the
// player (a note) it returns; the calls' hash is kept by the entry points, which hand it down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(hidden)

// Start of every hash.
constexpr uint64_t VxHashStart = 0xCBF29CE484222325ull;

// Mixes one word into the hash `h`.
inline void VxHashWord(uint64_t& h, uint64_t w) {
    uint64_t m = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h = m ^ m >> 29;
}
// Mixes a string in by its bytes (null apart from every string).
void VxHashText(uint64_t& h, const char* s);
// The tag of an entry point in the hash: its name hashed at compile time.
consteval uint32_t VxTag(const char* name) {
    uint32_t h = 2166136261u;
    for (; *name != '\0'; ++name)
        h = (h ^ static_cast<uint8_t>(*name)) * 16777619u;
    return h;
}

// Notes a content file the game loaded (before the loop: part of the content's hash), as the
// run's language finds it (VxLanguageFile).
void VxNoteContent(const char* path);
// Ends the list of content files (at loop start) and gives it.
const std::vector<std::string>& VxContentClose();
// Forgets the content files (when VE_Init begins).
void VxContentReset();
// Hash of these files: their paths and bytes.
uint64_t VxContentHash(const std::vector<std::string>& paths);

#pragma GCC visibility pop
