// The game's variables and their reset.
#include "u_game.h"

#include "base/u_base.h"
#include "content/u_const.h"
#include "gui/vexorgui.h"

TGameState Game;

void ResetGame() {
    ResetContent();
    GUI_Reset();
    Game = TGameState{};
    RandomReset();
}
