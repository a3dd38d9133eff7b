// The player's movement and the water: the play-state steps of the fast tick after the camera.
#include "player.h"

#include "base/u_base.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "drawing.h"
#include "engine/vexor.h"
#include "keys.h"
#include "rewind.h"
#include "rules.h"
#include "u_game.h"

namespace {

// A bubble's gain of upward speed, level pixels per fast tick, each fast tick.
constexpr double BubbleLift = 0.004;
// Bubbles of a burst on entering or leaving the water; fast ticks between breath bubbles.
constexpr int BurstBubbles = 10;
constexpr int32_t BreathTicks = 25;
// Fast ticks between two gasps once the breath runs short.
constexpr int32_t GaspEveryTicks = 100;

// Whether the cell reads solid.
bool Solid(int32_t x, int32_t y) {
    return LevelCell(x, y) == 1;
}

// The column beside the body (the rows above the feet up to the head) holds no solid cell.
bool SideFree(int32_t column, int32_t ry) {
    return !Solid(column, ry - 1) && !Solid(column, ry - 2) && !Solid(column, ry - HeadRows);
}

// Every bubble rises once; one that reaches its region's top row dies.
void MoveBubbles() {
    int32_t i = 1;
    while (i <= BubbleCount) {
        TBubble& b = Bubbles[i];
        b.VY = static_cast<float>(double(b.VY) - BubbleLift);
        b.Y = static_cast<float>(double(b.Y) + double(b.VY));
        b.X = static_cast<float>(double(b.X) + double(b.VX));
        const bool dies =
            !IsWaterRegion(b.Region) || double(b.Y) <= double(WaterRegs[b.Region].Y1) * TileSize;
        if (dies) {
            Bubbles[i] = Bubbles[BubbleCount];
            BubbleCount -= 1;
        } else {
            i += 1;
        }
    }
}

// A burst of ten bubbles at the player's feet, on entering or leaving the water.
void BubbleBurst() {
    for (int n = 0; n < BurstBubbles; ++n)
        AddSplashBubble(static_cast<float>(TileSize * double(PlayerX)),
                        static_cast<float>(TileSize * (double(PlayerY) + 1)), WaterRegion);
}

// Finds the water region the player is in and handles entering and leaving it.
void WaterTest() {
    bool inside = false;
    for (int32_t r = 0; r < static_cast<int32_t>(WaterRegs.size()); ++r) {
        if (InRegion(WaterRegs[r], PlayerX, PlayerY)) {
            inside = true;
            WaterRegion = r;
            break;
        }
    }
    if (inside == InWater) return;
    InWater = inside;
    Snd_Play(SndWater, 0, 0, 0, 0);
    if (inside) {
        Snd_Play(SndInWater, 0, 0, 0, 1);
        Snd_ChangeParam(SndEfforts, 0, 0, VolumeLevel(0), 0);
        Tex_Filter(&TexLevel, TexFilterSoft);
        Tex_Filter(&TexBackdrop, TexFilterSoft);
    } else {
        if (WaterTicks >= GaspTicks) Snd_Play(SndEfforts, 0, 0, 0, 0);
        WaterTicks = 0;
        Snd_Stop(SndInWater);
        DryFilters();
    }
    BubbleBurst();
}

// Floating, holding the breath, breath bubbles and drowning.
void Dive() {
    const bool nearSurface =
        IsWaterRegion(WaterRegion) && WaterRegs[WaterRegion].Y1 + SurfaceRows > double(PlayerY);
    if (nearSurface)
        PlayerSpeedY = static_cast<float>(double(PlayerSpeedY) / SurfaceDrag);
    else
        PlayerSpeedY = static_cast<float>(double(PlayerSpeedY) - WaterLift);
    WaterTicks += 1;
    if (WaterTicks % GaspEveryTicks == 0 && WaterTicks >= GaspTicks) Snd_Play(SndDow, 0, 0, 0, 0);
    if (WaterTicks % BreathTicks == 0)
        AddBubble(static_cast<float>(TileSize * double(PlayerX)),
                  static_cast<float>(TileSize * (double(PlayerY) - 4)), 0, 0, WaterRegion);
    if (WaterTicks >= DrownTicks) RewindAfterDrowning();
}

// One walking move by dx cells; a solid cell at the feet lifts the player one row.
void WalkBy(double dx, int32_t& rx, int32_t ry) {
    PlayerX = static_cast<float>(double(PlayerX) + dx);
    rx = Round(PlayerX);
    if (Solid(rx, ry)) PlayerY = static_cast<float>(double(PlayerY) - 1);
}

// Landing, a fatal fall, or gravity.
void Ground(int32_t rx, int32_t ry) {
    const bool solidBelow = Solid(rx, ry + 1);
    if (solidBelow && PlayerSpeedY > 0) {
        const double speed = PlayerSpeedY;
        if (speed > LoudLanding && speed < FatalSpeed) Snd_Play(SndJump, 0, 0, 0, 0);
        if (speed > FatalSpeed) RewindAfterFatalFall();
        PlayerSpeedY = 0;
    } else if (!solidBelow && !InWater) {
        PlayerSpeedY = static_cast<float>(double(PlayerSpeedY) + Gravity);
    }
}

} // namespace

void AddBubble(float x, float y, float vy, float vx, int32_t region) {
    if (BubbleCount >= MaxBubbles) return;
    BubbleCount += 1;
    Bubbles[BubbleCount] = TBubble{x, y, vy, vx, region, Random(TileSize / 4) + 1};
}

void AddSplashBubble(float x, float y, int32_t region) {
    const float vy = static_cast<float>(Random(100) / 200.0);
    const float vx = static_cast<float>((Random(100) - 50) / 200.0);
    AddBubble(x, y, vy, vx, region);
}

void AddDrop(float x, float y, float speed) {
    if (DropCount >= MaxDrops) return;
    DropCount += 1;
    Drops[DropCount] = TDrop{x, y, speed};
}

void PlayerTick() {
    // Vertical motion; RY stays for the whole tick.
    PlayerY = static_cast<float>(double(PlayerY) + double(PlayerSpeedY));
    int32_t rx = Round(PlayerX);
    const int32_t ry = Round(PlayerY);

    // Falling cry.
    if (!FallCried && PlayerSpeedY > FatalSpeed) {
        FallCried = true;
        Snd_Play(SndOo, 0, VolumeLevel(100), 0, 0);
    }

    // Bubbles.
    MoveBubbles();

    // Water test.
    WaterTest();

    // Diving.
    if (InWater) Dive();

    // Walking, left first, then right.
    if ((Key_Down(KeyLeft) || Key_Down(KeyA)) && SideFree(rx - 1, ry)) WalkBy(-WalkStep, rx, ry);
    if ((Key_Down(KeyRight) || Key_Down(KeyD)) && SideFree(rx + 1, ry)) WalkBy(WalkStep, rx, ry);

    // Ground.
    Ground(rx, ry);

    // Ceiling.
    if (Solid(rx, ry - HeadRows) && PlayerSpeedY < 0) PlayerSpeedY = 0;

    // Notice countdown.
    if (NoticeTime > 0) NoticeTime -= 1;

    // Speed limit.
    if (PlayerSpeedY > MaxSpeed) PlayerSpeedY = float(MaxSpeed);
    if (PlayerSpeedY < -MaxSpeed) PlayerSpeedY = float(-MaxSpeed);
}
