// Fuzz target: the INI reader and the integer rule on arbitrary bytes.
#include "content/ini.h"
#include "content/story.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TIniFile ini;
    IniParse(text, ini);
    // Every value the parser kept must be found again under its own names, cleaned and cut.
    for (const TIniEntry& e : ini.Entries) {
        if (e.Value.size() > IniMaxValue) std::abort();
        if (!IniHasKey(ini, e.Section, e.Key)) std::abort();
        const std::string v = IniRead(ini, e.Section, e.Key, "\x01missing");
        if (v.size() > IniMaxValue) std::abort();
        int32_t strict = 0;
        const int32_t loose = StrToIntDef(v, 7);
        if (StrToIntCheck(v, strict) && strict != loose) std::abort();
        LinesFromBars(v);
    }
    // The keys the story loader asks for, against whatever the input holds.
    for (const char* key : {"ItemsCount", "MemsCount", "ACount", "HeroesCount", "WaterRegs"})
        StrToIntDef(IniRead(ini, "Main", key, "0"), 0);
    // The integer rule on the raw bytes as well.
    int32_t out = 0;
    const bool ok = StrToIntCheck(text, out);
    if (ok && StrToIntDef(text, 3) != out) std::abort();
    return 0;
}
