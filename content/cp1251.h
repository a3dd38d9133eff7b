// Text encoding: the game's texts are Windows-1251 bytes; our sources are UTF-8.
//
// Cp1251() converts a UTF-8 literal at compile time, so built-in texts are stored in the
// game's encoding; the two run-time functions serve tools and tests. A character with no
// Windows-1251 code becomes '?'.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Unicode code points of the Windows-1251 codes 0x80 to 0xBF (0 where the code is unused).
constexpr char16_t Cp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The Windows-1251 byte of a code point, or '?' when it has none.
constexpr char Cp1251FromCodePoint(char32_t cp) {
    if (cp < 0x80) return char(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return char(0xC0 + (cp - 0x0410));
    for (int i = 0; i < 64; ++i)
        if (Cp1251High[i] != 0 && Cp1251High[i] == cp) return char(0x80 + i);
    return '?';
}

// The code point of a Windows-1251 byte.
constexpr char32_t CodePointFromCp1251(unsigned char c) {
    if (c < 0x80) return c;
    if (c >= 0xC0) return char32_t(0x0410 + (c - 0xC0));
    char32_t cp = Cp1251High[c - 0x80];
    return cp != 0 ? cp : U'?';
}

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes decode as '?'.
constexpr char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return U'?';
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (b(i) & 0xC0) != 0x80) return U'?';
        cp = (cp << 6) | (b(i++) & 0x3F);
    }
    return cp;
}

// A UTF-8 literal converted at compile time; holds at most N bytes with the terminating zero.
template <std::size_t N>
struct Cp1251Text {
    std::array<char, N> Bytes{};
    constexpr const char* c_str() const { return Bytes.data(); }
};

template <std::size_t N>
consteval Cp1251Text<N> Cp1251(const char (&utf8)[N]) {
    Cp1251Text<N> out;
    std::string_view s(utf8, N - 1);
    std::size_t i = 0, o = 0;
    while (i < s.size())
        out.Bytes[o++] = Cp1251FromCodePoint(NextCodePoint(s, i));
    out.Bytes[o] = 0;
    return out;
}

// Run-time conversions, for tools and tests.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);
