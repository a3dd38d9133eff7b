// The entry points of the game's table (but VE_Init, the loop's): each hashes its call for the
// replay checks, writes the trace or notes the content where it must, and calls down.
#include "vexor/api/exports.h"

#include "vexor/automation/checks.h"
#include "vexor/automation/record.h"
#include "vexor/automation/session.h"
#include "vexor/clock/schedule.h"
#include "vexor/platform/display.h"
#include "vexor/platform/draw.h"
#include "vexor/platform/input.h"
#include "vexor/platform/maths.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"
#include "vexor/platform/sound.h"
#include "vexor/platform/text.h"
#include "vexor/platform/textures.h"

#include <cstdio>
#include <cstring>

namespace {

// The hash of the game's calls, and whether the loop runs to hash them.
struct CallsState {
    uint64_t hash = VxHashStart;
    bool on = false;
};
CallsState Calls;

// The game's own numbers for its textures and fonts, from 1 in the order it made them, by the
// engine's id or place of each (0: the shared empty one, or not the game's). What the engine
// makes for itself (the menu's font and its picture, drawn over the splash when a note is up)
// takes none, so that the game's calls are checked with the same numbers whatever the engine
// showed meanwhile; when it showed nothing, they are the engine's ids and places.
struct NumbersState {
    int texture[MaxTextures];
    int font[MaxFonts];
    int textures, fonts;
};
NumbersState Numbers;

// The game made (or was given) this texture, or this font: it gets the next number of its own.
void NumberTexture(const VexTexture* tex) {
    const VxTex* t = VxTexOf(tex);
    if (t != nullptr && t->pub.id > 0 && t->pub.id < MaxTextures && Numbers.texture[t->pub.id] == 0)
        Numbers.texture[t->pub.id] = ++Numbers.textures;
}
void NumberFont(const VexFont* font) {
    const int index = VxFontIndex(font);
    if (index > 0 && index < MaxFonts && Numbers.font[index] == 0)
        Numbers.font[index] = ++Numbers.fonts;
}

// One argument of a call, mixed into the hash: numbers by their bits, a string by its bytes, a
// texture by the engine's id of it and a font by its place, so that the hash is the same in
// every run.
inline void HashArg(int32_t v) {
    VxHashWord(Calls.hash, static_cast<uint32_t>(v));
}
inline void HashArg(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    VxHashWord(Calls.hash, bits);
}
inline void HashArg(const char* s) {
    VxHashText(Calls.hash, s);
}
void HashArg(const VexTexture* tex) {
    const VxTex* t = VxTexOf(tex);
    const int id = t != nullptr ? t->pub.id : -1;
    VxHashWord(Calls.hash, id >= 0 && id < MaxTextures ? static_cast<uint64_t>(Numbers.texture[id])
                                                       : 0xFFFFFFFFFFFFFFFFull);
}
void HashArg(const VexFont* font) {
    const int index = VxFontIndex(font);
    VxHashWord(Calls.hash, index >= 0 && index < MaxFonts
                               ? static_cast<uint64_t>(Numbers.font[index])
                               : 0xFFFFFFFFFFFFFFFFull);
}

// Mixes one call of the game into the hash: its tag, then its arguments and result.
template <typename... Args>
inline void HashCall(uint32_t tag, Args... args) {
    if (!Calls.on) return;
    VxHashWord(Calls.hash, tag);
    (HashArg(args), ...);
}

} // namespace

uint64_t VxTakeCallHash() {
    const uint64_t hash = Calls.hash;
    Calls.hash = VxHashStart;
    return hash;
}

void VxHashCalls(bool on) {
    if (!on) Numbers = NumbersState{};
    Calls.hash = VxHashStart;
    Calls.on = on;
}

// ---------------------------------------------------------------------------------------------
// Loop and screen

VX_API void VE_Quit(void) {
    HashCall(VxTag("VE_Quit"));
    VxTrace("VE_Quit", "");
    VxStopLoop(true);
}

VX_API void VE_RegProcedure(int32_t kind, void (*proc)(void)) {
    VxSetProcedure(kind, proc);
}

VX_API int32_t Timer_Create(void (*proc)(void), int32_t interval_ms, int32_t flags) {
    HashCall(VxTag("Timer_Create"), interval_ms, flags);
    return VxAddTimer(proc, interval_ms);
}

VX_API uint32_t U_GetTime(void) {
    HashCall(VxTag("U_GetTime"), static_cast<int32_t>(VxNowMs()));
    return static_cast<uint32_t>(VxNowMs());
}

VX_API const char* U_GetLanguage(void) {
    HashCall(VxTag("U_GetLanguage"), VxContentLanguage());
    return VxContentLanguage();
}

VX_API void VE_ChangeScreenOptions(int32_t width, int32_t height, int32_t bpp, int32_t fullscreen,
                                   int32_t vsync, int32_t reserved) {
    HashCall(VxTag("VE_ChangeScreenOptions"), width, height, bpp, fullscreen, vsync, reserved);
    // The game's screen is always 640 x 480; the window scales it.
    VxChangeScreenOptions(fullscreen != 0, vsync != 0);
}

