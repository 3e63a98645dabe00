// Theme files and the catalogue as data: the recipe text, look-ups, a damaged file refused as a
// whole, and the hint's pick.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "explore/theme_data.h"
#include "tests/explore/explore_fixture.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {

// Feeds theme files, recipe text and the theme catalogue to their parsers and compares the
// elements, recipes and hints that come back. The look-up and hint cases wrap their recipe text
// with Theme(), which supplies a fixed index of seven elements, so a case varies only in its
// recipes, pair or owned keys. Refusal cases pass whole JSON texts instead, and the folder test
// writes real files and reads them back by name.
TEST(ThemeRecipes, PiecesAreSplitAsWritten) {
    // A recipe needs three comma-separated pieces: "A,B" yields nothing, while the fourth piece of
    // "A,B,E,F" is dropped. The closing semicolon is optional, and the empty stretch in ";;" adds
    // no recipe.
    struct Case {
        const char* data;
        std::vector<std::vector<std::string>> recipes;
    } cases[] = {
        {"A,B,E;", {{"A", "B", "E"}}},
        {"A,B", {}},
        {"A,B,E,F", {{"A", "B", "E"}}},
        {"A,B,E;;B,C,F", {{"A", "B", "E"}, {"B", "C", "F"}}},
        {" A,B,E;", {{" A", "B", "E"}}},  // nothing is trimmed
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<ThemeRecipe> got = ThemeTable::ParseRecipes(c.data);
        // The sizes must agree before the loop below indexes c.recipes with positions taken from
        // got.
        ASSERT_EQ(got.size(), c.recipes.size()) << c.data;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ((std::vector<std::string>{got[i].key1, got[i].key2, got[i].result}), c.recipes[i])
                << c.data;
    }
}

// Splices the text into the JSON unescaped, so it must hold no quote or backslash. A to D have no
// parents; the index names A+B for E, B+C for F and E+D for G. Those parents are independent of
// the recipe text, so a case can leave a listed pair without a recipe or have it make something
// else.
std::string Theme(const std::string& data) {
    return std::string(
               R"({"index":{"A":["a","Fire","1","",""],"B":["b","Water","1","",""],)"
               R"("C":["c","Earth","1","",""],"D":["d","Air","1","",""],"E":["e","Steam","2","A","B"],)"
               R"("F":["f","Mud","2","B","C"],"G":["g","Cloud","3","E","D"]},"data":")") +
           data + "\"}";
}

