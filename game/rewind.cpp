// The rewind: its three ways in, each in its own order, its countdown and the respawn, and
// its text.
#include "rewind.h"

#include "content/u_const.h"
#include "drawing.h"
#include "engine/vexor.h"
#include "layout.h"
#include "sound.h"
#include "u_game.h"

namespace {

// Colour of the rewind text, red in the low byte.
constexpr int32_t RewindGrey = 0x444444;

} // namespace

void StartRewind() {
    GameState = gsRewind;
    RewindTime = RewindTicks;
}

void RewindAfterFatalFall() {
    StartRewind();
    Snd_Play(SndDeath, 0, 0, 0, 0);
    if (InWater) {
        Snd_Stop(SndInWater);
        DryFilters();
        InWater = false;
    }
    Snd_ChangeParam(SndOo, 0, 0, VolumeLevel(0), 0);
    FallCried = false;
    Media_Stop();
}

void RewindAfterDrowning() {
    WaterTicks = 0;
    Snd_Stop(SndInWater);
    InWater = false;
    StartRewind();
    Snd_Play(SndDeath, 0, 0, 0, 0);
    DryFilters();
    Media_Stop();
}

void RewindTick() {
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

void DrawRewind() {
    DrawGameText(Texts[FixedText::RewindLine], ScreenW / 2, RewindTextY, RewindScale, RewindGrey,
                 255, AlignCentre);
}
