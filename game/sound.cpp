// Positional sound. (Filled in by the simulation work.)
#include "u_game.h"

void PlaySoundAt(int32_t, float, float) {}
