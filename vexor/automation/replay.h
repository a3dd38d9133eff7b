// Replaying: VEXOR_REPLAY's events applied on the virtual clock, its shots written into
// VEXOR_SHOTS, and its checks compared with this run's calls second by second.
#pragma once

#include <cstdint>

#pragma GCC visibility push(hidden)

// Reads VEXOR_REPLAY's file and VEXOR_SHOTS (when VE_Init begins); replaying when one is set.
void VxReplayStart();
// True while a replay drives the loop (VEXOR_REPLAY was given when the loop started); inline,
// as every step asks.
extern const bool& VxReplayingView;
inline bool VxReplaying() {
    return VxReplayingView;
}
// True when the replay has a header of the current format (with checks, and short presses held).
bool VxReplayHasHeader();
// The language the replay was recorded in, as its header names it ("ru" for a header that names
// none); null without a replay or without a header.
const char* VxReplayLanguage();
// As the loop starts: says on standard error when the replay was recorded on another engine or
// on other content (it is played all the same).
void VxReplayCompare(uint64_t content);
// Applies the events due at virtual time t, before the step's timers and frame (input) or after
// them (shots). Both return false once the replay has ended.
bool VxReplayInput(int64_t t);
bool VxReplayMarks(int64_t t);
// At a whole second: compares the hash of the calls of the second that ended with the replay's
// check of it; the first that differs is the second the replay diverged at.
void VxReplayCheck(int64_t t, uint64_t hash);
// The first second whose calls differed from the replay's, or -1.
int64_t VxReplayDivergedAt();
// After a continued session's catch-up: passes over the replay's events before step t.
void VxReplaySkipTo(int64_t t);
// At loop end: the replay is over.
void VxReplayStop();

#pragma GCC visibility pop
