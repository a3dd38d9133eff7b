// How long DrawFrame takes to issue the calls of a busy play frame on the fake engine, and
// whether a frame allocates. Prints the median of many frames and the allocations per frame.
#include "../tests/fake_engine.h"
#include "allocation_count.h"

#include "content/u_const.h"
#include "engine/vexor.h"
#include "game/draw_frame.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

char FontToken;

// A 400 x 120 level with 10 heroes (three within talking reach of the player), every bubble
// and drop slot in use, drip sources, water and animated sprites, and a memory notice.
void BuildPlayFrame() {
    FakeEngine_Install();
    Fake.Recording = false;
    TexLevel = FakeMakeTexture(400, 120, "level");
    TexBackdrop = FakeMakeTexture(400, 120, "backdrop");
    TexCursor = FakeMakeTexture(64, 64, "cursor");
    GuiTex = FakeMakeTexture(256, 256, "gui");
    FontTex = FakeMakeTexture(224, 100, "font");
    GameFont = reinterpret_cast<VexFont*>(&FontToken);
    GameState = gsPlay;
    PlayerX = 200;
    PlayerY = 60;
    CamX = -160;
    CamY = -30;
    for (int i = 0; i < 10; ++i) {
        THero h{};
        h.X = 190 + 4 * i;
        h.Y = 60;
        h.Active = true;
        h.Hidden = i == 3;
        h.Name = "A hero with a rather long name";
        h.Hello = "Hello";
        Heroes.push_back(h);
    }
    BubbleCount = MaxBubbles;
    for (int i = 1; i <= MaxBubbles; ++i)
        Bubbles[i] = {float(1600 + i), float(480 + i % 50), -0.5f, 0.1f, 0, 2 + i % 3};
    DropCount = MaxDrops;
    for (int i = 1; i <= MaxDrops; ++i)
        Drops[i] = {float(170 + i % 60), float(40 + i % 30), 0.3f};
    DripCount = MaxDripSources;
    for (int i = 1; i <= MaxDripSources; ++i)
        DripSources[i] = {170 + 3 * i, 35, i % 40};
    for (int i = 0; i < 4; ++i)
        WaterRegs.push_back({170 + 20 * i, 70, 185 + 20 * i, 90});
    for (int i = 0; i < 6; ++i)
        AnimSprites.push_back(
            {FakeMakeTexture(64, 16, "anim"), 170 + 10 * i, 50, 16, 16, 2, uint8_t(i), 0});
    TMyMemory m{};
    m.Text = "A memory long enough to be cut in the notice at the bottom of the screen";
    m.Known = true;
    Memories.push_back(m);
    CurrentMemory = 0;
    NoticeTime = 800;
    CursorX = 320;
    CursorY = 240;
}

// Drawing entry points that do nothing: the fake engine builds an argument list for every
// call even when it does not record, so the game's own allocations are counted with these.
void SilentRect(float, float, float, float, int32_t, int32_t, int32_t) {}
void SilentCircle(float, float, float, int32_t, int32_t, int32_t, int32_t) {}
void SilentLine(float, float, float, float, int32_t, int32_t, int32_t) {}
void SilentSSprite(VexTexture*, float, float, float, float, int32_t, float, int32_t) {}
void SilentASprite(VexTexture*, float, float, float, float, int32_t, int32_t, float, int32_t) {}
void SilentCSprite(VexTexture*, float, float, float, float, const VexRect*, int32_t, float,
                   int32_t) {}
void SilentText(VexFont*, float, float, const char*, float, float, int32_t, int32_t) {}
float SilentWidth(VexFont*, const char*, float scale, float) {
    return 100 * scale;
}

void InstallSilentDrawing() {
    EngineBinding[EngineSlot("Pr2D_Rect")] = reinterpret_cast<void*>(&SilentRect);
    EngineBinding[EngineSlot("Pr2D_Circle")] = reinterpret_cast<void*>(&SilentCircle);
    EngineBinding[EngineSlot("Pr2D_Line")] = reinterpret_cast<void*>(&SilentLine);
    EngineBinding[EngineSlot("SSprite_Draw")] = reinterpret_cast<void*>(&SilentSSprite);
    EngineBinding[EngineSlot("ASprite_Draw")] = reinterpret_cast<void*>(&SilentASprite);
    EngineBinding[EngineSlot("CSprite_Draw")] = reinterpret_cast<void*>(&SilentCSprite);
    EngineBinding[EngineSlot("Text_Draw")] = reinterpret_cast<void*>(&SilentText);
    EngineBinding[EngineSlot("Text_GetWidth")] = reinterpret_cast<void*>(&SilentWidth);
}

struct Result {
    double Median, Best, P90; // microseconds per frame
    long Allocations;         // operator new calls in all measured frames
    double Frames;
};

Result Measure() {
    // Warm up: lets the reused text buffers grow to their size.
    for (int i = 0; i < 1000; ++i)
        DrawFrame();
    constexpr int Samples = 2001, FramesPerSample = 50;
    std::vector<double> perFrame(Samples);
    long allocations = 0;
    for (int s = 0; s < Samples; ++s) {
        const long before = AllocationCount.load();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < FramesPerSample; ++f)
            DrawFrame();
        const auto stop = std::chrono::steady_clock::now();
        allocations += AllocationCount.load() - before;
        perFrame[s] =
            std::chrono::duration<double, std::micro>(stop - start).count() / FramesPerSample;
    }
    std::sort(perFrame.begin(), perFrame.end());
    return {perFrame[Samples / 2], perFrame[0], perFrame[Samples * 9 / 10], allocations,
            double(Samples) * FramesPerSample};
}

void Print(const char* engine, const Result& r) {
    std::printf("  %s: median %.2f us per frame (best %.2f, 90th percentile %.2f); "
                "operator new per frame %.3f\n",
                engine, r.Median, r.Best, r.P90, double(r.Allocations) / r.Frames);
}

} // namespace

int main() {
    std::printf("DrawFrame, play state, 400 x 120 level, 10 heroes, 256 bubbles, 100 drops\n");
    BuildPlayFrame();
    const Result fake = Measure();
    Print("fake engine, not recording", fake);
    BuildPlayFrame();
    InstallSilentDrawing();
    const Result silent = Measure();
    Print("silent drawing calls", silent);
    const bool fast = fake.Median < 20.0;
    std::printf("  median under 20 us on the fake engine: %s\n", fast ? "yes" : "NO");
    std::printf("  the game's own allocations per frame: %ld in %.0f frames\n", silent.Allocations,
                silent.Frames);
    return fast && silent.Allocations == 0 ? 0 : 1;
}
