// File writers and helpers shared by the content generators.
#include "content_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

// Draws into in-memory RGBA pictures and turns them, or sound samples, into BMP, TGA, GIF and WAV
// bytes, with repeatable random numbers and noise alongside. Each writer builds its complete file
// in a string and hands it to WriteText, which opens the target through OpenOut. The GIF path
// first reduces the colours with Quantise. A picture's buffer must be sized to W * H * 4 before
// pixels are set, as PutPixel clips against W and H rather than the buffer. There is no global
// state: a random sequence lives in the caller's Rng.
Picture MakePicture(int w, int h, uint32_t rgb, uint8_t alpha) {
    Picture p;
    p.W = w;
    p.H = h;
    p.Rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            PutPixel(p, x, y, rgb, alpha);
    return p;
}

void PutPixel(Picture& p, int x, int y, uint32_t rgb, uint8_t alpha) {
    // Clipping here lets FillRect and other callers pass shapes that hang over the edge.
    if (x < 0 || y < 0 || x >= p.W || y >= p.H) return;
    uint8_t* d = &p.Rgba[(size_t(y) * p.W + x) * 4];
    d[0] = uint8_t(rgb >> 16);
    d[1] = uint8_t(rgb >> 8);
    d[2] = uint8_t(rgb);
    d[3] = alpha;
}

void BlendPixel(Picture& p, int x, int y, uint32_t rgb, double a) {
    // Needed although PutPixel clips too: PixelRgb reads the old colour first and has no bounds
    // check.
    if (x < 0 || y < 0 || x >= p.W || y >= p.H) return;
    PutPixel(p, x, y, MixRgb(PixelRgb(p, x, y), rgb, std::clamp(a, 0.0, 1.0)), 255);
}

// Precondition: x and y lie inside the picture. Alpha is dropped.
uint32_t PixelRgb(const Picture& p, int x, int y) {
    const uint8_t* d = &p.Rgba[(size_t(y) * p.W + x) * 4];
    return (uint32_t(d[0]) << 16) | (uint32_t(d[1]) << 8) | d[2];
}

void FillRect(Picture& p, int x1, int y1, int x2, int y2, uint32_t rgb, uint8_t alpha) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            PutPixel(p, x, y, rgb, alpha);
}

uint32_t Rgb(double r, double g, double b) {
    // Rounds to nearest before clamping, so 127.5 gives 128 and -3 gives 0.
    auto c = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

uint32_t MixRgb(uint32_t a, uint32_t b, double t) {
    // Interpolates one channel in floating point; Rgb does the rounding. Black and white at t =
    // 0.5 give 127.5 a channel, so 0x808080.
    auto ch = [&](int s) { return double((a >> s) & 255) * (1 - t) + double((b >> s) & 255) * t; };
    return Rgb(ch(16), ch(8), ch(0));
}

static bool OpenOut(const std::string& path, std::ofstream& f) {
    std::filesystem::path fp(path);
    // A bare file name has no parent, so there is no directory to create.
    if (fp.has_parent_path()) std::filesystem::create_directories(fp.parent_path());
    f.open(path, std::ios::binary | std::ios::trunc);
    return bool(f);
}

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12. Bits above 16 are dropped.
static void Put16(std::string& s, uint32_t v) {
    s += char(v & 255);
    s += char((v >> 8) & 255);
}

static void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

bool WriteText(const std::string& path, const std::string& bytes) {
    std::ofstream f;
    if (!OpenOut(path, f)) return false;
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

bool WriteBmp24(const std::string& path, const Picture& p) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets (15 + 3)
    // & ~3 = 16.
    const int stride = (p.W * 3 + 3) & ~3;
    std::string s = "BM";
    // The pixels start at 54: a 14-byte file header plus the 40-byte info header.
    Put32(s, uint32_t(54 + stride * p.H));
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, uint32_t(p.W));
    Put32(s, uint32_t(p.H)); // bottom-up rows
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, uint32_t(stride * p.H));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    // The positive height written above means bottom-up, so the last row goes first; pixels are
    // stored blue, green, red.
    for (int y = p.H - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < p.W; ++x) {
            uint32_t c = PixelRgb(p, x, y);
            row += char(c & 255);
            row += char((c >> 8) & 255);
            row += char((c >> 16) & 255);
        }
        row.resize(size_t(stride), '\0');
        s += row;
    }
    return WriteText(path, s);
}

