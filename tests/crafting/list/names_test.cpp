// Culture-aware order and lower case of element names, and the table that ranks the whole index.
#include <gtest/gtest.h>

#include <algorithm>

#include "crafting/list/name_table.h"
#include "platform/text/name_collator.h"

namespace el {
namespace {

using Names = std::vector<std::string>;

// Orders names by comparing their sort keys as plain strings, which go byte by byte. The sort is
// stable, so names with equal keys keep the order they came in.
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
    // Éclair stands before eclair here but after it in every expected list, so that order has to
    // come from the sort keys and cannot be left over from the input.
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
        // By bytes the capital B comes before the small a. The collator has to put the letter
        // before the case.
        EXPECT_LT(collator.Compare("apple", "Banana"), 0) << "case does not come first";
    }
}

TEST(NameCollator, LowerCaseFollowsTheCulture) {
    EXPECT_EQ(NameCollator("").Lower("ÉCLAIR Iron"), "éclair iron");
    EXPECT_EQ(NameCollator("tr").Lower("IRMAK"), "ırmak");
    // The droplet has no case and has to come through unchanged, while the Greek letter beside the
    // Latin text is lowered.
    EXPECT_EQ(NameCollator("").Lower("Ω Water 💧"), "ω water 💧");
}

TEST(NameCollator, BrokenTextAndUnknownCulturesStillSort) {
    NameCollator collator("xx-not-a-culture-at-all");
    // The bytes FF and FE occur nowhere in valid UTF-8. Such a name must still get a key that is
    // not empty, so it has a place in the order.
    EXPECT_FALSE(collator.SortKey(std::string("\xFF\xFE", 2)).empty());
    EXPECT_LT(collator.Compare("a", "b"), 0);
    auto copy = collator.Clone();
    // A copy has to give the same bytes as its source, or keys made by the two could not be sorted
    // together.
    EXPECT_EQ(copy->SortKey("Water"), collator.SortKey("Water"));
}

// Names in several scripts, with repeats, case and accent twins, long shared beginnings, broken
// text, an empty name and names longer than a short buffer.
Names MixedNames() {
    Names names{"Water",
                "water",
                "WATER",
                "Éclair",
                "eclair",
                "Öl",
                "Oak",
                "Zebra",
                "IRMAK",
                "ırmak",
                "İstanbul",
                "ΟΔΟΣ",
                "οδός",
                "Вода",
                "вода",
                "Ёлка",
                "水",
                "火龙",
                "炎のドラゴン",
                "💧 Drop",
                "Dragon de Feu Ardent",
                "Dragon de Feu Ardente",
                "dragon de feu ardent",
                "Dragon de Feu",
                "Straße",
                "STRASSE",
                "Ŀŀ",
                std::string("\xFF\xFE", 2),
                "",
                "Water",
                "Feuer-Drache"};
    names.push_back(std::string(300, 'Q') + "uail");
    std::string longMixed;
    // This name has 240 letters of two bytes each. Outside Turkish and Azeri each İ lowers to an i
    // and a combining dot, so 240 UTF-16 units become 360 and a buffer sized by the input would be
    // too small.
    for (int i = 0; i < 120; ++i)
        longMixed += "Éİ";
    names.push_back(longMixed);
    names.push_back(std::string(20, 'I') + "İİİİİİİİİİİİ");  // lowers to more UTF-16 than it has
    return names;
}

TEST(NameCollator, KeyAndLowerTogetherAreTheSameAsEachAlone) {
    // Among these, Turkish, Azeri and Lithuanian have casing rules of their own, so a lower case
    // made without regard to the culture would differ.
    for (const char* culture : {"", "tr", "az", "lt", "de-DE", "sv-SE", "el", "ru", "ja"}) {
        SCOPED_TRACE(culture);
        NameCollator collator(culture);
        // The strings start with some text in them, so a call that overwrites its output instead
        // of appending to it fails on the first name.
        std::string keys = "before", lower = "before";
        std::string expectedKeys = keys, expectedLower = lower;
        for (const std::string& name : MixedNames()) {
            collator.AppendKeyAndLower(name, keys, lower);
            expectedKeys += collator.SortKey(name);
            expectedLower += collator.Lower(name);
            // The whole text gathered so far is compared after every name. The test stops at the
            // first name that differs, and the message shows that name.
            ASSERT_EQ(keys, expectedKeys) << testing::PrintToString(name);
            ASSERT_EQ(lower, expectedLower) << testing::PrintToString(name);
        }
    }
}

// However many threads build it, the table ranks as one comparison of sort keys does.
TEST(NameTable, EveryNumberOfThreadsRanksAsTheSortKeysOrder) {
    Names names;
    // Rounds 0 and 2 add the names unchanged, so each of them occurs at least twice and far apart
    // in the list. Round 1 adds a number from 0 to 4 behind each name, which makes long shared
    // beginnings with different ends.
    for (int round = 0; round < 3; ++round)
        for (const std::string& name : MixedNames())
            names.push_back(round == 1 ? name + " " + std::to_string(names.size() % 5) : name);
    for (const char* culture : {"", "sv-SE", "tr"}) {
        SCOPED_TRACE(culture);
        NameCollator collator(culture);
        for (unsigned threads : {1u, 2u, 3u, 4u, 7u, 0u}) {
            SCOPED_TRACE(threads);
            // The getter hands out views into names, so that vector has to stay alive and
            // unchanged while the table is built.
            auto table = NameTable::Build(
                names.size(), [&](std::size_t i) { return std::string_view(names[i]); }, collator, {},
                threads);
            ASSERT_NE(table, nullptr);
            ASSERT_EQ(table->Count(), names.size());
            std::vector<std::string> keys;
            for (const std::string& name : names)
                keys.push_back(collator.SortKey(name));
            // The expected rank is the number of distinct keys that are smaller. Keys a, a, b give
            // distinct {a, b} and the ranks 0, 0, 1: equal names share a rank and no rank is left
            // out after them.
            std::vector<std::string> distinct = keys;
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            EXPECT_EQ(table->RankCount(), distinct.size());
            for (std::size_t i = 0; i < names.size(); ++i) {
                const auto rank =
                    std::lower_bound(distinct.begin(), distinct.end(), keys[i]) - distinct.begin();
                ASSERT_EQ(table->Rank(i), static_cast<std::uint32_t>(rank))
                    << testing::PrintToString(names[i]);
                // The lower-case name is checked at the same index as the rank, so results that
                // one thread puts in another's place are caught even where the ranks happen to
                // agree.
                ASSERT_EQ(table->Lower(i), collator.Lower(names[i])) << testing::PrintToString(names[i]);
            }
        }
    }
}

TEST(NameTable, RanksEveryNameAndSharesRanksForEqualNames) {
    NameCollator collator("");
    // The ranks are Air 0, fire 1, Fire 2 and Water 3. The two Waters share theirs, which gives
    // four ranks for five names, while names that differ only in case get ranks of their own.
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
    // The stop is asked for before either build begins. The result must then be null and never a
    // table with part of the names.
    stop.request_stop();
    EXPECT_EQ(NameTable::Build(Names(10000, "x"), NameCollator(""), stop.get_token()), nullptr);
    // The same is checked for the build from a getter with four threads, where each of them has to
    // end before the call can return.
    const Names names(40000, "x");
    EXPECT_EQ(NameTable::Build(
                  names.size(), [&](std::size_t i) { return std::string_view(names[i]); }, NameCollator(""),
                  stop.get_token(), 4),
              nullptr);
}

}  // namespace
}  // namespace el
