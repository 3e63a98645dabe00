#pragma once
// The theme generator: reads the hand-written theme list (names, emoji, parents) and writes one theme
// file per theme, the theme catalogue and the themes' UI-text sheet.
//
// Every element but the four starters is made from the two parents the list names: its recipe
// "e1,e2,X;" is written first, in list order, and the extra recipes after them. A list that would make
// an unplayable theme is refused: a parent not listed before its child, a pair that makes two things,
// a theme that does not start with exactly four starters.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace el::tools {

inline constexpr int kThemeLanguages = 9;
inline constexpr const char* kThemeLanguageNames[kThemeLanguages] = {
    "English", "French",  "German",   "Spanish",          "Portuguese",
    "Italian", "Russian", "Japanese", "ChineseSimplified"};

// The catalogue's `thumbnail` names the picture under the package's art folder.
inline constexpr const char* kThemeArtFolder = "themes/";

struct ListedElement {
    std::string icon;
    std::string name;
    std::string parent1;  // names; empty for a starter
    std::string parent2;
};

struct ExtraRecipe {
    std::string first, second, result;  // names
};

struct ListedTheme {
    std::string id, name, file, icon;
    std::string art;  // the theme's picture: art/themes/<art>.svg in the package; none when empty
    std::string color = "#8AB4F8", titleColor = "#22304A", descColor = "#4A5670";
    int price = 0;
    int unlockCount = 0;
    bool buyWithAd = true;
    std::vector<std::string> titles;        // one per language
    std::vector<std::string> descriptions;  // one per language
    std::vector<ListedElement> elements;
    std::vector<ExtraRecipe> extras;
};

// The list's text; nothing and `error` (with the line) when it breaks a rule.
std::optional<std::vector<ListedTheme>> ParseThemeList(std::string_view text, std::string* error);

// The key of the element in row `row`: "A".."Z", "a".."z", then "AA", "AB"...
std::string ThemeKey(std::size_t row);

// The theme file's text: {"index": {key: [icon, name, tier, e1, e2]...}, "data": "e1,e2,X;..."}.
std::string ThemeFileText(const ListedTheme& theme);
std::string CatalogueText(const std::vector<ListedTheme>& themes);
std::string SheetText(const std::vector<ListedTheme>& themes);

// Writes <out>/ExploreData/<file>.json for each theme, <out>/explore/catalogue.json and
// <out>/i18n/explore.json. False with `error` when a file cannot be written.
bool WriteThemes(const std::vector<ListedTheme>& themes, const std::filesystem::path& out,
                 std::string* error);

}  // namespace el::tools
