// Helpers for the content tests: a scratch directory that removes itself, file writing, and a
// bitmap writer for every layout the bitmap reader takes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

// A fresh directory under the system's temporary directory, removed with everything in it when
// the test ends.
struct ScratchDir {
    std::filesystem::path Path;
    ScratchDir() {
        std::random_device rd;
        Path = std::filesystem::temp_directory_path() /
               ("velmora_content_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(Path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string Str() const { return Path.string(); }
};

// A story file using every kind of section and key, with line breaks, quotes and a
// hexadecimal index.
constexpr const char* FullStory =
    "[Main]\nItemsCount=2\nMemsCount=1\nACount=1\nHeroesCount=1\nWaterRegs=1\n"
    "[I_1]\nText=first|second\nX=100\nY=-20\nM=mem.mp3\nQ=2\n"
    "Q1T=where?|now\nQ1I=2\nQ2T=why\nQ2I=$A\n"
    "[I_2]\nText=two\n"
    "[Mem_1]\nX1=1\nY1=2\nX2=3\nY2=4\nId=2\nN=true\n"
    "[A_1]\nN=torch.tga\nX=5\nY=6\nW=16\nH=24\nS=3\n"
    "[Hero_1]\nX=7\nY=8\nHello=hi|there\nName='Old man'\nH=true\nU=2\nC=2\n"
    "Q1=ask|more\nA1=answer|more\nI1=2\nQ2=q2\nA2=a2\n"
    "[W_1]\nX1=10\nY1=11\nX2=12\nY2=13\n";

// Writes bytes to path, creating its directories.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}
inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// How to write a bitmap.
struct BmpLayout {
    int Bpp = 24;             // 1, 4, 8, 16, 24, 32
    bool TopDown = false;     // negative height
    uint32_t Compression = 0; // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t HeaderSize = 40; // 12, 40, 108, 124
};

namespace bmpwrite {
inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Run-length codes of one row of palette indices: runs of equal indices, and literal groups
// of three or more single indices in absolute mode.
inline void RleRow(std::vector<uint8_t>& b, const std::vector<uint8_t>& row, bool four) {
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i] && run < 255)
            ++run;
        if (run == 1) {
            // Gather singles.
            std::size_t j = i;
            while (j < row.size() && (j + 1 >= row.size() || row[j + 1] != row[j]) && j - i < 255)
                ++j;
            const std::size_t n = j - i;
            if (n >= 3) {
                b.push_back(0);
                b.push_back(uint8_t(n));
                std::size_t bytes = 0;
                if (four) {
                    for (std::size_t k = 0; k < n; k += 2) {
                        uint8_t v = uint8_t(row[i + k] << 4);
                        if (k + 1 < n) v |= row[i + k + 1];
                        b.push_back(v);
                        ++bytes;
                    }
                } else {
                    for (std::size_t k = 0; k < n; ++k)
                        b.push_back(row[i + k]);
                    bytes = n;
                }
                if (bytes & 1) b.push_back(0);
                i = j;
                continue;
            }
        }
        b.push_back(uint8_t(run));
        b.push_back(four ? uint8_t(row[i] << 4 | row[i]) : row[i]);
        i += run;
    }
    b.push_back(0);
    b.push_back(0); // end of line
}
} // namespace bmpwrite

