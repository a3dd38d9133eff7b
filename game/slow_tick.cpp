// The slow tick: every 64 ms it runs the play state's slower work (ending countdown,
// animation, heroes, memory zones, keys, drips and drops), the memory screen's Esc and the
// ending's countdown from one screen to the next.
#include "slow_tick.h"
#include "base/u_base.h"

#include "content/u_const.h"
#include "content/u_util.h"
#include "engine/vexor.h"
#include "keys.h"
#include "overlays.h"
#include "player.h"
#include "sound.h"
#include "u_game.h"

namespace {

// The memory whose notice shows when a hero starts to fall (the 19th of the story file).
constexpr int32_t FallingHeroMemory = 18;
// Slow ticks between two jumps.
constexpr int32_t JumpTicks = 20;
// Slow ticks between two drops of one source.
constexpr int32_t DripTicks = 40;

// Whether an index names a memory.
bool ValidMemory(int32_t m) {
    return m >= 0 && m < static_cast<int32_t>(Memories.size());
}

// 1. The first step of the ending: the explosion.
void EndingCountdown() {
    if (SequenceTime <= 0) return;
    SequenceTime -= 1;
    if (SequenceTime > 0) return;
    Snd_Play(SndExplo, 0, 0, 0, 0);
    SequenceTime = 10;
    GameState = gsFlash;
}

// 2. Every sprite's frame advances after Delay + 1 slow ticks; both counters are bytes.
void Animate() {
    for (TAnimSprite& a : AnimSprites) {
        a.Tick = static_cast<uint8_t>(a.Tick + 1);
        if (a.Tick > a.Delay) {
            a.Tick = 0;
            a.Frame = static_cast<uint8_t>(a.Frame + 1);
        }
    }
}

// 3. A hero with nothing under its feet starts to fall, screaming; a falling hero drops two
// rows a tick until it lands and leaves the game.
void MoveHeroes() {
    for (THero& h : Heroes) {
        if (!h.Active) continue;
        if (!h.Falling) {
            if (LevelCell(h.X, h.Y + 1) == 0) {
                Snd_Play(SndOo, 0, 0, 0, 0);
                if (ValidMemory(FallingHeroMemory)) {
                    CurrentMemory = FallingHeroMemory;
                    NoticeTime = NoticeTicks;
                }
                h.Falling = true;
            }
        } else {
            h.Y += 2;
            if (LevelCell(h.X, h.Y + 1) == 1) h.Active = false;
        }
    }
}

// 5. Each zone whose memory is not yet known fires when the player stands inside it.
void MemoryZones() {
    for (int32_t z = 0; z < static_cast<int32_t>(MemZones.size()); ++z) {
        TMemZone& zone = MemZones[z];
        const int32_t m = zone.Memory;
        if (!ValidMemory(m) || Memories[m].Known) continue;
        const bool inside = zone.X1 <= double(PlayerX) && double(PlayerX) <= zone.X2 &&
                            zone.Y1 <= double(PlayerY) && double(PlayerY) <= zone.Y2;
        if (!inside) continue;
        Memories[m].Known = true;
        CurrentMemory = m;
        NoticeTime = NoticeTicks;
        if (!zone.NoCheckpoint) {
            CheckpointZone = z;
            zone.SavedX = Round(PlayerX);
            zone.SavedY = Round(PlayerY);
        }
        if (!Memories[m].Music.empty()) {
            CurrentMusic = Memories[m].Music;
            PlayMusic(CurrentMusic, 1);
        }
    }
}

// 7. Opens the memory screen centred on the current memory (the first one before any was
// met; the origin when there is none).
void OpenMemories() {
    GameState = gsMemories;
    MemOpenTime = 64;
    int32_t shown = CurrentMemory;
    if (!ValidMemory(shown)) shown = Memories.empty() ? -1 : 0;
    if (shown >= 0) {
        MemTargetX = MemoryTarget(320, Memories[shown].X);
        MemTargetY = MemoryTarget(240, Memories[shown].Y);
    } else {
        MemTargetX = 0;
        MemTargetY = 0;
    }
    MemViewX = static_cast<float>(MemTargetX);
    MemViewY = static_cast<float>(MemTargetY);
    SelectedMemory = shown;
}

// 12. Each drip source lets a drop go every 40 slow ticks.
void Drip() {
    const int32_t sources = DripCount < MaxDripSources ? DripCount : MaxDripSources;
    for (int32_t s = 1; s <= sources; ++s) {
        TDripSource& src = DripSources[s];
        src.Timer -= 1;
        if (src.Timer > 0) continue;
        src.Timer = DripTicks;
        AddDrop(static_cast<float>(src.X), static_cast<float>(src.Y), 0.4f);
    }
}

// 13. Drops fall; one that reaches water splashes a bubble, and one that reaches water or a
// solid cell sounds and is gone.
void MoveDrops() {
    int32_t j = 1;
    while (j <= DropCount) {
        TDrop& d = Drops[j];
        d.Speed = static_cast<float>(double(d.Speed) + 0.01);
        d.Y = static_cast<float>(double(d.Y) + double(d.Speed));
        bool splash = false;
        for (int32_t r = 0; r < static_cast<int32_t>(WaterRegs.size()); ++r) {
            const TWaterReg& w = WaterRegs[r];
            if (w.X1 <= double(d.X) && double(d.X) <= w.X2 && w.Y1 <= double(d.Y) &&
                double(d.Y) <= w.Y2) {
                const float vy = static_cast<float>(Random(100) / 200.0);
                const float vx = static_cast<float>((Random(100) - 50) / 200.0);
                AddBubble(static_cast<float>(TileSize * double(d.X)),
                          static_cast<float>(TileSize * double(d.Y)), vy, vx, r);
                splash = true;
                break;
            }
        }
        if (splash || LevelCell(Round(d.X), Round(d.Y)) == 1) {
            PlaySoundAt(SndPong[Random(4) + 1], d.X, d.Y);
            Drops[j] = Drops[DropCount];
            DropCount -= 1;
        } else {
            j += 1;
        }
    }
}

// The play state's steps in their order; a later step's change of GameState wins.
void PlayStep() {
    // 1. Ending countdown.
    EndingCountdown();
    // 2. Animation.
    Animate();
    // 3. Heroes.
    MoveHeroes();
    // 4. The player's cell for the keys below.
    const int32_t rx = Round(PlayerX);
    const int32_t ry = Round(PlayerY);
    // 5. Memory zones.
    MemoryZones();
    // 6. Down: dive or fall faster; standing, stop.
    if (Key_Down(KeyDown) || Key_Down(KeyS)) {
        if (LevelCell(rx, ry + 1) == 0)
            PlayerSpeedY = static_cast<float>(double(PlayerSpeedY) + 0.05);
        else
            PlayerSpeedY = 0;
    }
    // 7. The memory screen.
    if (Key_Down(KeyE)) OpenMemories();
    // 8. Rewind to the checkpoint.
    if (Key_Down(KeyR) && CheckpointZone >= 0) {
        GameState = gsRewind;
        RewindTime = RewindTicks;
    }
    // 9. Jump.
    if (JumpDelay == 0 && !InWater && LevelCell(rx, ry + 1) == 1 &&
        (Key_Down(KeyUp) || Key_Down(KeyW)) && PlayerSpeedY == 0.0 && LevelCell(rx, ry - 4) == 0) {
        PlayerSpeedY = -0.4f;
        JumpDelay = JumpTicks;
        Snd_Play(SndHhh, 0, 0, 0, 0);
    }
    // 10. Swimming up.
    if (InWater && (Key_Down(KeyUp) || Key_Down(KeyW)))
        PlayerSpeedY = static_cast<float>(double(PlayerSpeedY) - 0.05);
    // 11. Jump delay.
    if (JumpDelay > 0) JumpDelay -= 1;
    // 12. Drip sources.
    Drip();
    // 13. Drops.
    MoveDrops();
}

// One ending screen's countdown; at 0 the next screen begins.
bool EndingStepDone() {
    if (SequenceTime <= 0) return false;
    SequenceTime -= 1;
    return SequenceTime == 0;
}

} // namespace

void SlowTick() {
    switch (GameState) {
    case gsPlay:
        PlayStep();
        break;
    case gsMemories:
        if (Key_Down(KeyEsc)) {
            GameState = gsPlay;
            NoticeTime = 0;
        }
        break;
    case gsFlash:
        if (EndingStepDone()) {
            GameState = gsDark;
            SequenceTime = 100;
            Media_Play("Data/Sound/choses.mp3", 1);
        }
        break;
    case gsDark:
        if (EndingStepDone()) {
            SequenceTime = 200;
            CamX = 0;
            CamY = 0;
            GameState = gsFinale;
        }
        break;
    case gsFinale:
        EndingStepDone();
        break;
    default:
        break;
    }
}
