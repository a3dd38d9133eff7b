// The fast tick: every 10 ms it runs the current screen's fast steps (the intro's timing, the
// play state's camera and player, the memory screen's view, the rewind's countdown), lets Esc
// end the program during the intro, and ends with the GUI's pointer update.
#include "fast_tick.h"

#include "engine/vexor.h"
#include "gui/vexorgui.h"
#include "intro.h"
#include "keys.h"
#include "memories.h"
#include "play.h"
#include "rewind.h"
#include "u_game.h"

void FastTick() {
    // The state's own work.
    switch (GameState) {
    case gsIntro:
        IntroTick();
        break;
    case gsPlay:
        PlayFastTick();
        break;
    case gsMemories:
        MemoriesFastTick();
        break;
    case gsRewind:
        RewindTick();
        break;
    default:
        break;
    }
    // Esc ends the program during the intro.
    if (GameState == gsIntro && Key_Press(KeyEsc)) VE_Quit();
    // The pointer.
    GUI_Update();
}
