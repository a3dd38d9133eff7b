// The fake engine: recording stand-ins for every entry point the game calls.
#include "fake_engine.h"

#include "engine/vexor.h"
#include "game/u_game.h"

#include <cmath>
#include <numbers>

FakeEngineState Fake;

namespace {

// Textures are logged by id rather than by pointer, so a test can compare plain numbers. Ids from
// FakeMakeTexture start at 1, which leaves 0 to mean a null texture.
double TexId(const VexTexture* t) {
    return t != nullptr ? t->id : 0;
}

// Numbers keep the argument order of the caller, and results such as a new texture's id or a sound
// handle go last. A null string is logged as an empty one, so the log cannot tell the two apart.
void Record(const char* name, std::vector<double> num, const char* str = nullptr,
            const char* str2 = nullptr) {
    // Only the log is switched off here. State such as QuitCalled, timers and textures is updated
    // by the callers themselves, so it stays right during a long run with recording off, as in the
    // route bot.
    if (!Fake.Recording) return;
    FakeCall call{name, std::move(num), str != nullptr ? str : "", str2 != nullptr ? str2 : ""};
    Fake.Calls.push_back(std::move(call));
}

// Loop and screen
void FakeVE_Init(int32_t flags, int32_t reserved) {
    Record("VE_Init", {double(flags), double(reserved)});
}
void FakeVE_Quit() {
    Fake.QuitCalled = true;
    Record("VE_Quit", {});
}
void FakeVE_RegProcedure(int32_t kind, void (*proc)()) {
    // A later registration of the same kind replaces the earlier one. A kind out of range is not
    // stored, yet the call is still logged.
    if (kind >= 0 && kind < ProcKinds) Fake.Procedures[kind] = proc;
    Record("VE_RegProcedure", {double(kind)});
}
// The handle is the timer's position counted from 1, so the first timer gets 1. Timers are only
// stored: a test that wants ticks has to call the procedures itself.
int32_t FakeTimer_Create(void (*proc)(), int32_t interval, int32_t flags) {
    Fake.Timers.push_back({proc, interval});
    Record("Timer_Create", {double(interval), double(flags)});
    return int32_t(Fake.Timers.size());
}
void FakeVE_ChangeScreenOptions(int32_t w, int32_t h, int32_t bpp, int32_t full, int32_t vsync,
                                int32_t r) {
    Record("VE_ChangeScreenOptions",
           {double(w), double(h), double(bpp), double(full), double(vsync), double(r)});
}
void FakeVE_ShowCursor(bool show) {
    Record("VE_ShowCursor", {double(show)});
}

// Textures
VexTexture* FakeTex_LoadFromFile(const char* path, int32_t key, int32_t flags) {
    int w = 0, h = 0;
    // A path with no entry in TextureSizes still gives a valid texture, but of size 0 by 0. A test
    // that depends on dimensions must add the entry before the game loads the file.
    auto it = Fake.TextureSizes.find(path != nullptr ? path : "");
    if (it != Fake.TextureSizes.end()) {
        w = it->second.first;
        h = it->second.second;
    }
    VexTexture* t = FakeMakeTexture(w, h, path != nullptr ? path : "");
    Record("Tex_LoadFromFile", {double(key), double(flags), TexId(t)}, path);
    return t;
}
VexTexture* FakeTex_CreateZero(int32_t w, int32_t h, int32_t flags) {
    VexTexture* t = FakeMakeTexture(w, h);
    Record("Tex_CreateZero", {double(w), double(h), double(flags), TexId(t)});
    return t;
}
void FakeTex_SetFramesSize(VexTexture* t, int16_t fw, int16_t fh) {
    Record("Tex_SetFramesSize", {TexId(t), double(fw), double(fh)});
}
// The target is tracked as a flag and not as a depth, so one FakeTex_EndRenderIn clears it however
// many begins came before.
void FakeTex_BeginRenderIn(VexTexture* t, int32_t a, int32_t b, int32_t c) {
    Fake.InRenderTarget = true;
    Record("Tex_BeginRenderIn", {TexId(t), double(a), double(b), double(c)});
}
void FakeTex_EndRenderIn() {
    Fake.InRenderTarget = false;
    Record("Tex_EndRenderIn", {});
}
void FakeTex_Filter(VexTexture** t, int32_t flags) {
    // Both the outer pointer and the texture it points to may be null; either way the logged id is
    // 0.
    Record("Tex_Filter", {TexId(t != nullptr ? *t : nullptr), double(flags)});
}

// Drawing
void FakeSSprite_Draw(VexTexture* t, float x, float y, float w, float h, int32_t a, float ang,
                      int32_t fx) {
    Record("SSprite_Draw", {TexId(t), x, y, w, h, double(a), ang, double(fx)});
}
void FakeASprite_Draw(VexTexture* t, float x, float y, float w, float h, int32_t frame, int32_t a,
                      float ang, int32_t fx) {
    Record("ASprite_Draw", {TexId(t), x, y, w, h, double(frame), double(a), ang, double(fx)});
}
void FakeCSprite_Draw(VexTexture* t, float x, float y, float w, float h, const VexRect* src,
                      int32_t a, float ang, int32_t fx) {
    // A null source is logged as four zeros, which keeps the numbers after it (alpha argument,
    // angle, effects) at the same indexes in every entry.
    VexRect r = src != nullptr ? *src : VexRect{0, 0, 0, 0};
    Record("CSprite_Draw", {TexId(t), x, y, w, h, r.x, r.y, r.w, r.h, double(a), ang, double(fx)});
}
void FakePr2D_Rect(float x, float y, float w, float h, int32_t c, int32_t a, int32_t fill) {
    Record("Pr2D_Rect", {x, y, w, h, double(c), double(a), double(fill)});
}
void FakePr2D_Circle(float x, float y, float r, int32_t c, int32_t a, int32_t seg, int32_t fill) {
    Record("Pr2D_Circle", {x, y, r, double(c), double(a), double(seg), double(fill)});
}
void FakePr2D_Line(float x1, float y1, float x2, float y2, int32_t c, int32_t a, int32_t fx) {
    Record("Pr2D_Line", {x1, y1, x2, y2, double(c), double(a), double(fx)});
}
void FakePr2D_Pixel(float x, float y, int32_t c, int32_t a) {
    // Counted apart from the log, so the total also grows while recording is off and survives
    // FakeClearCalls.
    if (Fake.InRenderTarget) ++Fake.PixelsInTarget;
    Record("Pr2D_Pixel", {x, y, double(c), double(a)});
}

// Text
VexFont* FakeText_LoadFontFromFile(const char* image, const char* info, int32_t a, int32_t flags) {
    Record("Text_LoadFontFromFile", {double(a), double(flags)}, image, info);
    // Any non-null value will do: the game only hands it back.
    static char fontToken;
    // The pointer is a mere token with no font behind it, so it must not be dereferenced. The text
    // functions here only test it for null and log 1 or 0.
    return reinterpret_cast<VexFont*>(&fontToken);
}
void FakeText_Draw(VexFont* f, float x, float y, const char* text, float scale, float spacing,
                   int32_t a, int32_t c) {
    Record("Text_Draw", {f != nullptr ? 1.0 : 0.0, x, y, scale, spacing, double(a), double(c)},
           text);
}
float FakeText_GetWidth(VexFont* f, const char* text, float scale, float spacing) {
    Record("Text_GetWidth", {f != nullptr ? 1.0 : 0.0, scale, spacing}, text);
    // The widest line, at GlyphWidth per byte.
    double widest = 0, line = 0;
    // Only a carriage return starts a new line; a line feed counts as a glyph like other bytes,
    // and a multi-byte character counts once per byte. With GlyphWidth 8 and scale 2, "ab\rcde"
    // has lines of 16 and 24, so the result is 48. Null or empty text gives 0, and spacing is
    // logged without affecting the width.
    for (const char* p = text; p != nullptr && *p != 0; ++p) {
        if (*p == '\r') {
            line = 0;
            continue;
        }
        line += Fake.GlyphWidth;
        widest = std::max(widest, line);
    }
    return float(widest * scale);
}

// Sound and music
void FakeSnd_Init() {
    Record("Snd_Init", {});
}
int32_t FakeSnd_LoadFromFile(const char* path, int32_t copies) {
    Fake.Sounds.push_back(path != nullptr ? path : "");
    // Taken after the push, so handles start at 1. Loading the same path twice gives two different
    // handles.
    int32_t handle = int32_t(Fake.Sounds.size());
    Record("Snd_LoadFromFile", {double(copies), double(handle)}, path);
    return handle;
}
void FakeSnd_Play(int32_t s, int32_t pan, int32_t vol, int32_t freq, int32_t loop) {
    Record("Snd_Play", {double(s), double(pan), double(vol), double(freq), double(loop)});
}
void FakeSnd_ChangeParam(int32_t s, int32_t inst, int32_t pan, int32_t vol, int32_t freq) {
    Record("Snd_ChangeParam", {double(s), double(inst), double(pan), double(vol), double(freq)});
}
void FakeSnd_Stop(int32_t s) {
    Record("Snd_Stop", {double(s)});
}
void FakeMedia_Play(const char* path, int32_t loop) {
    Record("Media_Play", {double(loop)}, path);
}
void FakeMedia_Stop() {
    Record("Media_Stop", {});
}

// Input (not recorded: the game polls them constantly)
bool FakeKey_Down(uint8_t key) {
    return Fake.KeyHeld[key];
}
bool FakeKey_Press(uint8_t key) {
    // Each call that returns true uses up one press, so two FakePressKey calls satisfy two reads.
    // Unread presses do not expire here; a test that needs that clears them itself, as the route
    // bot does after its frames.
    if (Fake.KeyPresses[key] == 0) return false;
    --Fake.KeyPresses[key];
    return true;
}
bool FakeMouse_Down(uint8_t button) {
    return button < 4 && Fake.MouseHeld[button];
}
int32_t FakeMouse_X() {
    return Fake.MouseX;
}
int32_t FakeMouse_Y() {
    return Fake.MouseY;
}
uint32_t FakeU_GetTime() {
    // Unlike the input polls above, reading the clock is logged. The value stays the same until a
    // test sets Fake.ClockMs.
    Record("U_GetTime", {});
    return Fake.ClockMs;
}
const char* FakeU_GetLanguage() {
    Record("U_GetLanguage", {});
    // The pointer refers to the string inside Fake, so it is good only until Language is changed
    // or Fake is reset.
    return Fake.Language.c_str();
}
void FakeKey_LoadLayout(const char* id) {
    Record("Key_LoadLayout", {}, id);
}

// Maths, as the engine's contract says
float FakeM_Cos(int32_t deg) {
    // The remainder keeps the sign of the angle, which does no harm because cosine and sine repeat
    // every 360 degrees: 450 becomes 90 and -450 becomes -90. Results are rounded floats, so the
    // cosine of 90 is tiny but not exactly 0.
    return float(std::cos(double(deg % 360) * std::numbers::pi / 180));
}
float FakeM_Sin(int32_t deg) {
    return float(std::sin(double(deg % 360) * std::numbers::pi / 180));
}
float FakeM_Distance(float x1, float y1, float x2, float y2) {
    // Widening to double before subtracting keeps digits that a float difference could lose.
    return float(std::hypot(double(x1) - x2, double(y1) - y2));
}
int32_t FakeM_FindAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2 && y1 == y2) return 0;
    // The angle is that of the vector from the second point to the first. From (0,0) to (10,0) it
    // is atan2(0,-10), or 180; with (0,0) and (0,10) it is atan2(-10,0), or -90. Subtracting as
    // doubles also avoids integer overflow.
    double deg = std::atan2(double(y1) - y2, double(x1) - x2) * 180 / std::numbers::pi;
    int32_t a = int32_t(std::lround(deg));
    // Brings the rounded angle into 0 to 359: -90 becomes 270, and 180 stays 180.
    return ((a % 360) + 360) % 360;
}

