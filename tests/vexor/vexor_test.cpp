// Helpers of the engine's tests: an open headless engine, screen pixels, pictures on disk.
#include "vexor_test.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

void EngineTest::SetUp() {
    // Set before VxOpen, so that the engine finds it while opening and needs no display.
    setenv("VEXOR_HEADLESS", "1", 1);
    // When this fails, GoogleTest skips the test's body but still calls TearDown, so VxClose also
    // runs after a failed open.
    ASSERT_TRUE(VxOpen());
}

void EngineTest::TearDown() {
    VxClose();
}

// Reads back the whole screen for one pixel, so each call is costly. The coordinates are not
// checked and must lie on the screen.
uint32_t ScreenRGB(int x, int y) {
    SDL_Surface* s = VxReadScreen();
    // Larger than any 0xRRGGBB value, so a failed read cannot equal an expected colour.
    if (s == nullptr) return 0xDEADBEEF;
    // pitch is in bytes and a pixel takes 4, hence the division to step by rows.
    uint32_t p = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_FreeSurface(s);
    return p & 0xFFFFFF;
}

namespace {
int ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}
} // namespace

// Must be called while a test runs, since the folder is named after it, for example
// 1234-Textures.GifLoads. A second call in the same test deletes what the first one's files held.
std::string TestDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One folder per process as well, so that runs of the suite side by side (ctest -j, two
    // checkouts on one machine) never share a test's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "vexor_tests" /
        (std::to_string(ProcessId()) + "-" + info->test_suite_name() + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps Windows from writing a 0x0A byte as two bytes.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// One pixel in TGA byte order: blue, green, red (, alpha).
static void PutTgaPixel(std::vector<uint8_t>& out, uint32_t p, int bits) {
    out.push_back(p & 0xFF);
    out.push_back(p >> 8 & 0xFF);
    out.push_back(p >> 16 & 0xFF);
    if (bits == 32) out.push_back(p >> 24 & 0xFF);
}

// Rows are written in the order given, which the top-down bit in the header announces. argb must
// hold at least w * h pixels.
void WriteTga(const std::string& path, int w, int h, const std::vector<uint32_t>& argb, int bits,
              bool rle) {
    std::vector<uint8_t> out = {0,
                                0,
                                static_cast<uint8_t>(rle ? 10 : 2),
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                static_cast<uint8_t>(w & 0xFF),
                                static_cast<uint8_t>(w >> 8),
                                static_cast<uint8_t>(h & 0xFF),
                                static_cast<uint8_t>(h >> 8),
                                static_cast<uint8_t>(bits),
                                static_cast<uint8_t>(0x20 | (bits == 32 ? 8 : 0))}; // top-down
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = &argb[static_cast<size_t>(y) * w];
        for (int x = 0; x < w;) {
            if (!rle) {
                PutTgaPixel(out, row[x++], bits);
                continue;
            }
            // A run stays within its row and stops at 128, because the packet byte has seven bits
            // for the length less one. Red, red, green becomes 0x81 red, 0x80 green: a single
            // pixel is also written as a run.
            int run = 1;
            while (x + run < w && run < 128 && row[x + run] == row[x])
                ++run;
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1))); // a repeated pixel
            PutTgaPixel(out, row[x], bits);
            x += run;
        }
    }
    WriteBytes(path, out);
}

// The caller frees the surface. Rows are copied one at a time because the surface's pitch may be
// larger than w * 4.
static SDL_Surface* SurfaceOf(int w, int h, const std::vector<uint32_t>& argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    &argb[static_cast<size_t>(y) * w], static_cast<size_t>(w) * 4);
    return s;
}

void WriteBmp(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
    SDL_Surface* s = SurfaceOf(w, h, argb);
    // Converting to 24 bits first leaves the file without alpha.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_BGR24, 0);
    SDL_SaveBMP(rgb, path.c_str());
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
}

void WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
    SDL_Surface* s = SurfaceOf(w, h, argb);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

void WriteWav(const std::string& path, int ms) {
    // 100 ms gives 2205 samples and 4410 bytes. The product is 32 bits wide, so ms must lie within
    // 0..194783.
    const uint32_t rate = 22050, samples = rate * ms / 1000, data = samples * 2;
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(v >> (8 * i) & 0xFF);
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(v & 0xFF);
        out.push_back(v >> 8);
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data chunk's
    // header, then the samples.
    put32(36 + data);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(data);
    // A square wave, 25 samples low and 25 high: 22050 / 50 = 441 Hz. The cast keeps the bits of
    // the negative value, so -2000 is stored as 0xF830.
    for (uint32_t i = 0; i < samples; ++i)
        put16(static_cast<uint16_t>((i / 25) % 2 ? 2000 : -2000));
    WriteBytes(path, out);
}

// Binary mode returns the bytes as they are, line ends included; a file that cannot be opened
// gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
