/*
 * Numbers, durations, ranks and emoji are turned into display text here. The time helpers clamp
 * negative input to zero and pad through TwoDigits or by hand. ToMoney is the involved one: it
 * scales an amount by thousands, lets OneDecimal round it and takes the suffix from a table built
 * on first use. Nothing else is kept between calls.
 */
#include "shell/helpers/game_tool_text.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace el::GameTool {
namespace {

// Two is the least width, not a limit: 125 stays "125".
std::string TwoDigits(long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", value);
    return buffer;
}

const std::array<std::string, kMoneyPrefixCount>& Prefixes() {
    static const std::array<std::string, kMoneyPrefixCount> table = [] {
        std::array<std::string, kMoneyPrefixCount> t{"", "K", "M", "B", "T"};
        // The letter pairs follow the five fixed entries: "AA" is 5, "AZ" 30, "BA" 31 and "BZ" 56,
        // so kMoneyPrefixCount must be at least 57.
        int i = 5;
        for (char first : {'A', 'B'})
            for (char second = 'A'; second <= 'Z'; ++second)
                t[i++] = std::string{first, second};
        return t;
    }();
    return table;
}

// Halves to the even neighbour, whatever rounding mode the process runs in.
double RoundHalfEven(double value) {
    // The rounding mode is shared by the whole thread, so it is put back before returning.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return rounded;
}

// "{0:0.#}": one decimal at most, halves away from zero on the value's first 15 significant
// digits (the way the amount format reads a double), a trailing ".0" dropped. Sets `rounded`.
std::string OneDecimal(double value, double& rounded) {
    // Fifteen digits hide the binary error: 1.15 is stored slightly below itself but prints as
    // "1.15", and so rounds up to 1.2.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.15g", value);
    std::string text = digits;
    // stoll below cannot read an exponent, which %g uses from 1e15 up.
    if (text.find('e') != std::string::npos) {
        // Far beyond any amount the game shows; plain rounding is good enough there.
        rounded = std::round(value * 10) / 10;
    } else {
        bool negative = !text.empty() && text[0] == '-';
        std::string body = negative ? text.substr(1) : text;
        std::size_t dot = body.find('.');
        std::string whole = dot == std::string::npos ? body : body.substr(0, dot);
        std::string fraction = dot == std::string::npos ? "" : body.substr(dot + 1);
        // Works in whole tenths: "12.35" gives 123, and the second decimal, 5, lifts it to 124.
        // Later digits cannot change the outcome.
        long long tenths = std::stoll(whole) * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
        if (fraction.size() > 1 && fraction[1] >= '5')
            ++tenths;
        rounded = (negative ? -1.0 : 1.0) * static_cast<double>(tenths) / 10.0;
    }
    char out[64];
    // Going back to an integer gives exact digits to print: 124 becomes "12.4" and 120 becomes
    // "12".
    long long tenths = std::llround(std::fabs(rounded) * 10);
    if (tenths % 10 == 0)
        std::snprintf(out, sizeof out, "%s%lld", rounded < 0 ? "-" : "", tenths / 10);
    else
        std::snprintf(out, sizeof out, "%s%lld.%lld", rounded < 0 ? "-" : "", tenths / 10, tenths % 10);
    return out;
}

}  // namespace

// Minutes are not wrapped into hours: 3725 seconds read "62:05", where SecondsToHour gives
// "01:02:05".
std::string SecondsToMinute(int seconds) {
    if (seconds < 0)
        seconds = 0;
    return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

std::string SecondsToHour(int totalSeconds) {
    if (totalSeconds < 0)
        totalSeconds = 0;
    return TwoDigits(totalSeconds / 3600) + ":" + TwoDigits(totalSeconds % 3600 / 60) + ":" +
           TwoDigits(totalSeconds % 60);
}

// 65 minutes read "01h05m".
std::string MinuteToHour(int minutes) {
    if (minutes < 0)
        minutes = 0;
    int hours = minutes / 60;
    int rest = minutes % 60;
    std::string text = (hours < 10 ? "0" : "") + std::to_string(hours);
    text += rest < 10 ? "h0" : "h";
    return text + std::to_string(rest) + "m";
}

// Negative numbers are not padded: -5 stays "-5".
std::string ConvertToTens(int origin) {
    std::string text = std::to_string(origin);
    return origin >= 0 && origin <= 9 ? "0" + text : text;
}

// Takes a zero-based index, so 0 is "1st" and 21 is "22nd". The sum is done in long long so that
// the largest int does not overflow.
std::string RankIntToText(int index) {
    long long n = static_cast<long long>(index) + 1;
    long long lastTwo = n < 0 ? -n % 100 : n % 100;
    const char* suffix = "th";
    // 11 to 13 keep "th" whatever their last digit, also past a hundred: index 111 reads "112th".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (lastTwo % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(n) + suffix;
}

// The view points into the static table, so it stays valid after the call.
std::string_view MoneyPrefix(int index) {
    if (index < 0 || index >= kMoneyPrefixCount)
        return {};
    return Prefixes()[static_cast<std::size_t>(index)];
}

std::string ToMoney(double money) {
    if (!std::isfinite(money)) {
        Log::Error("Amount is not a number, shown as 0: " + std::to_string(money));
        return "0";
    }
    double value = money;
    // Negative amounts of any size take this branch too, so -5000 is shown in full without a
    // suffix. Halves go to the even neighbour: 2.5 reads "2".
    if (money < 1000) {
        double whole = RoundHalfEven(money);
        if (whole < 1000) {
            char out[64];
            // The test for zero replaces a negative zero, so -0.4 reads "0" and not "-0".
            std::snprintf(out, sizeof out, "%.0f", whole == 0 ? 0.0 : whole);
            return out;
        }
        value = whole;  // 999.5 rounds up to a thousand, which reads "1K" like any other thousand
    }
    int n = 0;
    // 1250 becomes 1.25 with n = 1 and ends as "1.3K". The loop stops at the last suffix however
    // large the value still is.
    while (value >= 1000 && n < kMoneyPrefixCount - 1) {
        value /= 1000;
        ++n;
    }
    double rounded = 0;
    std::string text = OneDecimal(value, rounded);
    // 999,950 is 999.95K before rounding and 1000K after: move on to "1M".
    if (rounded >= 1000 && n < kMoneyPrefixCount - 1) {
        // Divides the unrounded value: 999.95 becomes 0.99995, which rounds to 1 and prints
        // without a decimal.
        value /= 1000;
        ++n;
        text = OneDecimal(value, rounded);
    }
    if (value >= 1000)
        Log::Error("Amount beyond the suffix table, shown with its last suffix: " + std::to_string(money));
    return text + std::string(MoneyPrefix(n));
}

std::string StringToUnicode(std::string_view input) {
    std::string out;
    std::size_t i = 0;
    while (i < input.size()) {
        // Next moves i past what it read; the loop depends on that to end.
        char32_t cp = utf8::Next(input, i);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(cp));
        if (!out.empty())
            out += '-';
        out += digits;
    }
    return out;
}

}  // namespace el::GameTool
