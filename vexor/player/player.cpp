// The player's layer: routes live events to the menu, the bindings and the pads and applies
// what they did, pauses the game, takes screenshots and shows short notes.
#include "vexor/player/player.h"

#include "vexor/automation/record.h"
#include "vexor/automation/replay.h"
#include "vexor/clock/schedule.h"
#include "vexor/platform/display.h"
#include "vexor/platform/draw.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"
#include "vexor/platform/sound.h"
#include "vexor/platform/text.h"
#include "vexor/platform/textures.h"
#include "vexor/player/live_input.h"
#include "vexor/player/menu.h"
#include "vexor/player/pad.h"
#include "vexor/player/settings.h"
#include "vexor/player/texts.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// How long a note stays, in ms of the real clock; a note about the player's progress longer.
constexpr Uint64 NoteMs = 2500;
constexpr Uint64 LongNoteMs = 8000;
// How long the game still stands still after the menu closed, in ms of the real clock: the
// rest of a burst of Esc that closed the menu does not reach the game.
constexpr Uint64 AfterMenuMs = 500;
// Largest screenshot number tried.
constexpr int MaxShots = 9999;

// Everything the player's layer keeps.
struct PlayerState {
    // True while live input is taken (the loop runs without a replay).
    bool live = false;
    // The window lost its focus.
    bool focusLost = false;
    // The game is paused; the picture it showed when the pause began.
    bool paused = false;
    SDL_Texture* frozen = nullptr;
    // The menu was open at the last look; the real time until which the game stands still after
    // it closed (0: none).
    bool menuWasOpen = false;
    Uint64 stillUntil = 0;
    // F12 was pressed: the next frame is written before the menu and notes are drawn over it.
    bool shotWanted = false;
    // The pointer is outside the window: the game gets the nearest point of the screen once the
    // pointer has moved from where the system last saw it as it went out.
    bool outside = false, outsideMoved = false;
    SDL_Point outsideAt = {0, 0};
    // The note shown and when it goes.
    std::string note;
    Uint64 noteUntil = 0;
    // The engine's textures and fonts made before the notice opened (what it loads after them
    // is forgotten when it closes).
    int noticeTextures = 0, noticeFonts = 0;
    // The key that answered the offer to continue, left out of what the player holds after the
    // catch-up.
    SDL_Scancode offerKey = SDL_SCANCODE_UNKNOWN;
};
PlayerState Player;

// A picture file being made in memory, so that it reaches the disk whole or not at all.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

Sint64 SDLCALL MemorySize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemoryFile*>(rw->hidden.unknown.data1)->bytes.size());
}

Sint64 SDLCALL MemorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryFile* f = static_cast<MemoryFile*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(f->at)
                                          : static_cast<Sint64>(f->bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    f->at = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(f->at);
}

size_t SDLCALL MemoryRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t SDLCALL MemoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryFile* f = static_cast<MemoryFile*>(rw->hidden.unknown.data1);
    size_t n = size * count;
    if (f->bytes.size() < f->at + n) f->bytes.resize(f->at + n);
    if (n > 0) std::memcpy(f->bytes.data() + f->at, data, n);
    f->at += n;
    return count;
}

int SDLCALL MemoryClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The PNG file of `shot`, in memory; false when it cannot be made.
bool EncodePng(SDL_Surface* shot, MemoryFile* file) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return false;
    rw->size = MemorySize;
    rw->seek = MemorySeek;
    rw->read = MemoryRead;
    rw->write = MemoryWrite;
    rw->close = MemoryClose;
    rw->hidden.unknown.data1 = file;
    return IMG_SavePNG_RW(shot, rw, 1) == 0 && !file->bytes.empty();
}

// Applies what a step of the menu did: the settings it changed put in force, the pause looked at
// again, the player's quit (the loop ends after this pass; the session is kept).
void Apply(const VxMenuDone& done) {
    if (done.changed) {
        VxChangeSettings() = done.settings;
        VxSettingsChanged();
    }
    if (done.paged) VxUpdatePause();
    if (done.quit) VxStopLoop(false);
}

