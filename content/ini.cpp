// The INI reader: one parse of the file, then lookups in memory.
#include "ini.h"

#include <cstdio>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Index key of a section and a key name.
std::string IndexKey(std::string_view section, std::string_view key) {
    std::string k = IniLower(Trim(section));
    // A line break cannot occur inside a parsed name, so it keeps section "ab" with key "c" apart
    // from section "a" with key "bc".
    k += '\n';
    k += IniLower(Trim(key));
    return k;
}

// The value as a read returns it: trimmed, one pair of quotes dropped, cut.
std::string CleanValue(std::string_view v) {
    v = Trim(v);
    // Trimming comes first, so blanks inside the quotes survive. The size test keeps a lone quote
    // character as a value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.size() > IniMaxValue) v = v.substr(0, IniMaxValue);
    return std::string(v);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Bytes outside A to Z pass unchanged, so non-ASCII letters match only in the same case.
std::string IniLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

void IniParse(std::string_view text, TIniFile& ini) {
    ini = TIniFile{};
    ini.Loaded = true;
    // A UTF-8 byte-order mark is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string section;
    int32_t lineNo = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        // The carriage return must go before Trim, which strips only spaces and tabs.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // For "[ab]" close is 3 and the name takes 2 characters from position 1. Without a
            // closing bracket the rest of the line is the name.
            std::size_t close = line.find(']');
            section = std::string(Trim(line.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            ini.Sections.push_back({section, lineNo});
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        // Keys before the first header get the empty section name. A repeated key is still stored
        // here, though lookups never reach it.
        ini.Entries.push_back({section, std::string(key), CleanValue(line.substr(eq + 1)), lineNo});
        // First occurrence wins: emplace keeps an existing entry.
        ini.Index.emplace(IndexKey(section, key), ini.Entries.size() - 1);
    }
}

bool IniLoadFile(const std::string& path, TIniFile& ini) {
    ini = TIniFile{};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::string text;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    // A short read means either end of file or an error; only the stream's error flag tells them
    // apart, and it must be read before the close.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    IniParse(text, ini);
    return true;
}

std::string IniRead(const TIniFile& ini, std::string_view section, std::string_view key,
                    const std::string& def) {
    auto it = ini.Index.find(IndexKey(section, key));
    if (it == ini.Index.end()) return def;
    return ini.Entries[it->second].Value;
}

bool IniHasKey(const TIniFile& ini, std::string_view section, std::string_view key) {
    return ini.Index.count(IndexKey(section, key)) != 0;
}

// Writes out only on success. The sign is taken before the prefix, so "-$10" gives -16; trailing
// blanks make the text invalid.
bool StrToIntCheck(std::string_view s, int32_t& out) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    int64_t value = 0;
    if (s.front() == '$' || (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))) {
        s.remove_prefix(s.front() == '$' ? 1 : 2);
        if (s.empty()) return false;
        for (char c : s) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            value = value * 16 + d;
            // Checking after each digit keeps value far below the 64-bit limit, however long the
            // text is.
            if (value > 0xFFFFFFFFll) return false;
        }
        // A hexadecimal number is a 32-bit pattern.
        int32_t pattern = static_cast<int32_t>(static_cast<uint32_t>(value));
        // Negating as unsigned avoids signed overflow for the pattern 0x80000000; "-$FFFFFFFF"
        // gives 1.
        out = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(pattern)) : pattern;
        return true;
    }
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // The limit is one above INT32_MAX so that "-2147483648" gets through; the range test
        // after the sign is applied rejects the same digits without a minus.
        if (value > 2147483648ll) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    out = static_cast<int32_t>(value);
    return true;
}

int32_t StrToIntDef(std::string_view s, int32_t def) {
    int32_t v;
    return StrToIntCheck(s, v) ? v : def;
}
