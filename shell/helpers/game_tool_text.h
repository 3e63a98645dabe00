#pragma once
// GameTool text helpers: timer and amount formats, ordinals, and the element-image name of an emoji.
#include <string>
#include <string_view>

namespace el::GameTool {

// "mm:ss" from whole seconds; minutes are not capped (3600 gives "60:00"). A countdown never
// shows below zero, so negative values read "00:00".
std::string SecondsToMinute(int seconds);
// "hh:mm:ss"; negative values read "00:00:00".
std::string SecondsToHour(int totalSeconds);
// "01h05m" from 65 minutes.
std::string MinuteToHour(int minutes);
// "07" from 7, "12" from 12.
std::string ConvertToTens(int origin);
// English ordinal of a zero-based rank: 0 gives "1st", 10 gives "11th", 20 gives "21st".
std::string RankIntToText(int index);

// Amounts with a suffix from the prefix table: below 1000 the whole number (halves to even),
// otherwise at most one decimal and "K", "M", "B", "T", "AA".."BZ": 1500 gives "1.5K".
std::string ToMoney(double money);
// The suffix table: "", "K", "M", "B", "T", then "AA".."AZ" and "BA".."BZ" (57 entries).
std::string_view MoneyPrefix(int index);
inline constexpr int kMoneyPrefixCount = 57;

// The element-image name of an emoji text: each code point as lower-case hexadecimal of at least
// four digits, joined by "-" ("1f600", "2764-fe0f"; "" for ""). Bytes that are not UTF-8 count as
// U+FFFD each.
std::string StringToUnicode(std::string_view input);

}  // namespace el::GameTool