// A fake's row of the table; a fake whose type differs from the contract's does not build.
template <typename Fn, Fn* F>
constexpr auto Row = EntryPointAddress<Fn, F>;

// Every entry point of the contract, the optional ones too, in its order.
constexpr TEntryPointRow FakeSlots[] = {
    {"VE_Init", Row<VexFn::VE_Init, &FakeVE_Init>},
    {"VE_Quit", Row<VexFn::VE_Quit, &FakeVE_Quit>},
    {"VE_RegProcedure", Row<VexFn::VE_RegProcedure, &FakeVE_RegProcedure>},
    {"Timer_Create", Row<VexFn::Timer_Create, &FakeTimer_Create>},
    {"VE_ChangeScreenOptions", Row<VexFn::VE_ChangeScreenOptions, &FakeVE_ChangeScreenOptions>},
    {"VE_ShowCursor", Row<VexFn::VE_ShowCursor, &FakeVE_ShowCursor>},
    {"Tex_LoadFromFile", Row<VexFn::Tex_LoadFromFile, &FakeTex_LoadFromFile>},
    {"Tex_CreateZero", Row<VexFn::Tex_CreateZero, &FakeTex_CreateZero>},
    {"Tex_SetFramesSize", Row<VexFn::Tex_SetFramesSize, &FakeTex_SetFramesSize>},
    {"Tex_BeginRenderIn", Row<VexFn::Tex_BeginRenderIn, &FakeTex_BeginRenderIn>},
    {"Tex_EndRenderIn", Row<VexFn::Tex_EndRenderIn, &FakeTex_EndRenderIn>},
    {"Tex_Filter", Row<VexFn::Tex_Filter, &FakeTex_Filter>},
    {"SSprite_Draw", Row<VexFn::SSprite_Draw, &FakeSSprite_Draw>},
    {"ASprite_Draw", Row<VexFn::ASprite_Draw, &FakeASprite_Draw>},
    {"CSprite_Draw", Row<VexFn::CSprite_Draw, &FakeCSprite_Draw>},
    {"Pr2D_Rect", Row<VexFn::Pr2D_Rect, &FakePr2D_Rect>},
    {"Pr2D_Circle", Row<VexFn::Pr2D_Circle, &FakePr2D_Circle>},
    {"Pr2D_Line", Row<VexFn::Pr2D_Line, &FakePr2D_Line>},
    {"Pr2D_Pixel", Row<VexFn::Pr2D_Pixel, &FakePr2D_Pixel>},
    {"Text_LoadFontFromFile", Row<VexFn::Text_LoadFontFromFile, &FakeText_LoadFontFromFile>},
    {"Text_Draw", Row<VexFn::Text_Draw, &FakeText_Draw>},
    {"Text_GetWidth", Row<VexFn::Text_GetWidth, &FakeText_GetWidth>},
    {"Snd_Init", Row<VexFn::Snd_Init, &FakeSnd_Init>},
    {"Snd_LoadFromFile", Row<VexFn::Snd_LoadFromFile, &FakeSnd_LoadFromFile>},
    {"Snd_Play", Row<VexFn::Snd_Play, &FakeSnd_Play>},
    {"Snd_ChangeParam", Row<VexFn::Snd_ChangeParam, &FakeSnd_ChangeParam>},
    {"Snd_Stop", Row<VexFn::Snd_Stop, &FakeSnd_Stop>},
    {"Media_Play", Row<VexFn::Media_Play, &FakeMedia_Play>},
    {"Media_Stop", Row<VexFn::Media_Stop, &FakeMedia_Stop>},
    {"Key_Down", Row<VexFn::Key_Down, &FakeKey_Down>},
    {"Key_Press", Row<VexFn::Key_Press, &FakeKey_Press>},
    {"Mouse_Down", Row<VexFn::Mouse_Down, &FakeMouse_Down>},
    {"Mouse_X", Row<VexFn::Mouse_X, &FakeMouse_X>},
    {"Mouse_Y", Row<VexFn::Mouse_Y, &FakeMouse_Y>},
    {"Key_LoadLayout", Row<VexFn::Key_LoadLayout, &FakeKey_LoadLayout>},
    {"M_Cos", Row<VexFn::M_Cos, &FakeM_Cos>},
    {"M_Sin", Row<VexFn::M_Sin, &FakeM_Sin>},
    {"M_Distance", Row<VexFn::M_Distance, &FakeM_Distance>},
    {"M_FindAngle", Row<VexFn::M_FindAngle, &FakeM_FindAngle>},
    {"U_GetTime", Row<VexFn::U_GetTime, &FakeU_GetTime>},
    {"U_GetLanguage", Row<VexFn::U_GetLanguage, &FakeU_GetLanguage>},
};
static_assert(FollowsEntryPoints(FakeSlots, true),
              "the fake fills every entry point of the contract, in its order, and nothing else");

} // namespace

