// The intro: the cards shown before the game begins.
#pragma once

// The current intro card: picture, large line, upper and lower lines, faded in and out.
void DrawIntroCard();
