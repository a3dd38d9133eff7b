// The engine binding: the table of the engine library's entry points, filled by name.
//
// Rules of this header:
//  - The game reaches the engine only through `EngineBinding`; nothing else includes the
//    platform's loader, and only engine/platform_*.cpp does.
//  - The slot names are one table, `EngineNames`: the engine's table of names in its order,
//    then the entry points of the contract beyond it. A slot is found by its name at compile
//    time, so a typo in a wrapper does not build.
//  - A call through a slot that stayed null does nothing and returns zero.
//  - Each wrapper takes its type from vexor_contract.h, the header the library's exports are
//    declared with, so a wrapper cannot disagree with the library.
#pragma once

#include "vexor_contract.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// Number of names in the engine's table of entry points. The game calls only those typed in
// vexor_contract.h; every other name keeps its slot all the same, because the binding resolves
// the engine's whole table of names, in its order.
constexpr int EngineTableSize = 201;
// Number of slots: the engine's table, then the one entry point of the contract beyond it,
// the language, which an engine may lack like the clock.
constexpr int EngineSlotCount = EngineTableSize + 1;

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
    // Beyond the engine's table.
    "U_GetLanguage",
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

// A call through one slot, typed by the entry point's contract: the function, or nothing and
// a zero result when the slot is empty.
template <int Slot, typename Fn>
struct EngineEntry;

template <int Slot, typename R, typename... Args>
struct EngineEntry<Slot, R(Args...)> {
    R operator()(Args... args) const {
        auto fn = reinterpret_cast<R (*)(Args...)>(EngineBinding[Slot]);
        if (fn == nullptr) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return fn(args...);
    }
};

// The entry points the game calls, each called like the function of its name; the types are
// those of vexor_contract.h.

// Loop and screen
inline constexpr EngineEntry<EngineSlot("VE_Init"), VexFn::VE_Init> VE_Init{};
inline constexpr EngineEntry<EngineSlot("VE_Quit"), VexFn::VE_Quit> VE_Quit{};
inline constexpr EngineEntry<EngineSlot("VE_RegProcedure"), VexFn::VE_RegProcedure>
    VE_RegProcedure{};
inline constexpr EngineEntry<EngineSlot("Timer_Create"), VexFn::Timer_Create> Timer_Create{};
inline constexpr EngineEntry<EngineSlot("VE_ChangeScreenOptions"), VexFn::VE_ChangeScreenOptions>
    VE_ChangeScreenOptions{};
inline constexpr EngineEntry<EngineSlot("VE_ShowCursor"), VexFn::VE_ShowCursor> VE_ShowCursor{};

// Textures
inline constexpr EngineEntry<EngineSlot("Tex_LoadFromFile"), VexFn::Tex_LoadFromFile>
    Tex_LoadFromFile{};
inline constexpr EngineEntry<EngineSlot("Tex_CreateZero"), VexFn::Tex_CreateZero> Tex_CreateZero{};
inline constexpr EngineEntry<EngineSlot("Tex_SetFramesSize"), VexFn::Tex_SetFramesSize>
    Tex_SetFramesSize{};
inline constexpr EngineEntry<EngineSlot("Tex_BeginRenderIn"), VexFn::Tex_BeginRenderIn>
    Tex_BeginRenderIn{};
inline constexpr EngineEntry<EngineSlot("Tex_EndRenderIn"), VexFn::Tex_EndRenderIn>
    Tex_EndRenderIn{};
inline constexpr EngineEntry<EngineSlot("Tex_Filter"), VexFn::Tex_Filter> Tex_Filter{};

// Drawing (screen pixels, or texture pixels between Tex_BeginRenderIn and Tex_EndRenderIn)
inline constexpr EngineEntry<EngineSlot("SSprite_Draw"), VexFn::SSprite_Draw> SSprite_Draw{};
inline constexpr EngineEntry<EngineSlot("ASprite_Draw"), VexFn::ASprite_Draw> ASprite_Draw{};
inline constexpr EngineEntry<EngineSlot("CSprite_Draw"), VexFn::CSprite_Draw> CSprite_Draw{};
inline constexpr EngineEntry<EngineSlot("Pr2D_Rect"), VexFn::Pr2D_Rect> Pr2D_Rect{};
inline constexpr EngineEntry<EngineSlot("Pr2D_Circle"), VexFn::Pr2D_Circle> Pr2D_Circle{};
inline constexpr EngineEntry<EngineSlot("Pr2D_Line"), VexFn::Pr2D_Line> Pr2D_Line{};
inline constexpr EngineEntry<EngineSlot("Pr2D_Pixel"), VexFn::Pr2D_Pixel> Pr2D_Pixel{};

// Text
inline constexpr EngineEntry<EngineSlot("Text_LoadFontFromFile"), VexFn::Text_LoadFontFromFile>
    Text_LoadFontFromFile{};
inline constexpr EngineEntry<EngineSlot("Text_Draw"), VexFn::Text_Draw> Text_Draw{};
inline constexpr EngineEntry<EngineSlot("Text_GetWidth"), VexFn::Text_GetWidth> Text_GetWidth{};

// Sound and music
inline constexpr EngineEntry<EngineSlot("Snd_Init"), VexFn::Snd_Init> Snd_Init{};
inline constexpr EngineEntry<EngineSlot("Snd_LoadFromFile"), VexFn::Snd_LoadFromFile>
    Snd_LoadFromFile{};
inline constexpr EngineEntry<EngineSlot("Snd_Play"), VexFn::Snd_Play> Snd_Play{};
inline constexpr EngineEntry<EngineSlot("Snd_ChangeParam"), VexFn::Snd_ChangeParam>
    Snd_ChangeParam{};
inline constexpr EngineEntry<EngineSlot("Snd_Stop"), VexFn::Snd_Stop> Snd_Stop{};
inline constexpr EngineEntry<EngineSlot("Media_Play"), VexFn::Media_Play> Media_Play{};
inline constexpr EngineEntry<EngineSlot("Media_Stop"), VexFn::Media_Stop> Media_Stop{};

// Input
inline constexpr EngineEntry<EngineSlot("Key_Down"), VexFn::Key_Down> Key_Down{};
inline constexpr EngineEntry<EngineSlot("Key_Press"), VexFn::Key_Press> Key_Press{};
inline constexpr EngineEntry<EngineSlot("Mouse_Down"), VexFn::Mouse_Down> Mouse_Down{};
inline constexpr EngineEntry<EngineSlot("Mouse_X"), VexFn::Mouse_X> Mouse_X{};
inline constexpr EngineEntry<EngineSlot("Mouse_Y"), VexFn::Mouse_Y> Mouse_Y{};
inline constexpr EngineEntry<EngineSlot("Key_LoadLayout"), VexFn::Key_LoadLayout> Key_LoadLayout{};

// Maths
inline constexpr EngineEntry<EngineSlot("M_Cos"), VexFn::M_Cos> M_Cos{};
inline constexpr EngineEntry<EngineSlot("M_Sin"), VexFn::M_Sin> M_Sin{};
inline constexpr EngineEntry<EngineSlot("M_Distance"), VexFn::M_Distance> M_Distance{};
inline constexpr EngineEntry<EngineSlot("M_FindAngle"), VexFn::M_FindAngle> M_FindAngle{};

// Clock
inline constexpr EngineEntry<EngineSlot("U_GetTime"), VexFn::U_GetTime> U_GetTime{};

// Language; null from an engine without it.
inline constexpr EngineEntry<EngineSlot("U_GetLanguage"), VexFn::U_GetLanguage> U_GetLanguage{};
