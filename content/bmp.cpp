// The bitmap reader: Windows bitmap files decoded to 0x00BBGGRR colours.
#include "bmp.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Compression kinds of the info header.
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;
constexpr uint32_t BiRle4 = 2;
constexpr uint32_t BiBitFields = 3;
constexpr uint32_t BiAlphaBitFields = 6;

// Size of the file header before the info header.
constexpr std::size_t FileHeaderSize = 14;

uint32_t U16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Colour from blue, green and red bytes.
uint32_t Bgr(uint8_t b, uint8_t g, uint8_t r) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
};

Channel MakeChannel(uint32_t mask) {
    Channel c;
    c.Mask = mask;
    if (mask == 0) return c;
    c.Shift = std::countr_zero(mask);
    c.Bits = std::countr_one(mask >> c.Shift);
    return c;
}

uint32_t ChannelValue(const Channel& c, uint32_t pixel) {
    if (c.Bits == 0) return 0;
    // Only the lowest run of set bits of the mask counts: a mask with gaps must not carry
    // bits above the run into the value, or the channel would spill into its neighbour.
    const uint64_t v = ((pixel & c.Mask) >> c.Shift) & ((uint64_t(1) << c.Bits) - 1);
    if (c.Bits >= 8) return uint32_t(v >> (c.Bits - 8)) & 0xFF;
    const uint64_t max = (uint64_t(1) << c.Bits) - 1;
    return uint32_t((v * 255 + max / 2) / max);
}

// What the headers say.
struct Layout {
    int32_t Width = 0;
    int32_t Height = 0;
    bool TopDown = false;
    uint32_t Bpp = 0;
    uint32_t Compression = BiRgb;
    Channel Red, Green, Blue;
    uint32_t Palette[256] = {};
    uint32_t PaletteCount = 0;
    std::size_t PixelOffset = 0;
};

