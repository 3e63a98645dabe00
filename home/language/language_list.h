#pragma once
// The languages the game knows (the device's, saved by value) and the rows of the language popup:
// which languages it offers, their flags and the names of their element-name files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace el {

enum class DeviceLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Hindi = 42,
    Unknown = 43,
};

// The member's name ("ChineseSimplified"), also the language's name in the text sheets.
std::string_view LanguageName(DeviceLanguage language);
std::optional<DeviceLanguage> LanguageFromName(std::string_view name);
// A saved value; anything out of range reads as Unknown.
DeviceLanguage LanguageFromValue(long long value);
// The device's language from a locale such as "fr_FR.UTF-8" ($LANG); Unknown when not known.
DeviceLanguage LanguageFromLocale(std::string_view locale);

struct SelectLanguageData {
    std::string ID;
    std::string languageName;
    DeviceLanguage language = DeviceLanguage::English;
    std::string flagIcon;  // the picture's name in the art folder
    std::string fileName;  // "" for the language the names are written in
};

struct ListLanguageData {
    std::vector<SelectLanguageData> allLanguageData;

    // Both fall back to the first row; the list is never empty.
    const SelectLanguageData& GetLanguageData(DeviceLanguage language) const;
    const SelectLanguageData& GetLanguageData(std::string_view languageName) const;

    // The rows the game ships, English first.
    static ListLanguageData Shipped();
};

}  // namespace el