// The player's settings handed down to the platform: the volumes and how the picture is shown;
// and the engine's own texts in the language chosen (the system's until one is).
void ApplySettingsBelow() {
    const VxSettings& s = VxSet();
    VxSoundVolumes(s.musicVolume, s.soundVolume);
    VxDisplayOptions(s.crisp, s.dimFlashing);
    VxUseLanguage(s.language);
}

bool TogglesFullscreen(const SDL_KeyboardEvent& k) {
    return k.keysym.scancode == SDL_SCANCODE_F11 ||
           (k.keysym.scancode == SDL_SCANCODE_RETURN && (k.keysym.mod & KMOD_ALT) != 0);
}

bool KeyEvent(const SDL_KeyboardEvent& k) {
    bool down = k.type == SDL_KEYDOWN;
    SDL_Scancode code = k.keysym.scancode;
    if (!down) {
        // A key let go is not held any more, wherever its press went; the game hears of it
        // now unless it stands still, else when its pause ends.
        if (k.repeat == 0) VxLiveKey(VxBoundKey(code), false, !Player.paused);
        return true;
    }
    VxMenuFromPad(false);
    if (down && TogglesFullscreen(k)) {
        if (k.repeat == 0) {
            VxChangeSettings().fullscreen = !VxSet().fullscreen;
            VxSettingsChanged();
        }
        return true;
    }
    if (down && code == SDL_SCANCODE_F12) {
        if (k.repeat == 0) Player.shotWanted = true;
        return true;
    }
    if (VxMenuActive()) {
        if (down) Apply(VxMenuKey(code, k.repeat != 0));
        return true;
    }
    if (down && VxMenuToggleKey(code)) {
        if (k.repeat == 0) Apply(VxMenuOpen());
        return true;
    }
    // A press made while the game stands still never reaches it.
    if (k.repeat == 0) VxLiveKey(VxBoundKey(code), true, !Player.paused);
    return true;
}

bool PointerEvent(const SDL_Event& e) {
    int x = 0, y = 0;
    if (e.type == SDL_MOUSEMOTION)
        VxWindowToScreen(e.motion.x, e.motion.y, &x, &y);
    else
        VxWindowToScreen(e.button.x, e.button.y, &x, &y);
    if (Player.outside && e.type == SDL_MOUSEMOTION) return true;
    if (!VxMenuActive()) return false;
    VxMenuFromPad(false);
    Apply(VxMenuPointer(x, y, e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT));
    return true;
}

// While the pointer is outside the window the game keeps it at the nearest point of the screen
// (on the edge it went out by, following it along), so that whatever scrolls at an edge goes on
// scrolling; motion the system reports meanwhile is not the player's. Until the pointer moves
// out there, the last position inside stands (the system's own record of the desktop pointer
// may be older than that).
void FollowOutside() {
    if (VxWindow() == nullptr) return;
    int gx = 0, gy = 0, wx = 0, wy = 0, x = 0, y = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    Player.outsideMoved =
        Player.outsideMoved || gx != Player.outsideAt.x || gy != Player.outsideAt.y;
    if (!Player.outsideMoved) return;
    SDL_GetWindowPosition(VxWindow(), &wx, &wy);
    VxWindowToScreen(gx - wx, gy - wy, &x, &y);
    if (VxMenuActive())
        Apply(VxMenuPointer(x, y, false));
    else
        VxMouseMove(x, y);
}

bool WindowEvent(const SDL_WindowEvent& w) {
    if (w.event == SDL_WINDOWEVENT_LEAVE || w.event == SDL_WINDOWEVENT_ENTER) {
        Player.outside = w.event == SDL_WINDOWEVENT_LEAVE;
        Player.outsideMoved = false;
        SDL_GetGlobalMouseState(&Player.outsideAt.x, &Player.outsideAt.y);
    }
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST || w.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        Player.focusLost = w.event == SDL_WINDOWEVENT_FOCUS_LOST;
        VxUpdatePause();
    }
    return false;
}

