// Frame drawing: the screen of the current game state, the level scene under the clamped
// camera, the rewind, flash and final screens, and the cursor sprite on top of everything.
#include "draw_frame.h"

#include "content/cp1251.h"
#include "content/u_const.h"
#include "drawing.h"
#include "engine/vexor.h"
#include "game/intro.h"
#include "game/overlays.h"
#include "gui/vexorgui.h"
#include "keys.h"
#include "u_game.h"

namespace {

// Screen size in pixels and in cells.
constexpr int ScreenW = 640, ScreenH = 480;
constexpr int ViewCellsW = ScreenW / TileSize, ViewCellsH = ScreenH / TileSize;

// Colours, red in the low byte.
constexpr int32_t HeroHead = 0x222222;
constexpr int32_t WaterBlue = 0xFF0000;

constexpr auto RewindText = Cp1251("Нет, это не мои воспоминания, я решил другое...");
constexpr auto FateText = Cp1251("К сожалению это ваша судьба.");
constexpr auto HellText = Cp1251("WELCOME TO THE HELL");
constexpr auto HomeText = Cp1251("Чувствуйте себя как дома. ESC");

// Width and height in cells of the level texture (one pixel per cell).
int32_t LevelTexWidth() {
    return TexLevel != nullptr ? TexLevel->width : 0;
}
int32_t LevelTexHeight() {
    return TexLevel != nullptr ? TexLevel->height : 0;
}

// Keeps the camera inside the level; a level smaller than the screen ends up flush with the
// right or bottom edge. The clamped camera is stored for the timers.
void ClampCamera() {
    if (CamX > 0) CamX = 0;
    if (CamY > 0) CamY = 0;
    if (double(ViewCellsW - LevelTexWidth()) > CamX) CamX = float(ViewCellsW - LevelTexWidth());
    if (double(ViewCellsH - LevelTexHeight()) > CamY) CamY = float(ViewCellsH - LevelTexHeight());
}

// A small half-transparent blue square: a drop.
void DrawDrop(double x, double y) {
    Pr2D_Rect(float(x), float(y), TileSize - 5, TileSize - 5, WaterBlue, 128, 1);
}

// The level with everything in it (gsPlay).
void DrawLevelScene() {
    // 1. Camera clamp.
    ClampCamera();
    const double cx = CamX, cy = CamY;
    // 2. The clamped camera selects the part of the level textures that fills the screen.
    const VexRect view = {-CamX, -CamY, float(ViewCellsW), float(ViewCellsH)};
    // 3. Backdrop.
    CSprite_Draw(TexBackdrop, 0, 0, ScreenW, ScreenH, &view, 255, 0, 1);
    // 4. Drops forming under their sources, sliding down as the source's timer runs out.
    for (int i = 1; i <= DripCount; ++i) {
        const TDripSource& d = DripSources[i];
        DrawDrop((d.X + cx - 0.5) * TileSize + 2, (d.Y + cy - 0.5 - d.Timer / 40.0) * TileSize);
    }
    // 5. Falling drops.
    for (int i = 1; i <= DropCount; ++i) {
        const TDrop& p = Drops[i];
        DrawDrop((cx + p.X - 0.5) * TileSize + 2, (cy + p.Y + 0.5) * TileSize);
    }
    // 6. The player.
    DrawFigure(PlayerHead, PlayerX, PlayerY);
    // 7. Bubbles, white rings; their positions are level pixels already.
    for (int i = 1; i <= BubbleCount; ++i) {
        const TBubble& b = Bubbles[i];
        Pr2D_Circle(float(TileSize * cx + b.X), float(TileSize * cy + b.Y), float(b.Size), White,
                    255, 32, 0);
    }
    // 8. Water, faint blue.
    for (const TWaterReg& w : WaterRegs)
        Pr2D_Rect(float((w.X1 + cx - 0.5) * TileSize), float((w.Y1 + cy - 0.5) * TileSize),
                  float((double(w.X2) - w.X1) * TileSize), float((double(w.Y2) - w.Y1) * TileSize),
                  WaterBlue, 64, 1);
    // 9. The level itself, over everything drawn so far where it is solid.
    CSprite_Draw(TexLevel, 0, 0, ScreenW, ScreenH, &view, 255, 0, 1);
    // 10. Animated sprites at their current frames.
    for (const TAnimSprite& s : AnimSprites)
        ASprite_Draw(s.Tex, float((s.X + cx - 0.5) * TileSize), float((s.Y + cy + 1) * TileSize),
                     float(double(s.W) * TileSize), float(double(s.H) * TileSize), s.Frame, 255, 0,
                     1);
    // 11. Active heroes, each followed by its talk prompt; hidden ones only talk.
    for (size_t j = 0; j < Heroes.size(); ++j) {
        const THero& h = Heroes[j];
        if (!h.Active) continue;
        if (!h.Hidden) DrawFigure(HeroHead, float(h.X), float(h.Y - 0.5));
        DrawTalkPrompt(int32_t(j));
    }
    // 12. The memory notice.
    DrawMemoryNotice();
}

// The flash of the ending: white on even counts, black on odd ones.
void DrawFlash() {
    const int32_t colour = SequenceTime % 2 == 0 ? White : 0;
    Pr2D_Rect(0, 0, ScreenW, ScreenH, colour, 255, 1);
}

// The final screen: the player in the middle and the texts as the count runs down.
void DrawFinale() {
    // 1. The player's figure at cell (40, 30).
    DrawFigure(PlayerHead, ScreenW / (2 * TileSize), ScreenH / (2 * TileSize));
    // 2-4. The texts.
    if (SequenceTime > 90 && SequenceTime < 180)
        DrawGameText(FateText.c_str(), 320, 304, 1.0f, White, 255, 1);
    if (SequenceTime > 0 && SequenceTime <= 90)
        DrawGameText(HellText.c_str(), 320, 308, 0.6f, White, 128, 1);
    if (SequenceTime == 0) DrawGameText(HomeText.c_str(), 320, 308, 0.6f, White, 128, 1);
    // 5. Esc ends the game; this frame is still finished.
    if (Key_Down(KeyEsc)) VE_Quit();
}

} // namespace

void DrawFrame() {
    // 1. The screen of the current state.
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
        DrawGameText(RewindText.c_str(), 320, 236, 0.6f, 0x444444, 255, 1);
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
    // 2. Re-arm the click.
    GUI_EndFrame();
    // 3. The cursor picture centred on the pointer.
    SSprite_Draw(TexCursor, float(CursorX - 32), float(CursorY - 32), 64, 64, 255, 0, 1);
}
