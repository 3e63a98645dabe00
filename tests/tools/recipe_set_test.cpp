/*
 * Checks how the element set is made: ReadCore turns the hand-written list into elements and
 * recipes, GrowRecipeSet extends that same set in place, and ToDataJson writes it out. Small
 * inline lists pin down single rules and error messages, while the real core list is used for
 * growth and for the final size. Elements are referred to by their index in the set, where the
 * core comes first, so an index of coreCount or more means a generated element.
 */
#include "tools/recipe_maker/recipe_set.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "crafting/data/index_table.h"
#include "platform/json/json_reader.h"

namespace el::tools {
namespace {

std::string CoreList() {
    std::ifstream in(std::string(std::getenv("EL_SOURCE_DIR")) + "/tools/recipe_maker/core_elements.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives -1 for an unknown name. Callers that index with the result must ask only for names they
// know to be in the set.
int IdOf(const RecipeSet& set, std::string_view name) {
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
        if (set.elements[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool HasDigit(std::string_view s) {
    return s.find_first_of("0123456789") != std::string_view::npos;
}

TEST(RecipeSet, TheHandMadeCoreIsWellFormed) {
    std::string error;
    const auto core = ReadCore(CoreList(), &error);
    ASSERT_TRUE(core) << error;
    EXPECT_GE(core->coreCount, 2000u);
    const char* starters[] = {"Water", "Fire", "Earth", "Air"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(core->elements[i].name, starters[i]);
        EXPECT_EQ(core->elements[i].cost, 1);
    }
    // The lookup is exact, parents included: a recipe is found only with its parents in the order
    // the set stores them. A name that the core lacks turns into -1 and matches nothing.
    std::set<std::array<int, 3>> recipes(core->recipes.begin(), core->recipes.end());
    auto has = [&](const char* a, const char* b, const char* r) {
        return recipes.contains({IdOf(*core, a), IdOf(*core, b), IdOf(*core, r)});
    };
    EXPECT_TRUE(has("Water", "Fire", "Steam"));
    EXPECT_TRUE(has("Fire", "Earth", "Lava"));
    EXPECT_TRUE(has("Cloud", "Air", "Sky"));
    EXPECT_TRUE(has("Life", "Sky", "Bird"));
    EXPECT_TRUE(has("Rain", "Sun", "Rainbow"));
    std::set<std::string> names;
    for (const auto& e : core->elements) {
        EXPECT_FALSE(e.emoji.empty()) << e.name;
        EXPECT_FALSE(HasDigit(e.name)) << e.name;
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
    }
}

TEST(RecipeSet, CoreMistakesAreReported) {
    struct Case {
        const char* what;
        const char* text;
        // Looked for anywhere in the error, so the text around it can change without breaking the
        // case.
        const char* message;
    };
    const Case cases[] = {
        {"parent never made", "Water|💧||\nSteam|♨️|Water|Fire\n", "parents never made for Steam"},
        {"listed twice", "Water|💧||\nWater|💧||\n", "listed twice: Water"},
        {"too few fields", "Water|💧|\n", "core line 1"},
        {"unknown result", "Water|💧||\n+ Steam|Water|Water\n", "unknown element"},
        {"a pair with two results", "Water|💧||\nSea|🌊|Water|Water\nLake|🏞️|Water|Water\n",
         "the pair Water + Water is already given on line 2"},
        {"the same pair in the other order",
         "Water|💧||\nFire|🔥||\nSteam|♨️|Water|Fire\nHeat|🌡️|Fire|Fire\n+ Heat|Fire|Water\n",
         "core line 5: the pair Fire + Water"},
        {"a pair given a result and nothing", "Water|💧||\nSea|🌊|Water|Water\n! Water|Water\n",
         "the pair Water + Water"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadCore(c.text, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(RecipeSet, ADescribingWordNeverHeadsAGeneratedName) {
    std::string error;
    auto set = ReadCore(
        "Water|💧||\nFire|🔥||\nSteam|♨️|Water|Fire\nCloud|☁️|Steam|Steam\nRain|🌧️|Cloud|"
        "Cloud\n"
        "Snow|❄️|Rain|Rain\nShy|😳|Snow|Snow|~\n",
        &error);
    ASSERT_TRUE(set) << error;
    // The "~" in the fifth field is what sets this flag.
    EXPECT_TRUE(set->elements[IdOf(*set, "Shy")].describes);
    EXPECT_FALSE(set->elements[IdOf(*set, "Snow")].describes);
    // The total includes the core, so 40 means the seven elements above and 33 generated ones.
    ASSERT_TRUE(GrowRecipeSet(*set, {.total = 40, .extraPerElement = 0, .seed = 1}, &error)) << error;
    for (std::size_t i = set->coreCount; i < set->elements.size(); ++i) {
        const auto& e = set->elements[i];
        EXPECT_NE(NameWords(e.name).back(), "Shy") << e.name;
        // The check of the last word misses a name that goes on after Shy, such as "Snow of Shy
        // Rain"; this search catches it.
        EXPECT_EQ(e.name.find(" of Shy"), std::string::npos) << e.name;
        EXPECT_NE(e.emoji, "😳") << e.name;
    }
    // A fifth field may not hold just any text: "x" is refused.
    EXPECT_FALSE(ReadCore("Water|💧|||x\n", &error));
}

TEST(RecipeSet, AnExtraRecipeCanMakeAnElementSooner) {
    std::string error;
    const auto set = ReadCore(
        "Water|💧||\nFire|🔥||\nSteam|♨️|Water|Fire\nCloud|☁️|Steam|Steam\nRain|🌧️|Cloud|"
        "Water\n"
        "+ Rain|Water|Water\n! Fire|Fire\n",
        &error);
    ASSERT_TRUE(set) << error;
    const auto& rain = set->elements[IdOf(*set, "Rain")];
    // Cloud costs 3, so Cloud + Water alone would put Rain at 3 + 1 = 4. The extra Water + Water
    // puts it at 1 + 1 = 2, and the element's own parents have to follow the cheaper recipe.
    EXPECT_EQ(rain.cost, 2);
    EXPECT_EQ(rain.r1, IdOf(*set, "Water"));
    ASSERT_EQ(set->barren.size(), 1u);
    EXPECT_EQ(set->barren[0], (std::array<int, 2>{1, 1}));
}

TEST(RecipeSet, GrowsDeterministicallyFromDeepElementsOnly) {
    std::string error;
    // Growth changes the set it is given, so comparing two runs takes two separately read cores.
    auto a = ReadCore(CoreList(), &error);
    auto b = ReadCore(CoreList(), &error);
    ASSERT_TRUE(a && b);
    const GrowOptions options{.total = 20000, .extraPerElement = 3, .seed = 7, .deepCost = 5, .emojiCap = 60};
    ASSERT_TRUE(GrowRecipeSet(*a, options, &error)) << error;
    ASSERT_TRUE(GrowRecipeSet(*b, options, &error));
    EXPECT_EQ(ToDataJson(*a), ToDataJson(*b));
    ASSERT_EQ(a->elements.size(), 20000u);
    // An average of three recipes for each element, 60000 in all.
    EXPECT_GE(a->recipes.size(), 20000u * 3);

    std::set<std::string> names;
    // Core and generated elements are counted together, so the cap holds for the whole set.
    std::map<std::string, std::size_t> emoji;
    for (const auto& e : a->elements) {
        EXPECT_TRUE(names.insert(e.name).second) << "two elements named " << e.name;
        ++emoji[e.emoji];
    }
    for (const auto& [picture, count] : emoji)
        EXPECT_LE(count, options.emojiCap) << picture;
    for (std::size_t i = a->coreCount; i < a->elements.size(); ++i) {
        const auto& e = a->elements[i];
        const auto words = NameWords(e.name);
        EXPECT_LE(words.size(), 3u) << e.name;
        EXPECT_FALSE(HasDigit(e.name)) << e.name;
        // A set drops repeats, so equal sizes mean that no word occurs twice in the name.
        EXPECT_EQ(std::set<std::string_view>(words.begin(), words.end()).size(), words.size()) << e.name;
        // The picture is the one of the core element heading the name.
        ASSERT_LT(static_cast<std::size_t>(e.stem), a->coreCount);
        EXPECT_FALSE(a->elements[e.stem].describes) << e.name;
        EXPECT_EQ(e.emoji, a->elements[e.stem].emoji) << e.name;
        EXPECT_NE(e.name.find(a->elements[e.stem].name), std::string::npos) << e.name;
    }

    // No recipe of the growth joins two elements of the first four steps, so everything those
    // steps reach stays hand-made; a pair never gets two results.
    std::set<std::pair<int, int>> pairs;
    for (const auto& [p, q, r] : a->recipes) {
        // Sorting the two ids makes (3, 7) and (7, 3) the same entry, so a pair repeated in the
        // other order fails as well.
        EXPECT_TRUE(pairs.insert({std::min(p, q), std::max(p, q)}).second)
            << a->elements[p].name << " + " << a->elements[q].name;
        if (static_cast<std::size_t>(r) >= a->coreCount) {
            // With deepCost 5, a parent at cost 5 puts the child at cost 6 through this recipe,
            // the fifth step of play. Parents at 4 and 4 would allow cost 5 and fail here.
            EXPECT_GE(std::max(a->elements[p].cost, a->elements[q].cost), options.deepCost)
                << a->elements[r].name;
        }
    }
    for (const auto& [p, q] : a->barren)
        EXPECT_FALSE(pairs.contains({std::min(p, q), std::max(p, q)}));

    // Depth from the starters through the recipes, by repeated relaxation: a generated element's
    // cost is its depth.
    std::vector<int> depth(a->elements.size(), 1 << 20);
    for (int i = 0; i < 4; ++i)
        depth[i] = 1;
    // A recipe may stand in the list before the ones that make its parents, so one pass is not
    // enough. Depths only go down, so the passes come to an end.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [p, q, r] : a->recipes) {
            // An unreached parent gives 2^20 + 1, which is not below the starting value; an
            // element gets a real depth only once both parents have one.
            const int d = std::max(depth[p], depth[q]) + 1;
            if (d < depth[r]) {
                depth[r] = d;
                changed = true;
            }
        }
    }
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
        ASSERT_LT(depth[i], 1 << 20) << a->elements[i].name << " cannot be made";
        EXPECT_EQ(depth[i], a->elements[i].cost) << a->elements[i].name;
    }
}

TEST(RecipeSet, GrowthNeedsADeepEnoughCore) {
    std::string error;
    // Sea, the deepest element here, costs only 2, and growth has to report that instead of
    // returning a short set.
    auto set = ReadCore("Water|💧||\nSea|🌊|Water|Water\n", &error);
    ASSERT_TRUE(set) << error;
    EXPECT_FALSE(GrowRecipeSet(*set, {.total = 10}, &error));
    EXPECT_NE(error.find("deep enough"), std::string::npos) << error;
}

TEST(RecipeSet, TheShippedSetHasItsFullSize) {
    std::string error;
    auto set = ReadCore(CoreList(), &error);
    ASSERT_TRUE(set);
    ASSERT_TRUE(GrowRecipeSet(*set, kShippedGrowth, &error)) << error;
    EXPECT_EQ(set->elements.size(), 165741u);
    EXPECT_GE(set->recipes.size(), 600000u);
    const std::string json = ToDataJson(*set);
    json::Reader reader;
    std::optional<IndexTable> index;
    ASSERT_TRUE(reader.Parse(json::PaddedText::Copy(json), [&](json::Value& root) {
        return root.ForEachMember([&](std::string_view name, json::Value& value) {
            if (name == "index")
                index = IndexTable::Read(value);
            // An index that cannot be read makes the callback return false, so the assertion on
            // Parse fails too; other members are passed over.
            return name != "index" || index.has_value();
        });
    }));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->Count(), 165741u);
    const char* starters[] = {"Water", "Fire", "Earth", "Air"};
    for (int i = 0; i < 4; ++i) {
        // Numbering starts at 1, so the starters have the keys B to E and A stays unused.
        EXPECT_EQ(index->At(i).key.Text(), std::string(1, static_cast<char>('B' + i)));
        EXPECT_EQ(index->At(i).name, starters[i]);
    }
    // Position 165740 has number 165741. In base 64 the digits of "odt" are 40, 29 and 45: 40 *
    // 4096 + 29 * 64 + 45 = 165741, which lands in chunk 1657 at a hundred keys to a chunk.
    EXPECT_EQ(index->At(165740).key.Text(), "odt");
    EXPECT_EQ(index->LastChunk(), 1657);
}

}  // namespace
}  // namespace el::tools
