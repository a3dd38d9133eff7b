// Frame drawing: the screen of the current game state, then the cursor sprite on top of
// everything.
#include "draw_frame.h"

#include "ending.h"
#include "engine/vexor.h"
#include "gui/vexorgui.h"
#include "intro.h"
#include "memories.h"
#include "play.h"
#include "rewind.h"
#include "talk.h"
#include "u_game.h"

namespace {
// The cursor picture's size; it is drawn centred on the pointer.
constexpr int32_t CursorSize = 64;
} // namespace

void DrawFrame() {
    // The screen of the current state.
    switch (GameState) {
    case gsIntro:
        DrawIntroCard();
        break;
    case gsPlay:
        DrawLevelScene();
        break;
    case gsMemories:
        DrawMemoryScreen();
        break;
    case gsRewind:
        DrawRewind();
        break;
    case gsTalk:
        DrawConversation();
        break;
    case gsFlash:
        DrawFlash();
        break;
    case gsFinale:
        DrawFinale();
        break;
    default: // gsDark and unknown states: the screen stays black
        break;
    }
    // Re-arm the click.
    GUI_EndFrame();
    // The cursor picture centred on the pointer.
    SSprite_Draw(TexCursor, float(CursorX - CursorSize / 2), float(CursorY - CursorSize / 2),
                 CursorSize, CursorSize, 255, 0, 1);
}
