// Benchmark of the simulation: the cost of one fast tick and one slow tick in the play state
// with full bubble and drop stores, on an engine that does nothing, and a count of the heap
// allocations made while ticking. Figures go to docs/benchmarks.md, section "Simulation".
//
// The level is built here, 400 x 120 cells: a floor, walls, a pool and 25 drip sources.
#include "allocation_count.h"
#include "base/u_base.h"
#include "content/u_const.h"
#include "engine/vexor.h"
#include "game/fast_tick.h"
#include "game/slow_tick.h"
#include "game/u_game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// The engine: maths as its contract says, the right arrow held, everything else a no-op
// (an empty slot does nothing and returns zero).
float NoCos(int32_t a) {
    return float(std::cos(a * 3.14159265358979323846 / 180));
}
float NoSin(int32_t a) {
    return float(std::sin(a * 3.14159265358979323846 / 180));
}
float NoDistance(float x1, float y1, float x2, float y2) {
    return float(std::hypot(double(x1) - x2, double(y1) - y2));
}
int32_t NoFindAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2 && y1 == y2) return 0;
    const int32_t a = int32_t(
        std::lround(std::atan2(double(y1) - y2, double(x1) - x2) * 180 / 3.14159265358979323846));
    return ((a % 360) + 360) % 360;
}
bool NoKeyDown(uint8_t key) {
    return key == 39;
}

void InstallEngine() {
    for (void*& slot : EngineBinding)
        slot = nullptr;
    EngineBinding[EngineSlot("M_Cos")] = reinterpret_cast<void*>(&NoCos);
    EngineBinding[EngineSlot("M_Sin")] = reinterpret_cast<void*>(&NoSin);
    EngineBinding[EngineSlot("M_Distance")] = reinterpret_cast<void*>(&NoDistance);
    EngineBinding[EngineSlot("M_FindAngle")] = reinterpret_cast<void*>(&NoFindAngle);
    EngineBinding[EngineSlot("Key_Down")] = reinterpret_cast<void*>(&NoKeyDown);
}

constexpr int LevelW = 400, LevelH = 120;

// The level, the pool, the drip sources, the player under water and both stores full.
void BuildScene() {
    ResetGame();
    LevelGrid.Width = LevelW;
    LevelGrid.Height = LevelH;
    LevelGrid.Cells.assign(size_t(LevelW) * LevelH, 0);
    for (int x = 0; x < LevelW; ++x)
        for (int y = 110; y < LevelH; ++y)
            LevelGrid.Cells[size_t(y) * LevelW + x] = 1;
    for (int y = 0; y < LevelH; ++y) {
        LevelGrid.Cells[size_t(y) * LevelW] = 1;
        LevelGrid.Cells[size_t(y) * LevelW + LevelW - 1] = 1;
    }
    WaterRegs.push_back(TWaterReg{20, 100, 60, 109});
    WaterRegs.push_back(TWaterReg{100, 60, 300, 109});
    for (int i = 1; i <= MaxDripSources; ++i)
        DripSources[i] = TDripSource{10 + i * 14, 2, 40};
    DripCount = MaxDripSources;
    GameState = gsPlay;
    PlayerX = StartX = 150;
    PlayerY = StartY = 90;
    InWater = true;
    WaterRegion = 1;
    CamX = 0; // far from its target: it moves every tick
    CamY = 0;
    RandomSeed(1);
    for (int i = 1; i <= MaxBubbles; ++i)
        Bubbles[i] = TBubble{float((110 + i % 180) * TileSize),
                             float(105 * TileSize),
                             float(Random(100) / 200.0),
                             float((Random(100) - 50) / 200.0),
                             1,
                             Random(2) + 1};
    BubbleCount = MaxBubbles;
    for (int i = 1; i <= MaxDrops; ++i)
        Drops[i] = TDrop{float(5 + i * 3), float(3 + i % 7), 0.4f};
    DropCount = MaxDrops;
}

// What a batch of ticks changes, put back before each batch.
struct Snapshot {
    TBubble Bubbles[MaxBubbles + 1];
    TDrop Drops[MaxDrops + 1];
    TDripSource Sources[MaxDripSources + 1];
    int32_t BubbleCount, DropCount;
    float PlayerX, PlayerY, PlayerSpeedY, CamX, CamY;
};

Snapshot Saved;

