/*
 * Pins the exact text that the GameTool formatting helpers return for times, ranks, money and code
 * points. The longer tests walk a table of inputs and expected texts and print the input of a
 * failing row, so a new case is one more row. The rows gather around the values where the format
 * changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/helpers/game_tool_text.h"

namespace el::GameTool {
namespace {

struct IntCase {
    int in;
    const char* out;
};

TEST(GameToolText, SecondsToMinute) {
    // Minutes do not roll over into hours: 6001 = 100 * 60 + 1 gives 100:01. A negative time shows
    // as zero.
    for (auto c : {IntCase{0, "00:00"},
                   {59, "00:59"},
                   {75, "01:15"},
                   {120, "02:00"},
                   {3600, "60:00"},
                   {6001, "100:01"},
                   {-5, "00:00"}})
        EXPECT_EQ(SecondsToMinute(c.in), c.out) << c.in;
}

TEST(GameToolText, HourFormats) {
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(SecondsToHour(3725), "01:02:05");
    EXPECT_EQ(SecondsToHour(0), "00:00:00");
    EXPECT_EQ(MinuteToHour(65), "01h05m");
    EXPECT_EQ(MinuteToHour(610), "10h10m");
    EXPECT_EQ(MinuteToHour(59), "00h59m");
    EXPECT_EQ(ConvertToTens(7), "07");
    EXPECT_EQ(ConvertToTens(0), "00");
    EXPECT_EQ(ConvertToTens(10), "10");
}

TEST(GameToolText, RankUsesEnglishOrdinals) {
    // The input counts from zero, so the rank shown is one higher. Ranks 11 to 13 and 111 to 113
    // take "th" despite their last digit, while 21 to 23 and 101 follow it.
    for (auto c : {IntCase{0, "1st"},
                   {1, "2nd"},
                   {2, "3rd"},
                   {3, "4th"},
                   {10, "11th"},
                   {11, "12th"},
                   {12, "13th"},
                   {20, "21st"},
                   {21, "22nd"},
                   {22, "23rd"},
                   {100, "101st"},
                   {110, "111th"},
                   {111, "112th"},
                   {112, "113th"}})
        EXPECT_EQ(RankIntToText(c.in), c.out) << c.in;
}

TEST(GameToolText, PrefixTable) {
    // Two-letter prefixes start at 5 and run 26 to a first letter: 5 to 30 are AA to AZ, 31 to 56
    // are BA to BZ. Past the table the prefix is empty.
    EXPECT_EQ(MoneyPrefix(0), "");
    EXPECT_EQ(MoneyPrefix(4), "T");
    EXPECT_EQ(MoneyPrefix(5), "AA");
    EXPECT_EQ(MoneyPrefix(30), "AZ");
    EXPECT_EQ(MoneyPrefix(31), "BA");
    EXPECT_EQ(MoneyPrefix(56), "BZ");
    EXPECT_EQ(MoneyPrefix(57), "");
}

TEST(GameToolText, ToMoney) {
    struct Case {
        double in;
        const char* out;
    };
    // Below a thousand the amount is rounded to a whole number with ties going to the even one, so
    // 2.5 gives 2 and 3.5 gives 4. Above it one decimal is kept, 1050 goes up to 1.1K and a zero
    // decimal is dropped. Rounding can carry into the next unit: 999950 is 999.95K, which becomes
    // 1M and not 1000K.
    for (auto c : {Case{0, "0"},   {2.5, "2"},        {3.5, "4"},         {999, "999"},   {999.4, "999"},
                   {999.5, "1K"},  {1000, "1K"},      {1500, "1.5K"},     {1050, "1.1K"}, {1149, "1.1K"},
                   {1150, "1.2K"}, {12345, "12.3K"},  {999949, "999.9K"}, {999950, "1M"}, {999999, "1M"},
                   {2e6, "2M"},    {1234567, "1.2M"}, {3.5e9, "3.5B"},    {1e12, "1T"},   {1e15, "1AA"},
                   {-42.5, "-42"}})
        EXPECT_EQ(ToMoney(c.in), c.out) << c.in;
}

TEST(GameToolText, StringToUnicode) {
    // Code points come out as lowercase hex of at least four digits, joined by hyphens. In the
    // malformed rows each byte gives its own fffd, so a four-byte character cut to three bytes
    // gives three.
    struct Case {
        const char* in;
        const char* out;
    };
    // Byte strings keep the file ASCII.
    for (auto c : {Case{"", ""},
                   {"A", "0041"},
                   {"\xF0\x9F\x98\x80", "1f600"},                        // grinning face
                   {"\xE2\x9D\xA4\xEF\xB8\x8F", "2764-fe0f"},            // heart + selector
                   {"\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "1f1ef-1f1f5"},  // flag: two indicators
                   {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x94\xA5", "1f468-200d-1f525"},  // ZWJ
                   {"\xC3\xA9", "00e9"},
                   {"\xFF", "fffd"},                     // not UTF-8
                   {"\xF0\x9F\x98", "fffd-fffd-fffd"},   // cut short
                   {"\xC0\xAF", "fffd-fffd"},            // overlong
                   {"\xED\xA0\x80", "fffd-fffd-fffd"}})  // a surrogate is not a character
        EXPECT_EQ(StringToUnicode(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace el::GameTool