// Reads the headers and the palette; false when they do not fit or make no sense.
bool ReadLayout(const uint8_t* data, std::size_t size, Layout& l) {
    if (size < FileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offBits = U32(data + 10);
    const uint32_t headerSize = U32(data + 14);
    const uint8_t* h = data + FileHeaderSize;
    bool core = false;
    uint32_t colorsUsed = 0;
    std::size_t tableStart = FileHeaderSize + headerSize;
    if (headerSize == 12) {
        if (size < FileHeaderSize + 12) return false;
        core = true;
        l.Width = int32_t(U16(h + 4));
        l.Height = int32_t(U16(h + 6));
        l.Bpp = U16(h + 10);
    } else if (headerSize >= 40 && headerSize <= 4096) {
        if (size < FileHeaderSize + headerSize) return false;
        l.Width = int32_t(U32(h + 4));
        const int32_t height = int32_t(U32(h + 8));
        if (height == INT32_MIN) return false;
        l.TopDown = height < 0;
        l.Height = height < 0 ? -height : height;
        l.Bpp = U16(h + 14);
        l.Compression = U32(h + 16);
        colorsUsed = U32(h + 32);
        if (l.Compression == BiBitFields || l.Compression == BiAlphaBitFields) {
            const uint8_t* masks = h + 40;
            if (headerSize < 52) {
                // The masks follow a plain info header.
                const std::size_t maskBytes = l.Compression == BiAlphaBitFields ? 16 : 12;
                if (size < tableStart + maskBytes) return false;
                masks = data + tableStart;
                tableStart += maskBytes;
            }
            l.Red = MakeChannel(U32(masks));
            l.Green = MakeChannel(U32(masks + 4));
            l.Blue = MakeChannel(U32(masks + 8));
        }
    } else {
        return false;
    }

    // Sizes and kinds this reader takes.
    if (l.Width <= 0 || l.Height <= 0 || l.Width > BmpMaxSide || l.Height > BmpMaxSide ||
        int64_t(l.Width) * l.Height > BmpMaxPixels)
        return false;
    switch (l.Compression) {
    case BiRgb:
        if (l.Bpp != 1 && l.Bpp != 4 && l.Bpp != 8 && l.Bpp != 16 && l.Bpp != 24 && l.Bpp != 32)
            return false;
        break;
    case BiRle8:
        if (l.Bpp != 8 || l.TopDown) return false;
        break;
    case BiRle4:
        if (l.Bpp != 4 || l.TopDown) return false;
        break;
    case BiBitFields:
    case BiAlphaBitFields:
        if (l.Bpp != 16 && l.Bpp != 32) return false;
        break;
    default:
        return false;
    }
    if (l.Compression == BiRgb && l.Bpp == 16) {
        // Five bits a channel.
        l.Red = MakeChannel(0x7C00);
        l.Green = MakeChannel(0x03E0);
        l.Blue = MakeChannel(0x001F);
    }

    // The palette, as much of it as the file holds.
    if (l.Bpp <= 8) {
        const uint32_t full = 1u << l.Bpp;
        const std::size_t entry = core ? 3 : 4;
        uint32_t count = (core || colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
        const std::size_t room = size > tableStart ? (size - tableStart) / entry : 0;
        if (count > room) count = uint32_t(room);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = data + tableStart + i * entry;
            l.Palette[i] = Bgr(e[0], e[1], e[2]);
        }
        l.PaletteCount = count;
        tableStart += std::size_t(count) * entry;
    }

    // The pixel array: where the file header says, or right after the palette.
    l.PixelOffset = offBits != 0 ? offBits : tableStart;
    if (l.PixelOffset > size) return false;
    return true;
}

// Uncompressed rows.
bool DecodeRows(const uint8_t* data, std::size_t size, const Layout& l, uint32_t* out) {
    const std::size_t w = std::size_t(l.Width);
    const std::size_t rowBytes = (w * l.Bpp + 7) / 8;
    const std::size_t stride = (w * l.Bpp + 31) / 32 * 4;
    // Every row must be there; the padding of the last one may be missing.
    const uint64_t needed = uint64_t(stride) * (l.Height - 1) + rowBytes;
    if (needed > size - l.PixelOffset) return false;
    for (int32_t r = 0; r < l.Height; ++r) {
        const uint8_t* src = data + l.PixelOffset + std::size_t(r) * stride;
        uint32_t* dst = out + std::size_t(l.TopDown ? r : l.Height - 1 - r) * w;
        switch (l.Bpp) {
        case 24:
            for (std::size_t x = 0; x < w; ++x, src += 3)
                dst[x] = Bgr(src[0], src[1], src[2]);
            break;
        case 32:
            if (l.Compression == BiRgb) {
                for (std::size_t x = 0; x < w; ++x, src += 4)
                    dst[x] = Bgr(src[0], src[1], src[2]);
            } else {
                for (std::size_t x = 0; x < w; ++x, src += 4) {
                    const uint32_t p = U32(src);
                    dst[x] = ChannelValue(l.Red, p) | ChannelValue(l.Green, p) << 8 |
                             ChannelValue(l.Blue, p) << 16;
                }
            }
            break;
        case 16:
            for (std::size_t x = 0; x < w; ++x, src += 2) {
                const uint32_t p = U16(src);
                dst[x] = ChannelValue(l.Red, p) | ChannelValue(l.Green, p) << 8 |
                         ChannelValue(l.Blue, p) << 16;
            }
            break;
        default: {
            // 1, 4 or 8 bits: palette indices, the leftmost pixel in the high bits.
            const uint32_t perByte = 8 / l.Bpp;
            const uint32_t mask = (1u << l.Bpp) - 1;
            for (std::size_t x = 0; x < w; ++x) {
                const uint32_t shift = 8 - l.Bpp * (uint32_t(x % perByte) + 1);
                const uint32_t index = (src[x / perByte] >> shift) & mask;
                dst[x] = index < l.PaletteCount ? l.Palette[index] : 0;
            }
        }
        }
    }
    return true;
}

// Run-length rows (RLE8 or RLE4), bottom-up. Stops at the end of the data or of the picture.
void DecodeRle(const uint8_t* data, std::size_t size, const Layout& l, uint32_t* out) {
    const bool four = l.Compression == BiRle4;
    const int64_t w = l.Width;
    auto colour = [&](uint32_t index) { return index < l.PaletteCount ? l.Palette[index] : 0; };
    auto put = [&](int64_t x, int64_t y, uint32_t c) {
        if (x >= 0 && x < w && y >= 0 && y < l.Height)
            out[std::size_t(l.Height - 1 - y) * std::size_t(w) + std::size_t(x)] = c;
    };
    std::size_t p = l.PixelOffset;
    int64_t x = 0, y = 0;
    while (p + 2 <= size && y < l.Height) {
        const uint32_t count = data[p];
        const uint32_t value = data[p + 1];
        p += 2;
        if (count > 0) {
            // A run: one index, or two alternating nibbles.
            const uint32_t a = colour(four ? value >> 4 : value);
            const uint32_t b = colour(four ? value & 15 : value);
            for (uint32_t i = 0; i < count && x < w; ++i, ++x)
                put(x, y, (i & 1) ? b : a);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            return;
        } else if (value == 2) { // move right and up
            if (p + 2 > size) return;
            x += data[p];
            y += data[p + 1];
            p += 2;
        } else { // a literal run of value indices, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (p + bytes > size) return;
            for (uint32_t i = 0; i < value; ++i, ++x) {
                const uint32_t index =
                    four ? ((data[p + i / 2] >> ((i & 1) ? 0 : 4)) & 15) : data[p + i];
                put(x, y, colour(index));
            }
            p += bytes + (bytes & 1);
        }
    }
}

} // namespace

bool BmpDecode(const uint8_t* data, std::size_t size, TBmpImage& image) {
    image = TBmpImage{};
    if (data == nullptr) return false;
    Layout l;
    if (!ReadLayout(data, size, l)) return false;
    std::vector<uint32_t> pixels;
    const bool rle = l.Compression == BiRle8 || l.Compression == BiRle4;
    pixels.assign(std::size_t(l.Width) * std::size_t(l.Height),
                  rle && l.PaletteCount > 0 ? l.Palette[0] : 0);
    if (rle) {
        DecodeRle(data, size, l, pixels.data());
    } else if (!DecodeRows(data, size, l, pixels.data())) {
        return false;
    }
    image.Width = l.Width;
    image.Height = l.Height;
    image.Pixels = std::move(pixels);
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto length = std::filesystem::file_size(path, ec);
    if (ec) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    bytes.resize(std::size_t(length));
    const bool ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

bool BmpLoadFile(const std::string& path, TBmpImage& image) {
    image = TBmpImage{};
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    return BmpDecode(bytes.data(), bytes.size(), image);
}
