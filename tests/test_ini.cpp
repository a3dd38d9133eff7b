// The INI reader and the integer rule.
#include "content_fixtures.h"

#include "content/ini.h"

#include <gtest/gtest.h>

namespace {

// The whole text has to be a number, or the default comes back; a valid beginning such as the 12
// of "12a" doesn't count. Spaces are accepted before the number but not after it.
TEST(Ini, IntegerRule) {
    struct Case {
        const char* Text;
        int32_t Expected; // with default -77
    };
    // The two notations have different ranges. Decimal must fit a signed 32-bit value, so
    // 2147483648 gives the default. Hexadecimal may fill all 32 bits and is then taken as signed,
    // so $FFFFFFFF is -1. A sign goes before the prefix: -$10 is -16.
    const Case cases[] = {
        {"12", 12},
        {"  12", 12}, // leading spaces
        {"+12", 12},
        {"-12", -12},
        {"12a", -77}, // malformed
        {"12 ", -77}, // trailing space
        {"1 2", -77},
        {"", -77}, // empty
        {"-", -77},
        {"abc", -77},
        {"$1F", 31}, // hexadecimal
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"$", -77},
        {"0x", -77},
        {"$1G", -77},
        {"$FFFFFFFF", -1},   // a 32-bit pattern
        {"$100000000", -77}, // wider than 32 bits
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", -77}, // out of range
        {"-2147483649", -77},
        {"99999999999999999999", -77},
        {"007", 7},
        {"1.5", -77},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToIntDef(c.Text, -77), c.Expected) << '"' << c.Text << '"';
}

// The steps have an order: trim blanks, remove one matching pair of outer quotes, then cut to 2047
// characters. Blanks inside the quotes survive because trimming comes first.
TEST(Ini, ValuesAreTrimmedUnquotedAndCut) {
    const std::string big(3000, 'x');
    const std::string text = "[S]\n"
                             "plain=  value with inner  spaces \t \n"
                             "dq=\"  quoted  \"\n"
                             "sq='single'\n"
                             "mixed=\"not a pair'\n"
                             "inner=a\"b\"\n"
                             "twoPairs=\"a\" \"b\"\n"
                             "lone=\"\n"
                             "eq=a=b\n"
                             "empty=\n"
                             "big=" +
                             big +
                             "\n"
                             "bigQuoted=\"" +
                             big + "\"\n";
    TIniFile ini;
    IniParse(text, ini);
    struct Case {
        const char* Key;
        std::string Expected;
    };
    // Just the first and last characters are compared as quotes, so "a" "b" loses its outer two
    // and keeps the inner ones. A lone quote is no pair and stays. The line is split at its first
    // '=', which leaves a=b as a value. bigQuoted has no quote in its result, which shows that the
    // cut comes after the unquoting.
    const Case cases[] = {
        {"plain", "value with inner  spaces"},
        {"dq", "  quoted  "},
        {"sq", "single"},
        {"mixed", "\"not a pair'"},
        {"inner", "a\"b\""},
        {"twoPairs", "a\" \"b"},
        {"lone", "\""},
        {"eq", "a=b"},
        {"empty", ""},
        {"big", std::string(2047, 'x')},
        {"bigQuoted", std::string(2047, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniRead(ini, "S", c.Key, "default"), c.Expected) << c.Key;
}

TEST(Ini, NamesIgnoreCaseAndMissingThingsGiveTheDefault) {
    TIniFile ini;
    // The \r of each line ending must not end up in a value, or "3" would not match. Blanks are
    // dropped around the '=', around a section header and inside its brackets.
    IniParse("; a comment=1\r\n"
             "top=outside\r\n"
             "[Main]\r\n"
             "ItemsCount = 3\r\n"
             "  [ Hero_1 ]  \r\n"
             "Name=Ann\r\n"
             "not a pair\r\n"
             "=no key\r\n"
             "[empty]\r\n",
             ini);
    EXPECT_TRUE(ini.Loaded);
    EXPECT_EQ(IniRead(ini, "main", "itemscount", "0"), "3");
    EXPECT_EQ(IniRead(ini, "MAIN", "ITEMSCOUNT", "0"), "3");
    EXPECT_EQ(IniRead(ini, "hero_1", "NAME", ""), "Ann");
    EXPECT_EQ(IniRead(ini, "Main", "Name", "none"), "none");   // key of another section
    EXPECT_EQ(IniRead(ini, "Hero_2", "Name", "none"), "none"); // missing section
    EXPECT_EQ(IniRead(ini, "empty", "x", "none"), "none");     // empty section
    // A line without '=' makes no entry.
    EXPECT_EQ(IniRead(ini, "Hero_1", "not a pair", "none"), "none");
    EXPECT_EQ(IniRead(ini, "", "top", "none"), "outside"); // before any section
    EXPECT_EQ(IniRead(ini, "Main", "a comment", "none"), "none");
}

// The reader answers what reading each value afresh from the top of the file would find:
// the first occurrence of a key, wherever its section is repeated.
TEST(Ini, FirstOccurrenceOfAKeyWins) {
    TIniFile ini;
    IniParse("[A]\nx=1\nX=2\n[B]\nx=3\n[a]\nx=4\ny=5\n[A]\nz=6\ny=7\n", ini);
    // The search ignores case, so x=1 comes before both X=2 and the x=4 of the repeated section.
    EXPECT_EQ(IniRead(ini, "A", "x", "-"), "1");
    EXPECT_EQ(IniRead(ini, "B", "x", "-"), "3");
    EXPECT_EQ(IniRead(ini, "A", "y", "-"), "5"); // from the repeat [a], before the later [A]
    EXPECT_EQ(IniRead(ini, "A", "z", "-"), "6");
    EXPECT_TRUE(IniHasKey(ini, "a", "Z"));
    EXPECT_FALSE(IniHasKey(ini, "B", "z"));
    ASSERT_EQ(ini.Entries.size(), 7u);
    EXPECT_EQ(ini.Entries[6].Line, 11);
    ASSERT_EQ(ini.Sections.size(), 4u);
    // Repeated sections are not merged, and a name keeps the spelling it had in the file.
    EXPECT_EQ(ini.Sections[2].Name, "a");
}

// After a failed load the object can still be read, with defaults as answers, and it can be loaded
// again.
TEST(Ini, MissingFileIsNotLoadedAndGivesDefaults) {
    ScratchDir dir;
    TIniFile ini;
    EXPECT_FALSE(IniLoadFile((dir.Path / "none.ini").string(), ini));
    EXPECT_FALSE(ini.Loaded);
    EXPECT_EQ(IniRead(ini, "Main", "ItemsCount", "0"), "0");
    // The file starts with a UTF-8 byte order mark. If it were left in place, the first line would
    // not begin with '[' and the section would not be found.
    WriteFile(dir.Path / "one.ini", std::string("\xEF\xBB\xBF[Main]\nItemsCount=4\n"));
    EXPECT_TRUE(IniLoadFile((dir.Path / "one.ini").string(), ini));
    EXPECT_EQ(IniRead(ini, "Main", "ItemsCount", "0"), "4");
}

} // namespace
