// vexorGUI: a small immediate-mode GUI drawn through the engine.
//
// Rules of this toolkit:
//  - It keeps no widget objects. Each frame the caller draws a widget with its position;
//    the call draws it at once and returns what the mouse did to it.
//  - Every clickable thing tests GUI_MouseIn on its rectangle first and only then asks
//    GUI_Clicked; on true it plays GUI_ClickSound and acts.
//  - A click is the release of mouse button 1 after a frame that saw it held; it goes to
//    the first caller of GUI_Clicked in the frame of the release and to no other.
//  - The pointer is refreshed only by GUI_Update (once per fast tick), so every test in a
//    frame sees the same position.
#pragma once

#include "engine/vexor_types.h"

#include <cstdint>
#include <string>

// Every variable of the toolkit with its start value; GUI_Reset puts them all back in one
// statement. Each field is reached by its own name, bound below.
struct TGuiState {
    VexTexture* GuiTex = nullptr;  // button, panel and window pieces (Gui.tga)
    VexTexture* FontTex = nullptr; // the 7 x 10 font (Thefont.tga), frame n = code n + 31
    int32_t ClickSound = 0;        // the click (buttonclick.wav)
    uint8_t ClickVolume = 100;     // loudness of the click in percent
    int32_t CursorX = 0;           // pointer in screen pixels, as GUI_Update last read it
    int32_t CursorY = 0;
    bool MouseLatch1 = false; // button 1 was held at the last GUI_EndFrame

    bool operator==(const TGuiState&) const = default;
};

// The toolkit's variables.
extern TGuiState Gui;

// Each by its own name, bound to its field of Gui (no indirection at run time).
inline constexpr VexTexture*& GuiTex = Gui.GuiTex;
inline constexpr VexTexture*& FontTex = Gui.FontTex;
inline constexpr int32_t& ClickSound = Gui.ClickSound;
inline constexpr uint8_t& ClickVolume = Gui.ClickVolume;
inline constexpr int32_t& CursorX = Gui.CursorX;
inline constexpr int32_t& CursorY = Gui.CursorY;
inline constexpr bool& MouseLatch1 = Gui.MouseLatch1;

// Starts the sound system and loads the GUI's resources from Dir (no trailing slash).
// Called once, first thing in LoadContent.
void GUI_Init(const std::string& dir);

// Reads the pointer position into CursorX, CursorY. Last step of every fast tick.
void GUI_Update();

// Re-arms the click latch from mouse button 1. Once per frame, before the cursor is drawn.
void GUI_EndFrame();

// The pointer lies in the rectangle, both edges included.
bool GUI_MouseIn(float x, float y, float w, float h);

// True once per click, to its first caller in the frame of the release.
bool GUI_Clicked();

// Plays the click at ClickVolume.
void GUI_ClickSound();

// The toolkit's font: every glyph GUI_GlyphW x GUI_GlyphH pixels, drawn GUI_GlyphDX right of
// and GUI_GlyphDY below its pen.
constexpr int GUI_GlyphW = 7, GUI_GlyphH = 10;
constexpr int GUI_GlyphDX = 2, GUI_GlyphDY = 4;

// The width GUI_Text gives a text: GUI_GlyphW a byte, the whole text taken as one line (as
// centring takes it).
double GUI_TextWidth(const std::string& text);

// Text in the 7 x 10 font at whole pixels; CR starts a new line at the same left edge.
void GUI_Text(const std::string& text, bool centered, float x, float y, int32_t alpha);

// The width of a button's caps, each side of its middle, where the caption is drawn.
constexpr double GUI_ButtonCap = 16;

// A push button 24 pixels high: 0 pointer elsewhere, 1 over it, 2 clicked in this frame.
int32_t GUI_Button(const std::string& caption, bool centered, float x, float y, float w);

// The frame a panel draws around its inner size, on each side.
constexpr double GUI_PanelFrame = 16;

// A nine-piece panel; W and H are the inner size, the outer is (W + 32) x (H + 32).
void GUI_Panel(int32_t alpha, float x, float y, float w, float h);

// How far right of a window's left edge its caption begins.
constexpr double GUI_CaptionInset = 4;

// A nine-piece window of outer size W x H with its caption over the top edge.
void GUI_Window(const std::string& caption, int32_t alpha, float x, float y, float w, float h);

// Puts the toolkit's variables back to their start values (tests, ResetGame).
void GUI_Reset();
