// vexorGUI core and widgets. (Filled in by the presentation work.)
#include "vexorgui.h"

VexTexture* GuiTex = nullptr;
VexTexture* FontTex = nullptr;
int32_t ClickSound = 0;
uint8_t ClickVolume = 100;
int32_t CursorX = 0, CursorY = 0;
bool MouseLatch1 = false;

void GUI_Init(const std::string&) {}
void GUI_Update() {}
void GUI_EndFrame() {}
bool GUI_MouseIn(float, float, float, float) { return false; }
bool GUI_Clicked() { return false; }
void GUI_ClickSound() {}
void GUI_Text(const std::string&, bool, float, float, int32_t) {}
int32_t GUI_Button(const std::string&, bool, float, float, float) { return 0; }
void GUI_Panel(int32_t, float, float, float, float) {}
void GUI_Window(const std::string&, int32_t, float, float, float, float) {}
void GUI_Reset() {
    GuiTex = FontTex = nullptr;
    ClickSound = 0;
    ClickVolume = 100;
    CursorX = CursorY = 0;
    MouseLatch1 = false;
}
