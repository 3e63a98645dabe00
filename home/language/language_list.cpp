/*
 * Converts between the device-language enum and its names, stored numbers and locale strings, and
 * provides the table of languages offered to the player. The enum's numeric value doubles as the
 * position in the name array, so the conversions need no separate mapping. Input that is not
 * recognised ends in a defined result: Unknown, no value, or the first row of the table, depending
 * on the function.
 */
#include "home/language/language_list.h"

#include <array>

namespace el {
namespace {

// The order must follow the enum's values, since names are found by position: 10 is "English" and
// 43, the last, is "Unknown". Too many entries fail to compile, but too few would leave empty
// names at the end, so the size and the list have to change together.
constexpr std::array<std::string_view, 44> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Hindi",
                                                     "Unknown"};

}  // namespace

// A negative value turns into a huge one in the unsigned cast, so a single comparison catches both
// ends and answers "Unknown".
std::string_view LanguageName(DeviceLanguage language) {
    const auto at = static_cast<std::size_t>(language);
    return at < kNames.size() ? kNames[at] : kNames.back();
}

// The match is exact and case-sensitive, so "english" gives no value. The name "Unknown" is itself
// in the array and gives the enum member, which is not the same as no value.
std::optional<DeviceLanguage> LanguageFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<DeviceLanguage>(i);
    return std::nullopt;
}

// Range-checks a plain number before the cast: 10 becomes English, while -1 and 44 both become
// Unknown.
DeviceLanguage LanguageFromValue(long long value) {
    if (value < 0 || value >= static_cast<long long>(kNames.size()))
        return DeviceLanguage::Unknown;
    return static_cast<DeviceLanguage>(value);
}

// Accepts a bare language code or one followed by a region, encoding or modifier, so "pt", "pt_BR"
// and "pt_BR.UTF-8" all give Portuguese. Codes are compared case-sensitively, and one that is not
// in the table gives Unknown.
DeviceLanguage LanguageFromLocale(std::string_view locale) {
    struct Code {
        std::string_view code;
        DeviceLanguage language;
    };
    // The first match wins, so the regional Chinese codes must stay ahead of plain "zh". With "zh"
    // first, "zh_TW" would match it at the underscore and come out as Simplified. As ordered,
    // "zh_CN" passes the two regional entries and reaches "zh".
    static constexpr Code kCodes[] = {
        {"zh_TW", DeviceLanguage::ChineseTraditional},
        {"zh_HK", DeviceLanguage::ChineseTraditional},
        {"zh", DeviceLanguage::ChineseSimplified},
        {"en", DeviceLanguage::English},
        {"fr", DeviceLanguage::French},
        {"de", DeviceLanguage::German},
        {"es", DeviceLanguage::Spanish},
        {"pt", DeviceLanguage::Portuguese},
        {"it", DeviceLanguage::Italian},
        {"ru", DeviceLanguage::Russian},
        {"ja", DeviceLanguage::Japanese},
        {"ko", DeviceLanguage::Korean},
        {"ar", DeviceLanguage::Arabic},
        {"he", DeviceLanguage::Hebrew},
        {"nl", DeviceLanguage::Dutch},
        {"pl", DeviceLanguage::Polish},
        {"tr", DeviceLanguage::Turkish},
        {"uk", DeviceLanguage::Ukrainian},
        {"sv", DeviceLanguage::Swedish},
        {"hi", DeviceLanguage::Hindi},
    };
    // A code must be followed by the end of the string or a separator, so "eng" does not count as
    // "en". The length is compared before the next character is read, which keeps that read inside
    // the string when the locale is just the code.
    for (const Code& c : kCodes)
        if (locale.substr(0, c.code.size()) == c.code &&
            (locale.size() == c.code.size() || locale[c.code.size()] == '_' || locale[c.code.size()] == '.' ||
             locale[c.code.size()] == '@'))
            return c.language;
    return DeviceLanguage::Unknown;
}

// An unlisted language falls back to the first row, so the list must not be empty: front() on an
// empty vector is undefined. With the shipped list, asking for Korean returns the English row. The
// reference points into this list and lasts no longer than it does.
const SelectLanguageData& ListLanguageData::GetLanguageData(DeviceLanguage language) const {
    for (const auto& row : allLanguageData)
        if (row.language == language)
            return row;
    return allLanguageData.front();
}

// Compares with the enum-style name, so Simplified Chinese is found as "ChineseSimplified",
// without a space. It falls back to the first row like the overload above.
const SelectLanguageData& ListLanguageData::GetLanguageData(std::string_view languageName) const {
    for (const auto& row : allLanguageData)
        if (row.languageName == languageName)
            return row;
    return allLanguageData.front();
}

// Builds a fresh list on each call. The name of each row is derived from its enum value, so the
// two cannot disagree and the result can be found by either. English has to stay first, because
// both look-ups use that row as their fallback. Adding a row also makes the language popup taller,
// as its height is computed from this list's size.
ListLanguageData ListLanguageData::Shipped() {
    auto row = [](const char* id, DeviceLanguage language, const char* flag, const char* file) {
        return SelectLanguageData{id, std::string(LanguageName(language)), language, flag, file};
    };
    return {{
        row("01", DeviceLanguage::English, "flag_english", ""),
        row("02", DeviceLanguage::French, "flag_french", "names_french.txt"),
        row("03", DeviceLanguage::German, "flag_german", "names_german.txt"),
        row("04", DeviceLanguage::Spanish, "flag_spanish", "names_spanish.txt"),
        row("05", DeviceLanguage::Portuguese, "flag_portuguese", "names_portuguese.txt"),
        row("06", DeviceLanguage::Italian, "flag_italian", "names_italian.txt"),
        row("07", DeviceLanguage::Russian, "flag_russian", "names_russian.txt"),
        row("08", DeviceLanguage::Japanese, "flag_japanese", "names_japanese.txt"),
        row("09", DeviceLanguage::ChineseSimplified, "flag_chinese_simplified",
            "names_chinese_simplified.txt"),
    }};
}

}  // namespace el
