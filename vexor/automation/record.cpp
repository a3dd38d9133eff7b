// Recording the game's input and tracing the calls of sound, music and quitting.
#include "vexor/automation/record.h"

#include "vexor/clock/schedule.h"
#include "vexor/platform/input.h"

#include <cstdarg>
#include <cstdlib>
#include <initializer_list>

namespace {

// Everything the recording keeps.
struct RecordState {
    FILE* record = nullptr;  // VEXOR_RECORD's file
    FILE* session = nullptr; // the running session's recording
    FILE* trace = nullptr;   // VEXOR_TRACE's file
};
RecordState Recording;

// An automation variable's value, or null when it is unset or empty.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

// Writes one event line at the current time.
void Record(const char* verb, int a, int b, bool two) {
    if (two)
        VxRecordf("%lld %s %d %d\n", static_cast<long long>(VxNowMs()), verb, a, b);
    else
        VxRecordf("%lld %s %d\n", static_cast<long long>(VxNowMs()), verb, a);
}

} // namespace

void VxRecordStart() {
    // Written in binary mode, so that a trace or a recording has the same bytes (line ends
    // included) on every system and two runs compare line for line.
    if (const char* record = Env("VEXOR_RECORD")) Recording.record = std::fopen(record, "wb");
    if (const char* trace = Env("VEXOR_TRACE")) Recording.trace = std::fopen(trace, "wb");
}

void VxRecordStop(int64_t t) {
    VxRecordf("%lld end\n", static_cast<long long>(t));
    if (Recording.record != nullptr) std::fclose(Recording.record);
    if (Recording.trace != nullptr) std::fclose(Recording.trace);
    Recording.record = Recording.trace = nullptr;
}

void VxRecordSessionInto(FILE* file) {
    Recording.session = file;
}

FILE* VxSessionFile() {
    return Recording.session;
}

void VxRecordf(const char* format, ...) {
    for (FILE* f : {Recording.record, Recording.session}) {
        if (f == nullptr) continue;
        va_list args;
        va_start(args, format);
        std::vfprintf(f, format, args);
        va_end(args);
    }
}

void VxFlushRecord() {
    if (Recording.record != nullptr) std::fflush(Recording.record);
}

void VxTrace(const char* call, const char* args) {
    if (Recording.trace == nullptr) return;
    std::fprintf(Recording.trace, "%lld %s%s%s\n", static_cast<long long>(VxNowMs()), call,
                 args[0] != '\0' ? " " : "", args);
    std::fflush(Recording.trace);
}

void VxKeyEvent(uint8_t key, bool down) {
    if (VxApplyKey(key, down)) Record(down ? "down" : "up", key, 0, false);
}

void VxMouseMove(int x, int y) {
    if (VxApplyMove(&x, &y)) Record("move", x, y, true);
}

void VxMouseButton(int button, bool down) {
    if (VxApplyButton(button, down)) Record(down ? "press" : "release", button, 0, false);
}
