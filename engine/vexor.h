// The engine binding: the table of the engine library's entry points, filled by name.
//
// Rules of this header:
//  - The game reaches the engine only through `EngineBinding`; nothing else includes the
//    platform's loader, and only engine/platform_*.cpp does.
//  - The slot names are one table, `EngineNames`, in the engine's order; a slot is found by
//    its name at compile time, so a typo in a wrapper does not build.
//  - A call through a slot that stayed null does nothing and returns zero.
#pragma once

#include "vexor_types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// Number of entry points the engine library may export.
constexpr int EngineSlotCount = 201;

// The entry-point names, in the order in which they are resolved and the slots are laid out.
constexpr std::string_view EngineNames[EngineSlotCount] = {
    "VE_Init",
    "VE_Init2",
    "VE_Quit",
    "VE_RegProcedure",
    "VE_UnRegProcedure",
    "Timer_Create",
    "Timer_Free",
    "Timer_FreeAll",
    "VE_Enable",
    "VE_Disable",
    "VE_SetWndOnTop",
    "VE_SetWndPosition",
    "VE_SetWndName",
    "VE_ResizeWindow",
    "VE_ShowCursor",
    "VE_SetScreenOptions",
    "VE_ChangeScreenOptions",
    "VE_SetResolutionDependence",
    "VE_SetVSync",
    "VE_GetOptions",
    "VE_SetAdvancedOptions",
    "VE_GetFPS",
    "INI_LoadFromFile",
    "INI_LoadFromMemory",
    "INI_SaveToFile",
    "INI_Add",
    "INI_ReadKeyStr",
    "INI_ReadKeyInt",
    "INI_WriteKeyStr",
    "INI_WriteKeyInt",
    "LOG_SetOptions",
    "LOG_Init",
    "LOG_AddMessage",
    "LOG_AddLine",
    "Key_LoadLayout",
    "KeyEx_Down",
    "Key_Down",
    "Key_Press",
    "Key_LastDown",
    "Key_LastPress",
    "Key_BeginReadText",
    "Key_EndReadText",
    "Key_MaxReadText",
    "MouseEx_X",
    "MouseEx_Y",
    "MouseEx_Down",
    "Mouse_X",
    "Mouse_Y",
    "Mouse_Move",
    "Mouse_Lock",
    "Mouse_DeltaX",
    "Mouse_DeltaY",
    "Mouse_Down",
    "Mouse_Press",
    "Mouse_Click",
    "Mouse_DblClick",
    "Mouse_WheelUp",
    "Mouse_WheelDown",
    "Joy_Down",
    "Joy_Press",
    "Joy_AxePos",
    "Tex_Filter",
    "Tex_SetAnisotropyLevel",
    "Tex_CreateZero",
    "Tex_LoadFromFile",
    "Tex_LoadFromMemory",
    "Tex_Free",
    "Tex_FreeAll",
    "Tex_LoadMaskFromFile",
    "Tex_LoadMaskFromMemory",
    "Tex_FreeMask",
    "Tex_SetFramesSize",
    "Tex_BeginRenderIn",
    "Tex_EndRenderIn",
    "Cam2D_Create",
    "Cam2D_Free",
    "Cam2D_FreeAll",
    "Cam2D_Set",
    "FX_SetColorMix",
    "FX_SetBlendMode",
    "FX_SetScale",
    "FX_SetVertexes",
    "FX_SetVCA",
    "FX_Blur_SetTex",
    "FX_Blur_SetParams",
    "FX_Blur_Calc",
    "FX_Blur_Draw",
    "FX_RadBlur_SetTex",
    "FX_RadBlur_SetParams",
    "FX_RadBlur_Calc",
    "FX_RadBlur_Draw",
    "Text_LoadFontFromFile",
    "Text_LoadFontFromMemory",
    "Text_FreeFont",
    "Text_FreeFontAll",
    "Text_Draw",
    "Text_GetWidth",
    "Console_Active",
    "Console_SetOptions",
    "Console_ToLog",
    "Console_Draw",
    "Console_RegCommand",
    "Console_RegVariable",
    "Console_RegProcedure",
    "Console_AddString",
    "Pr2D_PixelSize",
    "Pr2D_LineWidth",
    "Pr2D_Pixel",
    "Pr2D_Line",
    "Pr2D_TLine",
    "Pr2D_Rect",
    "Pr2D_TRect",
    "Pr2D_Triangle",
    "Pr2D_TTriangle",
    "Pr2D_Circle",
    "Pr2D_TCircle",
    "Pr2D_Ellipse",
    "Pr2D_Polygon",
    "Pr2D_PolygonCA",
    "SSprite_Draw",
    "ASprite_Draw",
    "CSprite_Draw",
    "STile_Draw",
    "ATile_Draw",
    "Scissor_Begin",
    "Scissor_End",
    "Snd_Init",
    "Snd_Active",
    "Snd_LoadFromFile",
    "Snd_LoadFromMemory",
    "Snd_Free",
    "Snd_FreeAll",
    "Snd_SetBuffersCount",
    "Snd_Play",
    "Snd_PlayID",
    "Snd_Stop",
    "Snd_StopID",
    "Snd_StopAll",
    "Snd_ChangeParam",
    "Media_Play",
    "Media_Replay",
    "Media_Pause",
    "Media_Resume",
    "Media_Stop",
    "Media_SetVolume",
    "Media_GetLength",
    "Media_SetPosition",
    "Media_GetPosition",
    "Media_SetWindowRect",
    "Col_PointInAABB",
    "Col_PointInCircle",
    "Col_PointInPolyLine",
    "Col_Line",
    "Col_LineVsAABB",
    "Col_LineVsCircle",
    "Col_LineVsCircleXY",
    "Col_LineVsPolyLine",
    "Col_PolyLine",
    "Col_PolyLineVsAABB",
    "Col_PolyLineVsCircle",
    "Col_PolyLineVsCircleXY",
    "Col_AABB",
    "Col_AABBInAABB",
    "Col_AABBInCircle",
    "Col_AABBVsCircle",
    "Col_Circle",
    "Col_CircleInCircle",
    "Col_CircleInAABB",
    "ColEx_LastX",
    "ColEx_LastY",
    "ColEx_LastLineA",
    "ColEx_LastLineB",
    "ColEx_PolyRotate",
    "ColEx_PolyScale",
    "ColEx_PolyMove",
    "ColEx_PolyCenter",
    "ColEx_PolyRect",
    "ColEx_CalcLineCross",
    "M_Cos",
    "M_Sin",
    "M_CosF",
    "M_SinF",
    "M_Round",
    "M_Trunc",
    "M_Distance",
    "M_FindAngle",
    "Mem_Get",
    "Mem_Realloc",
    "Mem_Free",
    "U_GetCPUName",
    "U_GetTotalRAM",
    "U_Is3DAccelerator",
    "U_GetMaxTexSize",
    "U_GetMaxAnisotropy",
    "U_SnapShot",
    "U_IntToStr",
    "U_StrToInt",
    "U_FloatToStr",
    "U_GetTime",
    "P_GetParams",
    "Tex_PostProcess",
};

