// The fast tick: the simulation step every 10 ms. (Filled in by the simulation work.)
#include "u_game.h"

#include "gui/vexorgui.h"

void FastTick() { GUI_Update(); }
