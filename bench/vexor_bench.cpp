// Engine benchmarks, headless on the software renderer: pixels drawn into a texture against
// one upload of the same pixels, and a frame of the level scene against plain SDL calls.
#include "vexor/api/exports.h"
#include "vexor/platform/platform.h"
#include "vexor/platform/screen.h"
#include "vexor/platform/textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Side of the picture of pixels, and the runs of each measurement (the fastest one counts).
constexpr int PictureSide = 4096;
constexpr int PixelRuns = 5;
// Frames of the scene per run, and runs.
constexpr int SceneFrames = 100;
constexpr int SceneRuns = 5;

double Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The colour of the picture's pixel (x, y), 0x00BBGGRR.
inline int32_t PictureColour(int x, int y) {
    return (x * 7 + y * 13) & 0xFFFFFF;
}

// ---------------------------------------------------------------------------------------------
// Pixels into a texture

void BenchPixels() {
    VexTexture* tex = Tex_CreateZero(PictureSide, PictureSide, 0);
    VxTex* t = VxTexOf(tex);
    std::vector<uint32_t> buffer(static_cast<size_t>(PictureSide) * PictureSide);
    double engine = 1e9, upload = 1e9, write_upload = 1e9;
    for (int run = 0; run < PixelRuns; ++run) {
        double t0 = Now();
        Tex_BeginRenderIn(tex, 0, 1, 1);
        for (int y = 0; y < PictureSide; ++y)
            for (int x = 0; x < PictureSide; ++x)
                Pr2D_Pixel(static_cast<float>(x), static_cast<float>(y), PictureColour(x, y), 255);
        Tex_EndRenderIn();
        engine = std::min(engine, Now() - t0);

        // The same pixels written into memory by hand, then uploaded.
        t0 = Now();
        for (int y = 0; y < PictureSide; ++y)
            for (int x = 0; x < PictureSide; ++x) {
                int32_t c = PictureColour(x, y);
                buffer[static_cast<size_t>(y) * PictureSide + x] =
                    0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
            }
        double t1 = Now();
        SDL_UpdateTexture(t->sdl, nullptr, buffer.data(), PictureSide * 4);
        double t2 = Now();
        upload = std::min(upload, t2 - t1);
        write_upload = std::min(write_upload, t2 - t0);
    }
    std::printf("pixels %dx%d: Pr2D_Pixel picture %.1f ms; SDL_UpdateTexture alone %.1f ms "
                "(ratio %.2f); writing the pixels + SDL_UpdateTexture %.1f ms (ratio %.2f)\n",
                PictureSide, PictureSide, engine, upload, engine / upload, write_upload,
                engine / write_upload);

    // For scale: one SDL draw call per pixel, on a sixteenth of the picture.
    constexpr int Side = PictureSide / 4;
    double t0 = Now();
    SDL_SetRenderTarget(VxRenderer(), t->sdl);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            int32_t c = PictureColour(x, y);
            SDL_SetRenderDrawColor(VxRenderer(), c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF, 255);
            SDL_RenderDrawPoint(VxRenderer(), x, y);
        }
    SDL_RenderFlush(VxRenderer());
    SDL_SetRenderTarget(VxRenderer(), VxScreen());
    std::printf("one SDL_RenderDrawPoint per pixel: %.1f ms for %dx%d, about %.0f ms for %dx%d\n",
                Now() - t0, Side, Side, (Now() - t0) * 16, PictureSide, PictureSide);
}

// ---------------------------------------------------------------------------------------------
// A frame of the level scene

// Pseudo-random positions, the same for both ways of drawing.
struct Spot {
    float x, y, w, h;
    int32_t colour;
};
Spot Rects[300], Circles[50];
// Ten lines of twenty glyphs.
const char* Lines[10] = {"The water is cold...", "Who are you, then?..", "Press E to recall it",
                         "1. Where is the way?", "2. Why is it dark?..", "3. What happened?...",
                         "The lamp went out...", "Memory: the old dock", "A drop falls. Then..",
                         "Esc: end the talk..."};
// Triangles of one circle for the plain SDL side.
SDL_Vertex Fan[32 * 3];
VexRect LevelSrc{13.4f, 7.6f, 80, 60}, BackSrc{3.25f, 1.5f, 80, 60};

void MakeSpots() {
    uint32_t seed = 12345;
    auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    for (Spot& r : Rects)
        r = Spot{float(next(620)), float(next(460)), float(8 + next(16)), float(8 + next(16)),
                 next(0xFFFFFF)};
    for (Spot& c : Circles)
        c = Spot{float(next(620)), float(next(460)), float(3 + next(8)), 0, next(0xFFFFFF)};
}

// A 16 x 16 grid of 8 x 12 glyphs for codes 0..255, as a font of the engine's format.
VexFont* MakeFont(const std::string& dir) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 192, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    IMG_SavePNG(s, (dir + "/font.png").c_str());
    SDL_FreeSurface(s);
    std::ofstream info(dir + "/font.vfi");
    info << "vfi 1\nheight 14\n";
    for (int c = 32; c < 256; ++c)
        info << "glyph " << c << " " << c % 16 * 8 << " " << c / 16 * 12 << " 7 11 0 0 8\n";
    info.close();
    return Text_LoadFontFromFile((dir + "/font.png").c_str(), (dir + "/font.vfi").c_str(), 0, 266);
}

