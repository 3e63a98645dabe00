#pragma once
// Explore themes as data: the catalogue of themes, a theme file's elements and recipes, and the
// hint's search over them. A theme file is read whole or refused whole: any fault (not JSON, an
// element that is not five texts, a cost that is not an integer, a missing starter, a name that
// leaves the theme folder) gives no theme and one error text, never half a table.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/ui_types.h"

namespace el {

// One theme of the catalogue, in display order.
struct ExploreThemeData {
    std::string themeID;
    std::string themeName;  // suffix of the title and description keys
    std::string themeDescription;
    std::string fileName;  // a bare name inside the package's theme folder
    std::string thumbnail;
    std::string icon;  // the emoji shown as the theme's icon
    ui::Color themeColor{0, 0, 0, 0};
    ui::Color titleColor{0, 1, 1, 1};
    ui::Color desColor{0, 1, 1, 1};
    std::int32_t elemCountToUnlock = 0;
    std::int32_t price = 0;
    bool buyWithAd = true;
    std::int32_t totalCount = 0;
};

struct ListExploreThemeData {
    static constexpr const char* kPackagePath = "explore/catalogue.json";
    std::vector<ExploreThemeData> allThemeData;

    // The first theme of that id, or none.
    const ExploreThemeData* GetThemeData(std::string_view themeID) const;
    // Reads the catalogue; a damaged one is logged and gives an empty catalogue.
    static ListExploreThemeData Load(const std::filesystem::path& file);
    static std::optional<ListExploreThemeData> Parse(std::string_view text, std::string* error);
};

struct ThemeElement {
    std::string icon;
    std::string name;
    std::int32_t cost = 0;
    std::string e1;
    std::string e2;
};

struct ThemeRecipe {
    std::string key1;
    std::string key2;
    std::string result;
};

// A theme's elements in file order and its recipes in file order.
class ThemeTable {
public:
    static constexpr const char* kFolder = "ExploreData";
    static constexpr const char* kStarters[4] = {"A", "B", "C", "D"};

    // The whole file or nothing; `error` says why.
    static std::optional<ThemeTable> Parse(std::string_view text, std::string* error);
    // The file `fileName` of the package's theme folder ("<package>/ExploreData/<fileName>.json").
    static std::optional<ThemeTable> Read(const std::filesystem::path& packageDir, std::string_view fileName,
                                          std::string* error);

    std::size_t Size() const { return keys_.size(); }
    bool Empty() const { return keys_.empty(); }
    const std::vector<std::string>& Keys() const { return keys_; }
    bool Contains(const std::string& key) const { return at_.contains(key); }
    const ThemeElement* Find(const std::string& key) const;
    const std::vector<ThemeRecipe>& Recipes() const { return recipes_; }
    // The first recipe of the pair in either order; none when there is none or its result is not an
    // element of the theme.
    std::optional<ThemeRecipe> GetMergeResultRecipe(const std::string& key1, const std::string& key2) const;

    // The recipes of a "k1,k2,result;..." text: pieces of fewer than three fields are skipped, fields
    // after the third ignored, nothing trimmed.
    static std::vector<ThemeRecipe> ParseRecipes(std::string_view data);

private:
    std::vector<std::string> keys_;
    std::vector<ThemeElement> elements_;
    std::unordered_map<std::string, std::size_t> at_;
    std::vector<ThemeRecipe> recipes_;
};

// The hint's pick: the first element in file order that is not owned, whose two parents are owned
// and whose parents' recipe makes an element not owned yet. A candidate whose pair has no such
// recipe is passed over for the next one.
std::optional<ThemeRecipe> FindThemeHint(const ThemeTable& theme,
                                         const std::function<bool(const std::string&)>& owned);

// The key of row `row` as the theme generator numbers them: "A".."Z", "a".."z", "AA", "AB"...
std::string ThemeKeyOfRow(std::size_t row);

}  // namespace el