// One pass of the pads: with the menu open their new presses step it; Start opens it; while the
// game plays they hold its keys and move its pointer.
void PadTick() {
    const bool menu_open = VxMenuActive();
    VxPadTickResult r = VxPadTick(menu_open, Player.paused);
    if (!r.started) return;
    if (menu_open) {
        // Each press a step of its own, applied before the next; none once the menu closed.
        for (VxPadButton b : VxMenuPadOrder)
            if (r.newlyPressed[b] && VxMenuActive()) Apply(VxMenuPadButton(b));
    } else if (r.newlyPressed[PadStart]) {
        VxMenuFromPad(true);
        Apply(VxMenuOpen());
    }
    for (int i = 0; i < r.dropCount; ++i)
        VxLiveKey(r.drops[i], false, false);
    for (int i = 0; i < r.keyCount; ++i)
        VxLiveKey(r.keys[i].key, r.keys[i].down, true);
    if (r.button >= 0) VxLiveButton(1, r.button == 1, true);
    if (r.moved) VxMouseMove(r.x, r.y);
}

} // namespace

void VxPlayerStart() {
    PlayerState& p = Player;
    p.live = !VxReplaying();
    p.focusLost = p.paused = p.shotWanted = p.outside = p.outsideMoved = p.menuWasOpen = false;
    p.stillUntil = 0;
    p.note.clear();
    p.offerKey = SDL_SCANCODE_UNKNOWN;
    VxResetLive();
    // Only a live run with a window is a player's: it alone has a settings file and pads.
    bool player = p.live && !VxHeadless();
    VxSettingsStart(player);
    VxMenuReset();
    ApplySettingsBelow();
    if (player) {
        VxDisplayStart(VxSet().fullscreen);
        VxPadStart();
    }
}

bool VxNoticeBegin() {
    PlayerState& p = Player;
    if (!p.live || VxHeadless() || !VxNoticeWanted()) return false;
    // The notice is the engine's own: what it loads is forgotten before the game loads.
    p.noticeTextures = VxTexturesMade();
    p.noticeFonts = VxFontsMade();
    Apply(VxMenuShowNotice());
    return true;
}

VxNoticeNews VxNoticePass() {
    PlayerState& p = Player;
    bool closed = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT)
            closed = true;
        else
            VxPlayerEvent(e);
    VxPlayerTick();
    SDL_SetRenderTarget(VxRenderer(), VxScreen());
    SDL_SetRenderDrawColor(VxRenderer(), 0, 0, 0, 255);
    SDL_RenderClear(VxRenderer());
    VxMenuDraw();
    VxDisplayPresent();
    if (VxMenuActive() && !closed) return VxNoticeNews::Open;
    VxMenuReset();
    VxFreeFontsFrom(p.noticeFonts);
    VxFreeTexturesFrom(p.noticeTextures);
    // The game has not started: nothing of it was paused, and the key that closed the notice
    // is the notice's.
    if (p.paused) VxPauseAudio(false);
    p.paused = p.menuWasOpen = false;
    p.stillUntil = 0;
    bool none[256] = {}, no_buttons[4] = {};
    VxLiveHeld(none, no_buttons);
    return closed ? VxNoticeNews::Closed : VxNoticeNews::Answered;
}

void VxPlayerOfferAnswered(SDL_Scancode key, int pad_button) {
    Player.offerKey = key;
    if (pad_button >= 0) VxPadAnswered(static_cast<VxPadButton>(pad_button));
}

const char* VxRunLanguage(bool continuing) {
    // A continued session, and a recording replayed, play in the language they were played in.
    if (continuing) return VxSessionLanguage();
    if (const char* recorded = VxReplayLanguage()) return recorded;
    // The player's choice, live; VEXOR_LANGUAGE for a run without a player.
    if (Player.live && !VxHeadless())
        return VxLanguageCode(VxSet().language) ? VxSet().language : OwnLanguage;
    const char* env = std::getenv("VEXOR_LANGUAGE");
    return VxLanguageCode(env) ? env : OwnLanguage;
}

