// The engine library's exported entry points: the C signatures the game's table expects.
// Included by every unit of the library, so that each definition is checked against it.
#pragma once

#include "engine/vexor_types.h"

#include <cstdint>

// Exports one entry point of the game's table with C linkage.
#if defined(_WIN32)
#define VX_API extern "C" __declspec(dllexport)
#else
#define VX_API extern "C" __attribute__((visibility("default")))
#endif

// Loop and screen
VX_API void VE_Init(int32_t flags, int32_t reserved);
VX_API void VE_Quit(void);
VX_API void VE_RegProcedure(int32_t kind, void (*proc)(void));
VX_API int32_t Timer_Create(void (*proc)(void), int32_t interval_ms, int32_t flags);
VX_API void VE_ChangeScreenOptions(int32_t width, int32_t height, int32_t bpp, int32_t fullscreen,
                                   int32_t vsync, int32_t reserved);
VX_API void VE_ShowCursor(bool show);
// Milliseconds of the engine's clock since VE_Init began: the loop's clock, virtual under a
// replay; it stands at 0 through the splash and loading procedures.
VX_API uint32_t U_GetTime(void);

// Textures
VX_API VexTexture* Tex_LoadFromFile(const char* path, int32_t colour_key, int32_t flags);
VX_API VexTexture* Tex_CreateZero(int32_t width, int32_t height, int32_t flags);
VX_API void Tex_SetFramesSize(VexTexture* tex, int16_t frame_w, int16_t frame_h);
VX_API void Tex_BeginRenderIn(VexTexture* tex, int32_t a, int32_t b, int32_t c);
VX_API void Tex_EndRenderIn(void);
VX_API void Tex_Filter(VexTexture** tex, int32_t flags);

// Drawing (screen pixels, or texture pixels between Tex_BeginRenderIn and Tex_EndRenderIn)
VX_API void SSprite_Draw(VexTexture* tex, float x, float y, float w, float h, int32_t alpha,
                         float angle, int32_t fx);
VX_API void ASprite_Draw(VexTexture* tex, float x, float y, float w, float h, int32_t frame,
                         int32_t alpha, float angle, int32_t fx);
VX_API void CSprite_Draw(VexTexture* tex, float x, float y, float w, float h, const VexRect* src,
                         int32_t alpha, float angle, int32_t fx);
VX_API void Pr2D_Rect(float x, float y, float w, float h, int32_t colour, int32_t alpha,
                      int32_t fill);
VX_API void Pr2D_Circle(float x, float y, float radius, int32_t colour, int32_t alpha,
                        int32_t segments, int32_t fill);
VX_API void Pr2D_Line(float x1, float y1, float x2, float y2, int32_t colour, int32_t alpha,
                      int32_t fx);
VX_API void Pr2D_Pixel(float x, float y, int32_t colour, int32_t alpha);

// Text
VX_API VexFont* Text_LoadFontFromFile(const char* image_path, const char* info_path, int32_t a,
                                      int32_t flags);
VX_API void Text_Draw(VexFont* font, float x, float y, const char* text, float scale, float spacing,
                      int32_t alpha, int32_t colour);
VX_API float Text_GetWidth(VexFont* font, const char* text, float scale, float spacing);

// Sound and music
VX_API void Snd_Init(void);
VX_API int32_t Snd_LoadFromFile(const char* path, int32_t copies);
VX_API void Snd_Play(int32_t sound, int32_t pan, int32_t volume, int32_t frequency, int32_t loop);
VX_API void Snd_ChangeParam(int32_t sound, int32_t instance, int32_t pan, int32_t volume,
                            int32_t frequency);
VX_API void Snd_Stop(int32_t sound);
VX_API void Media_Play(const char* path, int32_t loop);
VX_API void Media_Stop(void);

// Input
VX_API bool Key_Down(uint8_t key);
VX_API bool Key_Press(uint8_t key);
VX_API bool Mouse_Down(uint8_t button);
VX_API int32_t Mouse_X(void);
VX_API int32_t Mouse_Y(void);
VX_API void Key_LoadLayout(const char* layout_id);

// Maths
VX_API float M_Cos(int32_t degrees);
VX_API float M_Sin(int32_t degrees);
VX_API float M_Distance(float x1, float y1, float x2, float y2);
VX_API int32_t M_FindAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
