// The engine library's shared state and the helpers its units call one another through.
//
// Rules of the library:
//  - Only the entry points of the game's table are exported (VX_API, C linkage); everything
//    else is hidden and reached by the units through this header.
//  - The game sees a 640 x 480 screen; all drawing goes into the screen texture `VxScreen`,
//    or into a game texture between Tex_BeginRenderIn and Tex_EndRenderIn.
//  - No call crashes on any argument: null or never-issued handles, NaN and huge values are
//    ignored or clamped. Loaders never return null.
//  - No allocation in a draw call; stores are fixed arrays with a count.
#pragma once

#include "vexor_api.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Everything declared below stays inside the library (and is reached without indirection).
#pragma GCC visibility push(hidden)

// ---------------------------------------------------------------------------------------------
// Loop and window (loop.cpp)

// The screen the game sees, in pixels.
constexpr int ScreenW = 640;
constexpr int ScreenH = 480;

// The SDL renderer: a window's, or a software one on an off-screen surface when headless.
extern SDL_Renderer* VxRenderer;
// The 640 x 480 picture of the current frame; copied to the window at the end of a frame.
extern SDL_Texture* VxScreen;
// True when VEXOR_HEADLESS asks for no window and no audio device.
extern bool VxHeadless;
// True when the renderer draws with the processor (headless, or a window without a GPU).
extern bool VxSoftwareRenderer;
// Virtual (under a replay) or real milliseconds since the loop started; 0 before it.
extern int64_t VxNowMs;
// Frames drawn since the loop started.
extern int64_t VxFrameCount;
// Loop ms between frames, live and replayed.
constexpr int64_t FrameMs = 16;
// True while a frame runs the game's procedure without drawing on the screen (the steps of a
// stall caught up); drawing into the game's textures goes on.
extern bool VxSkipDrawing;
// The longest interval of the timers the game created, in ms; 0 before the first.
int64_t VxLongestTimer();

// Opens the renderer and the screen once (window or off-screen); later calls do nothing.
// Returns false when no renderer can be made.
bool VxOpen();
// Closes everything VxOpen made and forgets every texture, font and sound.
void VxClose();
// Shows the screen in the window (nothing when headless).
void VxShowScreen();
// Reads the current screen picture into a new 640 x 480 ARGB8888 surface (caller frees).
SDL_Surface* VxReadScreen();
// The window, or null when headless.
extern SDL_Window* VxWindow;
// Takes SDL's events; the player's input reaches the game only when `take_input`.
void VxPollEvents(bool take_input);
// Ends the loop for the player (the menu's quit): the session is kept to be continued, unlike
// the game's own VE_Quit.
void VxPlayerQuit();

// ---------------------------------------------------------------------------------------------
// Textures (textures.cpp)

// A texture as the engine keeps it; the game's VexTexture is its first member.
struct VxTex {
    VexTexture pub;       // id, width, height: what the game reads
    SDL_Texture* sdl;     // null for an empty (0 x 0) texture
    bool target;          // sdl can be rendered into
    bool soft;            // sampled linearly
    int frameW, frameH;   // frame size; <= 0 means one frame, the whole texture
    uint32_t* mirror;     // CPU copy of the pixels for buffered Pr2D_Pixel, or null
    bool mirrorValid;     // mirror equals the texture's pixels (plus pending pixels)
    bool clear;           // every pixel is still transparent (made by Tex_CreateZero)
    bool opaque;          // every pixel is opaque (as loaded; drawing into it clears this)
    bool cutout;          // every pixel is opaque or wholly transparent (kept by opaque pixels)
    int dirtyY0, dirtyY1; // rows of pending pixels in mirror, [y0, y1); none when y0 >= y1
};

// Largest number of textures alive at once; further loads give the shared empty texture.
constexpr int MaxTextures = 4096;
// Pixel format of every texture and of the screen.
constexpr uint32_t VxPixelFormat = SDL_PIXELFORMAT_ARGB8888;

// The texture being drawn into, or null while drawing goes to the screen.
extern VxTex* VxTarget;

