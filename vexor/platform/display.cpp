// The window: full screen and back, fit and crisp scaling, the icon, dim flashing.
#include "vexor/platform/display.h"

#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"
#include "vexor/platform/textures.h"

#include <algorithm>
#include <cmath>
#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace {

// Largest factor of the sharp step before smoothing (bounds the texture's size).
constexpr int MaxPrescale = 6;
// Side of the small copy of the screen whose mean is the frame's brightness.
constexpr int ProbeW = 32, ProbeH = 24;
// The window icon's file, relative to the working directory like the game's content.
constexpr const char* IconFile = "Data/Engine/Icon.tga";
#if defined(__EMSCRIPTEN__)
// The page's canvas, which SDL draws into.
constexpr const char* VxCanvasSelector = "#canvas";
#endif

// The brightness history of dim flashing.
struct FlashState {
    bool started;                         // a frame was seen
    float shown;                          // brightness of the picture last shown
    float extreme;                        // furthest brightness reached in the present direction
    int direction;                        // +1 brighter, -1 darker, 0 not yet known
    int64_t swings[FlashSwingsPerSecond]; // times of the last swings, oldest first
    int swingCount;
};

// Everything the display keeps.
struct DisplayState {
    // The screen enlarged by a whole factor with crisp pixels, smoothed from there; its factor.
    SDL_Texture* prescaled = nullptr;
    int prescaledK = 0;
    // Dim flashing: the picture last shown, the small probe of brightness, the history.
    SDL_Texture* shown = nullptr;
    SDL_Texture* probe = nullptr;
    FlashState flash{};
    // The window's place and size before full screen.
    SDL_Rect windowed = {0, 0, 0, 0};
    // In a web browser: the window was full screen (or asked to be) at the last look.
    bool wasFull = false;
    // Where the picture landed last, in output pixels, and the output's size then. The size is
    // measured while drawing on the window: with a texture as the target (the screen, between
    // frames) SDL gives that texture's size instead.
    SDL_Rect landed = {0, 0, ScreenW, ScreenH};
    SDL_Point output = {ScreenW, ScreenH};
    // The player's choices: whole multiples only, flashing dimmed.
    bool crisp = false;
    bool dimFlashing = false;
};
DisplayState Display;

#if defined(__EMSCRIPTEN__)
// False where the browser grants this page no full screen at all (a frame that does not allow
// it): a request there is never answered, neither given nor refused. Asked once: a page keeps
// its frame and its permissions while it lives.
bool PageMayGoFullscreen() {
    static const bool may = [] {
        EmscriptenFullscreenChangeEvent status;
        return emscripten_get_fullscreen_status(&status) != EMSCRIPTEN_RESULT_NOT_SUPPORTED;
    }();
    return may;
}
#endif

} // namespace

