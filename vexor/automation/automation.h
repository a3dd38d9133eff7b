// Automation as a whole, as the loop meets it: started when VE_Init begins, its header written as
// the loop starts, each whole second checked and recorded, stopped when the loop ends.
#pragma once

#include <cstdint>

#pragma GCC visibility push(hidden)

// When VE_Init begins: reads the automation variables, loads the replay, opens the recording and
// the trace, forgets the content of an earlier run.
void VxAutomationStart();
// After the loading procedure, as the loop starts: closes the list of content, writes the
// recording's header, and compares a replay's header with this run.
void VxAutomationLoopStart();
// At each step of the loop, before its input: true once at each whole second after the first
// step (the end of a catch-up marks the second it goes on from).
bool VxNewSecond(int64_t t);
// At a new second t: writes the check of the second that ended (the hash of the game's calls in
// it) into the recordings and compares it with the continued session's or the replay's.
void VxSecondMark(int64_t t, uint64_t calls_hash);
// When the loop ends: the `end` line, and the files closed.
void VxAutomationStop();

#pragma GCC visibility pop
