// Content benchmarks: loading a 4096 x 4096 level against reading and decoding its picture
// alone, and loading a story of 1,000 memories, zones and heroes. Figures go to
// docs/benchmarks.md, section "Content".
#include "content_fixtures.h"
#include "fake_engine.h"

#include "content/bmp.h"
#include "content/level.h"
#include "content/story.h"
#include "content/u_const.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 5;

// Median wall time of fn over Runs runs, in milliseconds.
double MedianMs(const std::function<void()>& fn) {
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[Runs / 2];
}

// A cave-like 24-bit level: rock below a wavy floor and above a wavy ceiling, a few drips,
// one start, everything else magenta. About three quarters of the pixels are solid, in
// varied colours.
std::vector<uint32_t> CaveLevel(int side) {
    std::vector<uint32_t> px(std::size_t(side) * side, 0xFF00FF);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int floor = side / 2 + (x * 7 % 97) - 48;
            const int ceiling = side / 4 + (x * 13 % 61) - 30;
            if (y > floor || y < ceiling)
                px[std::size_t(y) * side + x] = 0x203040u + uint32_t((x ^ y) & 0x0F0F0F);
        }
    for (int i = 0; i < 20; ++i)
        px[std::size_t(side / 4 + 40) * side + 100 + i * 150] = 0xFF0000;
    px[std::size_t(side / 2 - 60) * side + 200] = 0x0000FF;
    return px;
}

std::string BigStory(int count) {
    std::string s = "[Main]\nItemsCount=" + std::to_string(count) +
                    "\nMemsCount=" + std::to_string(count) +
                    "\nHeroesCount=" + std::to_string(count) + "\n";
    for (int n = 1; n <= count; ++n) {
        const std::string i = std::to_string(n);
        s += "[I_" + i + "]\nText=memory " + i + "|second line\nX=" + i + "\nY=" + i +
             "\nM=m.mp3\nQ=3\nQ1T=one|two\nQ1I=" + i + "\nQ2T=two\nQ2I=1\nQ3T=three\nQ3I=$2\n";
        s += "[Mem_" + i + "]\nX1=1\nY1=2\nX2=3\nY2=4\nId=" + i + "\nN=true\n";
        s += "[Hero_" + i + "]\nX=" + i + "\nY=5\nHello=hello|there\nName=Hero " + i +
             "\nH=false\nU=1\nC=3\nQ1=q|1\nA1=a|1\nI1=" + i +
             "\nQ2=q2\nA2=a2\nI2=2\nQ3=q3\nA3=a3\n";
    }
    return s;
}

} // namespace

int main() {
    FakeEngine_Install();
    Fake.Recording = false;
    ScratchDir dir;

    // Level: 4096 x 4096, 24 bits.
    constexpr int Side = 4096;
    WriteFile(dir.Path / "Levels" / "level.bmp", MakeBmp(CaveLevel(Side), Side, Side, {}));
    const std::string path = (dir.Path / "Levels" / "level.bmp").string();
    std::size_t decodedPixels = 0;
    const double decodeMs = MedianMs([&] {
        std::vector<uint8_t> bytes;
        TBmpImage image;
        ReadWholeFile(path, bytes);
        BmpDecode(bytes.data(), bytes.size(), image);
        decodedPixels = image.Pixels.size();
    });
    const double levelMs = MedianMs([&] {
        Fake.Textures.clear();
        LoadLevelFrom(dir.Str(), "level");
    });
    std::printf("level %dx%d: read+decode %.1f ms (%zu pixels), LoadLevel %.1f ms, ratio %.2f "
                "(target <= 2.00), solid cells drawn %d\n",
                Side, Side, decodeMs, decodedPixels, levelMs, levelMs / decodeMs,
                int(std::count(LevelGrid.Cells.begin(), LevelGrid.Cells.end(), 1)));

    // Story: 1,000 memories, zones and heroes.
    WriteFile(dir.Path / "Other" / "story.ini", BigStory(1000));
    const double storyMs = MedianMs([&] { LoadStoryFrom(dir.Str(), "story"); });
    std::printf("story of 1000 memories, zones and heroes (%zu, %zu, %zu): LoadStory %.1f ms "
                "(target < 50)\n",
                Memories.size(), MemZones.size(), Heroes.size(), storyMs);
    return 0;
}
