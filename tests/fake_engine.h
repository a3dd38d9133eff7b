// A fake engine for the game's tests: fills EngineBinding with functions that record every
// call with its arguments, keeps scripted key and mouse state, and lets a test run the
// registered procedures and timers by hand.
//
// Rules:
//  - FakeEngine_Install() resets the game (ResetGame), the recorder and the scripted input,
//    and fills every slot the game calls. Call it at the start of each test. The fake has a
//    function for every entry point of the contract, checked against its list at compile time;
//    U_GetLanguage answers "ru" and is not recorded.
//  - Numbers are recorded as doubles in argument order; a texture is recorded as its id, a
//    font as 1 (0 when null); the first string argument goes to Str, a second to Str2.
//  - Loaders hand out textures whose size a test can set by path beforehand (0 x 0 otherwise);
//    sounds are numbered from 1 in loading order.
//  - Key_Press is true once for each press a test scripts with FakePressKey.
//  - U_GetLanguage answers Language, "ru" unless a test sets another.
//  - The maths calls compute what the engine's contract says, so ticks move as in the game.
#pragma once

#include "engine/vexor_contract.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One recorded call.
struct FakeCall {
    std::string Name;        // entry point
    std::vector<double> Num; // numeric arguments in order
    std::string Str;         // first string argument
    std::string Str2;        // second string argument
};

// A texture the fake hands out; the public record comes first, as the engine's does.
struct FakeTexture {
    VexTexture Record;
    std::string Path; // file it was loaded from; empty for Tex_CreateZero
};

// Everything the fake engine remembers.
struct FakeEngineState {
    std::vector<FakeCall> Calls;                             // every call in order, while Recording
    bool Recording = true;                                   // false: record nothing (benchmarks)
    bool KeyHeld[256] = {};                                  // Key_Down answers
    int KeyPresses[256] = {};                                // presses Key_Press has not yet taken
    bool MouseHeld[4] = {};                                  // Mouse_Down answers, by button code
    int32_t MouseX = 0, MouseY = 0;                          // Mouse_X, Mouse_Y answers
    float GlyphWidth = 10.0f;                                // Text_GetWidth: per byte at scale 1
    std::map<std::string, std::pair<int, int>> TextureSizes; // by path: width, height
    std::vector<std::unique_ptr<FakeTexture>> Textures;      // all handed out, in order
    std::vector<std::string> Sounds;                         // by handle - 1: path loaded from
    void (*Procedures[ProcKinds])() = {};                    // registered by kind
    struct Timer {
        void (*Proc)();
        int32_t Interval;
    };
    std::vector<Timer> Timers; // in creation order
    bool QuitCalled = false;
    uint32_t ClockMs = 0;        // U_GetTime answer
    std::string Language = "ru"; // U_GetLanguage answer
    bool InRenderTarget = false; // between Tex_BeginRenderIn and EndRenderIn
    int PixelsInTarget = 0;      // Pr2D_Pixel calls into a texture
};

extern FakeEngineState Fake;

// Resets the game and the fake, and fills every slot the game calls with the fake.
void FakeEngine_Install();

// Empties every slot of EngineBinding.
void FakeEngine_Uninstall();

// Calls recorded under a name, and how many.
std::vector<FakeCall> FakeCallsNamed(const std::string& name);
int FakeCount(const std::string& name);

// The names of the recorded calls, in order (handy for checking an order of calls).
std::vector<std::string> FakeCallNames();

// Forgets the recorded calls.
void FakeClearCalls();

// Scripted input.
void FakeHoldKey(uint8_t key, bool held);
void FakePressKey(uint8_t key); // one press for Key_Press (does not hold the key)
void FakeReleaseAll();
void FakeMouse(int32_t x, int32_t y);
void FakeHoldMouse(uint8_t button, bool held);

// Runs the registered procedure of a kind (ProcFrame, ProcLoad, ProcEnd, ProcSplash), if any.
void FakeRunProcedure(int kind);

// The sound handle loaded from a path, or 0.
int32_t FakeSoundHandle(const std::string& path);

// A texture made by the fake, as if loaded from path, with the given size.
VexTexture* FakeMakeTexture(int32_t width, int32_t height, const std::string& path = "");
