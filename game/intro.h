// The intro: the cards shown before the game begins, timed by the fast tick.
#pragma once

// The fast tick of the intro: the current card stays Duration + 1 fast ticks; after the
// last one the game begins and the random generator is reseeded.
void IntroTick();

// The current intro card: picture, large line, upper and lower lines, faded in and out.
void DrawIntroCard();