// The engine's record behind a game handle, or null for a handle it never issued.
VxTex* VxTexOf(const VexTexture* handle);
// Writes the pixels buffered by Pr2D_Pixel into the target texture; cheap when none are.
void VxFlushPixels();
// Before any other drawing into the target: flushes the pixels, and the mirror goes stale.
void VxBeforeDraw();
// Reads the target's pixels into its mirror (allocated the first time); false without memory.
bool VxFillMirror(VxTex* t);
// Straight-alpha "over" of one ARGB pixel, as SDL blends: colour by source alpha, alpha added.
uint32_t VxBlendOver(uint32_t dst, uint32_t src, int alpha);

// Buffers one pixel, inside the target texture, into its mirror; uploaded by VxFlushPixels.
// Inline: a picture of pixels must cost about what writing them into memory does.
inline void VxTargetPixel(int x, int y, uint32_t argb, int alpha) {
    VxTex* t = VxTarget;
    if (!t->mirrorValid && !VxFillMirror(t)) return;
    uint32_t& d = t->mirror[static_cast<size_t>(y) * t->pub.width + x];
    d = alpha >= 255 ? argb | 0xFF000000u : VxBlendOver(d, argb, alpha);
    if (alpha < 255) t->cutout = false;
    if (y < t->dirtyY0) t->dirtyY0 = y;
    if (y >= t->dirtyY1) t->dirtyY1 = y + 1;
}
// Loads a picture file as an ARGB8888 surface, or null; `path` already in this platform's form.
SDL_Surface* VxLoadPicture(const char* path);
// Makes a texture record from a surface (null surface: an empty texture).
VexTexture* VxTexFromSurface(SDL_Surface* surface, const char* path_for_messages);
// Destroys every texture (at VxClose).
void VxFreeTextures();
// How many textures were made; VxFreeTexturesFrom(n) destroys those made after that count
// (the engine's own screens before the game's, so that the game's ids are the same).
int VxTexturesMade();
void VxFreeTexturesFrom(int count);

// ---------------------------------------------------------------------------------------------
// Drawing helpers (draw.cpp)

// Alpha clamped to 0..255; the colour 0x00BBGGRR taken apart.
int VxAlpha(int32_t alpha);
void VxColourRGB(int32_t colour, uint8_t* r, uint8_t* g, uint8_t* b);
// True when a draw call may go ahead: a renderer and a real target.
bool VxCanDraw();
// True for a finite rectangle of positive size, small enough to hand to SDL.
bool VxSaneRect(float x, float y, float w, float h);
// Draws part of a texture (src in texture pixels, may be fractional) into dst.
void VxBlit(VxTex* tex, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
            int alpha, float angle);
// Forgets the screen-sized stage of scaled copies (before the renderer goes).
void VxFreeStage();
// Scaled copies drawn through the stage so far (the tests read it).
extern int64_t VxStagedCopies;

// ---------------------------------------------------------------------------------------------
// Text, sound (text.cpp, sound.cpp)

// Forgets every font (at VxClose).
void VxFreeFonts();
// How many fonts were made; VxFreeFontsFrom(n) forgets those made after that count.
int VxFontsMade();
void VxFreeFontsFrom(int count);
// Closes the mixer and forgets every sound (at VxClose).
void VxCloseSound();
// Applies the player's music and sound volumes, to what plays now too.
void VxApplyVolumes();
// Pauses or resumes every sound and the music (the game's time stands still meanwhile).
void VxPauseAudio(bool pause);
// Plays again the music the game asked for last (after a continued session's catch-up).
void VxResumeMusic();

// ---------------------------------------------------------------------------------------------
// Input (input.cpp)

// Windows virtual-key code of an SDL scancode, 0 for a key the engine does not map.
uint8_t VxVirtualKey(SDL_Scancode code);
// One input event from the player or a replay; records it when recording.
void VxKeyEvent(uint8_t key, bool down);
void VxMouseMove(int x, int y);
void VxMouseButton(int button, bool down);
// The pointer as the game last got it, in screen pixels (for the engine's own use: unlike
// Mouse_X and Mouse_Y it leaves the calls' checks alone).
void VxPointerAt(int* x, int* y);
// Called at the end of each frame: drops presses no call has read for a whole frame, and
// releases buttons clicked within it.
void VxInputEndFrame();
// Called at each step of the loop after its input: releases short presses whose hold is over.
void VxInputStep(int64_t t);
// True when short presses are held (live, and replays of the current format): a key released
// soon after its press reads as held for the longest timer interval, a button for one frame.
extern bool VxHoldShortPresses;
// Forgets all input state (at loop start and VxClose).
void VxResetInput();
// A key or button of the player's live devices (keyboard through the bindings, pads): noted as
// held or not, and given to the game when `to_game` (never while the game is paused).
void VxLiveKey(uint8_t key, bool down, bool to_game);
void VxLiveButton(int button, bool down, bool to_game);
// Makes the game's keys and buttons what the player holds now: lets go of those the player
// no longer holds (after a pause) and, with `press`, presses those held (after a catch-up).
void VxLiveSync(bool press);
// Sets what the player holds on the keyboard and the mouse, read from the devices (the pads
// keep their own).
void VxLiveHeld(const bool keys[256], const bool buttons[4]);

