// The replay file: one event a line with its time in ms of the loop's clock, a header naming the
// engine's version and the content's hash, the language the game was played in, and the
// content's files. Recordings, replays and the player's sessions are all of this format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#pragma GCC visibility push(hidden)

// One replay event.
struct VxEvent {
    int64_t time;  // ms of virtual clock since the loop started
    int kind;      // VxEv* below
    int a, b;      // key or button; x and y of a move
    uint64_t hash; // a check: the hash of the calls of the second before `time`
    char name[64]; // shot name
};
constexpr int VxEvDown = 0, VxEvUp = 1, VxEvMove = 2, VxEvPress = 3, VxEvRelease = 4, VxEvShot = 5,
              VxEvEnd = 6, VxEvCheck = 7;
// The engine's version, written into recordings; and the format of the replay files it writes.
constexpr char VxVersion[] = "1.2";
constexpr int ReplayFormat = 2;
// The latest time a replay's event may have, in ms (100 hours): a later one is damage.
constexpr int64_t MaxReplayMs = 360'000'000;

// Reads one line of a replay file into `line`; false at the end of the file. A line longer
// than the buffer is passed over whole and given empty, with `too_long` set.
bool VxReadLine(FILE* in, char* line, size_t size, bool* too_long);
// Parses one line of a replay file into `ev`; false for a comment, blank or bad line.
bool VxParseEventLine(const char* line, VxEvent* ev);
// Parses a header line of the current format: the engine version and the content hash.
bool VxParseHeader(const char* line, char* version, size_t size, uint64_t* content);
// Parses a "#!file PATH" line of the header.
bool VxParseFileLine(const char* line, std::string* path);
// Parses a "#!language CODE" line of the header into `code` (3 bytes): false for any other line
// and for a code that is not two lowercase letters. A header without one was recorded before
// recordings named their language: in Russian.
bool VxParseLanguageLine(const char* line, char code[3]);

#pragma GCC visibility pop
