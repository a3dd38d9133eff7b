// The game's start: the timers and procedures handed to the engine, and its first frame.
#include "startup.h"

#include "base/u_base.h"
#include "content/loading.h"
#include "draw_frame.h"
#include "engine/vexor.h"
#include "fast_tick.h"
#include "slow_tick.h"

void ShowSplash() {
    Pr2D_Rect(0, 0, ScreenW, ScreenH, 0, 255, 0);
    Media_Play(ContentFiles[ContentFile::SplashMusic].Path, 0);
}

void Shutdown() {}

void RunEngine() {
    Timer_Create(FastTick, 10, 0);
    Timer_Create(SlowTick, 64, 0);
    VE_RegProcedure(ProcSplash, ShowSplash);
    VE_RegProcedure(ProcLoad, LoadContent);
    VE_RegProcedure(ProcFrame, DrawFrame);
    VE_RegProcedure(ProcEnd, Shutdown);
    VE_ChangeScreenOptions(ScreenW, ScreenH, 32, 0, 1, 0);
    VE_ShowCursor(false);
    VE_Init(GameInitFlags, 0);
}
