/*
 * Drives the reachability check from raw element lists through to its report, over small made-up
 * sets and the shipped one. The chunk files come either from ChunkGenerator, which builds them
 * from a data.json, or from text typed into the test; ResolveChunks reads them against an index,
 * and CheckReach then walks from the four starters and counts what each step makes. The chunks
 * folder has to exist before anything is written to it, and the index passed to the later calls
 * must use the same keys as the chunks.
 */
#include "tools/recipe_check/reachability.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/json/json_reader.h"
#include "tests/support/temp_folder.h"
#include "tools/chunk_builder/chunk_generator.h"
#include "tools/index_rows/index_row.h"
#include "tools/recipe_maker/recipe_set.h"

namespace el::tools {
namespace {
namespace fs = std::filesystem;

struct Row {
    const char* name;
    int cost;
};

// Rows are numbered from 1, so the first four get the keys B, C, D and E that the walk starts
// from, and a fifth row gets F. Positions in the table count from 0, which is why F is position 4
// in the reports below.
std::string Index(std::initializer_list<Row> rows) {
    std::string json = "{";
    std::uint32_t number = 1;
    for (const Row& row : rows)
        AppendIndexRow(json, {KeyFromNumber(number++), "*", row.name, row.cost, "", ""});
    return json + "}";
}

std::optional<IndexTable> ReadIndex(const std::string& json) {
    return IndexTable::Parse(json::PaddedText::Copy(json));
}

// Builds the chunks of the raw list with the chunk builder, then checks them.
std::optional<ReachReport> Check(const test::TempFolder& assets, const std::string& index,
                                 const std::string& records, std::size_t handMade, std::string* error) {
    // The builder refuses a missing chunks folder instead of creating it, so this has to come
    // before Generating.
    fs::create_directories(assets / "chunks");
    // The index is pasted in as JSON, the records between quotes; records must therefore hold no
    // character that JSON needs escaped.
    assets.Write("data.json", "{\"index\":" + index + ",\"data\":\"" + records + "\"}");
    if (!ChunkGenerator::Generating(assets.Path(), {.quiet = true}, error))
        return std::nullopt;
    // Generating fails on an index it cannot read, so this text has already been read once when it
    // gets here.
    const auto table = ReadIndex(index);
    const auto recipes = ResolveChunks(*table, assets / "chunks", error);
    return recipes ? CheckReach(*table, *recipes, handMade, 50, error) : std::nullopt;
}

TEST(RecipeCheck, AResultThePairNeverShowsCannotBeMade) {
    // Water + Fire is given Steam and Vapour; the builder puts Steam first, so Vapour is never made.
    test::TempFolder assets;
    std::string error;
    const auto report = Check(
        assets,
        Index(
            {{"Water", 1}, {"Fire", 1}, {"Earth", 1}, {"Air", 1}, {"Steam", 2}, {"Vapour", 2}, {"Cloud", 3}}),
        "B,C,F;B,C,G;F,E,H", 5, &error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->unmakeable, (std::vector<std::size_t>{5}));
    // Starters stand at step 0 and -1 marks an element that no step makes. Water + Fire gives
    // Steam in step 1, and Steam + Air gives Cloud in step 2.
    EXPECT_EQ(report->step, (std::vector<int>{0, 0, 0, 0, 1, -1, 2}));
    ASSERT_EQ(report->steps.size(), 3u);  // the last step makes nothing new
    const StepFigures one = report->steps[0];
    EXPECT_EQ(one.newResults, 1u);
    EXPECT_EQ(one.handMade, 1u);
    // A pair may join an element with itself, so four starters give 4 * 5 / 2 = 10 pairs. With
    // Steam added, the second step has 5 * 6 / 2 = 15.
    EXPECT_EQ(one.pairs, 10u);
    EXPECT_EQ(one.makingPairs, 1u);
    const StepFigures two = report->steps[1];
    EXPECT_EQ(two.newResults, 1u);
    EXPECT_EQ(two.handMade, 0u);  // Cloud lies past the hand-made rows
    EXPECT_EQ(two.pairs, 15u);
    EXPECT_EQ(two.makingPairs, 2u);
    EXPECT_EQ(report->withinTwoSteps, 2u);
    // Six of the seven rows can be made, fewer than the 50 that Check asks for, which leaves 6 * 7
    // / 2 = 21 pairs.
    EXPECT_EQ(report->firstCount, 6u);
    EXPECT_EQ(report->firstPairs, 21u);
    EXPECT_EQ(report->firstMakingPairs, 2u);
    EXPECT_EQ(report->distinctEmoji, 1u);
    // Index gives every row the same picture, and Vapour counts here although it cannot be made.
    EXPECT_EQ(report->largestEmojiShare, 7u);
    const auto table = ReadIndex(Index(
        {{"Water", 1}, {"Fire", 1}, {"Earth", 1}, {"Air", 1}, {"Steam", 2}, {"Vapour", 2}, {"Cloud", 3}}));
    const std::string text = FormatReport(*report, *table, 6, true);
    EXPECT_NE(text.find("   1 |           1 |         1 | 1 of 10 (10.0%)"), std::string::npos) << text;
    EXPECT_NE(text.find("not makeable 1"), std::string::npos) << text;
    EXPECT_NE(FormatReport(*report, *table, 6, false).find("|         - |"), std::string::npos);
}

TEST(RecipeCheck, ReadsPairsTheWayTheGameDoes) {
    // Hand-written chunks: Water's list names Fire, Fire's does not name Water (dragging Water onto
    // Fire still makes Steam); Earth + Air names a result the index lacks, which the game misses;
    // Steam's first entry for Air wins over the second.
    test::TempFolder assets;
    fs::create_directories(assets / "chunks");
    const auto index = ReadIndex(
        Index({{"Water", 1}, {"Fire", 1}, {"Earth", 1}, {"Air", 1}, {"Steam", 2}, {"Cloud", 3}, {"Fog", 3}}));
    ASSERT_TRUE(index);
    // An entry reads partner, ":1", result, with ":2" between entries. Steam (F) with Air (E) thus
    // gives G before H, and Fog (H) stays at -1. Air and Fog have no entry of their own here,
    // which ResolveChunks accepts.
    assets.Write("chunks/chunk-0.json", R"({"B":"C:1F","C":"","D":"E:1Z","F":"E:1G:2E:1H","G":""})");
    std::string error;
    const auto recipes = ResolveChunks(*index, assets / "chunks", &error);
    ASSERT_TRUE(recipes) << error;
    const auto report = CheckReach(*index, *recipes, 7, 50, &error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->step, (std::vector<int>{0, 0, 0, 0, 1, 2, -1}));
    EXPECT_EQ(report->unmakeable, (std::vector<std::size_t>{6}));
}

TEST(RecipeCheck, AMissingOrDamagedChunkStopsTheCheck) {
    test::TempFolder assets;
    fs::create_directories(assets / "chunks");
    const auto index = ReadIndex(Index({{"Water", 1}, {"Fire", 1}, {"Earth", 1}, {"Air", 1}}));
    std::string error;
    EXPECT_FALSE(ResolveChunks(*index, assets / "chunks", &error));
    EXPECT_NE(error.find("chunk-0.json is missing"), std::string::npos) << error;
    // The value of a key must be a text, so a number is enough to make the chunk count as damaged.
    assets.Write("chunks/chunk-0.json", R"({"B":1})");
    EXPECT_FALSE(ResolveChunks(*index, assets / "chunks", &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // Without the start elements there is nothing to walk from.
    const auto noStart = ReadIndex(Index({{"Water", 1}}));
    // One slot for the single index row, with no recipes in it: the check finds B, then stops at
    // the absent C.
    ResolvedRecipes none;
    none.made.resize(1);
    EXPECT_FALSE(CheckReach(*noStart, none, 1, 50, &error));
    EXPECT_NE(error.find("start element C"), std::string::npos) << error;
}

TEST(RecipeCheck, EveryElementOfTheShippedSetCanBeMadeInPlay) {
    // The core list is located through EL_SOURCE_DIR, so the run needs that variable set to the
    // folder holding tools.
    std::ifstream in(std::string(std::getenv("EL_SOURCE_DIR")) + "/tools/recipe_maker/core_elements.txt");
    std::stringstream core;
    core << in.rdbuf();
    std::string error;
    auto set = ReadCore(core.str(), &error);
    ASSERT_TRUE(set) << error;
    ASSERT_TRUE(GrowRecipeSet(*set, kShippedGrowth, &error)) << error;
    test::TempFolder assets;
    fs::create_directories(assets / "chunks");
    assets.Write("data.json", ToDataJson(*set));
    ASSERT_TRUE(ChunkGenerator::Generating(assets.Path(), {.quiet = true}, &error)) << error;

    std::optional<IndexTable> index;
    json::Reader reader;
    const auto text = json::PaddedText::ReadFile(assets / "data.json");
    ASSERT_TRUE(text);
    reader.Parse(*text, [&](json::Value& root) {
        return root.ForEachMember([&](std::string_view name, json::Value& value) {
            if (name == "index")
                index = IndexTable::Read(value);
            return true;
        });
    });
    ASSERT_TRUE(index);
    const auto recipes = ResolveChunks(*index, assets / "chunks", &error);
    ASSERT_TRUE(recipes) << error;
    const auto report = CheckReach(*index, *recipes, set->coreCount, 50, &error);
    ASSERT_TRUE(report) << error;

    EXPECT_EQ(index->Count(), 165741u);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(report->unmakeable.empty()) << report->unmakeable.size() << " cannot be made, the first "
                                            << index->At(report->unmakeable.front()).name;
    // No pair has two results, so the game makes every element at the depth the maker gave it.
    for (std::size_t i = 0; i < index->Count(); ++i)
        ASSERT_EQ(report->step[i] + 1, *index->At(i).cost) << index->At(i).name;
    // The first four steps are all hand-made; generated elements start at the fifth.
    ASSERT_GE(report->steps.size(), 6u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(report->steps[k].newResults, 0u) << "step " << k + 1;
        EXPECT_EQ(report->steps[k].handMade, report->steps[k].newResults) << "step " << k + 1;
    }
    EXPECT_GT(report->steps[4].newResults, report->steps[4].handMade);
    EXPECT_GE(report->withinTwoSteps, 40u);
    EXPECT_EQ(report->firstCount, 50u);
    // At least half of the pairs among the first 50 elements must make something; doubling the
    // count keeps the comparison in whole numbers.
    EXPECT_GE(report->firstMakingPairs * 2, report->firstPairs);
    EXPECT_LE(report->largestEmojiShare, 1000u);
}

}  // namespace
}  // namespace el::tools