TEST(ThemeRecipes, TheFirstRecipeOfAPairInEitherOrderDecides) {
    // The search stops at the first recipe whose keys match: with "A,B,Z;A,B,E" the pair A+B meets
    // Z, which the index lacks, and the later E is not tried. In " A,B,E" the space belongs to the
    // key, so A finds no match.
    struct Case {
        const char* data;
        const char* k1;
        const char* k2;
        const char* result;  // "" for none
    } cases[] = {
        {"A,B,E;B,A,F", "A", "B", "E"}, {"A,B,E;B,A,F", "B", "A", "E"},
        {"A,B,Z;A,B,E", "A", "B", ""},  // the first names no element: nothing
        {"A,A,G", "A", "A", "G"},       {" A,B,E", "A", "B", ""},
        {"A,B,E", "A", "C", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<ThemeTable> theme = ThemeTable::Parse(Theme(c.data), &error);
        ASSERT_TRUE(theme) << error;
        std::optional<ThemeRecipe> recipe = theme->GetMergeResultRecipe(c.k1, c.k2);
        EXPECT_EQ(recipe ? recipe->result : "", c.result) << c.data << " " << c.k1 << "+" << c.k2;
    }
}

TEST(ThemeFile, KeepsTheIndexOrderAndReadsEveryField) {
    std::string error;
    std::optional<ThemeTable> theme = ThemeTable::Parse(test::kTinyTheme, &error);
    ASSERT_TRUE(theme) << error;
    EXPECT_EQ(theme->Keys(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G"}));
    const ThemeElement* cloud = theme->Find("G");
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->name, "Cloud");
    // The cost comes back as a number although the file must hold it as text; a bare 1 is among
    // the refusals below.
    EXPECT_EQ(cloud->cost, 3);
    EXPECT_EQ(cloud->e1, "E");
    EXPECT_EQ(cloud->e2, "D");
    EXPECT_EQ(theme->Recipes().size(), 4u);
}

TEST(ThemeFile, ADamagedFileIsRefusedWhole) {
    // Lacking one of the starters A to D is enough for a refusal, so the cases about a bad entry
    // list all four and spoil one thing. The repeated A has its own case because JSON readers
    // commonly keep one of two equal names without complaint.
    struct Case {
        const char* why;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"index\":{\"A\":[\"a\",\"Fire\""},
        {"not an object", "[1,2]"},
        {"no index", R"({"data":"A,B,E;"})"},
        {"no data", R"({"index":{"A":["a","Fire","1","",""]}})"},
        {"four texts",
         R"({"index":{"A":["a","Fire","1","",""],"B":["b","Water","1","",""],"C":["c","Earth","1","",""],"D":["d","Air","1",""],"E":["e","Steam","2","A","B"]},"data":""})"},
        {"a number where a text goes",
         R"({"index":{"A":["a","Fire",1,"",""],"B":["b","Water","1","",""],"C":["c","Earth","1","",""],"D":["d","Air","1","",""]},"data":""})"},
        {"a cost that is not an integer",
         R"({"index":{"A":["a","Fire","1","",""],"B":["b","Water","1.5","",""],"C":["c","Earth","1","",""],"D":["d","Air","1","",""]},"data":""})"},
        {"a cost with words",
         R"({"index":{"A":["a","Fire","one","",""],"B":["b","Water","1","",""],"C":["c","Earth","1","",""],"D":["d","Air","1","",""]},"data":""})"},
        {"a missing starter",
         R"({"index":{"A":["a","Fire","1","",""],"B":["b","Water","1","",""],"C":["c","Earth","1","",""],"E":["e","Steam","2","A","B"]},"data":"A,B,E;"})"},
        {"a key listed twice",
         R"({"index":{"A":["a","Fire","1","",""],"B":["b","Water","1","",""],"C":["c","Earth","1","",""],"D":["d","Air","1","",""],"A":["a","Fire","1","",""]},"data":""})"},
        {"data not a text",
         R"({"index":{"A":["a","Fire","1","",""],"B":["b","Water","1","",""],"C":["c","Earth","1","",""],"D":["d","Air","1","",""]},"data":3})"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ThemeTable::Parse(c.text, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(ThemeFile, OnlyBareNamesInsideTheThemeFolderAreRead) {
    test::TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "pkg/ExploreData");
    test::WriteFile(temp.Path() / "pkg/ExploreData/tiny.json", test::kTinyTheme);
    // A readable theme one level above ExploreData, so "../outside" is refused for its name and
    // not for want of a file.
    test::WriteFile(temp.Path() / "pkg/outside.json", test::kTinyTheme);
    std::string error;
    EXPECT_TRUE(ThemeTable::Read(temp.Path() / "pkg", "tiny", &error)) << error;
    for (const char* name : {"../outside", "/etc/passwd", "", "..", "a/b"}) {
        EXPECT_FALSE(ThemeTable::Read(temp.Path() / "pkg", name, &error)) << name;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(ThemeTable::Read(temp.Path() / "pkg", "missing", &error));
    EXPECT_EQ(error, "ExploreData/missing not exist");
}

TEST(ThemeCatalogue, FindsTheFirstOfAnIdAndRefusesDamage) {
    std::string error;
    // Two entries share the id 7 and the look-up gives the first, hence name A and price 5. The
    // second has neither price nor colour and the list is still accepted, so both may be left out.
    auto list = ListExploreThemeData::Parse(
        R"({"allThemeData":[{"themeID":"7","themeName":"A","fileName":"a","price":5,"themeColor":"#102030"},
                            {"themeID":"7","themeName":"B","fileName":"b"}]})",
        &error);
    ASSERT_TRUE(list) << error;
    ASSERT_NE(list->GetThemeData("7"), nullptr);
    EXPECT_EQ(list->GetThemeData("7")->themeName, "A");
    EXPECT_EQ(list->GetThemeData("7")->price, 5);
    EXPECT_EQ(list->GetThemeData("7")->themeColor, ui::Color::Hex(0x102030));
    EXPECT_EQ(list->GetThemeData("8"), nullptr);
    // An optional field that is present must still be well formed: a price given as text or the
    // colour "red" refuses the list.
    for (const char* bad :
         {R"({"allThemeData":[{"themeID":"1","themeName":"A","fileName":"../a"}]})",
          R"({"allThemeData":[{"themeID":"1","themeName":"A","fileName":"a","price":"5"}]})",
          R"({"allThemeData":[{"themeID":"1","fileName":"a"}]})",
          R"({"allThemeData":[{"themeID":"1","themeName":"A","fileName":"a","themeColor":"red"}]})",
          R"({"themes":[]})", "nope"})
        EXPECT_FALSE(ListExploreThemeData::Parse(bad, &error)) << bad;
}

TEST(ThemeHint, TakesTheFirstMissingElementWhosePairMakesSomethingNew) {
    // Missing elements are tried in index order, and a pair that makes nothing, or something
    // already owned, gives way to the next. With "A,B,C;B,C,F" and A to D owned, E comes first,
    // but its pair A+B makes the owned C; F follows, and B+C makes F, so that is the hint.
    struct Case {
        const char* why;
        const char* data;
        std::set<std::string> owned;
        const char* expect;  // "k1+k2=r", "" for none
    } cases[] = {
        {"the first missing in file order", "A,B,E;B,C,F;E,D,G;", {"A", "B", "C", "D"}, "A+B=E"},
        {"parents not owned are passed over", "A,B,E;B,C,F;E,D,G;", {"A", "B", "C", "D", "F"}, "A+B=E"},
        {"the next one once it is owned", "A,B,E;B,C,F;E,D,G;", {"A", "B", "C", "D", "E"}, "B+C=F"},
        {"a first pair without a recipe gives way to the next",
         "B,C,F;E,D,G;",
         {"A", "B", "C", "D"},
         "B+C=F"},
        {"a first pair making what is owned gives way", "A,B,C;B,C,F;", {"A", "B", "C", "D"}, "B+C=F"},
        {"everything owned", "A,B,E;B,C,F;E,D,G;", {"A", "B", "C", "D", "E", "F", "G"}, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<ThemeTable> theme = ThemeTable::Parse(Theme(c.data), &error);
        ASSERT_TRUE(theme) << error;
        std::optional<ThemeRecipe> hint =
            FindThemeHint(*theme, [&](const std::string& key) { return c.owned.contains(key); });
        EXPECT_EQ(hint ? hint->key1 + "+" + hint->key2 + "=" + hint->result : "", c.expect) << c.why;
    }
}

// Single letters cover rows 0 to 51, capitals before lower case, and two-letter keys begin at row
// 52. Row 58 is six past AA, hence AG.
TEST(ThemeKeys, NumberedAsTheGeneratorNumbersThem) {
    EXPECT_EQ(ThemeKeyOfRow(0), "A");
    EXPECT_EQ(ThemeKeyOfRow(25), "Z");
    EXPECT_EQ(ThemeKeyOfRow(26), "a");
    EXPECT_EQ(ThemeKeyOfRow(51), "z");
    EXPECT_EQ(ThemeKeyOfRow(52), "AA");
    EXPECT_EQ(ThemeKeyOfRow(58), "AG");
}

}  // namespace
}  // namespace el