void VxPlayerHeldNow() {
    bool keys[256] = {}, buttons[4] = {};
    if (Player.live && !VxHeadless()) {
        int n = 0;
        const Uint8* state = SDL_GetKeyboardState(&n);
        for (int code = 0; code < n; ++code)
            if (state[code] != 0 && code != Player.offerKey)
                keys[VxBoundKey(static_cast<SDL_Scancode>(code))] = true;
        keys[0] = false;
        Uint32 mouse = SDL_GetMouseState(nullptr, nullptr);
        buttons[1] = (mouse & SDL_BUTTON_LMASK) != 0;
        buttons[2] = (mouse & SDL_BUTTON_RMASK) != 0;
        buttons[3] = (mouse & SDL_BUTTON_MMASK) != 0;
    }
    Player.offerKey = SDL_SCANCODE_UNKNOWN;
    VxLiveHeld(keys, buttons);
}

void VxPlayerPointerAtStart() {
    if (!Player.live || VxHeadless() || VxWindow() == nullptr) return;
    int x = ScreenW * 3 / 4, y = ScreenH * 3 / 4;
    if (SDL_GetMouseFocus() == VxWindow()) {
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        VxWindowToScreen(wx, wy, &x, &y);
    }
    VxMouseMove(x, y);
}

void VxPlayerStop() {
    PlayerState& p = Player;
    VxMenuReset();
    VxPadStop();
    VxSettingsSave();
    if (p.paused) VxPauseAudio(false);
    p.paused = p.focusLost = p.live = p.menuWasOpen = false;
    p.stillUntil = 0;
    if (p.frozen != nullptr) SDL_DestroyTexture(p.frozen);
    p.frozen = nullptr;
    VxResetLive();
}

bool VxPlayerEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return KeyEvent(e.key);
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return PointerEvent(e);
    case SDL_WINDOWEVENT:
        return WindowEvent(e.window);
    default:
        break;
    }
    VxPadNews news = VxPadEvent(e);
    if (news == VxPadNews::Added) VxShowNote(VxSay(TextPadAdded, VxPadName()).c_str());
    if (news == VxPadNews::Removed) VxShowNote(VxSay(TextPadRemoved, "").c_str());
    return news != VxPadNews::NotAPad;
}

void VxPlayerTick() {
    // The browser left full screen while the setting still asks for it (it left by itself: Esc
    // there), or the page may not go full screen at all: the setting follows.
    if (VxDisplayFollowPage() && VxSet().fullscreen) {
        VxChangeSettings().fullscreen = false;
        VxSettingsChanged();
    }
    if (Player.outside) FollowOutside();
    PadTick();
    if (Player.stillUntil != 0 && SDL_GetTicks64() >= Player.stillUntil) {
        Player.stillUntil = 0;
        VxUpdatePause();
    }
}

bool VxGamePaused() {
    return Player.paused;
}