SDL_Rect VxPictureRect(int w, int h, bool crisp) {
    SDL_Rect r;
    if (crisp) {
        int k = std::max(1, std::min(w / ScreenW, h / ScreenH));
        r.w = ScreenW * k;
        r.h = ScreenH * k;
    } else if (static_cast<int64_t>(w) * ScreenH > static_cast<int64_t>(h) * ScreenW) {
        r.h = h;
        r.w = static_cast<int>(static_cast<int64_t>(h) * ScreenW / ScreenH);
    } else {
        r.w = w;
        r.h = static_cast<int>(static_cast<int64_t>(w) * ScreenH / ScreenW);
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

void VxDisplayStart(bool fullscreen) {
    if (VxWindow() == nullptr) return;
    char file[256];
    VxPlatformPath(IconFile, file, sizeof file);
    if (SDL_Surface* icon = VxLoadPicture(file)) {
        SDL_SetWindowIcon(VxWindow(), icon);
        SDL_FreeSurface(icon);
    }
    VxSetFullscreen(fullscreen);
}

void VxDisplayOptions(bool crisp, bool dim_flashing) {
    Display.crisp = crisp;
    Display.dimFlashing = dim_flashing;
}

void VxChangeScreenOptions(bool fullscreen, bool vsync) {
    const bool was_fullscreen = VxWantFullscreen();
    VxSetWantedScreen(was_fullscreen, vsync);
    if (VxWindow() != nullptr && fullscreen != was_fullscreen) VxSetFullscreen(fullscreen);
    if (VxWindow() != nullptr) SDL_RenderSetVSync(VxRenderer(), vsync ? 1 : 0);
    VxSetWantedScreen(fullscreen, vsync);
}

void VxSetFullscreen(bool full) {
    if (VxWindow() == nullptr) return;
    bool now = (SDL_GetWindowFlags(VxWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
    if (full == now) return;
#if defined(__EMSCRIPTEN__)
    // The browser sizes the canvas full screen and gives it back as the page had it: the window
    // is not made to cover the display first, which the page would get back. A page that may
    // not go full screen asks nothing (and VxDisplayFollowPage says that it is out of it).
    if (full && !PageMayGoFullscreen()) return;
    SDL_SetWindowFullscreen(VxWindow(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
#endif
    if (full) {
        SDL_GetWindowPosition(VxWindow(), &Display.windowed.x, &Display.windowed.y);
        SDL_GetWindowSize(VxWindow(), &Display.windowed.w, &Display.windowed.h);
        // The window first covers its display by itself: without a window manager (a bare X
        // server) asking for full screen moves nothing.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(VxWindow())), &bounds) ==
            0) {
            SDL_SetWindowPosition(VxWindow(), bounds.x, bounds.y);
            SDL_SetWindowSize(VxWindow(), bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(VxWindow(), SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(VxWindow(), 0);
    if (Display.windowed.w > 0 && Display.windowed.h > 0) {
        SDL_SetWindowSize(VxWindow(), Display.windowed.w, Display.windowed.h);
        SDL_SetWindowPosition(VxWindow(), Display.windowed.x, Display.windowed.y);
    }
}

bool VxDisplayFollowPage() {
#if defined(__EMSCRIPTEN__)
    if (VxWindow() == nullptr) return false;
    // Asked for and not given yet, or full screen now: the browser sizes the canvas. SDL
    // forgets full screen only when the browser has left it, asked to or not.
    const bool full = (SDL_GetWindowFlags(VxWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
    // A page that may not go full screen (a frame that does not allow it) is out of it for good.
    const bool left = (Display.wasFull && !full) || !PageMayGoFullscreen();
    Display.wasFull = full;
    if (full) return false;
    // Back in the page, however it came back: the picture as large as the canvas there.
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size(VxCanvasSelector, &css_w, &css_h);
    const int w = static_cast<int>(css_w), h = static_cast<int>(css_h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(VxWindow(), &ww, &wh);
    if (w > 0 && h > 0 && (w != ww || h != wh)) SDL_SetWindowSize(VxWindow(), w, h);
    return left;
#else
    return false;
#endif
}

void VxDisplayClose() {
    if (Display.prescaled != nullptr) SDL_DestroyTexture(Display.prescaled);
    if (Display.shown != nullptr) SDL_DestroyTexture(Display.shown);
    if (Display.probe != nullptr) SDL_DestroyTexture(Display.probe);
    Display.prescaled = Display.shown = Display.probe = nullptr;
    Display.prescaledK = 0;
    Display.landed = SDL_Rect{0, 0, ScreenW, ScreenH};
    Display.output = SDL_Point{ScreenW, ScreenH};
    VxResetFlashLimit();
}

void VxWindowToScreen(int wx, int wy, int* x, int* y) {
    int ow = Display.output.x, oh = Display.output.y;
    int ww = ow, wh = oh;
    if (VxWindow() != nullptr) SDL_GetWindowSize(VxWindow(), &ww, &wh);
    // Window coordinates to output pixels (they differ on high-density displays).
    double ox = static_cast<double>(wx) * ow / std::max(ww, 1);
    double oy = static_cast<double>(wy) * oh / std::max(wh, 1);
    int sx = static_cast<int>(
        std::floor((ox - Display.landed.x) * ScreenW / std::max(Display.landed.w, 1)));
    int sy = static_cast<int>(
        std::floor((oy - Display.landed.y) * ScreenH / std::max(Display.landed.h, 1)));
    *x = std::clamp(sx, 0, ScreenW - 1);
    *y = std::clamp(sy, 0, ScreenH - 1);
}

// ---------------------------------------------------------------------------------------------
// Dim flashing

void VxResetFlashLimit() {
    Display.flash = FlashState{};
}

float VxLimitFlash(float target, int64_t now_ms) {
    FlashState& f = Display.flash;
    if (!f.started) {
        f.started = true;
        f.shown = f.extreme = target;
        return target;
    }
    // Swings older than a second no longer count.
    while (f.swingCount > 0 && f.swings[0] <= now_ms - 1000) {
        for (int i = 1; i < f.swingCount; ++i)
            f.swings[i - 1] = f.swings[i];
        --f.swingCount;
    }
    float out = target;
    bool further =
        f.direction == 0 || (f.direction > 0 ? target >= f.extreme : target <= f.extreme);
    if (further) {
        // On in the same direction (a fade or a cut): no swing.
        if (f.direction == 0 && std::fabs(target - f.extreme) >= FlashSwing)
            f.direction = target > f.extreme ? 1 : -1;
        if (f.direction != 0) f.extreme = target;
    } else if (std::fabs(target - f.extreme) >= FlashSwing) {
        // Turning back by a whole swing: allowed while the second has room, else held short.
        if (f.swingCount < FlashSwingsPerSecond) {
            f.swings[f.swingCount++] = now_ms;
            f.direction = -f.direction;
            f.extreme = target;
        } else {
            float limit = FlashSwing * 0.9f;
            out = f.direction > 0 ? f.extreme - limit : f.extreme + limit;
        }
    }
    f.shown = out;
    return out;
}

namespace {

// Mean brightness (0..1) of a texture, from a small copy of it.
float VxBrightness(SDL_Texture* tex) {
    if (Display.probe == nullptr)
        Display.probe = SDL_CreateTexture(VxRenderer(), VxPixelFormat, SDL_TEXTUREACCESS_TARGET,
                                          ProbeW, ProbeH);
    if (Display.probe == nullptr) return 0;
    SDL_SetRenderTarget(VxRenderer(), Display.probe);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(VxRenderer(), tex, nullptr, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    uint32_t px[ProbeW * ProbeH];
    SDL_RenderReadPixels(VxRenderer(), nullptr, VxPixelFormat, px, ProbeW * 4);
    double sum = 0;
    for (uint32_t p : px)
        sum += 0.2126 * (p >> 16 & 0xFF) + 0.7152 * (p >> 8 & 0xFF) + 0.0722 * (p & 0xFF);
    return static_cast<float>(sum / (255.0 * ProbeW * ProbeH));
}

// The picture to show this frame: the screen, or with dim flashing the screen blended toward
// the picture shown before, just enough to keep the brightness within its limit.
SDL_Texture* VxPictureToShow() {
    if (!Display.dimFlashing) {
        VxResetFlashLimit();
        return VxScreen();
    }
    if (Display.shown == nullptr) {
        Display.shown = SDL_CreateTexture(VxRenderer(), VxPixelFormat, SDL_TEXTUREACCESS_TARGET,
                                          ScreenW, ScreenH);
        if (Display.shown == nullptr) return VxScreen();
        VxResetFlashLimit();
    }
    float before = Display.flash.started ? Display.flash.shown : -1;
    float target = VxBrightness(VxScreen());
    float show = VxLimitFlash(target, static_cast<int64_t>(SDL_GetTicks64()));
    float part = 1;
    if (before >= 0 && std::fabs(target - before) > 1e-4f)
        part = std::clamp((show - before) / (target - before), 0.0f, 1.0f);
    SDL_SetRenderTarget(VxRenderer(), Display.shown);
    SDL_SetTextureBlendMode(VxScreen(), part >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(VxScreen(), static_cast<Uint8>(std::lround(part * 255)));
    SDL_RenderCopy(VxRenderer(), VxScreen(), nullptr, nullptr);
    SDL_SetTextureAlphaMod(VxScreen(), 255);
    SDL_SetTextureBlendMode(VxScreen(), SDL_BLENDMODE_BLEND);
    return Display.shown;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Presenting

namespace {

// Draws on the window, on the whole of it: the size may have changed while a texture was the
// target, and the view SDL keeps for the window would then be the old one.
void VxToWindow() {
    SDL_SetRenderTarget(VxRenderer(), nullptr);
    SDL_RenderSetViewport(VxRenderer(), nullptr);
}

// Copies `picture` into `r` of the window: a whole multiple directly with crisp pixels; any
// other size through the next whole multiple above it (crisp), then smoothed down to the size.
void VxCopyScaled(SDL_Texture* picture, const SDL_Rect& r) {
    bool whole = r.w % ScreenW == 0 && r.h % ScreenH == 0 && r.w / ScreenW == r.h / ScreenH;
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    if (whole) {
        SDL_RenderCopy(VxRenderer(), picture, nullptr, &r);
        return;
    }
    int k = std::clamp(static_cast<int>(std::ceil(std::max(static_cast<double>(r.w) / ScreenW,
                                                           static_cast<double>(r.h) / ScreenH))),
                       1, MaxPrescale);
    if (k != Display.prescaledK || Display.prescaled == nullptr) {
        if (Display.prescaled != nullptr) SDL_DestroyTexture(Display.prescaled);
        Display.prescaled = SDL_CreateTexture(VxRenderer(), VxPixelFormat, SDL_TEXTUREACCESS_TARGET,
                                              ScreenW * k, ScreenH * k);
        Display.prescaledK = k;
        if (Display.prescaled != nullptr)
            SDL_SetTextureScaleMode(Display.prescaled, SDL_ScaleModeLinear);
    }
    if (Display.prescaled == nullptr) {
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        SDL_RenderCopy(VxRenderer(), picture, nullptr, &r);
        return;
    }
    SDL_SetRenderTarget(VxRenderer(), Display.prescaled);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(VxRenderer(), picture, nullptr, nullptr);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    VxToWindow();
    SDL_RenderCopy(VxRenderer(), Display.prescaled, nullptr, &r);
}

} // namespace

void VxDisplayPresent() {
    if (VxWindow() == nullptr) return;
    SDL_Texture* picture = VxPictureToShow();
    VxToWindow();
    SDL_SetRenderDrawColor(VxRenderer(), 0, 0, 0, 255);
    SDL_RenderClear(VxRenderer());
    int w = ScreenW, h = ScreenH;
    SDL_GetRendererOutputSize(VxRenderer(), &w, &h);
    Display.output = SDL_Point{w, h};
    Display.landed = VxPictureRect(w, h, Display.crisp);
    VxCopyScaled(picture, Display.landed);
    SDL_RenderPresent(VxRenderer());
    SDL_SetRenderTarget(VxRenderer(), VxScreen());
}
