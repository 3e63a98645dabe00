// Culture-aware order and lower case of element names, and the table that ranks the whole index.
#include <gtest/gtest.h>

#include <algorithm>

#include "crafting/list/name_table.h"
#include "platform/text/name_collator.h"

namespace el {
namespace {

using Names = std::vector<std::string>;

Names Sorted(Names names, const NameCollator& collator) {
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return collator.SortKey(a) < collator.SortKey(b);
    });
    return names;
}

TEST(NameCollator, OrdersByTheCulture) {
    struct Case {
        const char* culture;
        Names expected;
    };
    const Names names{"Zebra", "Öl", "apple", "Éclair", "Banana", "eclair", "Apple", "Oak"};
    const Case cases[] = {
        {"", {"apple", "Apple", "Banana", "eclair", "Éclair", "Oak", "Öl", "Zebra"}},
        {"de-DE", {"apple", "Apple", "Banana", "eclair", "Éclair", "Oak", "Öl", "Zebra"}},
        {"sv-SE", {"apple", "Apple", "Banana", "eclair", "Éclair", "Oak", "Zebra", "Öl"}},  // Ö after Z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        NameCollator collator(c.culture);
        EXPECT_EQ(Sorted(names, collator), c.expected);
        EXPECT_LT(collator.Compare("apple", "Banana"), 0) << "case does not come first";
    }
}

TEST(NameCollator, LowerCaseFollowsTheCulture) {
    EXPECT_EQ(NameCollator("").Lower("ÉCLAIR Iron"), "éclair iron");
    EXPECT_EQ(NameCollator("tr").Lower("IRMAK"), "ırmak");
    EXPECT_EQ(NameCollator("").Lower("Ω Water 💧"), "ω water 💧");
}

TEST(NameCollator, BrokenTextAndUnknownCulturesStillSort) {
    NameCollator collator("xx-not-a-culture-at-all");
    EXPECT_FALSE(collator.SortKey(std::string("\xFF\xFE", 2)).empty());
    EXPECT_LT(collator.Compare("a", "b"), 0);
    auto copy = collator.Clone();
    EXPECT_EQ(copy->SortKey("Water"), collator.SortKey("Water"));
}

TEST(NameTable, RanksEveryNameAndSharesRanksForEqualNames) {
    NameCollator collator("");
    auto table = NameTable::Build({"Water", "fire", "Air", "Fire", "Water"}, collator);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Count(), 5u);
    EXPECT_EQ(table->Rank(0), table->Rank(4));
    EXPECT_LT(table->Rank(2), table->Rank(1));  // Air, fire, Fire, Water
    EXPECT_LT(table->Rank(1), table->Rank(3));
    EXPECT_LT(table->Rank(3), table->Rank(0));
    EXPECT_EQ(table->RankCount(), 4u);
    EXPECT_EQ(table->Lower(3), "fire");
}

TEST(NameTable, StopsWhenAsked) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(NameTable::Build(Names(10000, "x"), NameCollator(""), stop.get_token()), nullptr);
}

}  // namespace
}  // namespace el