VX_API void VE_ShowCursor(bool show) {
    HashCall(VxTag("VE_ShowCursor"), show);
    VxShowCursor(show);
}

// ---------------------------------------------------------------------------------------------
// Textures

VX_API VexTexture* Tex_LoadFromFile(const char* path, int32_t colour_key, int32_t flags) {
    HashCall(VxTag("Tex_LoadFromFile"), path, colour_key, flags);
    VxNoteContent(path);
    VexTexture* tex = VxTexLoad(path, colour_key); // crisp when loaded, whatever the flags
    NumberTexture(tex);
    return tex;
}

VX_API VexTexture* Tex_CreateZero(int32_t width, int32_t height, int32_t flags) {
    HashCall(VxTag("Tex_CreateZero"), width, height, flags);
    VexTexture* tex = VxTexCreate(width, height);
    NumberTexture(tex);
    return tex;
}

VX_API void Tex_SetFramesSize(VexTexture* tex, int16_t frame_w, int16_t frame_h) {
    HashCall(VxTag("Tex_SetFramesSize"), tex, frame_w, frame_h);
    VxTexFrames(tex, frame_w, frame_h);
}

VX_API void Tex_BeginRenderIn(VexTexture* tex, int32_t a, int32_t b, int32_t c) {
    HashCall(VxTag("Tex_BeginRenderIn"), tex, a, b, c);
    VxRenderInto(tex);
}

VX_API void Tex_EndRenderIn(void) {
    HashCall(VxTag("Tex_EndRenderIn"));
    VxRenderToScreen();
}

VX_API void Tex_Filter(VexTexture** tex, int32_t flags) {
    HashCall(VxTag("Tex_Filter"), tex != nullptr ? *tex : nullptr, flags);
    VxTexFilter(tex, flags);
}

// ---------------------------------------------------------------------------------------------
// Drawing

VX_API void SSprite_Draw(VexTexture* tex, float x, float y, float w, float h, int32_t alpha,
                         float angle, int32_t fx) {
    HashCall(VxTag("SSprite_Draw"), tex, x, y, w, h, alpha, angle, fx);
    VxSpriteWhole(tex, x, y, w, h, alpha, angle);
}

VX_API void ASprite_Draw(VexTexture* tex, float x, float y, float w, float h, int32_t frame,
                         int32_t alpha, float angle, int32_t fx) {
    HashCall(VxTag("ASprite_Draw"), tex, x, y, w, h, frame, alpha, angle, fx);
    VxSpriteFrame(tex, x, y, w, h, frame, alpha, angle);
}

VX_API void CSprite_Draw(VexTexture* tex, float x, float y, float w, float h, const VexRect* src,
                         int32_t alpha, float angle, int32_t fx) {
    HashCall(VxTag("CSprite_Draw"), tex, x, y, w, h, alpha, angle, fx);
    if (src != nullptr) HashCall(0, src->x, src->y, src->w, src->h);
    VxSpritePart(tex, x, y, w, h, src, alpha, angle);
}

VX_API void Pr2D_Rect(float x, float y, float w, float h, int32_t colour, int32_t alpha,
                      int32_t fill) {
    HashCall(VxTag("Pr2D_Rect"), x, y, w, h, colour, alpha, fill);
    VxDrawRect(x, y, w, h, colour, alpha, fill);
}

VX_API void Pr2D_Circle(float x, float y, float radius, int32_t colour, int32_t alpha,
                        int32_t segments, int32_t fill) {
    HashCall(VxTag("Pr2D_Circle"), x, y, radius, colour, alpha, segments, fill);
    VxDrawCircle(x, y, radius, colour, alpha, segments, fill);
}

VX_API void Pr2D_Line(float x1, float y1, float x2, float y2, int32_t colour, int32_t alpha,
                      int32_t fx) {
    HashCall(VxTag("Pr2D_Line"), x1, y1, x2, y2, colour, alpha, fx);
    VxDrawLine(x1, y1, x2, y2, colour, alpha);
}

// Aligned to a cache line, so that its short path costs the same wherever the linker puts it.
VX_API __attribute__((aligned(64))) void Pr2D_Pixel(float x, float y, int32_t colour,
                                                    int32_t alpha) {
    HashCall(VxTag("Pr2D_Pixel"), x, y, colour, alpha);
    VxPixelInline(x, y, colour, alpha);
}

// ---------------------------------------------------------------------------------------------
// Text

VX_API VexFont* Text_LoadFontFromFile(const char* image_path, const char* info_path, int32_t a,
                                      int32_t flags) {
    HashCall(VxTag("Text_LoadFontFromFile"), image_path, info_path, a, flags);
    VxNoteContent(info_path);
    VexFont* f = VxNewFont();
    NumberFont(f);
    if (VxSharedFont(f) || image_path == nullptr || info_path == nullptr) return f;
    // The picture through the game's own entry points: loaded and sampled as the game's calls.
    VexTexture* tex = Tex_LoadFromFile(image_path, -1, 0);
    if (!VxTexHasPixels(tex)) return f;
    // Fonts are drawn scaled: sampled smoothly.
    Tex_Filter(&tex, TexFilterSoft);
    VxFontFinish(f, tex, info_path);
    return f;
}

