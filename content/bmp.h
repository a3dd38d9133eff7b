// The bitmap reader the level loader uses: Windows bitmap files to exact per-pixel colours.
//
// Rules of this reader:
//  - Accepted: 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8, RLE4 and bit fields;
//    bottom-up and top-down rows; the 12-byte core header, the 40-byte info header and the
//    later 52, 56, 108 and 124-byte headers.
//  - Colours come out as 0x00BBGGRR (red in the low byte), the order the engine takes.
//  - It never reads outside its buffer, whatever the file says. A header, palette or pixel
//    array that does not fit fails the read; run-length data that ends early or runs past a
//    row or the picture stops there, and pixels it never set keep palette colour 0.
//  - Sizes above BmpMaxSide on a side or BmpMaxPixels in all fail, so that no file can make
//    the reader exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Largest width or height accepted, pixels.
constexpr int32_t BmpMaxSide = 16384;
// Largest number of pixels accepted (a 8192 x 8192 picture, 256 MiB of colours).
constexpr int64_t BmpMaxPixels = int64_t(1) << 26;

// A decoded picture.
struct TBmpImage {
    int32_t Width = 0;            // pixels
    int32_t Height = 0;           // pixels
    std::vector<uint32_t> Pixels; // Width * Height colours 0x00BBGGRR, row by row from the top
};

// Decodes a bitmap file held in memory. On failure returns false and leaves image empty.
bool BmpDecode(const uint8_t* data, std::size_t size, TBmpImage& image);

// Reads a whole file into bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Reads and decodes a bitmap file. On failure returns false and leaves image empty.
bool BmpLoadFile(const std::string& path, TBmpImage& image);