// The slot of an entry point, by name; a name not in the table does not compile.
consteval int EngineSlot(std::string_view name) {
    for (int i = 0; i < EngineSlotCount; ++i)
        if (EngineNames[i] == name) return i;
    throw "unknown engine entry point";
}

// Handle of the loaded library; null until LoadEngine succeeds, and for good when it fails.
extern void* EngineModule;

// One address per name of EngineNames, null where the library exports no such name.
extern void* EngineBinding[EngineSlotCount];

// Loads the engine library by the game's path ("Data\\Engine\\VEXOR.dll"), turned into this
// platform's form, and resolves every name. On failure shows the one message of the game,
// "Error while loading VEXOR Engine", and leaves every slot null. Called once, by the entry.
void LoadEngine(const char* path);

// Loudness in percent to the engine's volume in hundredths of a decibel; only the low 8 bits
// of the argument count (300 acts as 44).
int32_t VolumeLevel(uint8_t percent);

// Sets the floating-point environment the game expects: every exception masked (x87 control
// word 0x133F where there is an x87 unit, all SSE exceptions masked). Runs before main().
void SetGameFloatingPoint();

// A call through one slot: the typed function pointer, or zero when the slot is empty.
template <int Slot, typename R, typename... Args>
inline R EngineCall(Args... args) {
    using Fn = R (*)(Args...);
    auto fn = reinterpret_cast<Fn>(EngineBinding[Slot]);
    if (fn == nullptr) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    return fn(args...);
}

// The entry points the game calls, with the library's C signatures.

