// Content loading. (Filled in by the content work.)
#include "game/u_game.h"

#include "gui/vexorgui.h"

void LoadContent() { GUI_Init("Data/Gui"); }