bool WriteTga32(const std::string& path, const Picture& p) {
    std::string s;
    s += char(0); // no id
    s += char(0); // no colour map
    s += char(2); // uncompressed true colour
    // The unused colour map fields; with the origin, size, depth and descriptor below, the header
    // comes to 18 bytes.
    s += std::string(5, '\0');
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, uint32_t(p.W));
    Put16(s, uint32_t(p.H));
    s += char(32);
    s += char(0x28); // 8 alpha bits, rows from the top
    for (int i = 0; i < p.W * p.H; ++i) {
        const uint8_t* d = &p.Rgba[size_t(i) * 4];
        s += char(d[2]);
        s += char(d[1]);
        s += char(d[0]);
        s += char(d[3]);
    }
    return WriteText(path, s);
}

// Median cut: the picture's colours split into at most 256 boxes, each box's colour the mean
// of its pixels; every pixel takes the nearest palette colour, without dithering, so that
// quiet gradients stay quiet.
IndexedPicture Quantise(const Picture& p) {
    struct Entry {
        uint32_t Rgb;
        uint32_t Count;
    };
    // Working on distinct colours with their counts keeps the splitting cost independent of
    // repeated pixels; the map's sorted order makes the result repeatable.
    std::map<uint32_t, uint32_t> counts;
    for (int y = 0; y < p.H; ++y)
        for (int x = 0; x < p.W; ++x)
            ++counts[PixelRgb(p, x, y)];
    std::vector<Entry> colours;
    for (const auto& [rgb, n] : counts)
        colours.push_back({rgb, n});
    auto channel = [](uint32_t rgb, int c) { return int((rgb >> (16 - 8 * c)) & 255); };
    struct Box {
        size_t Begin, End;
    };
    // Boxes are half-open ranges that together cover the colours exactly once; a split only
    // reorders entries within its own range.
    std::vector<Box> boxes = {{0, colours.size()}};
    while (boxes.size() < 256) {
        // the box with the widest channel range (weighted by its pixels) is split at its median
        int best = -1, bestChannel = 0;
        double bestScore = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            // A single colour cannot be split. When only such boxes remain, best stays -1 and the
            // loop ends, so a picture of up to 256 colours keeps them exactly.
            if (boxes[b].End - boxes[b].Begin < 2) continue;
            uint64_t pixels = 0;
            for (size_t i = boxes[b].Begin; i < boxes[b].End; ++i)
                pixels += colours[i].Count;
            for (int c = 0; c < 3; ++c) {
                int lo = 255, hi = 0;
                for (size_t i = boxes[b].Begin; i < boxes[b].End; ++i) {
                    lo = std::min(lo, channel(colours[i].Rgb, c));
                    hi = std::max(hi, channel(colours[i].Rgb, c));
                }
                // The square root damps the pixel count: a range of 10 over 400 pixels scores 200
                // and beats a range of 50 over 9 pixels, at 150.
                const double score = double(hi - lo) * std::sqrt(double(pixels));
                if (score > bestScore) {
                    bestScore = score;
                    best = int(b);
                    bestChannel = c;
                }
            }
        }
        if (best < 0) break;
        Box& box = boxes[size_t(best)];
        std::stable_sort(colours.begin() + long(box.Begin), colours.begin() + long(box.End),
                         [&](const Entry& a, const Entry& b) {
                             return channel(a.Rgb, bestChannel) < channel(b.Rgb, bestChannel);
                         });
        uint64_t total = 0, half = 0;
        for (size_t i = box.Begin; i < box.End; ++i)
            total += colours[i].Count;
        size_t cut = box.Begin + 1;
        // Cuts after the first colour at which the running count reaches half the pixels: counts
        // 5, 1, 2 cut after the 5. Stopping before the last entry keeps the upper part from being
        // empty.
        for (size_t i = box.Begin; i < box.End - 1; ++i) {
            half += colours[i].Count;
            cut = i + 1;
            if (half * 2 >= total) break;
        }
        // Taken before box.End moves. The push_back below may reallocate the vector, so the box
        // reference must not be used after it.
        const Box upper = {cut, box.End};
        box.End = cut;
        boxes.push_back(upper);
    }
    IndexedPicture out;
    out.W = p.W;
    out.H = p.H;
    // Unused entries stay black; the nearest-colour search covers only the real boxes, so no pixel
    // is given one of them.
    out.Palette.assign(256, 0);
    for (size_t b = 0; b < boxes.size(); ++b) {
        double sum[3] = {0, 0, 0}, n = 0;
        for (size_t i = boxes[b].Begin; i < boxes[b].End; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += double(channel(colours[i].Rgb, c)) * colours[i].Count;
            n += colours[i].Count;
        }
        out.Palette[b] = Rgb(sum[0] / n, sum[1] / n, sum[2] / n);
    }
    // The search runs once for each distinct colour, and the pixels then just look up the result.
    std::map<uint32_t, uint8_t> nearest;
    for (const Entry& e : colours) {
        int best = 0;
        long bestD = -1;
        for (size_t b = 0; b < boxes.size(); ++b) {
            long d = 0;
            for (int c = 0; c < 3; ++c) {
                const long k = channel(e.Rgb, c) - channel(out.Palette[b], c);
                d += k * k;
            }
            // Squared RGB distance; -1 means no candidate yet, and a tie keeps the lower index.
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = int(b);
            }
        }
        nearest[e.Rgb] = uint8_t(best);
    }
    out.Index.resize(size_t(p.W) * p.H);
    for (int y = 0; y < p.H; ++y)
        for (int x = 0; x < p.W; ++x)
            out.Index[size_t(y) * p.W + x] = nearest[PixelRgb(p, x, y)];
    return out;
}

