// The loop's schedule: procedures, timers, the loop's time and frames.
#include "vexor/clock/schedule.h"

namespace {

// One timer of Timer_Create.
struct Timer {
    void (*proc)();   // called at each interval
    int64_t interval; // ms, at least 1
    int64_t start;    // loop ms at creation; it fires at the multiples of interval after it
};

// Everything the schedule keeps.
struct ScheduleState {
    void (*procs[ProcKinds])() = {}; // the game's procedures by kind
    Timer timers[MaxTimers] = {};    // in creation order
    int timerCount = 0;
    bool running = false;       // VE_Init runs its loop
    bool stopping = false;      // the loop ends after the running procedure
    bool stoppedByGame = false; // the game's VE_Quit asked it to
    int64_t nowMs = 0;          // loop ms of the step running
    int64_t frames = 0;         // frames since the loop started
};
ScheduleState Schedule;

} // namespace

const int64_t& VxNowMsView = Schedule.nowMs;
const bool& VxLoopStoppingView = Schedule.stopping;

void VxSetProcedure(int32_t kind, void (*proc)()) {
    if (kind >= 0 && kind < ProcKinds) Schedule.procs[kind] = proc;
}

void VxRunProcedure(int32_t kind) {
    if (kind >= 0 && kind < ProcKinds && Schedule.procs[kind] != nullptr) Schedule.procs[kind]();
}

int32_t VxAddTimer(void (*proc)(), int32_t interval_ms) {
    ScheduleState& s = Schedule;
    if (proc == nullptr || s.timerCount >= MaxTimers) return 0;
    Timer& tm = s.timers[s.timerCount++];
    tm.proc = proc;
    tm.interval = interval_ms < 1 ? 1 : interval_ms;
    tm.start = s.running ? s.nowMs : 0;
    return s.timerCount;
}

void VxRunTimersDueAt(int64_t t) {
    ScheduleState& s = Schedule;
    for (int i = 0; i < s.timerCount && !s.stopping; ++i) {
        const Timer& tm = s.timers[i];
        if (t > tm.start && t % tm.interval == 0 && tm.proc != nullptr) tm.proc();
    }
}

int64_t VxLongestTimer() {
    int64_t longest = 0;
    for (int i = 0; i < Schedule.timerCount; ++i)
        if (Schedule.timers[i].interval > longest) longest = Schedule.timers[i].interval;
    return longest;
}

int64_t VxNextBusyStep(int64_t t) {
    int64_t next = (t + FrameMs - 1) / FrameMs * FrameMs;
    for (int i = 0; i < Schedule.timerCount; ++i) {
        const Timer& tm = Schedule.timers[i];
        int64_t due = (t + tm.interval - 1) / tm.interval * tm.interval;
        if (due <= tm.start) due = (tm.start / tm.interval + 1) * tm.interval;
        if (due < next) next = due;
    }
    return next;
}

void VxTimersFromStart() {
    for (int i = 0; i < Schedule.timerCount; ++i)
        Schedule.timers[i].start = 0;
}

void VxLoopBegins() {
    Schedule.running = true;
    Schedule.stopping = false;
    Schedule.stoppedByGame = false;
    Schedule.nowMs = 0;
    Schedule.frames = 0;
}

void VxLoopEnded() {
    Schedule.timerCount = 0;
    Schedule.running = false;
}

bool VxLoopRunning() {
    return Schedule.running;
}

void VxStopLoop(bool by_game) {
    if (by_game) Schedule.stoppedByGame = true;
    Schedule.stopping = true;
}

bool VxStoppedByGame() {
    return Schedule.stoppedByGame;
}

void VxSetNowMs(int64_t t) {
    Schedule.nowMs = t;
}

int64_t VxFrameCount() {
    return Schedule.frames;
}

void VxCountFrame() {
    ++Schedule.frames;
}
