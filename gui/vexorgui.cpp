// vexorGUI: the pointer, the one-shot click, the click sound and the four widgets, all drawn
// from the GUI texture and the 7 x 10 bitmap font.
#include "vexorgui.h"

#include "base/u_base.h"
#include "engine/vexor.h"

TGuiState Gui;

namespace {

// The pieces of GuiTex, in texture pixels. The button rows are those of look 0; look L lies
// 24 x L pixels lower.
enum GuiPiece : int {
    ButtonLeft,
    ButtonRight,
    ButtonMiddle,
    WindowTopLeft,
    WindowTopRight,
    WindowBottomRight,
    WindowBottomLeft,
    WindowTop,
    WindowBottom,
    WindowLeft,
    WindowRight,
    WindowCentre,
    PanelTopLeft,
    PanelTopRight,
    PanelBottomRight,
    PanelBottomLeft,
    PanelTop,
    PanelBottom,
    PanelLeft,
    PanelRight,
    PanelCentre,
    GuiPieceCount
};

// The piece map: one source rectangle per piece, in the order of GuiPiece.
constexpr VexRect GuiPieces[GuiPieceCount] = {
    {0, 0, 16, 24},    // button, left cap
    {16, 0, 16, 24},   // button, right cap
    {16, 0, 1, 24},    // button, middle: first column of the right cap
    {64, 0, 24, 24},   // window, top-left corner
    {88, 0, 24, 24},   // window, top-right corner
    {88, 24, 24, 24},  // window, bottom-right corner
    {64, 24, 24, 24},  // window, bottom-left corner
    {88, 0, 1, 24},    // window, top edge
    {88, 24, 1, 24},   // window, bottom edge
    {64, 24, 24, 1},   // window, left edge
    {88, 24, 24, 1},   // window, right edge
    {88, 24, 1, 1},    // window, centre
    {112, 0, 16, 16},  // panel, top-left corner
    {128, 0, 16, 16},  // panel, top-right corner
    {128, 16, 16, 16}, // panel, bottom-right corner
    {112, 16, 16, 16}, // panel, bottom-left corner
    {128, 0, 1, 16},   // panel, top edge
    {128, 16, 1, 16},  // panel, bottom edge
    {112, 16, 16, 1},  // panel, left edge
    {128, 16, 16, 1},  // panel, right edge
    {128, 16, 1, 1},   // panel, centre
};

// Thickness of a window's edges, in pixels (a panel's is GUI_PanelFrame).
constexpr double WindowEdge = 24;

// Height of one button look in GuiTex.
constexpr float ButtonLookHeight = 24;

// Carriage return: starts a new line of GUI text.
constexpr unsigned char LineBreak = 13;

// One piece of GuiTex onto a screen rectangle.
void DrawPiece(const VexRect& src, double x, double y, double w, double h, int32_t alpha) {
    CSprite_Draw(GuiTex, float(x), float(y), float(w), float(h), &src, alpha, 0, 1);
}

void DrawPiece(GuiPiece piece, double x, double y, double w, double h, int32_t alpha) {
    DrawPiece(GuiPieces[piece], x, y, w, h, alpha);
}

// A nine-piece frame: the nine pieces from `first` on (in the order of GuiPiece: the corners
// from the top left clockwise, the top, bottom, left and right edges, the centre), its edges
// `edge` pixels thick around an inner area of innerW x innerH whose top left is (x + edge,
// y + edge).
void DrawNinePiece(GuiPiece first, double x, double y, double innerW, double innerH, double edge,
                   int32_t alpha) {
    const auto piece = [first](int n) { return GuiPiece(first + n); };
    const double right = x + innerW + edge, bottom = y + innerH + edge;
    // Corners, bottom and top edges, left and right edges, centre.
    DrawPiece(piece(0), x, y, edge, edge, alpha);
    DrawPiece(piece(1), right, y, edge, edge, alpha);
    DrawPiece(piece(2), right, bottom, edge, edge, alpha);
    DrawPiece(piece(3), x, bottom, edge, edge, alpha);
    DrawPiece(piece(5), x + edge, bottom, innerW, edge, alpha);
    DrawPiece(piece(4), x + edge, y, innerW, edge, alpha);
    DrawPiece(piece(6), x, y + edge, edge, innerH, alpha);
    DrawPiece(piece(7), right, y + edge, edge, innerH, alpha);
    DrawPiece(piece(8), x + edge, y + edge, innerW, innerH, alpha);
}

} // namespace

