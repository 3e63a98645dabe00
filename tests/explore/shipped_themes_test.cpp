// Every theme the game ships, as the build's theme generator wrote it into the package: playable
// to its end from its starters, with its catalogue entry, texts and colours in order.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <nlohmann/json.hpp>
#include "explore/theme_data.h"

#include "platform/sdk/localization.h"
#include "tests/support/files.h"

namespace el {
namespace {

std::filesystem::path Package() {
    return test::BinaryDir() / "assets";
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright the eye sees it. The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(ui::Color c) {
    auto channel = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
// The WCAG contrast ratio, the same whichever colour comes first. Equal colours give 1, and black
// against white gives 1.05 / 0.05 = 21.
double Contrast(ui::Color a, ui::Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Parses the shipped catalogue afresh for each test. If that fails, the fatal failure in SetUp()
// keeps the test body from running on an empty catalogue.
class ShippedThemes : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto list = ListExploreThemeData::Parse(
            test::ReadFile(Package() / ListExploreThemeData::kPackagePath), &error);
        ASSERT_TRUE(list) << error;
        catalogue_ = std::move(*list);
    }
    ListExploreThemeData catalogue_;
};

TEST_F(ShippedThemes, TheCatalogueHoldsThirteenDistinctThemesFromOne) {
    ASSERT_GE(catalogue_.allThemeData.size(), 13u);
    EXPECT_NE(catalogue_.GetThemeData("1"), nullptr);
    // Ids, names and file names must each be unique: themes are looked up by id, their texts by
    // name and their tables by file name.
    std::set<std::string> ids, names, files;
    for (const ExploreThemeData& theme : catalogue_.allThemeData) {
        EXPECT_TRUE(ids.insert(theme.themeID).second) << theme.themeID;
        EXPECT_TRUE(names.insert(theme.themeName).second) << theme.themeName;
        EXPECT_TRUE(files.insert(theme.fileName).second) << theme.fileName;
        EXPECT_FALSE(theme.icon.empty()) << theme.themeID;
        EXPECT_GE(theme.price, 0) << theme.themeID;
        // The contrast checks below ignore alpha, so they only hold for a fully opaque colour.
        EXPECT_EQ(theme.themeColor.a, 1.0f) << theme.themeID;
        // The theme's frame carries dark titles in light mode and sits on the dark board in dark mode.
        EXPECT_GE(Contrast(theme.themeColor, theme.titleColor), 4.5) << theme.themeID;
        EXPECT_GE(Contrast(theme.themeColor, theme.desColor), 3.0) << theme.themeID;
        EXPECT_GE(Contrast(theme.themeColor, ui::Color::Hex(0x1C1E2E)), 4.5) << theme.themeID;
    }
}

// Checks each theme in three passes: its rows in order, its recipe list, then a simulated game
// that follows the hints.
TEST_F(ShippedThemes, EveryThemeFileIsPlayableToItsEnd) {
    for (const ExploreThemeData& entry : catalogue_.allThemeData) {
        SCOPED_TRACE("theme " + entry.themeID);
        std::string error;
        std::optional<ThemeTable> theme = ThemeTable::Read(Package(), entry.fileName, &error);
        ASSERT_TRUE(theme) << error;
        // The catalogue repeats the element count, so it must be kept equal to the number of rows
        // in the theme file.
        EXPECT_EQ(static_cast<std::size_t>(entry.totalCount), theme->Size());
        EXPECT_GE(theme->Size(), 9u);

        // Holds the keys of the rows already passed. A key is added only after its own checks, so
        // an element cannot count as its own parent.
        std::set<std::string> before;
        for (std::size_t row = 0; row < theme->Size(); ++row) {
            const std::string& key = theme->Keys()[row];
            EXPECT_EQ(key, ThemeKeyOfRow(row));
            const ThemeElement& e = *theme->Find(key);
            // The first four rows are the starters, which cost 1 and have no parents.
            if (row < 4) {
                EXPECT_EQ(e.cost, 1) << key;
                EXPECT_TRUE(e.e1.empty() && e.e2.empty()) << key;
            } else {
                // Its listed parents come before it, and their first recipe makes it.
                EXPECT_TRUE(before.contains(e.e1) && before.contains(e.e2)) << key;
                // Asks the table what the listed parents make. If an earlier recipe for the same
                // pair gave something else, the result would differ from this key.
                std::optional<ThemeRecipe> made = theme->GetMergeResultRecipe(e.e1, e.e2);
                ASSERT_TRUE(made) << key;
                EXPECT_EQ(made->result, key);
                // The cost is 2 when both parents are starters and 3 otherwise. An element made
                // from a cost 2 and a cost 1 parent therefore costs 3.
                EXPECT_EQ(e.cost, theme->Find(e.e1)->cost == 1 && theme->Find(e.e2)->cost == 1 ? 2 : 3)
                    << key;
            }
            before.insert(key);
        }
        // Every recipe names elements of the theme, and no pair is written twice.
        std::set<std::pair<std::string, std::string>> pairs;
        for (const ThemeRecipe& r : theme->Recipes()) {
            EXPECT_TRUE(theme->Contains(r.key1) && theme->Contains(r.key2) && theme->Contains(r.result))
                << r.key1 << "," << r.key2 << "," << r.result;
            // minmax() puts the two keys in a fixed order, so "A,B" and "B,A" count as the same
            // pair.
            EXPECT_TRUE(pairs.insert(std::minmax(r.key1, r.key2)).second) << r.key1 << "," << r.key2;
        }
        // Following the hint from the starters makes something new each time until all is owned.
        std::set<std::string> owned(std::begin(ThemeTable::kStarters), std::end(ThemeTable::kStarters));
        // Each useful hint adds one element to the four starters, so this many steps are more than
        // enough. The limit also ends the loop if a hint keeps repeating.
        for (std::size_t step = 0; step < theme->Size(); ++step) {
            std::optional<ThemeRecipe> hint =
                FindThemeHint(*theme, [&](const std::string& k) { return owned.contains(k); });
            // No hint means that everything is owned or that the player is stuck. The size check
            // after the loop tells the two apart.
            if (!hint)
                break;
            EXPECT_TRUE(owned.contains(hint->key1) && owned.contains(hint->key2));
            EXPECT_TRUE(owned.insert(hint->result).second);
        }
        EXPECT_EQ(owned.size(), theme->Size()) << "the hint leads to every element";
    }
}

TEST_F(ShippedThemes, EveryThemeHasItsTextsInEachLanguage) {
    // With exceptions turned off, broken JSON gives a discarded value that is not an object, so
    // the next line reports it as a normal failure.
    const auto sheet = nlohmann::json::parse(test::ReadFile(Package() / "i18n/explore.json"), nullptr, false);
    ASSERT_TRUE(sheet.is_object() && sheet.contains("terms"));
    for (const ExploreThemeData& theme : catalogue_.allThemeData)
        for (const std::string& key : {"Popup.ShopExplore.Title." + theme.themeName,
                                       "Popup.ShopExplore.Description." + theme.themeName}) {
            ASSERT_TRUE(sheet["terms"].contains(key)) << key;
            // A missing language or a value that is not a string stops the test at once, because
            // the get() below needs a string.
            for (const char* language : {"English", "French", "German", "Spanish", "Portuguese", "Italian",
                                         "Russian", "Japanese", "ChineseSimplified"}) {
                const auto& text = sheet["terms"][key];
                ASSERT_TRUE(text.contains(language) && text[language].is_string()) << language << " " << key;
                EXPECT_FALSE(text[language].get<std::string>().empty()) << language << " " << key;
            }
            // Their own script, never the English words standing in.
            for (const char* language : {"Russian", "Japanese", "ChineseSimplified"})
                EXPECT_NE(sheet["terms"][key][language], sheet["terms"][key]["English"])
                    << language << " " << key;
        }
    // The game's own library reads the sheet.
    Localization texts(Package() / "i18n", "German");
    // Literal words show that the library picks the right language and keeps text beyond ASCII
    // intact.
    EXPECT_EQ(texts.Get("Popup.ShopExplore.Title.Kitchen"), "Küche");
    EXPECT_EQ(Localization(Package() / "i18n", "Japanese").Get("Popup.ShopExplore.Title.Kitchen"),
              "キッチン");
}

}  // namespace
}  // namespace el
