// The theme generator: the hand-written list read, a list that would make an unplayable theme
// refused, and the theme file written with every element's own recipe first.
#include "tools/theme_maker/theme_list.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace el::tools {
namespace {

// A theme needs nine titles and nine descriptions. The last of each differs from the rest, so a
// test can tell whether it reaches the right language.
const char* kTexts =
    "title: T | T | T | T | T | T | T | T | TZ\n"
    "desc: D | D | D | D | D | D | D | D | DZ\n";

// Puts a valid header, the texts and the four starters before the given lines. A case built with
// it can therefore fail only through what it adds, and its first added element gets the key E.
std::string List(const std::string& elements) {
    return std::string("theme id=1 name=Tiny file=tiny icon=🔥 art=tiny_art color=#FFD08A price=10\n") +
           kTexts + "🔥 Fire\n💧 Water\n🌍 Earth\n🌬 Air\n" + elements;
}

TEST(ThemeList, WritesEachElementsRecipeFirstThenTheExtras) {
    std::string error;
    auto themes =
        ParseThemeList(List("☁ Steam = Fire + Water\n🟫 Mud = Water + Earth\n⛅ Cloud = Steam + Air\n"
                            "extra Fire + Earth = Steam\n"),
                       &error);
    ASSERT_TRUE(themes) << error;
    ASSERT_EQ(themes->size(), 1u);
    // The ordered type keeps members as they stand in the file. The plain one sorts its keys, and
    // the check of key order below would then pass whatever the order written.
    auto file = nlohmann::ordered_json::parse(ThemeFileText(themes->front()));
    // The first three records follow the order of the elements, each with its own recipe; the
    // extra Fire + Earth = Steam comes last. Every record ends in a semicolon, the last one too.
    EXPECT_EQ(file["data"], "A,B,E;B,C,F;E,D,G;A,C,E;");
    std::vector<std::string> keys;
    for (const auto& [key, item] : file["index"].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(file["index"]["A"], nlohmann::json::array({"🔥", "Fire", "1", "", ""}));
    // Cost is written as text and is one more than the dearer parent's: Steam is 1 + 1 = 2, and
    // Cloud, made from Steam and Air, is 2 + 1 = 3. Starters have cost 1 and no parents.
    EXPECT_EQ(file["index"]["E"], nlohmann::json::array({"☁", "Steam", "2", "A", "B"}));
    EXPECT_EQ(file["index"]["G"], nlohmann::json::array({"⛅", "Cloud", "3", "E", "D"}));

    auto catalogue = nlohmann::json::parse(CatalogueText(*themes));
    // Four starters and three made elements; the extra recipe adds none.
    EXPECT_EQ(catalogue["allThemeData"][0]["totalCount"], 7);
    EXPECT_EQ(catalogue["allThemeData"][0]["price"], 10);
    EXPECT_EQ(catalogue["allThemeData"][0]["fileName"], "tiny");
    // The picture path is built from art, not from file, which is why the two differ in the test
    // list.
    EXPECT_EQ(catalogue["allThemeData"][0]["thumbnail"], "themes/tiny_art");
    auto sheet = nlohmann::json::parse(SheetText(*themes));
    EXPECT_EQ(sheet["terms"]["Popup.ShopExplore.Title.Tiny"]["Italian"], "T");
    EXPECT_EQ(sheet["terms"]["Popup.ShopExplore.Title.Tiny"]["ChineseSimplified"], "TZ");
    EXPECT_EQ(sheet["terms"]["Popup.ShopExplore.Description.Tiny"]["ChineseSimplified"], "DZ");
}

TEST(ThemeList, RefusesAListThatWouldNotPlay) {
    // Parents must be listed before their child, and a pair counts as the same in either order, so
    // Water + Fire repeats Fire + Water.
    struct Case {
        const char* why;
        std::string list;
    } cases[] = {
        {"a parent listed after its child", List("⛅ Cloud = Steam + Air\n☁ Steam = Fire + Water\n")},
        {"a parent never listed", List("☁ Steam = Fire + Lava\n")},
        {"one pair making two things", List("☁ Steam = Fire + Water\n🟫 Mud = Water + Fire\n")},
        {"a fifth starter", List("☁ Steam = Fire + Water\n🪨 Rock\n")},
        {"no element beyond the starters", List("")},
        {"an extra recipe repeating a pair", List("☁ Steam = Fire + Water\nextra Water + Fire = Steam\n")},
        {"an extra recipe of an unknown element",
         List("☁ Steam = Fire + Water\nextra Fire + Earth = Lava\n")},
        {"a name listed twice", List("🔥 Fire = Fire + Water\n")},
        {"a name with a comma", List("☁ Steam, hot = Fire + Water\n")},
        {"eight titles",
         "theme id=1 name=Tiny file=tiny icon=🔥\ntitle: T | T | T | T | T | T | T | T\n"
         "desc: D | D | D | D | D | D | D | D | D\n🔥 Fire\n💧 Water\n🌍 Earth\n🌬 Air\n☁ Steam = "
         "Fire "
         "+ "
         "Water\n"},
        {"the six texts of before",
         "theme id=1 name=Tiny file=tiny icon=🔥\ntitle: T | T | T | T | T | T\ndesc: D | D | D | D | D | D\n"
         "🔥 Fire\n💧 Water\n🌍 Earth\n🌬 Air\n☁ Steam = Fire + Water\n"},
        {"a file name with a folder", "theme id=1 name=Tiny file=../tiny icon=🔥\n"},
        {"a picture name with a folder", "theme id=1 name=Tiny file=tiny icon=🔥 art=../tiny\n"},
        {"a colour that is no colour", "theme id=1 name=Tiny file=tiny icon=🔥 color=red\n"},
        {"two themes of one id",
         List("☁ Steam = Fire + Water\n") + "theme id=1 name=Other file=other icon=🔥\n" + kTexts +
             "🔥 Fire\n💧 Water\n🌍 Earth\n🌬 Air\n☁ Steam = Fire + Water\n"},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseThemeList(c.list, &error)) << c.why;
        // A refusal has to come with a reason, though its wording is left open here.
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(ThemeList, KeysGoOnAfterTheAlphabets) {
    EXPECT_EQ(ThemeKey(0), "A");
    EXPECT_EQ(ThemeKey(51), "z");
    // The 26 capitals and 26 small letters use up numbers 0 to 51. Two-letter keys then begin at
    // AA, not BA as they would if A were a plain zero digit.
    EXPECT_EQ(ThemeKey(52), "AA");
    EXPECT_EQ(ThemeKey(53), "AB");
}

}  // namespace
}  // namespace el::tools
