// The engine contract: the type of every entry point the game calls, the kinds of procedure
// the engine runs and the flags the game hands it. The game's binding (vexor.h) and the
// engine library (vexor/api/exports.h) both compile against this header, so that a call and a
// definition cannot disagree about an entry point.
//
// Rules of this header:
//  - `VexFn::Name` is the C function type of the entry point `Name`; the binding derives its
//    wrapper from it and the library declares its export with it.
//  - `EntryPoints` lists every entry point of VexFn by name, the optional ones marked; an
//    implementation's table of them (our library's exports, the tests' fake engine) is checked
//    against it at compile time with `FollowsEntryPoints`.
//  - It holds types, constants and compile-time checks only, and includes nothing but the plain
//    C types.
#pragma once

#include "vexor_types.h"

#include <cstdint>

// Kinds of procedure for VE_RegProcedure. VE_Init runs ProcSplash once, then ProcLoad once,
// then ProcFrame once a frame, and ProcEnd once when the loop ends.
constexpr int32_t ProcFrame = 0;  // draws one frame on a screen cleared to black
constexpr int32_t ProcLoad = 1;   // loads everything the game needs
constexpr int32_t ProcEnd = 2;    // the loop is ending
constexpr int32_t ProcSplash = 3; // the first frame, before loading
// Number of procedure kinds; a kind outside 0 .. ProcKinds - 1 is ignored.
constexpr int32_t ProcKinds = 4;

// VE_Init flags the game starts the engine with.
constexpr int32_t GameInitFlags = 16;
// Text_LoadFontFromFile flags the game loads its font with.
constexpr int32_t GameFontFlags = 266;
// Tex_Filter flags: visibly soft (the underwater look), and pixel-crisp again.
constexpr int32_t TexFilterSoft = 1024;
constexpr int32_t TexFilterCrisp = 128;

