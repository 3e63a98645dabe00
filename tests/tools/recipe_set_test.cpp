#include "tools/recipe_maker/recipe_set.h"

#include <gtest/gtest.h>

#include <fstream>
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

int IdOf(const RecipeSet& set, std::string_view name) {
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
        if (set.elements[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

TEST(RecipeSet, TheHandMadeCoreIsWellFormed) {
    std::string error;
    const auto core = ReadCore(CoreList(), &error);
    ASSERT_TRUE(core) << error;
    EXPECT_GE(core->coreCount, 300u);
    const char* starters[] = {"Water", "Fire", "Earth", "Air"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(core->elements[i].name, starters[i]);
        EXPECT_EQ(core->elements[i].cost, 1);
    }
    std::set<std::array<int, 3>> recipes(core->recipes.begin(), core->recipes.end());
    auto has = [&](const char* a, const char* b, const char* r) {
        return recipes.contains({IdOf(*core, a), IdOf(*core, b), IdOf(*core, r)});
    };
    EXPECT_TRUE(has("Water", "Fire", "Steam"));
    EXPECT_TRUE(has("Fire", "Earth", "Lava"));
    EXPECT_TRUE(has("Egg", "Air", "Bird"));
    for (const auto& e : core->elements)
        EXPECT_FALSE(e.emoji.empty()) << e.name;
}

TEST(RecipeSet, CoreMistakesAreReported) {
    std::string error;
    EXPECT_FALSE(ReadCore("Water|💧||\nSteam|♨️|Water|Fire\n", &error));
    EXPECT_NE(error.find("Steam"), std::string::npos);
    EXPECT_FALSE(ReadCore("Water|💧||\nWater|💧||\n", &error));
    EXPECT_FALSE(ReadCore("Water|💧|\n", &error));
    EXPECT_FALSE(ReadCore("Water|💧||\n+ Steam|Water|Water\n", &error));
}

TEST(RecipeSet, GrowsDeterministicallyWithEveryElementReachableAtItsDepth) {
    std::string error;
    auto a = ReadCore(CoreList(), &error);
    auto b = ReadCore(CoreList(), &error);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(GrowRecipeSet(*a, 20000, 3, 7, &error)) << error;
    ASSERT_TRUE(GrowRecipeSet(*b, 20000, 3, 7, &error));
    EXPECT_EQ(ToDataJson(*a), ToDataJson(*b));
    ASSERT_EQ(a->elements.size(), 20000u);
    EXPECT_GE(a->recipes.size(), 20000u * 3);

    std::set<std::string> names;
    for (const auto& e : a->elements)
        EXPECT_TRUE(names.insert(e.name).second) << "two elements named " << e.name;

    // Depth from the starters through the recipes, by repeated relaxation (parents come first).
    const int nothing = IdOf(*a, "Nothing");
    std::vector<int> depth(a->elements.size(), 1 << 20);
    for (int i = 0; i < 4; ++i)
        depth[i] = 1;
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [p, q, r] : a->recipes) {
            const int d = std::max(depth[p], depth[q]) + 1;
            if (d < depth[r]) {
                depth[r] = d;
                changed = true;
            }
        }
    }
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
        if (static_cast<int>(i) == nothing)
            continue;
        ASSERT_LT(depth[i], 1 << 20) << a->elements[i].name << " cannot be made";
        if (i >= a->coreCount) {
            EXPECT_EQ(depth[i], *a->elements[i].cost) << a->elements[i].name;
        }
    }
}

TEST(RecipeSet, TheShippedSetHasItsFullSize) {
    std::string error;
    auto set = ReadCore(CoreList(), &error);
    ASSERT_TRUE(set);
    ASSERT_TRUE(GrowRecipeSet(*set, 165741, 3, 0x5EEDE1E3E27A1A, &error)) << error;
    EXPECT_EQ(set->elements.size(), 165741u);
    EXPECT_GE(set->recipes.size(), 600000u);
    const std::string json = ToDataJson(*set);
    json::Reader reader;
    std::optional<IndexTable> index;
    ASSERT_TRUE(reader.Parse(json::PaddedText::Copy(json), [&](json::Value& root) {
        return root.ForEachMember([&](std::string_view name, json::Value& value) {
            if (name == "index")
                index = IndexTable::Read(value);
            return name != "index" || index.has_value();
        });
    }));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->Count(), 165741u);
    EXPECT_EQ(index->At(0).key.Text(), "B");
    EXPECT_EQ(index->At(165740).key.Text(), "odt");
    EXPECT_EQ(index->LastChunk(), 1657);
}

}  // namespace
}  // namespace el::tools
