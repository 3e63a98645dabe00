/*
 * Checks that reading an object in slices gives the same members as reading it whole, that damaged
 * text is refused, and that written strings can be read back.
 */
#include "platform/json/json_reader.h"

#include <gtest/gtest.h>

#include "platform/json/json_writer.h"

namespace el::json {
namespace {

// Flattens each member to its key and its items, with a bar after every item. An empty array gives
// "" while an array of one empty string gives "|", so the two stay distinct.
std::vector<std::pair<std::string, std::string>> Members(std::string_view text, std::size_t slice, bool* ok) {
    std::vector<std::pair<std::string, std::string>> out;
    Reader reader;
    *ok = reader.ParseObjectInSlices(
        PaddedText::Copy(text),
        [&](std::string_view key, Value& value) {
            std::string items;
            const bool read = value.ForEachItem([&](Value& item) {
                const auto s = item.String();
                items += s ? std::string(*s) : "?";
                items += '|';
                return true;
            });
            out.emplace_back(key, items);
            return read;
        },
        slice);
    return out;
}

TEST(JsonReader, SlicedObjectsReadLikeWholeOnes) {
    // The strings hold commas, brackets, escaped quotes and a backslash, which must not be taken
    // for structure when looking for a place to cut.
    const std::string text = R"( {"a":["x,y","}"],"b\"c":["[{\"q\"",""],"d":[],"e":["\\"],"f":["🔥"]} )";
    for (std::size_t slice : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{1} << 20}) {
        bool ok = false;
        const auto members = Members(text, slice, &ok);
        ASSERT_TRUE(ok) << slice;
        const std::vector<std::pair<std::string, std::string>> expected{
            {"a", "x,y|}|"}, {"b\"c", "[{\"q\"||"}, {"d", ""}, {"e", "\\|"}, {"f", "🔥|"}};
        EXPECT_EQ(members, expected) << slice;
    }
}

TEST(JsonReader, SlicedObjectsRejectDamage) {
    for (const char* text : {R"({"a":["x"],})", R"({"a":["x"],"b":})", R"({"a":["x"])", R"({"a":["x"]} x)",
                             R"(["a"])", R"({"a":["x"],,"b":["y"]})", "", R"({"a":["x)"}) {
        for (std::size_t slice : {std::size_t{0}, std::size_t{1} << 20}) {
            // Starts as true so that only a reported failure can pass; the valid cases start from
            // false.
            bool ok = true;
            Members(text, slice, &ok);
            EXPECT_FALSE(ok) << text << " in slices of " << slice;
        }
    }
    bool ok = false;
    Members("{}", 0, &ok);
    EXPECT_TRUE(ok);
}

TEST(JsonWriter, EscapesWhatJsonNeeds) {
    std::string out;
    AppendString(out, "a\"b\\c\nd\x01🔥");
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\nd\\u0001🔥\"");
    Reader reader;
    ASSERT_TRUE(
        reader.Parse(PaddedText::Copy(out), [](Value& v) { return v.String() == "a\"b\\c\nd\x01🔥"; }));
}

}  // namespace
}  // namespace el::json
