// File writers and small helpers shared by the content generators: pictures (BMP, TGA, GIF),
// sounds (WAV), MIDI, a repeatable random generator and an output root for Data/ paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGBA picture, rows from the top, 8 bits a channel.
struct Picture {
    int W = 0;                 // width in pixels
    int H = 0;                 // height in pixels
    std::vector<uint8_t> Rgba; // W * H * 4 bytes, row by row from the top
};

// A picture of the given size filled with one colour.
Picture MakePicture(int w, int h, uint32_t rgb = 0, uint8_t alpha = 255);
// Sets one pixel (outside the picture: nothing).
void PutPixel(Picture& p, int x, int y, uint32_t rgb, uint8_t alpha = 255);
// Blends a colour over one pixel with coverage a (0..1); alpha becomes opaque.
void BlendPixel(Picture& p, int x, int y, uint32_t rgb, double a);
// The colour 0xRRGGBB of one pixel.
uint32_t PixelRgb(const Picture& p, int x, int y);
// Fills a rectangle, both corners included.
void FillRect(Picture& p, int x1, int y1, int x2, int y2, uint32_t rgb, uint8_t alpha = 255);

// 0xRRGGBB from components, each clamped to 0..255.
uint32_t Rgb(double r, double g, double b);
// Linear mix of two colours, t from 0 (a) to 1 (b).
uint32_t MixRgb(uint32_t a, uint32_t b, double t);

// Writers; each creates the directories of the path and returns false on failure.
bool WriteBmp24(const std::string& path, const Picture& p);
bool WriteTga32(const std::string& path, const Picture& p);
bool WriteGif(const std::string& path, const Picture& p); // its own palette (Quantise)
// Reads a 32-bit uncompressed TGA as WriteTga32 writes it; false when it is not one.
bool ReadTga32(const std::string& path, Picture& p);

// A picture of at most 256 colours: a palette (0xRRGGBB) and one index a pixel.
struct IndexedPicture {
    int W = 0, H = 0;
    std::vector<uint32_t> Palette; // 256 entries
    std::vector<uint8_t> Index;    // W * H, row by row from the top
};
// The picture's colours cut to 256 by median cut, each pixel the nearest, without dithering.
IndexedPicture Quantise(const Picture& p);
// The colours of an indexed picture as an ordinary one.
Picture Unindex(const IndexedPicture& q);
bool WriteWav16(const std::string& path, const std::vector<double>& samples, int rate);
bool WriteText(const std::string& path, const std::string& bytes);

// A repeatable random generator (xorshift), so every run writes the same bytes.
struct Rng {
    uint64_t State; // never zero
};
Rng MakeRng(uint64_t seed);
uint32_t NextU32(Rng& r);
double NextUnit(Rng& r);                               // 0 <= v < 1
int NextInt(Rng& r, int n);                            // 0 .. n - 1
double Noise2(int x, int y, uint32_t seed);            // hash noise in 0..1 at an integer point
double SmoothNoise(double x, double y, uint32_t seed); // value noise, smooth, 0..1

// The path of a content file under an output root ("out" + "/" + "Data/...").
std::string OutPath(const std::string& root, const std::string& rel);
