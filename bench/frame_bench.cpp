// The cost of a frame through the engine's loop, for one or more builds of the engine library
// side by side in one run: each library is loaded by path and runs the same headless replay
// whose frame procedure draws a busy scene. The menu stays closed, as in play.
// Usage: frame_bench LIBRARY [LIBRARY...]   (for instance a build of today and one of before)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Frames of one run, runs of each library (taken in turn), and the scene's size.
constexpr int Frames = 1500;
constexpr int Rounds = 7;
constexpr int Rects = 300, Circles = 50;
// Virtual ms between frames under a replay.
constexpr int FrameMs = 16;

// The entry points the benchmark calls.
struct Engine {
    void (*init)(int32_t, int32_t);
    void (*reg)(int32_t, void (*)());
    void (*rect)(float, float, float, float, int32_t, int32_t, int32_t);
    void (*circle)(float, float, float, int32_t, int32_t, int32_t, int32_t);
};
Engine Now{};

void Scene() {
    for (int i = 0; i < Rects; ++i)
        Now.rect(static_cast<float>(i * 37 % 620), static_cast<float>(i * 53 % 460), 16, 12,
                 i * 0x10203, 128, 1);
    for (int i = 0; i < Circles; ++i)
        Now.circle(static_cast<float>(i * 71 % 620), static_cast<float>(i * 29 % 460), 6,
                   i * 0x30201, 160, 24, 1);
}

template <typename F>
bool Load(void* lib, const char* name, F* out) {
    *out = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return *out != nullptr;
}

// Milliseconds per frame of one headless replay run of `lib`.
double RunOnce(const Engine& e) {
    Now = e;
    e.reg(0, Scene);
    auto t0 = std::chrono::steady_clock::now();
    e.init(16, 0);
    std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - t0;
    return ms.count() / Frames;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_bench LIBRARY [LIBRARY...]\n");
        return 2;
    }
    std::string replay = (std::filesystem::temp_directory_path() / "frame_bench.replay").string();
    std::ofstream(replay) << Frames * FrameMs << " end\n";
    setenv("VEXOR_HEADLESS", "1", 1);
    setenv("VEXOR_REPLAY", replay.c_str(), 1);
    std::vector<Engine> engines;
    for (int i = 1; i < argc; ++i) {
        void* lib = SDL_LoadObject(argv[i]);
        Engine e{};
        if (lib == nullptr || !Load(lib, "VE_Init", &e.init) ||
            !Load(lib, "VE_RegProcedure", &e.reg) || !Load(lib, "Pr2D_Rect", &e.rect) ||
            !Load(lib, "Pr2D_Circle", &e.circle)) {
            std::fprintf(stderr, "frame_bench: cannot use %s: %s\n", argv[i], SDL_GetError());
            return 1;
        }
        engines.push_back(e);
    }
    // In turn, so that the machine's load falls on every library alike.
    std::vector<std::vector<double>> times(engines.size());
    for (int round = 0; round < Rounds; ++round)
        for (size_t i = 0; i < engines.size(); ++i)
            times[i].push_back(RunOnce(engines[i]));
    for (size_t i = 0; i < engines.size(); ++i) {
        std::vector<double>& t = times[i];
        std::sort(t.begin(), t.end());
        std::printf("%s: %d frames x %d runs; per frame best %.3f ms, median %.3f ms\n",
                    argv[i + 1], Frames, Rounds, t.front(), t[t.size() / 2]);
    }
    return 0;
}