// A bitmap file of the colours px (0x00BBGGRR, rows from the top) in the given layout. For
// 1, 4 and 8 bits the palette is the distinct colours in order of appearance.
inline std::vector<uint8_t> MakeBmp(const std::vector<uint32_t>& px, int w, int h,
                                    BmpLayout layout) {
    using namespace bmpwrite;
    std::vector<uint32_t> palette;
    std::map<uint32_t, uint8_t> indexOf;
    if (layout.Bpp <= 8)
        for (uint32_t c : px)
            if (indexOf.emplace(c, uint8_t(palette.size())).second) palette.push_back(c);
    const bool core = layout.HeaderSize == 12;
    const bool fields = layout.Compression == 3;
    const std::size_t maskBytes = fields && layout.HeaderSize == 40 ? 12 : 0;
    const std::size_t paletteBytes = palette.size() * (core ? 3 : 4);
    const uint32_t offset = uint32_t(14 + layout.HeaderSize + maskBytes + paletteBytes);

    // Pixel array, bottom-up unless top-down.
    std::vector<uint8_t> pixels;
    const std::size_t stride = (std::size_t(w) * layout.Bpp + 31) / 32 * 4;
    for (int r = 0; r < h; ++r) {
        const int y = layout.TopDown ? r : h - 1 - r;
        const uint32_t* src = &px[std::size_t(y) * w];
        if (layout.Compression == 1 || layout.Compression == 2) {
            std::vector<uint8_t> row;
            for (int x = 0; x < w; ++x)
                row.push_back(indexOf[src[x]]);
            RleRow(pixels, row, layout.Compression == 2);
            continue;
        }
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const uint32_t c = src[x];
            const uint8_t r8 = uint8_t(c), g8 = uint8_t(c >> 8), b8 = uint8_t(c >> 16);
            switch (layout.Bpp) {
            case 32: {
                const uint32_t v =
                    fields ? (uint32_t(r8) << 24 | uint32_t(g8) << 16 | uint32_t(b8) << 8 | 0x5A)
                           : (uint32_t(b8) | uint32_t(g8) << 8 | uint32_t(r8) << 16 | 0xA5000000u);
                for (int k = 0; k < 4; ++k)
                    row[x * 4 + k] = uint8_t(v >> (8 * k));
                break;
            }
            case 24:
                row[x * 3] = b8;
                row[x * 3 + 1] = g8;
                row[x * 3 + 2] = r8;
                break;
            case 16: {
                // Plain: 5-5-5; bit fields: 5-6-5.
                const uint32_t v = fields ? ((r8 >> 3) << 11 | (g8 >> 2) << 5 | (b8 >> 3))
                                          : ((r8 >> 3) << 10 | (g8 >> 3) << 5 | (b8 >> 3));
                row[x * 2] = uint8_t(v);
                row[x * 2 + 1] = uint8_t(v >> 8);
                break;
            }
            default: {
                const int perByte = 8 / layout.Bpp;
                const int shift = 8 - layout.Bpp * (x % perByte + 1);
                row[x / perByte] |= uint8_t(indexOf[c] << shift);
            }
            }
        }
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    if (layout.Compression == 1 || layout.Compression == 2) {
        pixels.push_back(0);
        pixels.push_back(1); // end of picture
    }

    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, uint32_t(offset + pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, layout.HeaderSize);
    if (core) {
        Put16(b, uint32_t(w));
        Put16(b, uint32_t(h));
        Put16(b, 1);
        Put16(b, uint32_t(layout.Bpp));
    } else {
        Put32(b, uint32_t(w));
        Put32(b, uint32_t(layout.TopDown ? -h : h));
        Put16(b, 1);
        Put16(b, uint32_t(layout.Bpp));
        Put32(b, layout.Compression);
        Put32(b, uint32_t(pixels.size()));
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, uint32_t(palette.size()));
        Put32(b, 0);
        // Masks: red, green, blue, alpha (in the header from 52 bytes on, else after it).
        uint32_t masks[4] = {0, 0, 0, 0};
        if (fields && layout.Bpp == 32) {
            masks[0] = 0xFF000000u;
            masks[1] = 0x00FF0000u;
            masks[2] = 0x0000FF00u;
            masks[3] = 0x000000FFu;
        } else if (fields) {
            masks[0] = 0xF800;
            masks[1] = 0x07E0;
            masks[2] = 0x001F;
        }
        std::size_t written = 40;
        if (layout.HeaderSize >= 56) {
            for (uint32_t m : masks)
                Put32(b, m);
            written = 56;
        }
        while (written < layout.HeaderSize) {
            b.push_back(0);
            ++written;
        }
        if (maskBytes != 0)
            for (int k = 0; k < 3; ++k)
                Put32(b, masks[k]);
    }
    for (uint32_t c : palette) {
        b.push_back(uint8_t(c >> 16));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c));
        if (!core) b.push_back(0);
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}