void FakeEngine_Uninstall() {
    // The loop variable is a reference to the slot's pointer; a copy would leave the binding
    // untouched.
    for (void*& slot : EngineBinding)
        slot = nullptr;
}

void FakeEngine_Install() {
    ResetGame();
    // Destroys the textures of the previous run, so pointers kept from before an install are
    // dangling afterwards.
    Fake = FakeEngineState();
    FakeEngine_Uninstall();
    // Rows are matched to slots by name, and a slot without a matching row keeps the null that the
    // uninstall gave it.
    for (const TEntryPointRow& s : FakeSlots)
        for (int i = 0; i < EngineSlotCount; ++i)
            if (EngineNames[i] == s.Name) EngineBinding[i] = s.Address();
}

// Returns copies in call order, so the result stays valid after FakeClearCalls or further calls.
std::vector<FakeCall> FakeCallsNamed(const std::string& name) {
    std::vector<FakeCall> out;
    for (const FakeCall& c : Fake.Calls)
        if (c.Name == name) out.push_back(c);
    return out;
}

int FakeCount(const std::string& name) {
    return int(FakeCallsNamed(name).size());
}

std::vector<std::string> FakeCallNames() {
    std::vector<std::string> out;
    for (const FakeCall& c : Fake.Calls)
        out.push_back(c.Name);
    return out;
}

