// Generates the game's icon: a drop falling towards dark water in a rounded square. Writes
// packaging/icons/velmora.ico (16, 32, 48 and 256 pixels, for the Windows program) and
// packaging/icons/velmora-48.png, velmora-256.png (for the Linux desktop's icon theme).
// Usage: gen_icon OUTPUT_ROOT
#include "content_io.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Samples per pixel along each axis when the shapes are rasterised (smooth edges).
constexpr int Supersample = 4;
// The icon's sizes in the Windows icon file; the largest is stored as PNG, the rest as bitmaps.
constexpr std::array<int, 4> IcoSizes = {16, 32, 48, 256};

constexpr uint32_t SkyTop = 0x1B2B4A;
constexpr uint32_t SkyBottom = 0x2E5A7A;
constexpr uint32_t WaterTop = 0x2A8FA8;
constexpr uint32_t WaterBottom = 0x0C3550;
constexpr uint32_t DropColour = 0xDDF4FF;

// Colour and coverage of the design at a point of the unit square (y down).
struct Sample {
    uint32_t Rgb;
    double Alpha;
};

Sample DesignAt(double x, double y) {
    // Rounded square: outside the corners is transparent.
    constexpr double radius = 0.18;
    const double cx = std::clamp(x, radius, 1 - radius), cy = std::clamp(y, radius, 1 - radius);
    if (std::hypot(x - cx, y - cy) > radius) return {0, 0};
    // Water below a gentle wave, sky above.
    const double surface = 0.62 + 0.035 * std::sin(x * 2 * M_PI * 1.5);
    uint32_t colour = y > surface ? MixRgb(WaterTop, WaterBottom, (y - surface) / (1 - surface))
                                  : MixRgb(SkyTop, SkyBottom, y / surface);
    // A ring spreading on the surface where the drops fall.
    const double ring = std::hypot((x - 0.5) / 0.22, (y - surface) / 0.05);
    if (ring > 0.8 && ring < 1.0) colour = MixRgb(colour, DropColour, 0.6);
    // The drop: a circle with a point on top.
    const double dx = x - 0.5, dy = y - 0.40;
    const bool body = std::hypot(dx, dy) < 0.13;
    const bool tip = dy < 0 && dy > -0.30 && std::abs(dx) < 0.13 * (dy + 0.30) / 0.30;
    if (body || tip) colour = DropColour;
    return {colour, 1};
}

// The design rasterised at size x size, RGBA rows from the top.
Picture Render(int size) {
    Picture p = MakePicture(size, size, 0, 0);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Supersample; ++sy)
                for (int sx = 0; sx < Supersample; ++sx) {
                    const Sample s = DesignAt((px + (sx + 0.5) / Supersample) / size,
                                              (py + (sy + 0.5) / Supersample) / size);
                    r += double(s.Rgb >> 16 & 255) * s.Alpha;
                    g += double(s.Rgb >> 8 & 255) * s.Alpha;
                    b += double(s.Rgb & 255) * s.Alpha;
                    a += s.Alpha;
                }
            if (a == 0) continue;
            PutPixel(p, px, py, Rgb(r / a, g / a, b / a),
                     uint8_t(std::lround(255 * a / (Supersample * Supersample))));
        }
    return p;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Put32Be(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

void PngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32Be(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32Be(out, Crc32(&out[start], out.size() - start));
}

// A PNG of the picture, 8-bit RGBA, its pixels in stored (uncompressed) deflate blocks.
std::vector<uint8_t> EncodePng(const Picture& p) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < p.H; ++y) {
        raw.push_back(0); // no filter
        const auto row = p.Rgba.begin() + ptrdiff_t(y) * p.W * 4;
        raw.insert(raw.end(), row, row + p.W * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        Put16(z, uint32_t(n));
        Put16(z, uint32_t(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + ptrdiff_t(at), raw.begin() + ptrdiff_t(at + n));
        at += n;
        if (n == 0) break;
    }
    uint32_t a = 1, b = 0; // Adler-32 of the raw bytes
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32Be(z, b << 16 | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32Be(header, uint32_t(p.W));
    Put32Be(header, uint32_t(p.H));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", z);
    PngChunk(out, "IEND", {});
    return out;
}

// One icon image as a bitmap: 32-bit BGRA rows from the bottom, then the 1-bit AND mask.
std::vector<uint8_t> EncodeIcoBitmap(const Picture& p) {
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, uint32_t(p.W));
    Put32(out, uint32_t(p.H * 2)); // colour rows and mask rows
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int y = p.H - 1; y >= 0; --y)
        for (int x = 0; x < p.W; ++x) {
            const uint8_t* d = &p.Rgba[(size_t(y) * p.W + x) * 4];
            out.insert(out.end(), {d[2], d[1], d[0], d[3]});
        }
    const int maskRow = (p.W + 31) / 32 * 4;
    for (int y = p.H - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(maskRow), 0);
        for (int x = 0; x < p.W; ++x)
            if (p.Rgba[(size_t(y) * p.W + x) * 4 + 3] == 0) row[size_t(x / 8)] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> EncodeIco() {
    std::vector<std::vector<uint8_t>> images;
    for (int size : IcoSizes)
        images.push_back(size >= 256 ? EncodePng(Render(size)) : EncodeIcoBitmap(Render(size)));
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1); // an icon
    Put16(out, uint32_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int size = IcoSizes[i];
        out.push_back(uint8_t(size >= 256 ? 0 : size)); // 0 means 256
        out.push_back(uint8_t(size >= 256 ? 0 : size));
        out.push_back(0); // no palette
        out.push_back(0);
        Put16(out, 1);  // planes
        Put16(out, 32); // bits per pixel
        Put32(out, uint32_t(images[i].size()));
        Put32(out, offset);
        offset += uint32_t(images[i].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteText(path, std::string(bytes.begin(), bytes.end()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_icon OUTPUT_ROOT\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/packaging/icons/";
    const bool ok = WriteBytes(dir + "velmora.ico", EncodeIco()) &&
                    WriteBytes(dir + "velmora-48.png", EncodePng(Render(48))) &&
                    WriteBytes(dir + "velmora-256.png", EncodePng(Render(256)));
    if (!ok) {
        std::fprintf(stderr, "gen_icon: cannot write under %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
