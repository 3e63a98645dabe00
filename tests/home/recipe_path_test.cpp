// The recipe path on small indexes: every ancestor once, ingredients before the rows that use them,
// an end on data whose elements make each other, a bound on any data, and where the native cells go.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "crafting/data/element_key.h"
#include "crafting/data/index_table.h"
#include "home/recipe_path_walk.h"
#include "platform/core/log.h"
#include "platform/json/padded_text.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/support/files.h"

namespace el {
namespace {

IndexTable Parse(const std::string& json) {
    auto index = IndexTable::Parse(json::PaddedText::Copy(json));
    EXPECT_TRUE(index.has_value());
    return index ? std::move(*index) : IndexTable{};
}

// An index entry; a made element has cost 2 and its two parents.
std::string Entry(const std::string& key, const std::string& r1 = "", const std::string& r2 = "") {
    const bool base = r1.empty();
    return "\"" + key + "\":[\"x\",\"" + key + "\"," + (base ? "1" : "2") + ",\"" + r1 + "\",\"" + r2 + "\"]";
}

std::string Index(const std::vector<std::string>& entries) {
    std::string json = "{";
    for (std::size_t i = 0; i < entries.size(); ++i)
        json += (i ? "," : "") + entries[i];
    return json + "}";
}

std::vector<std::string> Keys(const RecipePath& path) {
    std::vector<std::string> keys;
    for (const CraftingElement& row : path.rows)
        keys.push_back(row.key);
    return keys;
}

// Each row once, after the rows of its made ingredients, the element's own row last.
void ExpectOrdered(const RecipePath& path, const std::string& element) {
    ASSERT_FALSE(path.rows.empty());
    EXPECT_EQ(path.rows.back().key, element);
    std::set<std::string> written;
    std::set<std::string> listed;
    for (const CraftingElement& row : path.rows)
        listed.insert(row.key);
    EXPECT_EQ(listed.size(), path.rows.size()) << "a row is listed twice";
    for (const CraftingElement& row : path.rows) {
        for (const std::string& parent : {row.r1, row.r2}) {
            if (listed.contains(parent) && parent != row.key) {
                EXPECT_TRUE(written.contains(parent)) << parent << " comes after " << row.key;
            }
        }
        written.insert(row.key);
    }
}

TEST(RecipePath, TheFixturesPaths) {
    const IndexTable index = IndexTable::Load(test::FixtureDir() / "index.json").value();
    struct Case {
        const char* key;
        std::vector<std::string> rows;
        bool base;
    };
    const Case cases[] = {
        {"B", {"B"}, true},          // a base element: one row of itself
        {"F", {"F"}, true},          // no cost counts as base
        {"G", {"G"}, false},         // Water + Fire
        {"J", {"G", "J"}, false},    // Steam + Air: Steam's row first
        {"Bk", {"H", "Bk"}, false},  // Lava + Air
        {"DI", {"H", "DI"}, false},
    };
    for (const Case& c : cases) {
        const RecipePath path = WalkRecipePath(index, c.key);
        EXPECT_TRUE(path.found) << c.key;
        EXPECT_EQ(path.base, c.base) << c.key;
        EXPECT_FALSE(path.cut) << c.key;
        EXPECT_EQ(Keys(path), c.rows) << c.key;
    }
    EXPECT_EQ(WalkRecipePath(index, "G").rows.front(), (CraftingElement{"G", "B", "C"}));
    EXPECT_EQ(WalkRecipePath(index, "B").rows.front(), (CraftingElement{"B", "", ""}));
    EXPECT_FALSE(WalkRecipePath(index, "Q").found);
    EXPECT_TRUE(WalkRecipePath(index, "Q").rows.empty());
}

// X = A + B, A = C + D, B = C + E, C = D + E: C is reached along two paths and listed once; A and B
// come after C, X last.
TEST(RecipePath, AnAncestorOnTwoPathsIsListedOnce) {
    const IndexTable index = Parse(Index({Entry("D"), Entry("E"), Entry("C", "D", "E"), Entry("A", "C", "D"),
                                          Entry("B", "C", "E"), Entry("X", "A", "B")}));
    const RecipePath path = WalkRecipePath(index, "X");
    EXPECT_EQ(Keys(path), (std::vector<std::string>{"C", "A", "B", "X"}));
    ExpectOrdered(path, "X");
}

// Each level makes the next from two of itself: without a visited set the tree doubles per level.
TEST(RecipePath, ALadderOfDoublingStaysOneRowPerLevel) {
    std::vector<std::string> entries{Entry("B")};
    std::string previous = "B";
    for (std::uint32_t n = 2; n < 62; ++n) {
        const std::string key = KeyFromNumber(n);
        entries.push_back(Entry(key, previous, previous));
        previous = key;
    }
    const IndexTable index = Parse(Index(entries));
    const RecipePath path = WalkRecipePath(index, previous);
    EXPECT_EQ(path.rows.size(), 60u);
    EXPECT_FALSE(path.cut);
    ExpectOrdered(path, previous);
}

// Elements that make each other, and an element among its own parents.
TEST(RecipePath, DataThatLoopsEnds) {
    const IndexTable index = Parse(Index({Entry("B"), Entry("M", "N", "B"), Entry("N", "M", "B"),
                                          Entry("S", "S", "B"), Entry("T", "M", "S")}));
    struct Case {
        const char* key;
        std::vector<std::string> rows;
    };
    const Case cases[] = {{"M", {"N", "M"}}, {"N", {"M", "N"}}, {"S", {"S"}}, {"T", {"N", "M", "S", "T"}}};
    for (const Case& c : cases) {
        const RecipePath path = WalkRecipePath(index, c.key);
        EXPECT_EQ(Keys(path), c.rows) << c.key;
        EXPECT_FALSE(path.cut) << c.key;
    }
}

// A chain longer than the limit keeps the rows nearest the element, the element's own last.
TEST(RecipePath, ALongChainIsCutAtTheLimit) {
    std::vector<std::string> entries{Entry("B")};
    std::string previous = "B";
    for (std::uint32_t n = 2; n < 1500; ++n) {
        const std::string key = KeyFromNumber(n);
        entries.push_back(Entry(key, previous, "B"));
        previous = key;
    }
    const IndexTable index = Parse(Index(entries));
    LogCapture log;
    const RecipePath path = WalkRecipePath(index, previous, 100);
    EXPECT_TRUE(path.cut);
    ASSERT_EQ(path.rows.size(), 100u);
    EXPECT_EQ(path.rows.back().key, previous);
    EXPECT_EQ(path.rows.front().key, KeyFromNumber(1499 - 99));
    ExpectOrdered(path, previous);
    EXPECT_TRUE(log.Contains("Recipe path cut short at rows: 100", LogLevel::Warning));
    EXPECT_EQ(WalkRecipePath(index, previous).rows.size(), kRecipePathLimit);
}

TEST(RecipePath, NativeCellsGoAboveTheFirstRowAndAfterEveryThird) {
    const int n0 = kNativeCell, n1 = kNativeCell - 1, n2 = kNativeCell - 2;
    struct Case {
        std::size_t rows;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {1, {n0, 0}},
        {3, {n0, 0, 1, 2, n1}},
        {7, {n0, 0, 1, 2, n1, 3, 4, 5, n2, 6}},
        {10, {n0, 0, 1, 2, n1, 3, 4, 5, n2, 6, 7, 8, 9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutRecipeCells(c.rows, 3, 3), c.cells) << c.rows << " rows";
    EXPECT_TRUE(IsNativeCell(n2));
    EXPECT_EQ(NativeCellNumber(n2), 2);
    EXPECT_FALSE(IsNativeCell(0));
}

}  // namespace
}  // namespace el
