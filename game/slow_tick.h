// The slow tick, the timer every 64 ms.
#pragma once

// Runs the current state's slow-tick steps. Registered by RunEngine.
void SlowTick();
