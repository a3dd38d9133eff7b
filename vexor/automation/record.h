// Recording: the player's input with its times into every recording being written (VEXOR_RECORD's
// file and the running session's), and the call trace (VEXOR_TRACE). The game's input reaches
// the platform through here, so that whatever the game is given is also recorded.
#pragma once

#include <cstdint>
#include <cstdio>

#pragma GCC visibility push(hidden)

// Opens VEXOR_RECORD's and VEXOR_TRACE's files, when those are set (when VE_Init begins).
void VxRecordStart();
// Writes the `end` line at loop ms t into every recording, and closes VEXOR_RECORD's and
// VEXOR_TRACE's files (the session's is the session's to close).
void VxRecordStop(int64_t t);
// The running session's recording, which is written beside VEXOR_RECORD's, or null; the session
// opens it and hands it here, and takes it back (null) before it closes it.
void VxRecordSessionInto(FILE* file);
FILE* VxSessionFile();

// Writes one line into every recording.
[[gnu::format(printf, 1, 2)]] void VxRecordf(const char* format, ...);
// Pushes VEXOR_RECORD's file to the system (each second, so that a killed run keeps it).
void VxFlushRecord();
// Writes one trace line at the current loop time: the call's name and its formatted arguments.
void VxTrace(const char* call, const char* args);

// The game's input, applied and recorded at the current loop time: a key going down or up, the
// pointer moving (clamped onto the screen), a mouse button. What is nothing to the game (the
// release of a key it does not hold, a move to where the pointer is) is not recorded.
void VxKeyEvent(uint8_t key, bool down);
void VxMouseMove(int x, int y);
void VxMouseButton(int button, bool down);

#pragma GCC visibility pop
