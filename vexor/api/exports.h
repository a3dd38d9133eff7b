// The engine library's exported entry points, declared with the types of the engine contract
// (engine/vexor_contract.h) that the game's binding is built from; each definition carries
// VX_API too, so a definition of another type is a conflicting declaration of a C function and
// does not build. The top layer of the library: the entry points call down into the layers;
// VE_Init, which runs the loop, is loop.h's, and loop.cpp checks them all against the
// contract's list.
//
// Rules of the library:
//  - Only these entry points are exported (VX_API, C linkage); everything else is hidden.
//  - Folders are layers, each including only those below it: clock, platform, automation,
//    player, api (the include check of tests/ keeps it so).
//  - Every entry point of the game hashes its call (the replay checks) before it calls down;
//    the engine's own screens call the platform directly, so none of theirs is hashed.
#pragma once

#include "engine/vexor_contract.h"

#include <cstdint>

// Exports one entry point of the game's table with C linkage.
#if defined(_WIN32)
#define VX_API extern "C" __declspec(dllexport)
#else
#define VX_API extern "C" __attribute__((visibility("default")))
#endif

// Loop and screen (VE_Init: loop.h)
VX_API VexFn::VE_Quit VE_Quit;
VX_API VexFn::VE_RegProcedure VE_RegProcedure;
VX_API VexFn::Timer_Create Timer_Create;
VX_API VexFn::VE_ChangeScreenOptions VE_ChangeScreenOptions;
VX_API VexFn::VE_ShowCursor VE_ShowCursor;

// Textures
VX_API VexFn::Tex_LoadFromFile Tex_LoadFromFile;
VX_API VexFn::Tex_CreateZero Tex_CreateZero;
VX_API VexFn::Tex_SetFramesSize Tex_SetFramesSize;
VX_API VexFn::Tex_BeginRenderIn Tex_BeginRenderIn;
VX_API VexFn::Tex_EndRenderIn Tex_EndRenderIn;
VX_API VexFn::Tex_Filter Tex_Filter;

// Drawing (screen pixels, or texture pixels between Tex_BeginRenderIn and Tex_EndRenderIn)
VX_API VexFn::SSprite_Draw SSprite_Draw;
VX_API VexFn::ASprite_Draw ASprite_Draw;
VX_API VexFn::CSprite_Draw CSprite_Draw;
VX_API VexFn::Pr2D_Rect Pr2D_Rect;
VX_API VexFn::Pr2D_Circle Pr2D_Circle;
VX_API VexFn::Pr2D_Line Pr2D_Line;
VX_API VexFn::Pr2D_Pixel Pr2D_Pixel;

// Text
VX_API VexFn::Text_LoadFontFromFile Text_LoadFontFromFile;
VX_API VexFn::Text_Draw Text_Draw;
VX_API VexFn::Text_GetWidth Text_GetWidth;

// Sound and music
VX_API VexFn::Snd_Init Snd_Init;
VX_API VexFn::Snd_LoadFromFile Snd_LoadFromFile;
VX_API VexFn::Snd_Play Snd_Play;
VX_API VexFn::Snd_ChangeParam Snd_ChangeParam;
VX_API VexFn::Snd_Stop Snd_Stop;
VX_API VexFn::Media_Play Media_Play;
VX_API VexFn::Media_Stop Media_Stop;

// Input
VX_API VexFn::Key_Down Key_Down;
VX_API VexFn::Key_Press Key_Press;
VX_API VexFn::Mouse_Down Mouse_Down;
VX_API VexFn::Mouse_X Mouse_X;
VX_API VexFn::Mouse_Y Mouse_Y;
VX_API VexFn::Key_LoadLayout Key_LoadLayout;

// Maths
VX_API VexFn::M_Cos M_Cos;
VX_API VexFn::M_Sin M_Sin;
VX_API VexFn::M_Distance M_Distance;
VX_API VexFn::M_FindAngle M_FindAngle;

// Clock: the loop's clock, virtual under a replay; it stands at 0 through the splash and
// loading procedures.
VX_API VexFn::U_GetTime U_GetTime;

// Language: the language of the run, fixed before the game's splash (VE_Init decides it: a
// replay's or a continued session's recorded language, else the player's setting, headless
// VEXOR_LANGUAGE, else "ru").
VX_API VexFn::U_GetLanguage U_GetLanguage;

#pragma GCC visibility push(hidden)

// The hash of the game's calls since the current second of the loop began: taken (and started
// again) at each whole second; hashed only while the loop runs.
uint64_t VxTakeCallHash();
// Hashing on from the loop's first step (a fresh hash), off at its end. Off (when VE_Init
// begins, and at the loop's end) also forgets the numbers the game's textures and fonts are
// hashed by: the game's own, counted from its first load.
void VxHashCalls(bool on);

#pragma GCC visibility pop