// ---------------------------------------------------------------------------------------------
// Automation (automation.cpp)

// One replay event.
struct VxEvent {
    int64_t time;  // ms of virtual clock since the loop started
    int kind;      // VxEv* below
    int a, b;      // key or button; x and y of a move
    uint64_t hash; // a check: the hash of the calls of the second before `time`
    char name[64]; // shot name
};
constexpr int VxEvDown = 0, VxEvUp = 1, VxEvMove = 2, VxEvPress = 3, VxEvRelease = 4, VxEvShot = 5,
              VxEvEnd = 6, VxEvCheck = 7;
// The engine's version, written into recordings; and the format of the replay files it writes.
constexpr char VxVersion[] = "1.2";
constexpr int ReplayFormat = 2;

// True while a replay drives the loop (VEXOR_REPLAY was given when the loop started).
extern bool VxReplaying;

// Reads the automation variables and opens their files; when VE_Init begins.
void VxAutomationStart();
// After the loading procedure, as the loop starts: closes the list of content, writes the
// recording's header and checks a replay's against this run.
void VxAutomationLoopStart();
// At each step of the loop, before its input: at every whole second, writes the hash of the
// calls of the second that ended into the recording and compares it with the replay's.
void VxSecondMark(int64_t t);
// The first second whose calls differed from the replay's, or -1.
int64_t VxReplayDivergedAt();
// Closes the automation files; at loop end.
void VxAutomationStop();
// Under a replay: applies the events due at virtual time `t`, before the step's timers and
// frame (input) or after them (shots). Returns false once the replay has ended.
bool VxReplayInput(int64_t t);
bool VxReplayMarks(int64_t t);
// While recording: writes one event line at the current time.
void VxRecord(const char* verb, int a, int b, bool two);
// Writes one trace line: the call's name and its already formatted arguments.
void VxTrace(const char* call, const char* args);
// The latest time a replay's event may have, in ms (100 hours): a later one is damage.
constexpr int64_t MaxReplayMs = 360'000'000;
// Reads one line of a replay file into `line`; false at the end of the file. A line longer
// than the buffer is passed over whole and given empty, with `too_long` set.
bool VxReadLine(FILE* in, char* line, size_t size, bool* too_long);
// Parses one line of a replay file into `ev`; false for a comment, blank or bad line.
bool VxParseEventLine(const char* line, VxEvent* ev);
// Parses a header line of the current format: the engine version and the content hash.
bool VxParseHeader(const char* line, char* version, size_t size, uint64_t* content);
// Parses a "#!file PATH" line of the header.
bool VxParseFileLine(const char* line, std::string* path);
// Under a replay, after a continued session: passes over the replay's events before step t.
void VxReplaySkipTo(int64_t t);
// The session's recording while it is written, or null (session.cpp opens and closes it).
extern FILE* VxSessionFile;

// ---------------------------------------------------------------------------------------------
// Continue where the player left off (session.cpp)