void Save() {
    std::copy(std::begin(Bubbles), std::end(Bubbles), Saved.Bubbles);
    std::copy(std::begin(Drops), std::end(Drops), Saved.Drops);
    std::copy(std::begin(DripSources), std::end(DripSources), Saved.Sources);
    Saved.BubbleCount = BubbleCount;
    Saved.DropCount = DropCount;
    Saved.PlayerX = PlayerX;
    Saved.PlayerY = PlayerY;
    Saved.PlayerSpeedY = PlayerSpeedY;
    Saved.CamX = CamX;
    Saved.CamY = CamY;
}

void Restore() {
    std::copy(std::begin(Saved.Bubbles), std::end(Saved.Bubbles), Bubbles);
    std::copy(std::begin(Saved.Drops), std::end(Saved.Drops), Drops);
    std::copy(std::begin(Saved.Sources), std::end(Saved.Sources), DripSources);
    BubbleCount = Saved.BubbleCount;
    DropCount = Saved.DropCount;
    PlayerX = Saved.PlayerX;
    PlayerY = Saved.PlayerY;
    PlayerSpeedY = Saved.PlayerSpeedY;
    CamX = Saved.CamX;
    CamY = Saved.CamY;
    WaterTicks = 0;
    GameState = gsPlay;
}

// Median nanoseconds per call of tick over rounds of batch calls, each from the saved scene.
double MedianNs(void (*tick)(), int rounds, int batch, int32_t* minBubbles, int32_t* minDrops) {
    std::vector<double> perTick;
    perTick.reserve(size_t(rounds));
    *minBubbles = MaxBubbles;
    *minDrops = MaxDrops;
    for (int r = 0; r < rounds; ++r) {
        Restore();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i)
            tick();
        const auto t1 = std::chrono::steady_clock::now();
        perTick.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / batch);
        *minBubbles = std::min(*minBubbles, BubbleCount);
        *minDrops = std::min(*minDrops, DropCount);
    }
    std::nth_element(perTick.begin(), perTick.begin() + rounds / 2, perTick.end());
    return perTick[size_t(rounds / 2)];
}

} // namespace

int main() {
    InstallEngine();
    BuildScene();
    Save();

    int32_t fastBubbles = 0, fastDrops = 0, slowBubbles = 0, slowDrops = 0;
    const double fastNs = MedianNs(FastTick, 3000, 100, &fastBubbles, &fastDrops);
    const double slowNs = MedianNs(SlowTick, 3000, 20, &slowBubbles, &slowDrops);
    std::printf("level %d x %d built in code, 256 bubbles, 100 drops, 25 drip sources\n", LevelW,
                LevelH);
    std::printf("FastTick (play, under water, walking, camera moving): median %.0f ns per tick"
                " (bubbles never below %d in a batch)\n",
                fastNs, fastBubbles);
    std::printf("SlowTick (play, drops falling, sources dripping): median %.0f ns per tick"
                " (drops never below %d in a batch)\n",
                slowNs, slowDrops);

    // Allocations: a long free run with everything the ticks do (bubbles dying, drops landing
    // and sounding, sources refilling, the player walking out of the pool, back in after each
    // respawn, drowning, the rewind and the respawn with its music).
    Restore();
    int rewinds = 0;
    // The counter itself counts: one allocation seen, then start from zero.
    long before = AllocationCount.load();
    std::vector<int> probe(4, 1);
    const int probeSum = probe[0] + probe[3];
    if (AllocationCount.load() - before != 1 || probeSum != 2) {
        std::printf("FAIL: the allocation counter does not count\n");
        return 1;
    }
    before = AllocationCount.load();
    for (int i = 0; i < 200000; ++i) {
        const int32_t before = GameState;
        FastTick();
        if (i % 6 == 0) SlowTick();
        if (before == gsPlay && GameState == gsRewind) ++rewinds;
    }
    const long allocations = AllocationCount.load() - before;
    std::printf("allocations in 200000 fast ticks and 33334 slow ticks (%d rewinds): %ld\n",
                rewinds, allocations);
    const bool ok = fastNs < 2000 && allocations == 0;
    std::printf("%s\n", ok ? "OK: under 2 microseconds per fast tick, no allocation"
                           : "FAIL: over 2 microseconds per fast tick or allocations in a tick");
    return ok ? 0 : 1;
}
