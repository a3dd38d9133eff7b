// The engine binding: loads the engine library, fills the entry-point table, and sets the
// floating-point environment before the game starts.
#include "vexor.h"

#include "platform.h"

#include <cfenv>
#if defined(_MSC_VER)
#include <float.h>
#endif
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>
#define VEXOR_HAVE_X86 1
#endif

void* EngineModule = nullptr;
void* EngineBinding[EngineSlotCount] = {};

void LoadEngine(const char* path) {
    EngineModule = PlatformOpenLibrary(PlatformLibraryPath(path).c_str());
    if (EngineModule == nullptr) {
        PlatformShowError("Error while loading VEXOR Engine", "Error");
        return;
    }
    for (int i = 0; i < EngineSlotCount; ++i) {
        const std::string name(EngineNames[i]);
        EngineBinding[i] = PlatformFindSymbol(EngineModule, name.c_str());
    }
}

int32_t VolumeLevel(uint8_t percent) {
    return int32_t(percent) * 50 - 5000;
}

void SetGameFloatingPoint() {
#if defined(_MSC_VER)
    // Every exception masked, on x87 and SSE alike.
    _controlfp(_MCW_EM, _MCW_EM);
#elif defined(VEXOR_HAVE_X86)
    // x87: all six exceptions masked, 64-bit extended precision, round to nearest.
    const uint16_t control = 0x133F;
    __asm__ volatile("fldcw %0" : : "m"(control));
    // SSE: every exception masked, rounding to nearest.
    _mm_setcsr((_mm_getcsr() | 0x1F80u) & ~0x6000u);
#endif
    std::fesetround(FE_TONEAREST);
}

namespace {
// Runs when the binding module is initialised, before the program's entry.
struct FloatingPointAtStart {
    FloatingPointAtStart() { SetGameFloatingPoint(); }
} floatingPointAtStart;
} // namespace
