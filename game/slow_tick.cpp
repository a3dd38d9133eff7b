// The slow tick: every 64 ms it runs the current screen's slow steps: the play state's
// (ending countdown, animation, heroes, memory zones, keys, drips and drops), the memory
// screen's Esc, and the ending's countdown from one screen to the next.
#include "slow_tick.h"

#include "ending.h"
#include "memories.h"
#include "play.h"
#include "u_game.h"

void SlowTick() {
    switch (GameState) {
    case gsPlay:
        PlaySlowTick();
        break;
    case gsMemories:
        MemoriesSlowTick();
        break;
    case gsFlash:
    case gsDark:
    case gsFinale:
        EndingSlowTick();
        break;
    default:
        break;
    }
}