// The entry points the game calls, with their C signatures.
namespace VexFn {

// Loop and screen
using VE_Init = void(int32_t flags, int32_t reserved);
using VE_Quit = void();
using VE_RegProcedure = void(int32_t kind, void (*proc)());
using Timer_Create = int32_t(void (*proc)(), int32_t interval_ms, int32_t flags);
using VE_ChangeScreenOptions = void(int32_t width, int32_t height, int32_t bpp, int32_t fullscreen,
                                    int32_t vsync, int32_t reserved);
using VE_ShowCursor = void(bool show);

// Textures
using Tex_LoadFromFile = VexTexture*(const char* path, int32_t colour_key, int32_t flags);
using Tex_CreateZero = VexTexture*(int32_t width, int32_t height, int32_t flags);
using Tex_SetFramesSize = void(VexTexture* tex, int16_t frame_w, int16_t frame_h);
using Tex_BeginRenderIn = void(VexTexture* tex, int32_t a, int32_t b, int32_t c);
using Tex_EndRenderIn = void();
using Tex_Filter = void(VexTexture** tex, int32_t flags);

// Drawing (screen pixels, or texture pixels between Tex_BeginRenderIn and Tex_EndRenderIn)
using SSprite_Draw = void(VexTexture* tex, float x, float y, float w, float h, int32_t alpha,
                          float angle, int32_t fx);
using ASprite_Draw = void(VexTexture* tex, float x, float y, float w, float h, int32_t frame,
                          int32_t alpha, float angle, int32_t fx);
using CSprite_Draw = void(VexTexture* tex, float x, float y, float w, float h, const VexRect* src,
                          int32_t alpha, float angle, int32_t fx);
using Pr2D_Rect = void(float x, float y, float w, float h, int32_t colour, int32_t alpha,
                       int32_t fill);
using Pr2D_Circle = void(float x, float y, float radius, int32_t colour, int32_t alpha,
                         int32_t segments, int32_t fill);
using Pr2D_Line = void(float x1, float y1, float x2, float y2, int32_t colour, int32_t alpha,
                       int32_t fx);
using Pr2D_Pixel = void(float x, float y, int32_t colour, int32_t alpha);

// Text
using Text_LoadFontFromFile = VexFont*(const char* image_path, const char* info_path, int32_t a,
                                       int32_t flags);
using Text_Draw = void(VexFont* font, float x, float y, const char* text, float scale,
                       float spacing, int32_t alpha, int32_t colour);
using Text_GetWidth = float(VexFont* font, const char* text, float scale, float spacing);

// Sound and music
using Snd_Init = void();
using Snd_LoadFromFile = int32_t(const char* path, int32_t copies);
using Snd_Play = void(int32_t sound, int32_t pan, int32_t volume, int32_t frequency, int32_t loop);
using Snd_ChangeParam = void(int32_t sound, int32_t instance, int32_t pan, int32_t volume,
                             int32_t frequency);
using Snd_Stop = void(int32_t sound);
using Media_Play = void(const char* path, int32_t loop);
using Media_Stop = void();

// Input
using Key_Down = bool(uint8_t key);
using Key_Press = bool(uint8_t key);
using Mouse_Down = bool(uint8_t button);
using Mouse_X = int32_t();
using Mouse_Y = int32_t();
using Key_LoadLayout = void(const char* layout_id);

// Maths
using M_Cos = float(int32_t degrees);
using M_Sin = float(int32_t degrees);
using M_Distance = float(float x1, float y1, float x2, float y2);
using M_FindAngle = int32_t(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Clock: milliseconds of the engine's clock since VE_Init began (virtual under a replay); the
// game reads it once, for the random seed when the intro ends. 0 from an engine without it.
using U_GetTime = uint32_t();

// Language: the player's language as a lowercase two-letter code, "ru" when nothing else is
// chosen; never null, the same for the whole run. An engine without it leaves the game in
// its own texts.
using U_GetLanguage = const char*();

} // namespace VexFn

// One entry point of the contract: its name as the library exports it, and whether an engine
// library may lack it (its slot then stays null and the game does without).
struct TEntryPoint {
    const char* Name;
    bool Optional;
};

// Every entry point of VexFn, in its order: the one list that the engine library's exports,
// the binding's wrappers and the tests' fake engine are checked against.
inline constexpr TEntryPoint EntryPoints[] = {
    {"VE_Init", false},
    {"VE_Quit", false},
    {"VE_RegProcedure", false},
    {"Timer_Create", false},
    {"VE_ChangeScreenOptions", false},
    {"VE_ShowCursor", false},
    {"Tex_LoadFromFile", false},
    {"Tex_CreateZero", false},
    {"Tex_SetFramesSize", false},
    {"Tex_BeginRenderIn", false},
    {"Tex_EndRenderIn", false},
    {"Tex_Filter", false},
    {"SSprite_Draw", false},
    {"ASprite_Draw", false},
    {"CSprite_Draw", false},
    {"Pr2D_Rect", false},
    {"Pr2D_Circle", false},
    {"Pr2D_Line", false},
    {"Pr2D_Pixel", false},
    {"Text_LoadFontFromFile", false},
    {"Text_Draw", false},
    {"Text_GetWidth", false},
    {"Snd_Init", false},
    {"Snd_LoadFromFile", false},
    {"Snd_Play", false},
    {"Snd_ChangeParam", false},
    {"Snd_Stop", false},
    {"Media_Play", false},
    {"Media_Stop", false},
    {"Key_Down", false},
    {"Key_Press", false},
    {"Mouse_Down", false},
    {"Mouse_X", false},
    {"Mouse_Y", false},
    {"Key_LoadLayout", false},
    {"M_Cos", false},
    {"M_Sin", false},
    {"M_Distance", false},
    {"M_FindAngle", false},
    {"U_GetTime", true},
    {"U_GetLanguage", true},
};

// One row of an implementation's table of the entry points: the name it exports or fills the
// slot of, and the function. The function is given as EntryPointAddress<VexFn::Name, &Function>,
// so that a function of another type than its entry point's does not build.
struct TEntryPointRow {
    const char* Name;
    void* (*Address)(); // gives the function's address
};

template <typename Fn, Fn* F>
void* EntryPointAddress() {
    return reinterpret_cast<void*>(F);
}

// True when the rows name the entry points of EntryPoints in its order and nothing else: every
// one that is not optional, and with `every` the optional ones too.
template <int N>
consteval bool FollowsEntryPoints(const TEntryPointRow (&rows)[N], bool every) {
    auto same = [](const char* a, const char* b) {
        for (; *a != '\0' && *a == *b; ++a, ++b) {
        }
        return *a == *b;
    };
    int row = 0;
    for (const TEntryPoint& e : EntryPoints) {
        if (row < N && same(rows[row].Name, e.Name))
            ++row;
        else if (!e.Optional || every)
            return false;
    }
    return row == N;
}
