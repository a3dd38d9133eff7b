// Our library's exports checked against the contract's list of entry points: the table below
// names every entry point the game calls, each with the function of the contract's type. A
// name left out or out of order does not compile; a function declared but never defined does
// not link (the library is linked with no undefined symbols allowed), so an entry point the game
// calls cannot be missing from the library we ship.
#include "vexor/api/exports.h"

namespace {

template <typename Fn, Fn* F>
constexpr auto Row = EntryPointAddress<Fn, F>;

// Every export, in the contract's order; the optional language is not ours yet.
[[gnu::used]] constexpr TEntryPointRow Exports[] = {
    {"VE_Init", Row<VexFn::VE_Init, &VE_Init>},
    {"VE_Quit", Row<VexFn::VE_Quit, &VE_Quit>},
    {"VE_RegProcedure", Row<VexFn::VE_RegProcedure, &VE_RegProcedure>},
    {"Timer_Create", Row<VexFn::Timer_Create, &Timer_Create>},
    {"VE_ChangeScreenOptions", Row<VexFn::VE_ChangeScreenOptions, &VE_ChangeScreenOptions>},
    {"VE_ShowCursor", Row<VexFn::VE_ShowCursor, &VE_ShowCursor>},
    {"Tex_LoadFromFile", Row<VexFn::Tex_LoadFromFile, &Tex_LoadFromFile>},
    {"Tex_CreateZero", Row<VexFn::Tex_CreateZero, &Tex_CreateZero>},
    {"Tex_SetFramesSize", Row<VexFn::Tex_SetFramesSize, &Tex_SetFramesSize>},
    {"Tex_BeginRenderIn", Row<VexFn::Tex_BeginRenderIn, &Tex_BeginRenderIn>},
    {"Tex_EndRenderIn", Row<VexFn::Tex_EndRenderIn, &Tex_EndRenderIn>},
    {"Tex_Filter", Row<VexFn::Tex_Filter, &Tex_Filter>},
    {"SSprite_Draw", Row<VexFn::SSprite_Draw, &SSprite_Draw>},
    {"ASprite_Draw", Row<VexFn::ASprite_Draw, &ASprite_Draw>},
    {"CSprite_Draw", Row<VexFn::CSprite_Draw, &CSprite_Draw>},
    {"Pr2D_Rect", Row<VexFn::Pr2D_Rect, &Pr2D_Rect>},
    {"Pr2D_Circle", Row<VexFn::Pr2D_Circle, &Pr2D_Circle>},
    {"Pr2D_Line", Row<VexFn::Pr2D_Line, &Pr2D_Line>},
    {"Pr2D_Pixel", Row<VexFn::Pr2D_Pixel, &Pr2D_Pixel>},
    {"Text_LoadFontFromFile", Row<VexFn::Text_LoadFontFromFile, &Text_LoadFontFromFile>},
    {"Text_Draw", Row<VexFn::Text_Draw, &Text_Draw>},
    {"Text_GetWidth", Row<VexFn::Text_GetWidth, &Text_GetWidth>},
    {"Snd_Init", Row<VexFn::Snd_Init, &Snd_Init>},
    {"Snd_LoadFromFile", Row<VexFn::Snd_LoadFromFile, &Snd_LoadFromFile>},
    {"Snd_Play", Row<VexFn::Snd_Play, &Snd_Play>},
    {"Snd_ChangeParam", Row<VexFn::Snd_ChangeParam, &Snd_ChangeParam>},
    {"Snd_Stop", Row<VexFn::Snd_Stop, &Snd_Stop>},
    {"Media_Play", Row<VexFn::Media_Play, &Media_Play>},
    {"Media_Stop", Row<VexFn::Media_Stop, &Media_Stop>},
    {"Key_Down", Row<VexFn::Key_Down, &Key_Down>},
    {"Key_Press", Row<VexFn::Key_Press, &Key_Press>},
    {"Mouse_Down", Row<VexFn::Mouse_Down, &Mouse_Down>},
    {"Mouse_X", Row<VexFn::Mouse_X, &Mouse_X>},
    {"Mouse_Y", Row<VexFn::Mouse_Y, &Mouse_Y>},
    {"Key_LoadLayout", Row<VexFn::Key_LoadLayout, &Key_LoadLayout>},
    {"M_Cos", Row<VexFn::M_Cos, &M_Cos>},
    {"M_Sin", Row<VexFn::M_Sin, &M_Sin>},
    {"M_Distance", Row<VexFn::M_Distance, &M_Distance>},
    {"M_FindAngle", Row<VexFn::M_FindAngle, &M_FindAngle>},
    {"U_GetTime", Row<VexFn::U_GetTime, &U_GetTime>},
};
static_assert(FollowsEntryPoints(Exports, false),
              "the library exports every entry point of the contract that is not optional, in its "
              "order, and nothing else");

} // namespace
