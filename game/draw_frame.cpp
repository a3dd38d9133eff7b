// Frame drawing. (Filled in by the presentation work.)
#include "u_game.h"

#include "gui/vexorgui.h"

void DrawFrame() { GUI_EndFrame(); }

void DrawGameText(const std::string&, float, float, float, int32_t, int32_t, int32_t) {}

void DrawFigure(int32_t, float, float) {}
