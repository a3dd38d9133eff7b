// The play state: the camera, the slow-tick steps of the level (heroes, memory zones, keys,
// drips and drops) and the level scene.
#include "play.h"

#include "base/u_base.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "drawing.h"
#include "ending.h"
#include "engine/vexor.h"
#include "keys.h"
#include "memories.h"
#include "player.h"
#include "rewind.h"
#include "rules.h"
#include "sound.h"
#include "talk.h"
#include "u_game.h"

namespace {

// A drop's speed as it leaves its source, and its gain each slow tick, cells per slow tick.
constexpr float DropStartSpeed = 0.4f;
constexpr double DropGravity = 0.01;

// Colours, red in the low byte.
constexpr int32_t HeroHead = 0x222222;
constexpr int32_t WaterBlue = 0xFF0000;

// The camera closes in on the point that puts the player mid-screen: still within 4 cells,
// 0.25 cells a tick from 5 to 8, one cell a tick from 9 on.
void CameraFollow() {
    const int32_t targetX = CentredCamera(ViewCellsW, PlayerX);
    const int32_t targetY = CentredCamera(ViewCellsH, PlayerY);
    const int32_t distance =
        Round(M_Distance(CamX, CamY, static_cast<float>(targetX), static_cast<float>(targetY)));
    if (distance <= 4) return;
    const double step = distance > 8 ? 1.0 : 0.25;
    const int32_t angle = M_FindAngle(Round(CamX), Round(CamY), targetX, targetY);
    CamX = static_cast<float>(double(CamX) - double(M_Cos(angle)) * step);
    CamY = static_cast<float>(double(CamY) - double(M_Sin(angle)) * step);
}

// Every sprite's frame advances after Delay + 1 slow ticks; both counters are bytes.
void Animate() {
    for (TAnimSprite& a : AnimSprites) {
        a.Tick = static_cast<uint8_t>(a.Tick + 1);
        if (a.Tick > a.Delay) {
            a.Tick = 0;
            a.Frame = static_cast<uint8_t>(a.Frame + 1);
        }
    }
}

// A hero with nothing under its feet starts to fall, screaming; a falling hero drops two
// rows a tick until it lands and leaves the game.
void MoveHeroes() {
    for (THero& h : Heroes) {
        if (!h.Active) continue;
        if (!h.Falling) {
            if (LevelCell(h.X, h.Y + 1) == 0) {
                Snd_Play(SndOo, 0, 0, 0, 0);
                if (IsMemory(FallingHeroMemory)) {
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

// Each zone whose memory is not yet known fires when the player stands inside it.
void MemoryZones() {
    for (int32_t z = 0; z < static_cast<int32_t>(MemZones.size()); ++z) {
        TMemZone& zone = MemZones[z];
        const int32_t m = zone.Memory;
        if (!IsMemory(m) || Memories[m].Known) continue;
        if (!InRegion(zone, PlayerX, PlayerY)) continue;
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

// Each drip source lets a drop go every DripTicks slow ticks.
void Drip() {
    const int32_t sources = DripCount < MaxDripSources ? DripCount : MaxDripSources;
    for (int32_t s = 1; s <= sources; ++s) {
        TDripSource& src = DripSources[s];
        src.Timer -= 1;
        if (src.Timer > 0) continue;
        src.Timer = DripTicks;
        AddDrop(static_cast<float>(src.X), static_cast<float>(src.Y), DropStartSpeed);
    }
}

// Drops fall; one that reaches water splashes a bubble, and one that reaches water or a
// solid cell sounds and is gone.
void MoveDrops() {
    int32_t j = 1;
    while (j <= DropCount) {
        TDrop& d = Drops[j];
        d.Speed = static_cast<float>(double(d.Speed) + DropGravity);
        d.Y = static_cast<float>(double(d.Y) + double(d.Speed));
        bool splash = false;
        for (int32_t r = 0; r < static_cast<int32_t>(WaterRegs.size()); ++r) {
            if (InRegion(WaterRegs[r], d.X, d.Y)) {
                AddSplashBubble(static_cast<float>(TileSize * double(d.X)),
                                static_cast<float>(TileSize * double(d.Y)), r);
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

// Width and height in cells of the level texture (one pixel per cell).
int32_t LevelTexWidth() {
    return TexLevel != nullptr ? TexLevel->width : 0;
}
int32_t LevelTexHeight() {
    return TexLevel != nullptr ? TexLevel->height : 0;
}

// Keeps the camera inside the level; a level smaller than the screen ends up flush with the
// right or bottom edge. The clamped camera is stored for the timers.
void ClampCamera() {
    if (CamX > 0) CamX = 0;
    if (CamY > 0) CamY = 0;
    if (double(ViewCellsW - LevelTexWidth()) > CamX) CamX = float(ViewCellsW - LevelTexWidth());
    if (double(ViewCellsH - LevelTexHeight()) > CamY) CamY = float(ViewCellsH - LevelTexHeight());
}

// A small half-transparent blue square: a drop.
void DrawDrop(double x, double y) {
    Pr2D_Rect(float(x), float(y), TileSize - 5, TileSize - 5, WaterBlue, 128, 1);
}

} // namespace

void PlayFastTick() {
    CameraFollow();
    PlayerTick();
}

void PlaySlowTick() {
    // Ending countdown.
    EndingCountdown();
    // Animation.
    Animate();
    // Heroes.
    MoveHeroes();
    // The player's cell for the keys below.
    const int32_t rx = Round(PlayerX);
    const int32_t ry = Round(PlayerY);
    // Memory zones.
    MemoryZones();
    // Down: dive or fall faster; standing, stop.
    if (Key_Down(KeyDown) || Key_Down(KeyS)) {
        if (LevelCell(rx, ry + 1) == 0)
            PlayerSpeedY = static_cast<float>(double(PlayerSpeedY) + KeyPush);
        else
            PlayerSpeedY = 0;
    }
    // The memory screen.
    if (Key_Down(KeyE)) OpenMemories();
    // Rewind to the checkpoint.
    if (Key_Down(KeyR) && CheckpointZone >= 0) StartRewind();
    // Jump.
    if (JumpDelay == 0 && !InWater && LevelCell(rx, ry + 1) == 1 &&
        (Key_Down(KeyUp) || Key_Down(KeyW)) && PlayerSpeedY == 0.0 &&
        LevelCell(rx, ry - FigureRows) == 0) {
        PlayerSpeedY = JumpSpeed;
        JumpDelay = JumpTicks;
        Snd_Play(SndHhh, 0, 0, 0, 0);
    }
    // Swimming up.
    if (InWater && (Key_Down(KeyUp) || Key_Down(KeyW)))
        PlayerSpeedY = static_cast<float>(double(PlayerSpeedY) - KeyPush);
    // Jump delay.
    if (JumpDelay > 0) JumpDelay -= 1;
    // Drip sources.
    Drip();
    // Drops.
    MoveDrops();
}

void DrawLevelScene() {
    // Camera clamp.
    ClampCamera();
    const double cx = CamX, cy = CamY;
    // The clamped camera selects the part of the level textures that fills the screen.
    const VexRect view = {-CamX, -CamY, float(ViewCellsW), float(ViewCellsH)};
    // Backdrop.
    CSprite_Draw(TexBackdrop, 0, 0, ScreenW, ScreenH, &view, 255, 0, 1);
    // Drops forming under their sources, sliding down as the source's timer runs out.
    for (int i = 1; i <= DripCount; ++i) {
        const TDripSource& d = DripSources[i];
        DrawDrop((d.X + cx - 0.5) * TileSize + 2,
                 (d.Y + cy - 0.5 - d.Timer / double(DripTicks)) * TileSize);
    }
    // Falling drops.
    for (int i = 1; i <= DropCount; ++i) {
        const TDrop& p = Drops[i];
        DrawDrop((cx + p.X - 0.5) * TileSize + 2, (cy + p.Y + 0.5) * TileSize);
    }
    // The player.
    DrawFigure(PlayerHead, PlayerX, PlayerY);
    // Bubbles, white rings; their positions are level pixels already.
    for (int i = 1; i <= BubbleCount; ++i) {
        const TBubble& b = Bubbles[i];
        Pr2D_Circle(float(TileSize * cx + b.X), float(TileSize * cy + b.Y), float(b.Size), White,
                    255, 32, 0);
    }
    // Water, faint blue.
    for (const TWaterReg& w : WaterRegs)
        Pr2D_Rect(float((w.X1 + cx - 0.5) * TileSize), float((w.Y1 + cy - 0.5) * TileSize),
                  float((double(w.X2) - w.X1) * TileSize), float((double(w.Y2) - w.Y1) * TileSize),
                  WaterBlue, 64, 1);
    // The level itself, over everything drawn so far where it is solid.
    CSprite_Draw(TexLevel, 0, 0, ScreenW, ScreenH, &view, 255, 0, 1);
    // Animated sprites at their current frames.
    for (const TAnimSprite& s : AnimSprites)
        ASprite_Draw(s.Tex, float((s.X + cx - 0.5) * TileSize), float((s.Y + cy + 1) * TileSize),
                     float(double(s.W) * TileSize), float(double(s.H) * TileSize), s.Frame, 255, 0,
                     1);
    // Active heroes, each followed by its talk prompt; hidden ones only talk.
    for (size_t j = 0; j < Heroes.size(); ++j) {
        const THero& h = Heroes[j];
        if (!h.Active) continue;
        if (!h.Hidden) DrawFigure(HeroHead, float(h.X), float(h.Y - 0.5));
        DrawTalkPrompt(int32_t(j));
    }
    // The memory notice.
    DrawMemoryNotice();
}