// Loop and screen
inline void VE_Init(int32_t flags, int32_t reserved) {
    EngineCall<EngineSlot("VE_Init"), void, int32_t, int32_t>(flags, reserved);
}
inline void VE_Quit() {
    EngineCall<EngineSlot("VE_Quit"), void>();
}
inline void VE_RegProcedure(int32_t kind, void (*proc)()) {
    EngineCall<EngineSlot("VE_RegProcedure"), void, int32_t, void (*)()>(kind, proc);
}
inline int32_t Timer_Create(void (*proc)(), int32_t interval_ms, int32_t flags) {
    return EngineCall<EngineSlot("Timer_Create"), int32_t, void (*)(), int32_t, int32_t>(
        proc, interval_ms, flags);
}
inline void VE_ChangeScreenOptions(int32_t width, int32_t height, int32_t bpp, int32_t fullscreen,
                                   int32_t vsync, int32_t reserved) {
    EngineCall<EngineSlot("VE_ChangeScreenOptions"), void, int32_t, int32_t, int32_t, int32_t,
               int32_t, int32_t>(width, height, bpp, fullscreen, vsync, reserved);
}
inline void VE_ShowCursor(bool show) {
    EngineCall<EngineSlot("VE_ShowCursor"), void, bool>(show);
}

// Textures
inline VexTexture* Tex_LoadFromFile(const char* path, int32_t colour_key, int32_t flags) {
    return EngineCall<EngineSlot("Tex_LoadFromFile"), VexTexture*, const char*, int32_t, int32_t>(
        path, colour_key, flags);
}
inline VexTexture* Tex_CreateZero(int32_t width, int32_t height, int32_t flags) {
    return EngineCall<EngineSlot("Tex_CreateZero"), VexTexture*, int32_t, int32_t, int32_t>(
        width, height, flags);
}
inline void Tex_SetFramesSize(VexTexture* tex, int16_t frame_w, int16_t frame_h) {
    EngineCall<EngineSlot("Tex_SetFramesSize"), void, VexTexture*, int16_t, int16_t>(tex, frame_w,
                                                                                     frame_h);
}
inline void Tex_BeginRenderIn(VexTexture* tex, int32_t a, int32_t b, int32_t c) {
    EngineCall<EngineSlot("Tex_BeginRenderIn"), void, VexTexture*, int32_t, int32_t, int32_t>(
        tex, a, b, c);
}
inline void Tex_EndRenderIn() {
    EngineCall<EngineSlot("Tex_EndRenderIn"), void>();
}
inline void Tex_Filter(VexTexture** tex, int32_t flags) {
    EngineCall<EngineSlot("Tex_Filter"), void, VexTexture**, int32_t>(tex, flags);
}

// Drawing
inline void SSprite_Draw(VexTexture* tex, float x, float y, float w, float h, int32_t alpha,
                         float angle, int32_t fx) {
    EngineCall<EngineSlot("SSprite_Draw"), void, VexTexture*, float, float, float, float, int32_t,
               float, int32_t>(tex, x, y, w, h, alpha, angle, fx);
}
inline void ASprite_Draw(VexTexture* tex, float x, float y, float w, float h, int32_t frame,
                         int32_t alpha, float angle, int32_t fx) {
    EngineCall<EngineSlot("ASprite_Draw"), void, VexTexture*, float, float, float, float, int32_t,
               int32_t, float, int32_t>(tex, x, y, w, h, frame, alpha, angle, fx);
}
inline void CSprite_Draw(VexTexture* tex, float x, float y, float w, float h, const VexRect* src,
                         int32_t alpha, float angle, int32_t fx) {
    EngineCall<EngineSlot("CSprite_Draw"), void, VexTexture*, float, float, float, float,
               const VexRect*, int32_t, float, int32_t>(tex, x, y, w, h, src, alpha, angle, fx);
}
inline void Pr2D_Rect(float x, float y, float w, float h, int32_t colour, int32_t alpha,
                      int32_t fill) {
    EngineCall<EngineSlot("Pr2D_Rect"), void, float, float, float, float, int32_t, int32_t,
               int32_t>(x, y, w, h, colour, alpha, fill);
}
inline void Pr2D_Circle(float x, float y, float radius, int32_t colour, int32_t alpha,
                        int32_t segments, int32_t fill) {
    EngineCall<EngineSlot("Pr2D_Circle"), void, float, float, float, int32_t, int32_t, int32_t,
               int32_t>(x, y, radius, colour, alpha, segments, fill);
}
inline void Pr2D_Line(float x1, float y1, float x2, float y2, int32_t colour, int32_t alpha,
                      int32_t fx) {
    EngineCall<EngineSlot("Pr2D_Line"), void, float, float, float, float, int32_t, int32_t,
               int32_t>(x1, y1, x2, y2, colour, alpha, fx);
}
inline void Pr2D_Pixel(float x, float y, int32_t colour, int32_t alpha) {
    EngineCall<EngineSlot("Pr2D_Pixel"), void, float, float, int32_t, int32_t>(x, y, colour, alpha);
}

