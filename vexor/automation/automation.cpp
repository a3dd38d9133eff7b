// Automation as the loop meets it: start, the recording's header, each second's check, stop.
#include "vexor/automation/automation.h"

#include "vexor/automation/checks.h"
#include "vexor/automation/record.h"
#include "vexor/automation/replay.h"
#include "vexor/automation/replay_file.h"
#include "vexor/automation/session.h"
#include "vexor/clock/schedule.h"
#include "vexor/platform/input.h"
#include "vexor/platform/save_file.h"

#include <string>
#include <vector>

namespace {

// The last whole second marked (its check written), 0 for none.
struct SecondsState {
    int64_t lastMark = 0;
};
SecondsState Seconds;

} // namespace

void VxAutomationStart() {
    VxReplayStart();
    VxRecordStart();
    VxContentReset();
}

void VxAutomationLoopStart() {
    // The content is what the game loaded before its loop; the calls count from here.
    const std::vector<std::string>& files = VxContentClose();
    uint64_t content = VxContentHash(files);
    Seconds.lastMark = 0;
    VxSetHoldShortPresses(!VxReplaying() || VxReplayHasHeader());
    VxRecordf("#!vexor-replay %d %s %016llx\n", ReplayFormat, VxVersion,
              static_cast<unsigned long long>(content));
    VxRecordf("#!language %s\n", VxContentLanguage());
    for (const std::string& f : files)
        VxRecordf("#!file %s\n", f.c_str());
    VxRecordf("# time_ms event arguments\n");
    VxFlushRecord();
    VxSessionSync();
    VxReplayCompare(content);
}

bool VxNewSecond(int64_t t) {
    // Each second once (the end of a catch-up marks the second it goes on from).
    if (t == 0 || t % 1000 != 0 || t == Seconds.lastMark) return false;
    Seconds.lastMark = t;
    return true;
}

void VxSecondMark(int64_t t, uint64_t hash) {
    VxRecordf("%lld check %016llx\n", static_cast<long long>(t),
              static_cast<unsigned long long>(hash));
    VxFlushRecord();
    VxSessionSync();
    if (VxCatchingUp()) {
        VxSessionCheck(t, hash);
        return;
    }
    VxReplayCheck(t, hash);
}

void VxAutomationStop() {
    VxRecordStop(VxNowMs());
    VxReplayStop();
}
