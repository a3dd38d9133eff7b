// The ending: its countdown from the explosion to the final screen, and its screens.
#include "ending.h"

#include "base/u_base.h"
#include "content/loading.h"
#include "content/u_const.h"
#include "drawing.h"
#include "engine/vexor.h"
#include "keys.h"
#include "layout.h"
#include "u_game.h"

namespace {

// The final screen's texts by the count left: the fate while it is above FateUntil and
// below FateFrom, the welcome down to 1, the invitation at 0.
constexpr int32_t FateFrom = 180;
constexpr int32_t FateUntil = 90;

// The welcome, the same in every language.
constexpr const char* HellText = "WELCOME TO THE HELL";

// One ending screen's countdown; true when it has just reached 0.
bool EndingStepDone() {
    if (SequenceTime <= 0) return false;
    SequenceTime -= 1;
    return SequenceTime == 0;
}

// The explosion: the flashing screen begins.
void StartFlash() {
    Snd_Play(SndExplo, 0, 0, 0, 0);
    SequenceTime = FlashTicks;
    GameState = gsFlash;
}

// The dark screen with the ending's music.
void StartDark() {
    GameState = gsDark;
    SequenceTime = DarkTicks;
    Media_Play(ContentFiles[ContentFile::EndingMusic].Path, 1);
}

// The final screen, under a camera at the origin.
void StartFinale() {
    SequenceTime = FinaleTicks;
    CamX = 0;
    CamY = 0;
    GameState = gsFinale;
}

} // namespace

void LightFuse() {
    SequenceTime = FuseTicks;
}

void EndingCountdown() {
    if (EndingStepDone()) StartFlash();
}

void EndingSlowTick() {
    switch (GameState) {
    case gsFlash:
        if (EndingStepDone()) StartDark();
        break;
    case gsDark:
        if (EndingStepDone()) StartFinale();
        break;
    case gsFinale:
        EndingStepDone();
        break;
    default:
        break;
    }
}

void DrawFlash() {
    const int32_t colour = SequenceTime % 2 == 0 ? White : 0;
    Pr2D_Rect(0, 0, ScreenW, ScreenH, colour, 255, 1);
}

void DrawFinale() {
    // The player's figure in the middle of the screen.
    DrawFigure(PlayerHead, ScreenW / (2 * TileSize), ScreenH / (2 * TileSize));
    // The texts as the count runs down.
    if (SequenceTime > FateUntil && SequenceTime < FateFrom)
        DrawGameText(Texts[FixedText::EndingLine1], ScreenW / 2, FateTextY, FateScale, White, 255,
                     AlignCentre);
    if (SequenceTime > 0 && SequenceTime <= FateUntil)
        DrawGameText(HellText, ScreenW / 2, HomeTextY, HomeScale, White, 128, AlignCentre);
    if (SequenceTime == 0)
        DrawGameText(Texts[FixedText::EndingLine2], ScreenW / 2, HomeTextY, HomeScale, White, 128,
                     AlignCentre);
    // Esc ends the game; this frame is still finished.
    if (Key_Down(KeyEsc)) VE_Quit();
}
