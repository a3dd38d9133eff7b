// The entry points of the engine contract: the engine library we build exports every one the
// game must have, the fake engine fills the slot of every one the binding resolves, and an
// engine without the optional ones leaves their slots null while the game goes on.
#include "content/u_const.h"
#include "engine/platform.h"
#include "engine/vexor.h"
#include "fake_engine.h"
#include "game/fast_tick.h"
#include "game/u_game.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The binding's slot of an entry point, or -1 when the binding has none for it.
int SlotOf(const char* name) {
    for (int i = 0; i < EngineSlotCount; ++i)
        if (EngineNames[i] == name) return i;
    return -1;
}

TEST(EntryPoints, EveryOneTheGameMustHaveHasASlotInTheBinding) {
    for (const TEntryPoint& e : EntryPoints) {
        if (!e.Optional) {
            EXPECT_GE(SlotOf(e.Name), 0) << e.Name;
        }
    }
}

#ifdef VEXOR_LIBRARY
TEST(EntryPoints, OurEngineLibraryExportsEveryOneTheGameMustHave) {
    void* library = PlatformOpenLibrary(VEXOR_LIBRARY);
    ASSERT_NE(library, nullptr) << VEXOR_LIBRARY;
    for (const TEntryPoint& e : EntryPoints) {
        if (!e.Optional) {
            EXPECT_NE(PlatformFindSymbol(library, e.Name), nullptr) << e.Name;
        }
    }
    // The clock and the language are optional, but ours has them: the replays' seed comes from
    // the one, and the player's language from the other.
    EXPECT_NE(PlatformFindSymbol(library, "U_GetTime"), nullptr);
    EXPECT_NE(PlatformFindSymbol(library, "U_GetLanguage"), nullptr);
}
#endif

TEST(EntryPoints, TheFakeEngineFillsTheSlotOfEveryOneAndNoOther) {
    FakeEngine_Install();
    int filled = 0, expected = 0;
    for (void* slot : EngineBinding)
        filled += slot != nullptr;
    for (const TEntryPoint& e : EntryPoints) {
        const int slot = SlotOf(e.Name);
        if (slot < 0) continue; // an optional entry point the binding does not resolve
        ++expected;
        EXPECT_NE(EngineBinding[slot], nullptr) << e.Name;
    }
    EXPECT_EQ(filled, expected);
    FakeEngine_Uninstall();
}

TEST(EntryPoints, WithoutTheOptionalOnesTheIntroEndsAndPlayGoesOn) {
    FakeEngine_Install();
    for (const TEntryPoint& e : EntryPoints)
        if (e.Optional && SlotOf(e.Name) >= 0) EngineBinding[SlotOf(e.Name)] = nullptr;
    // The last card's last tick: the seed is taken from a clock that reads 0.
    IntroCard = LogoCount - 1;
    IntroTicks = Logos[LogoCount].Duration;
    FastTick();
    EXPECT_EQ(GameState, gsPlay);
    EXPECT_EQ(FakeCount("U_GetTime"), 0);
    for (int i = 0; i < 10; ++i)
        FastTick();
    EXPECT_EQ(GameState, gsPlay);
    FakeEngine_Uninstall();
}

} // namespace