void GUI_Init(const std::string& dir) {
    // The sound system: the game's only Snd_Init.
    Snd_Init();
    // The piece texture and the font, cut into 7 x 10 frames.
    GuiTex = Tex_LoadFromFile((dir + "/Gui.tga").c_str(), 0, 0);
    FontTex = Tex_LoadFromFile((dir + "/Thefont.tga").c_str(), 0, 0);
    Tex_SetFramesSize(FontTex, GUI_GlyphW, GUI_GlyphH);
    // The click, one copy.
    ClickSound = Snd_LoadFromFile((dir + "/buttonclick.wav").c_str(), 1);
    // The Russian keyboard layout.
    Key_LoadLayout("00000419");
}

void GUI_Update() {
    // The engine reports the pointer in the game's 640 x 480 coordinates, whatever the size
    // of the window.
    CursorX = Mouse_X();
    CursorY = Mouse_Y();
}

void GUI_EndFrame() {
    MouseLatch1 = Mouse_Down(1);
}

bool GUI_MouseIn(float x, float y, float w, float h) {
    const double cx = CursorX, cy = CursorY;
    const double right = double(x) + w, bottom = double(y) + h;
    return x <= cx && cx <= right && y <= cy && cy <= bottom;
}

bool GUI_Clicked() {
    if (Mouse_Down(1) || !MouseLatch1) return false;
    MouseLatch1 = false;
    return true;
}

void GUI_ClickSound() {
    Snd_Play(ClickSound, 0, VolumeLevel(ClickVolume), 0, 0);
}

double GUI_TextWidth(const std::string& text) {
    return double(GUI_GlyphW) * double(text.size());
}

void GUI_Text(const std::string& text, bool centered, float x, float y, int32_t alpha) {
    // Centring moves every line by half the width of the whole text.
    if (centered) x = float(double(x) - GUI_TextWidth(text) / 2 - 1);
    // The pen starts on whole pixels.
    const int32_t left = Round(x);
    int32_t penX = left, penY = Round(y);
    // One glyph per byte; CR goes back to the left edge one line lower.
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == LineBreak) {
            penX = left;
            penY += GUI_GlyphH;
            continue;
        }
        ASprite_Draw(FontTex, float(penX + GUI_GlyphDX), float(penY + GUI_GlyphDY), GUI_GlyphW,
                     GUI_GlyphH, int32_t(c) - 31, alpha, 0, 1);
        penX += GUI_GlyphW;
    }
}

int32_t GUI_Button(const std::string& caption, bool centered, float x, float y, float w) {
    // The inner width between the caps.
    const double inner = double(w) - 2 * GUI_ButtonCap;
    int32_t result = 0, look = 0;
    // The pointer over it, the button held, the click.
    if (GUI_MouseIn(x, y, w, 24)) {
        look = 1;
        result = 1;
        if (Mouse_Down(1)) look = 2;
        if (GUI_Clicked()) {
            GUI_ClickSound();
            result = 2;
        }
    }
    // Left cap, right cap, middle, in the rows of the look.
    const auto ofLook = [look](GuiPiece piece) {
        VexRect r = GuiPieces[piece];
        r.y += ButtonLookHeight * float(look);
        return r;
    };
    DrawPiece(ofLook(ButtonLeft), x, y, GUI_ButtonCap, 24, 255);
    DrawPiece(ofLook(ButtonRight), x + inner + GUI_ButtonCap, y, GUI_ButtonCap, 24, 255);
    DrawPiece(ofLook(ButtonMiddle), double(x) + GUI_ButtonCap, y, inner, 24, 255);
    // The caption.
    if (centered)
        GUI_Text(caption, true, float(double(x) + GUI_ButtonCap + inner / 2), float(double(y) + 4),
                 255);
    else
        GUI_Text(caption, false, float(double(x) + GUI_ButtonCap), float(double(y) + 4), 255);
    // What the mouse did.
    return result;
}

void GUI_Panel(int32_t alpha, float x, float y, float w, float h) {
    // A panel sits on whole pixels.
    const double X = Round(x), Y = Round(y), W = Round(w), H = Round(h);
    // The nine pieces, 16 pixels thick around the inner size.
    DrawNinePiece(PanelTopLeft, X, Y, W, H, GUI_PanelFrame, alpha);
}

void GUI_Window(const std::string& caption, int32_t alpha, float x, float y, float w, float h) {
    // The inner size between the corners; the position stays as given.
    const double X = x, Y = y, innerW = double(w) - 2 * WindowEdge,
                 innerH = double(h) - 2 * WindowEdge;
    // The nine pieces, 24 pixels thick around the inner size.
    DrawNinePiece(WindowTopLeft, X, Y, innerW, innerH, WindowEdge, alpha);
    // The caption over the top-left corner and the top edge.
    GUI_Text(caption, false, float(X + GUI_CaptionInset), float(Y + 2), alpha);
}

void GUI_Reset() {
    Gui = TGuiState{};
}