void VxUpdatePause() {
    PlayerState& p = Player;
    bool menu = VxMenuActive();
    if (menu) {
        p.menuWasOpen = true;
        p.stillUntil = 0;
    } else if (p.menuWasOpen) {
        p.menuWasOpen = false;
        p.stillUntil = SDL_GetTicks64() + AfterMenuMs;
    }
    bool want = menu || (p.focusLost && VxSet().focusPause) || p.stillUntil != 0;
    if (want == p.paused) return;
    p.paused = want;
    VxPauseAudio(p.paused);
    // When the pause ends, the game lets go of what the player let go of meanwhile (nothing
    // pressed meanwhile reaches it): it must not walk on by itself.
    if (!p.paused) {
        VxLiveSync(false);
        return;
    }
    if (p.frozen == nullptr)
        p.frozen = SDL_CreateTexture(VxRenderer(), VxPixelFormat, SDL_TEXTUREACCESS_TARGET, ScreenW,
                                     ScreenH);
    if (p.frozen == nullptr) return;
    VxFlushPixels();
    SDL_Texture* was = SDL_GetRenderTarget(VxRenderer());
    SDL_SetRenderTarget(VxRenderer(), p.frozen);
    SDL_SetTextureBlendMode(VxScreen(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(VxRenderer(), VxScreen(), nullptr, nullptr);
    SDL_SetTextureBlendMode(VxScreen(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(VxRenderer(), was);
}

bool VxPlayerFrozenFrame() {
    if (!Player.paused) return false;
    if (Player.frozen != nullptr) SDL_RenderCopy(VxRenderer(), Player.frozen, nullptr, nullptr);
    return true;
}

void VxPlayerOverlay() {
    if (Player.shotWanted) VxSaveScreenshot();
    Player.shotWanted = false;
    if (VxMenuActive()) VxMenuDraw();
    if (!Player.note.empty() && SDL_GetTicks64() < Player.noteUntil)
        VxMenuDrawNote(Player.note.c_str());
}

void VxSettingsChanged() {
    ApplySettingsBelow();
    VxSetFullscreen(VxSet().fullscreen);
    VxUpdatePause();
    VxSettingsSave();
}

void VxShowNote(const char* text) {
    Player.note = text;
    Player.noteUntil = SDL_GetTicks64() + NoteMs;
}

const char* VxNoteShown() {
    return SDL_GetTicks64() < Player.noteUntil ? Player.note.c_str() : "";
}

void VxShowLongNote(const char* text) {
    Player.note = text;
    Player.noteUntil = SDL_GetTicks64() + LongNoteMs;
}

void VxShowSessionNews(VxSessionNews news, const char* arg) {
    switch (news) {
    case VxSessionNews::SecondCopy:
        return VxShowLongNote(VxSay(TextSecondCopy, arg).c_str());
    case VxSessionNews::NotRecorded:
        return VxShowLongNote(VxSay(TextNotRecorded, arg).c_str());
    case VxSessionNews::Diverged:
        return VxShowLongNote(VxSay(TextDiverged, arg).c_str());
    case VxSessionNews::NotSaved:
        return VxShowLongNote(VxSay(TextNotSaved, arg).c_str());
    case VxSessionNews::None:
        return;
    }
}

bool VxSaveScreenshot() {
    std::string folder = VxShotsFolder(VxUserFolder());
    if (folder.empty()) return false;
    SDL_Surface* shot = VxReadScreen();
    if (shot == nullptr) return false;
    // The picture as the player sees it: opaque, whatever alpha the drawing left.
    for (int y = 0; y < shot->h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) +
                                                    static_cast<size_t>(y) * shot->pitch);
        for (int x = 0; x < shot->w; ++x)
            row[x] |= 0xFF000000u;
    }
    // The picture is made in memory and written whole through the one safe writer: a full disk
    // leaves no file, and says so.
    MemoryFile png;
    bool saved = false;
    char name[64];
    if (EncodePng(shot, &png))
        for (int n = 1; n <= MaxShots && !saved; ++n) {
            std::snprintf(name, sizeof name, "screenshot-%04d.png", n);
            std::string path = folder + name;
            std::error_code ec;
            if (std::filesystem::exists(path, ec) || ec) continue;
            saved = VxReplaceFile(path, png.bytes.data(), png.bytes.size());
            if (!saved) break;
            VxOfferDownload(path); // in a web browser: the player gets it as a download
        }
    else
        std::fprintf(stderr, "VEXOR: cannot make the screenshot's picture (%s)\n", SDL_GetError());
    SDL_FreeSurface(shot);
    VxShowNote(saved ? VxSay(TextShotSaved, name).c_str() : VxSay(TextShotFailed, "").c_str());
    return saved;
}
