// The fast tick, the timer every 10 ms.
#pragma once

// Runs the current state's fast-tick steps, ends the program on Esc during the intro, and
// reads the pointer last. Registered by RunEngine.
void FastTick();