Picture Unindex(const IndexedPicture& q) {
    Picture p = MakePicture(q.W, q.H);
    for (int y = 0; y < q.H; ++y)
        for (int x = 0; x < q.W; ++x)
            PutPixel(p, x, y, q.Palette[q.Index[size_t(y) * q.W + x]]);
    return p;
}

// GIF: the picture's own palette of 256 colours (Quantise), LZW-coded.
bool WriteGif(const std::string& path, const Picture& p) {
    const IndexedPicture q = Quantise(p);
    const std::vector<uint8_t>& idx = q.Index;
    std::string s = "GIF89a";
    Put16(s, uint32_t(p.W));
    Put16(s, uint32_t(p.H));
    s += char(0xF7); // global table of 256 entries
    s += char(0);
    s += char(0);
    for (int i = 0; i < 256; ++i) {
        s += char(q.Palette[size_t(i)] >> 16);
        s += char((q.Palette[size_t(i)] >> 8) & 255);
        s += char(q.Palette[size_t(i)] & 255);
    }
    s += ',';
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, uint32_t(p.W));
    Put16(s, uint32_t(p.H));
    s += char(0);
    s += char(8); // minimum code size
    // LZW with variable code width, restarting the table when it is full.
    std::string bytes;
    uint32_t acc = 0;
    // With 8-bit data, codes 0 to 255 are the colours, 256 clears the table and 257 ends the data,
    // so the first free code is 258 and codes start 9 bits wide.
    int nbits = 0, width = 9, next = 258;
    auto emit = [&](int code) {
        // Codes are packed from the low bit up. At most 7 bits wait here between calls, so adding
        // 12 fits easily in acc.
        acc |= uint32_t(code) << nbits;
        nbits += width;
        while (nbits >= 8) {
            bytes += char(acc & 255);
            acc >>= 8;
            nbits -= 8;
        }
    };
    std::map<uint32_t, int> dict;
    emit(256);
    int cur = idx[0];
    for (size_t i = 1; i < idx.size(); ++i) {
        // A known string is identified by its code, so prefix code and next index together name
        // the longer string; the index takes the low 8 bits.
        uint32_t key = (uint32_t(cur) << 8) | idx[i];
        auto it = dict.find(key);
        if (it != dict.end()) {
            cur = it->second;
            continue;
        }
        emit(cur);
        if (next < 4096) {
            dict[key] = next++;
            // The decoder adds each entry one code later than this side, so the width grows only
            // once code 512 has been assigned (next = 513), not at 512. It stops at 12 bits.
            if (next > (1 << width) && width < 12) ++width;
        } else {
            // The clear code must go out at the old width, before the reset to 9 bits.
            emit(256);
            dict.clear();
            next = 258;
            width = 9;
        }
        cur = idx[i];
    }
    emit(cur);
    emit(257);
    // Flushes the last partial byte, its high bits zero.
    if (nbits > 0) bytes += char(acc & 255);
    // GIF data travels in sub-blocks of up to 255 bytes, each led by its length; the zero length
    // below ends them.
    for (size_t i = 0; i < bytes.size(); i += 255) {
        size_t n = std::min<size_t>(255, bytes.size() - i);
        s += char(n);
        s += bytes.substr(i, n);
    }
    s += char(0);
    s += ';';
    return WriteText(path, s);
}