// Text
inline VexFont* Text_LoadFontFromFile(const char* image_path, const char* info_path, int32_t a,
                                      int32_t flags) {
    return EngineCall<EngineSlot("Text_LoadFontFromFile"), VexFont*, const char*, const char*,
                      int32_t, int32_t>(image_path, info_path, a, flags);
}
inline void Text_Draw(VexFont* font, float x, float y, const char* text, float scale, float spacing,
                      int32_t alpha, int32_t colour) {
    EngineCall<EngineSlot("Text_Draw"), void, VexFont*, float, float, const char*, float, float,
               int32_t, int32_t>(font, x, y, text, scale, spacing, alpha, colour);
}
inline float Text_GetWidth(VexFont* font, const char* text, float scale, float spacing) {
    return EngineCall<EngineSlot("Text_GetWidth"), float, VexFont*, const char*, float, float>(
        font, text, scale, spacing);
}

// Sound and music
inline void Snd_Init() {
    EngineCall<EngineSlot("Snd_Init"), void>();
}
inline int32_t Snd_LoadFromFile(const char* path, int32_t copies) {
    return EngineCall<EngineSlot("Snd_LoadFromFile"), int32_t, const char*, int32_t>(path, copies);
}
inline void Snd_Play(int32_t sound, int32_t pan, int32_t volume, int32_t frequency, int32_t loop) {
    EngineCall<EngineSlot("Snd_Play"), void, int32_t, int32_t, int32_t, int32_t, int32_t>(
        sound, pan, volume, frequency, loop);
}
inline void Snd_ChangeParam(int32_t sound, int32_t instance, int32_t pan, int32_t volume,
                            int32_t frequency) {
    EngineCall<EngineSlot("Snd_ChangeParam"), void, int32_t, int32_t, int32_t, int32_t, int32_t>(
        sound, instance, pan, volume, frequency);
}
inline void Snd_Stop(int32_t sound) {
    EngineCall<EngineSlot("Snd_Stop"), void, int32_t>(sound);
}
inline void Media_Play(const char* path, int32_t loop) {
    EngineCall<EngineSlot("Media_Play"), void, const char*, int32_t>(path, loop);
}
inline void Media_Stop() {
    EngineCall<EngineSlot("Media_Stop"), void>();
}

// Input
inline bool Key_Down(uint8_t key) {
    return EngineCall<EngineSlot("Key_Down"), bool, uint8_t>(key);
}
inline bool Key_Press(uint8_t key) {
    return EngineCall<EngineSlot("Key_Press"), bool, uint8_t>(key);
}
inline bool Mouse_Down(uint8_t button) {
    return EngineCall<EngineSlot("Mouse_Down"), bool, uint8_t>(button);
}
inline int32_t Mouse_X() {
    return EngineCall<EngineSlot("Mouse_X"), int32_t>();
}
inline int32_t Mouse_Y() {
    return EngineCall<EngineSlot("Mouse_Y"), int32_t>();
}
inline void Key_LoadLayout(const char* layout_id) {
    EngineCall<EngineSlot("Key_LoadLayout"), void, const char*>(layout_id);
}

// Maths
inline float M_Cos(int32_t degrees) {
    return EngineCall<EngineSlot("M_Cos"), float, int32_t>(degrees);
}
inline float M_Sin(int32_t degrees) {
    return EngineCall<EngineSlot("M_Sin"), float, int32_t>(degrees);
}
inline float M_Distance(float x1, float y1, float x2, float y2) {
    return EngineCall<EngineSlot("M_Distance"), float, float, float, float, float>(x1, y1, x2, y2);
}
inline int32_t M_FindAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return EngineCall<EngineSlot("M_FindAngle"), int32_t, int32_t, int32_t, int32_t, int32_t>(
        x1, y1, x2, y2);
}

// Clock: milliseconds of the engine's clock since VE_Init began (virtual under a replay); the
// game reads it once, for the random seed when the intro ends. 0 from an engine without it.
inline uint32_t U_GetTime() {
    return EngineCall<EngineSlot("U_GetTime"), uint32_t>();
}