// Forgets only the log. Textures, sounds and timers remain, so handles already given out still
// hold and numbering goes on from there.
void FakeClearCalls() {
    Fake.Calls.clear();
}

// Holding a key does not queue a press, and FakePressKey does not hold it. To imitate a real key
// going down a test calls both, as the route bot's SetKey does.
void FakeHoldKey(uint8_t key, bool held) {
    Fake.KeyHeld[key] = held;
}
void FakePressKey(uint8_t key) {
    ++Fake.KeyPresses[key];
}
// Drops presses not yet read as well as held keys and buttons; the mouse position stays.
void FakeReleaseAll() {
    for (bool& k : Fake.KeyHeld)
        k = false;
    for (int& p : Fake.KeyPresses)
        p = 0;
    for (bool& m : Fake.MouseHeld)
        m = false;
}
void FakeMouse(int32_t x, int32_t y) {
    Fake.MouseX = x;
    Fake.MouseY = y;
}
void FakeHoldMouse(uint8_t button, bool held) {
    if (button < 4) Fake.MouseHeld[button] = held;
}

void FakeRunProcedure(int kind) {
    if (kind >= 0 && kind < ProcKinds && Fake.Procedures[kind] != nullptr) Fake.Procedures[kind]();
}

// Gives the handle of the first load of this exact path, or 0 if it was not loaded.
int32_t FakeSoundHandle(const std::string& path) {
    for (size_t i = 0; i < Fake.Sounds.size(); ++i)
        if (Fake.Sounds[i] == path) return int32_t(i + 1);
    return 0;
}

// Makes a texture without logging a call, so tests can use it directly too. Fake owns the object
// through a unique_ptr, which keeps the returned address steady while the list grows.
VexTexture* FakeMakeTexture(int32_t width, int32_t height, const std::string& path) {
    auto t = std::make_unique<FakeTexture>();
    t->Record = VexTexture{int32_t(Fake.Textures.size() + 1), width, height};
    t->Path = path;
    Fake.Textures.push_back(std::move(t));
    return &Fake.Textures.back()->Record;
}
