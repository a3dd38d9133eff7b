// The fast tick: every 10 ms it times the intro cards, moves the camera and the player, eases
// the memory screen's view and counts the rewind down; it ends with the GUI's pointer update.
#include "content/u_const.h"
#include "content/u_util.h"
#include "engine/vexor.h"
#include "gui/vexorgui.h"
#include "player.h"
#include "u_game.h"

namespace {

// The intro card timing: the current card stays Duration + 1 fast ticks; after the eighth
// the game begins.
void IntroStep() {
    IntroTicks += 1;
    const bool cardShown = IntroCard >= 0 && IntroCard < LogoCount;
    if (cardShown && IntroTicks <= Logos[IntroCard + 1].Duration) return;
    IntroTicks = 0;
    IntroCard += 1;
    if (IntroCard >= LogoCount || IntroCard < 0) {
        GameState = gsPlay;
        RandomReseedFromClock(U_GetTime());
    } else if (Logos[IntroCard + 1].Music[0] != 0) {
        PlayMusic(Logos[IntroCard + 1].Music, 0);
    }
}

// The camera closes in on the point that puts the player mid-screen: still within 4 cells,
// 0.25 cells a tick from 5 to 8, one cell a tick from 9 on.
void CameraFollow() {
    const int32_t targetX = (640 / TileSize) / 2 - Round(PlayerX);
    const int32_t targetY = (480 / TileSize) / 2 - Round(PlayerY);
    const int32_t distance =
        Round(M_Distance(CamX, CamY, static_cast<float>(targetX), static_cast<float>(targetY)));
    if (distance <= 4) return;
    const double step = distance > 8 ? 1.0 : 0.25;
    const int32_t angle = M_FindAngle(Round(CamX), Round(CamY), targetX, targetY);
    CamX = static_cast<float>(double(CamX) - double(M_Cos(angle)) * step);
    CamY = static_cast<float>(double(CamY) - double(M_Sin(angle)) * step);
}

// The memory screen: the opening effect's countdown, the view eased in whole pixels toward
// its target, and scrolling while the pointer touches an edge of the screen.
void MemoryViewStep() {
    if (MemOpenTime > 0) MemOpenTime -= 1;
    const float distance = M_Distance(MemViewX, MemViewY, static_cast<float>(MemTargetX),
                                      static_cast<float>(MemTargetY));
    if (double(distance) > 4.0) {
        const int32_t angle = M_FindAngle(Round(MemViewX), Round(MemViewY), MemTargetX, MemTargetY);
        MemViewX = static_cast<float>(double(MemViewX) - Round(4.0 * double(M_Cos(angle))));
        MemViewY = static_cast<float>(double(MemViewY) - Round(4.0 * double(M_Sin(angle))));
    }
    if (CursorX <= 0) MemTargetX += 4;
    if (CursorY <= 0) MemTargetY += 4;
    if (CursorX >= 639) MemTargetX -= 4;
    if (CursorY >= 479) MemTargetY -= 4;
}

// The rewind screen: when its time is up the player reappears at the checkpoint (the start
// cell before any) with the current music from its beginning, or in silence while no
// recalled memory has brought music.
void RewindStep() {
    RewindTime -= 1;
    if (RewindTime > 0) return;
    GameState = gsPlay;
    if (CheckpointZone >= 0 && CheckpointZone < static_cast<int32_t>(MemZones.size())) {
        PlayerX = static_cast<float>(MemZones[CheckpointZone].SavedX);
        PlayerY = static_cast<float>(MemZones[CheckpointZone].SavedY);
    } else {
        PlayerX = StartX;
        PlayerY = StartY;
    }
    if (CurrentMusic.empty())
        Media_Stop();
    else
        PlayMusic(CurrentMusic, 1);
    Snd_Play(SndTheGame, 0, 0, 0, 0);
}

} // namespace

void FastTick() {
    // 1. The state's own work.
    switch (GameState) {
    case gsIntro:
        IntroStep();
        break;
    case gsPlay:
        CameraFollow();
        PlayerTick();
        break;
    case gsMemories:
        MemoryViewStep();
        break;
    case gsRewind:
        RewindStep();
        break;
    default:
        break;
    }
    // 2. Esc ends the program during the intro.
    if (GameState == gsIntro && Key_Press(KeyEsc)) VE_Quit();
    // 3. The pointer.
    GUI_Update();
}
