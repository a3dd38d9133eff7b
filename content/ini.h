// The INI reader the story loader uses: the file is read and parsed once, and every value is
// then looked up in memory with the rules a per-value reader would apply.
//
// Rules of this reader:
//  - A line "[name]" opens a section; a line "key=value" gives a value; a line starting with
//    ';' is a comment; other lines are ignored. Lines may end in CR LF or LF.
//  - Section and key names match regardless of ASCII letter case and are trimmed of spaces.
//  - A value is trimmed of spaces and tabs; then one pair of enclosing double or single quotes
//    is dropped; then it is cut to 2047 characters.
//  - The first occurrence of a key wins. Sections of the same name are one section: a key in a
//    later repeat is found only when no earlier occurrence exists.
//  - A missing file, section or key gives the default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Longest value a read returns; longer values are cut.
constexpr std::size_t IniMaxValue = 2047;

// One key=value line of the file, as written (names untrimmed of case, value already cleaned).
struct TIniEntry {
    std::string Section; // name of the section it stands in, as written
    std::string Key;     // key name, as written
    std::string Value;   // trimmed, unquoted, cut value
    int32_t Line;        // line number in the file, from 1
};

// One section header of the file.
struct TIniSection {
    std::string Name; // as written
    int32_t Line;     // line number, from 1
};

// A parsed INI file.
struct TIniFile {
    bool Loaded = false;                                // the file could be read
    std::vector<TIniEntry> Entries;                     // every key=value line, in file order
    std::vector<TIniSection> Sections;                  // every section header, in file order
    std::unordered_map<std::string, std::size_t> Index; // "section\nkey" lower case -> entry
};

// Parses INI text into ini (replacing what it held); marks it Loaded.
void IniParse(std::string_view text, TIniFile& ini);

// Reads and parses a file; a missing or unreadable file leaves ini empty and not Loaded.
bool IniLoadFile(const std::string& path, TIniFile& ini);

// The value of key in section, or def when there is none.
std::string IniRead(const TIniFile& ini, std::string_view section, std::string_view key,
                    const std::string& def);

// True when the key is present in the section. For tools and tests: the game reads every
// value with its default and never asks.
bool IniHasKey(const TIniFile& ini, std::string_view section, std::string_view key);

// The game's string-to-integer rule: optional leading spaces, optional sign, decimal digits,
// or hexadecimal digits after "$" or "0x"; empty, malformed or out of the 32-bit range gives
// def. A hexadecimal number is a 32-bit pattern: "$FFFFFFFF" is -1.
int32_t StrToIntDef(std::string_view s, int32_t def);

// Strict form of StrToIntDef: false when s is not a valid integer.
bool StrToIntCheck(std::string_view s, int32_t& out);

// ASCII lower case of a name.
std::string IniLower(std::string_view s);