// True while the last session's recording is replayed to continue it: sound muted, frames
// not drawn.
extern bool VxCatchingUp;
// When VE_Init begins: finds the last session's recording; when that session did not end by
// the game's quit and its recording is good, offers to continue it. Then starts recording
// this session. Returns the step at which the catch-up ends (0: a new game), or -1 when the
// player closed the window at the offer: the game is to end, the recording left as it was.
int64_t VxSessionStart();
// The player's answer to the offer to continue: continue, a new game that replaces the last
// session, keeping the last session for later (this game is not recorded), closing the window.
enum class VxAnswer { Continue, NewGame, Keep, Close };
// Why the last session cannot be continued (None: it can).
enum class VxSessionFault { None, Damaged, OtherVersion, OtherContent };
// Shows the offer to continue until the player chooses: Up/Down, Left/Right, Tab or the pad's
// d-pad move, Enter, Space or the pad's A take; a click takes the choice under the pointer;
// Esc and the pad's B take a new game; closing the window answers Close. For a session that
// cannot be continued it says why, in the player's language, and offers a new game or keeping
// the session for later (Esc and B keep it).
VxAnswer VxOffer(VxSessionFault fault = VxSessionFault::None);
// At each step of the catch-up, before the timers: applies the session's input of step t.
void VxSessionInput(int64_t t);
// At a whole second of the catch-up: compares the calls with the session's; a difference ends
// the catch-up there.
void VxSessionCheck(int64_t t, uint64_t hash);
// Writes the session's recording through to the disk (each second).
void VxSessionSync();
// When the catch-up of a continued session ends at step t (or a new game's loop starts, t 0):
// the recording made beside the last session takes its place, in one step.
void VxSessionCaughtUp(int64_t t);
// When the loop ends: closes the session's recording; after the game's own quit it is kept as
// the last session's, not offered again.
void VxSessionStop(bool quit_by_game);
// Draws the catch-up's progress bar on the screen and shows it.
void VxDrawProgress(int64_t done, int64_t total);
// Converts a game path (backslashes allowed) into this platform's form in `out`.
void VxPlatformPath(const char* path, char* out, size_t size);

// ---------------------------------------------------------------------------------------------
// Replay checks (checks.cpp)

// Start of every hash.
constexpr uint64_t VxHashStart = 0xCBF29CE484222325ull;
// The hash of the game's calls since the current second of the loop began.
extern uint64_t VxCallHash;

// Mixes one word into VxCallHash.
inline void VxHashWord(uint64_t w) {
    uint64_t h = (VxCallHash ^ w) * 0x9E3779B97F4A7C15ull;
    VxCallHash = h ^ h >> 29;
}
// The tag of an entry point in the hash: its name hashed at compile time.
consteval uint32_t VxTag(const char* name) {
    uint32_t h = 2166136261u;
    for (; *name != '\0'; ++name)
        h = (h ^ static_cast<uint8_t>(*name)) * 16777619u;
    return h;
}
inline void VxHashArg(int32_t v) {
    VxHashWord(static_cast<uint32_t>(v));
}
inline void VxHashArg(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    VxHashWord(bits);
}
// A string by its bytes (null apart from every string).
void VxHashText(const char* s);
inline void VxHashArg(const char* s) {
    VxHashText(s);
}
// A texture by the engine's id of it, so that the hash is the same in every run.
void VxHashArg(const VexTexture* tex);
// A font by its place in the engine's table of fonts.
void VxHashArg(const VexFont* font);
// True while the loop runs: the calls are hashed from its first step to its end.
extern bool VxHashing;
// Above 0 while the engine draws its own screens (the notice, the offer, the menu, notes) with
// its entry points: those calls are none of the game's, neither hashed nor its content.
extern int VxEngineOwn;
// Marks the engine's own drawing for as long as it lives.
struct VxOwnCalls {
    VxOwnCalls() { ++VxEngineOwn; }
    ~VxOwnCalls() { --VxEngineOwn; }
    VxOwnCalls(const VxOwnCalls&) = delete;
    VxOwnCalls& operator=(const VxOwnCalls&) = delete;
};
// Mixes one call of the game into the hash: its tag, then its arguments and result.
template <typename... Args>
inline void VxHashCall(uint32_t tag, Args... args) {
    if (!VxHashing || VxEngineOwn > 0) return;
    VxHashWord(tag);
    (VxHashArg(args), ...);
}

// Notes a content file the game loaded (before the loop: part of the content's hash).
void VxNoteContent(const char* path);
// Ends the list of content files (at loop start) and gives it.
const std::vector<std::string>& VxContentClose();
// Forgets the content files and restarts the call hash (when VE_Init begins).
void VxContentReset();
// Hash of these files: their paths and bytes.
uint64_t VxContentHash(const std::vector<std::string>& paths);

#pragma GCC visibility pop