bool ReadTga32(const std::string& path, Picture& p) {
    std::ifstream f(path, std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and fails here too. The picture is left
    // untouched until all checks pass.
    if (d.size() < 18 || d[2] != 2 || uint8_t(d[16]) != 32) return false;
    const int w = uint8_t(d[12]) | uint8_t(d[13]) << 8, h = uint8_t(d[14]) | uint8_t(d[15]) << 8;
    const bool top = (uint8_t(d[17]) & 0x20) != 0;
    // Byte 0 is the length of an optional id field between header and pixels.
    const size_t start = 18 + uint8_t(d[0]);
    if (d.size() < start + size_t(w) * h * 4) return false;
    p = MakePicture(w, h, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Flips bottom-up files: with h = 4, row 0 is read from stored row 3.
            const size_t o = start + (size_t(top ? y : h - 1 - y) * w + x) * 4;
            PutPixel(p, x, y,
                     uint32_t(uint8_t(d[o + 2])) << 16 | uint32_t(uint8_t(d[o + 1])) << 8 |
                         uint8_t(d[o]),
                     uint8_t(d[o + 3]));
        }
    return true;
}

bool WriteWav16(const std::string& path, const std::vector<double>& samples, int rate) {
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 36 of remaining header plus two bytes a
    // sample.
    Put32(s, uint32_t(36 + samples.size() * 2));
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, 1);
    Put32(s, uint32_t(rate));
    Put32(s, uint32_t(rate * 2));
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, uint32_t(samples.size() * 2));
    for (double v : samples) {
        // Scaling by 32767 keeps both ends in 16 bits: 1.0 gives 32767 and -1.0 gives -32767.
        // Put16 stores negatives in two's complement, so -1 becomes FF FF.
        long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        Put16(s, uint32_t(q) & 0xFFFF);
    }
    return WriteText(path, s);
}

Rng MakeRng(uint64_t seed) {
    // The added constant gives seed 0 a nonzero state; from zero, the xorshift steps would return
    // zero forever.
    return Rng{seed * 0x9E3779B97F4A7C15ull + 0x1234567ull};
}

uint32_t NextU32(Rng& r) {
    uint64_t x = r.State;
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    r.State = x;
    return uint32_t(x >> 32);
}

double NextUnit(Rng& r) {
    // Divides by 2^32, so even the largest value stays below 1.
    return NextU32(r) / 4294967296.0;
}

int NextInt(Rng& r, int n) {
    // For n <= 0 the generator does not advance, so later numbers are unchanged by such a call.
    return n <= 0 ? 0 : int(NextU32(r) % uint32_t(n));
}

double Noise2(int x, int y, uint32_t seed) {
    // Depends only on its arguments, so points can be asked for in any order. Unsigned arithmetic
    // wraps, which makes negative coordinates valid.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0x1000000);
}

double SmoothNoise(double x, double y, uint32_t seed) {
    // Floor, not a plain cast, so negative positions work: -0.25 gives cell -1 and fraction 0.75.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // Smoothstep: the slope is zero at both cell edges, which avoids visible creases between
    // cells. A fraction of 0.25 becomes 0.0625 * 2.5 = 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = Noise2(x0, y0, seed), b = Noise2(x0 + 1, y0, seed);
    double c = Noise2(x0, y0 + 1, seed), d = Noise2(x0 + 1, y0 + 1, seed);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

std::string OutPath(const std::string& root, const std::string& rel) {
    return root + "/" + rel;
}
