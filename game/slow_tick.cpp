// The slow tick: the simulation step every 64 ms. (Filled in by the simulation work.)
#include "u_game.h"

void SlowTick() {}
