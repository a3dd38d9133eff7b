// Run-time conversions between UTF-8 and the game's Windows-1251 texts.
#include "cp1251.h"

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    // Each decoding step consumes at least one byte and yields one character, so the input length
    // is always enough.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size())
        out.push_back(Cp1251FromCodePoint(NextCodePoint(utf8, i)));
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (unsigned char c : cp1251) {
        char32_t cp = CodePointFromCp1251(c);
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            // Two-byte form: byte 0xC0 is U+0410, which becomes 0xD0 0x90. Codes such as 0x88, the
            // euro sign U+20AC, take the three-byte branch below.
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