void SceneByEngine(VexTexture* level, VexTexture* back, VexFont* font) {
    CSprite_Draw(back, 0, 0, 640, 480, &BackSrc, 255, 0, 1);
    CSprite_Draw(level, 0, 0, 640, 480, &LevelSrc, 255, 0, 1);
    for (const Spot& r : Rects)
        Pr2D_Rect(r.x, r.y, r.w, r.h, r.colour, 128, 1);
    for (const Spot& c : Circles)
        Pr2D_Circle(c.x, c.y, c.w, c.colour, 160, 32, 1);
    for (int i = 0; i < 10; ++i)
        Text_Draw(font, 20, 20 + 16 * i, Lines[i], 1, 0, 255, 0xFFFFFF);
}

// The same scene with SDL's renderer called directly: whole-pixel sources, triangle-fan circles.
void SceneBySdl(SDL_Texture* level, SDL_Texture* back, SDL_Texture* font) {
    SDL_Renderer* r = VxRenderer();
    SDL_Rect bs{3, 1, 80, 60}, ls{13, 7, 80, 60};
    SDL_FRect full{0, 0, 640, 480};
    SDL_RenderCopyF(r, back, &bs, &full);
    SDL_RenderCopyF(r, level, &ls, &full);
    for (const Spot& s : Rects) {
        SDL_SetRenderDrawColor(r, s.colour & 0xFF, s.colour >> 8 & 0xFF, s.colour >> 16 & 0xFF,
                               128);
        SDL_FRect rect{s.x, s.y, s.w, s.h};
        SDL_RenderFillRectF(r, &rect);
    }
    SDL_Vertex* fan = Fan;
    for (const Spot& c : Circles) {
        SDL_Color col{Uint8(c.colour & 0xFF), Uint8(c.colour >> 8 & 0xFF),
                      Uint8(c.colour >> 16 & 0xFF), 160};
        for (int i = 0; i < 32; ++i) {
            double a0 = 2 * M_PI * i / 32, a1 = 2 * M_PI * (i + 1) / 32;
            fan[i * 3] = SDL_Vertex{{c.x, c.y}, col, {0, 0}};
            fan[i * 3 + 1] = SDL_Vertex{
                {float(c.x + c.w * std::cos(a0)), float(c.y + c.w * std::sin(a0))}, col, {0, 0}};
            fan[i * 3 + 2] = SDL_Vertex{
                {float(c.x + c.w * std::cos(a1)), float(c.y + c.w * std::sin(a1))}, col, {0, 0}};
        }
        SDL_RenderGeometry(r, nullptr, fan, 32 * 3, nullptr, 0);
    }
    SDL_SetTextureColorMod(font, 255, 255, 255);
    SDL_SetTextureAlphaMod(font, 255);
    for (int i = 0; i < 10; ++i) {
        float x = 20;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(Lines[i]); *p; ++p) {
            SDL_Rect src{*p % 16 * 8, *p / 16 * 12, 7, 11};
            SDL_FRect dst{x, 20.0f + 16 * i, 7, 11};
            SDL_RenderCopyF(r, font, &src, &dst);
            x += 8;
        }
    }
}

// Milliseconds per frame of `draw`, the fastest of SceneRuns runs of SceneFrames frames.
template <typename Draw>
double FrameMs(Draw draw) {
    double best = 1e9;
    for (int run = 0; run < SceneRuns; ++run) {
        double t0 = Now();
        for (int f = 0; f < SceneFrames; ++f) {
            SDL_SetRenderTarget(VxRenderer(), VxScreen());
            SDL_SetRenderDrawColor(VxRenderer(), 0, 0, 0, 255);
            SDL_RenderClear(VxRenderer());
            draw();
            SDL_RenderFlush(VxRenderer());
        }
        best = std::min(best, (Now() - t0) / SceneFrames);
    }
    return best;
}

void BenchScene() {
    std::string dir = (std::filesystem::temp_directory_path() / "vexor_bench").string();
    std::filesystem::create_directories(dir);
    // The level and the backdrop: 8x enlarged, the level soft as under water.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x)
            static_cast<uint32_t*>(s->pixels)[y * 512 + x] = (x ^ y) & 1 ? 0xFF406080 : 0x00000000;
    IMG_SavePNG(s, (dir + "/level.png").c_str());
    SDL_FreeSurface(s);
    VexTexture* level = Tex_LoadFromFile((dir + "/level.png").c_str(), -1, 0);
    VexTexture* back = Tex_LoadFromFile((dir + "/level.png").c_str(), -1, 0);
    Tex_Filter(&level, 1024);
    VexFont* font = MakeFont(dir);
    // The plain SDL side draws the same pictures through their SDL textures.
    SDL_Texture* level_sdl = VxTexOf(level)->sdl;
    SDL_Texture* back_sdl = VxTexOf(back)->sdl;
    SDL_Texture* font_sdl = VxTexOf(Tex_LoadFromFile((dir + "/font.png").c_str(), -1, 0))->sdl;
    SDL_SetTextureScaleMode(font_sdl, SDL_ScaleModeLinear);
    MakeSpots();
    double engine = 0, direct = 0;
    for (int round = 0; round < 2; ++round) { // side by side, twice, in turn
        engine = FrameMs([&] { SceneByEngine(level, back, font); });
        direct = FrameMs([&] { SceneBySdl(level_sdl, back_sdl, font_sdl); });
    }
    std::printf(
        "scene frame (2 full-screen source parts, 300 alpha rects, 50 circles, 200 glyphs): "
        "engine %.3f ms, plain SDL %.3f ms, ratio %.2f\n",
        engine, direct, engine / direct);
}

} // namespace

int main() {
    setenv("VEXOR_HEADLESS", "1", 1);
    if (!VxOpen()) return 1;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(VxRenderer(), &info);
    std::printf("renderer: %s\n", info.name);
    BenchPixels();
    BenchScene();
    VxClose();
    return 0;
}