VX_API float Text_GetWidth(VexFont* font, const char* text, float scale, float spacing) {
    HashCall(VxTag("Text_GetWidth"), font, text, scale, spacing);
    return VxTextWidth(font, text, scale, spacing);
}

VX_API void Text_Draw(VexFont* font, float x, float y, const char* text, float scale, float spacing,
                      int32_t alpha, int32_t colour) {
    HashCall(VxTag("Text_Draw"), font, x, y, text, scale, spacing, alpha, colour);
    VxDrawText(font, x, y, text, scale, spacing, alpha, colour);
}

// ---------------------------------------------------------------------------------------------
// Sound and music: muted while a continued session catches up, and traced

VX_API void Snd_Init(void) {
    HashCall(VxTag("Snd_Init"));
    VxSoundInit();
}

VX_API int32_t Snd_LoadFromFile(const char* path, int32_t copies) {
    HashCall(VxTag("Snd_LoadFromFile"), path, copies);
    VxNoteContent(path);
    return VxSoundLoad(path, copies);
}

VX_API void Snd_Play(int32_t sound, int32_t pan, int32_t volume, int32_t frequency, int32_t loop) {
    HashCall(VxTag("Snd_Play"), sound, pan, volume, frequency, loop);
    char buf[64], args[400];
    std::snprintf(args, sizeof args, "%s %d %d %d %d", VxSoundName(sound, buf, sizeof buf), pan,
                  volume, frequency, loop);
    VxTrace("Snd_Play", args);
    if (!VxCatchingUp()) VxSoundPlay(sound, pan, volume, loop);
}

VX_API void Snd_ChangeParam(int32_t sound, int32_t instance, int32_t pan, int32_t volume,
                            int32_t frequency) {
    HashCall(VxTag("Snd_ChangeParam"), sound, instance, pan, volume, frequency);
    char buf[64], args[400];
    std::snprintf(args, sizeof args, "%s %d %d %d %d", VxSoundName(sound, buf, sizeof buf),
                  instance, pan, volume, frequency);
    VxTrace("Snd_ChangeParam", args);
    VxSoundChange(sound, instance, pan, volume);
}

VX_API void Snd_Stop(int32_t sound) {
    HashCall(VxTag("Snd_Stop"), sound);
    char buf[64];
    VxTrace("Snd_Stop", VxSoundName(sound, buf, sizeof buf));
    VxSoundStop(sound);
}

VX_API void Media_Play(const char* path, int32_t loop) {
    HashCall(VxTag("Media_Play"), path, loop);
    VxNoteContent(path);
    char args[1100];
    std::snprintf(args, sizeof args, "%s %d", path != nullptr ? path : "", loop);
    VxTrace("Media_Play", args);
    VxMusicPlay(path, loop, !VxCatchingUp());
}

VX_API void Media_Stop(void) {
    HashCall(VxTag("Media_Stop"));
    VxTrace("Media_Stop", "");
    VxMusicStop();
}

// ---------------------------------------------------------------------------------------------
// Input: the call and what it answered are hashed

VX_API bool Key_Down(uint8_t key) {
    const bool held = VxKeyHeld(key);
    HashCall(VxTag("Key_Down"), key, held);
    return held;
}

VX_API bool Key_Press(uint8_t key) {
    HashCall(VxTag("Key_Press"), key, VxKeyPressWaiting(key));
    return VxTakeKeyPress(key);
}

VX_API bool Mouse_Down(uint8_t button) {
    const bool held = VxButtonHeld(button);
    HashCall(VxTag("Mouse_Down"), button, held);
    return held;
}

VX_API int32_t Mouse_X(void) {
    int x = 0, y = 0;
    VxPointerAt(&x, &y);
    HashCall(VxTag("Mouse_X"), x);
    return x;
}

VX_API int32_t Mouse_Y(void) {
    int x = 0, y = 0;
    VxPointerAt(&x, &y);
    HashCall(VxTag("Mouse_Y"), y);
    return y;
}

VX_API void Key_LoadLayout(const char* layout_id) {
    (void)layout_id; // keys are read by position: every layout gives the same codes
}

// ---------------------------------------------------------------------------------------------
// Maths

VX_API float M_Sin(int32_t degrees) {
    return VxSin(degrees);
}

VX_API float M_Cos(int32_t degrees) {
    return VxCos(degrees);
}

VX_API float M_Distance(float x1, float y1, float x2, float y2) {
    return VxDistance(x1, y1, x2, y2);
}

VX_API int32_t M_FindAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return VxFindAngle(x1, y1, x2, y2);
}
