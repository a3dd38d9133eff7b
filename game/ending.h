// The ending: the fuse lit by a hero's last words, the flash, the dark screen with its music
// and the final screen.
//
// Rules of the ending:
//  - SequenceTime counts the slow ticks of its current step; each step starts the next when
//    its count reaches 0, and the final screen stays once its count has run out.
//  - A later step never reads the play state's variables, apart from the player's figure
//    drawn at a fixed cell.
#pragma once

#include <cstdint>

// Slow ticks from closing the talk with an ending hero to the explosion.
constexpr int32_t FuseTicks = 20;
// Slow ticks of the flashing screen, of the dark screen, and of the final screen's texts.
constexpr int32_t FlashTicks = 10;
constexpr int32_t DarkTicks = 100;
constexpr int32_t FinaleTicks = 200;

// Lights the fuse: the explosion follows in FuseTicks slow ticks of the play state. The talk
// calls it as it closes with a hero whose action is the ending.
void LightFuse();

// The first step of the play state's slow tick: the lit fuse burns down and, at 0, the
// explosion starts the flashing screen.
void EndingCountdown();

// The slow tick of the flash, dark and final screens: the step's count runs down and, at 0,
// the next screen begins.
void EndingSlowTick();

// The flash of the ending: white on even counts, black on odd ones.
void DrawFlash();

// The final screen: the player in the middle and the texts as the count runs down; Esc ends
// the game once this frame is finished.
void DrawFinale();
