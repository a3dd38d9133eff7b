// Fuzz target: the story loader on an arbitrary story file, on the fake engine with its
// recording off. Checks the collections the loader leaves behind.
#include "content/story.h"
#include "content/u_const.h"
#include "fake_engine.h"
#include "fuzz_files.h"
#include "game/u_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakeEngine_Install();
    Fake.Recording = false;
    FuzzWriteFile("Other/story.ini", data, size);
    LoadStoryFrom(FuzzDataDir(), "story");
    // The counts are cut to their capacities and every sprite got a texture.
    for (size_t n :
         {Memories.size(), MemZones.size(), AnimSprites.size(), Heroes.size(), WaterRegs.size()})
        if (n > size_t(MaxStoryElements)) std::abort();
    for (const TMyMemory& m : Memories)
        if (m.Known || m.Questions.size() > size_t(MaxStoryQuestions)) std::abort();
    for (const THero& h : Heroes)
        if (!h.Active || h.Answers.size() > size_t(MaxStoryQuestions)) std::abort();
    for (const TAnimSprite& a : AnimSprites)
        if (a.Tex == nullptr) std::abort();
    if (CurrentMemory != -1 || NoticeTime != 1600) std::abort();
    return 0;
}
