/*
 * Runs the chunk generator on small data.json files in scratch folders and checks the exact text
 * of the chunks, the error messages and the log. The table tests compose their input with RawList
 * and write it through Assets; BuildChunk0 adds the run and hands back chunk 0. Other tests write
 * their JSON by hand or copy the fixture. The last two need no folder: they compare the builder's
 * chunk numbering with the game's and pin down the string order that CompareOrdinal gives.
 */
#include "tools/chunk_builder/chunk_generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/core/log.h"
#include "tests/support/files.h"
#include "tools/index_rows/index_row.h"

namespace el::tools {
namespace {
namespace fs = std::filesystem;

// A scratch input folder with an empty chunks folder inside, which the generator requires to
// exist. The destructor removes both.
class Assets {
public:
    Assets() {
        std::random_device rd;
        // create_directories does not fail on a folder that already exists, so keeping runs apart
        // rests on these two random numbers.
        path_ = fs::temp_directory_path() / ("el-tools-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_ / "chunks");
    }
    ~Assets() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    void Write(const std::string& json) { std::ofstream(path_ / "data.json", std::ios::binary) << json; }

private:
    fs::path path_;
};

// Index entries name|cost for keys B, C, D...; then the raw records.
std::string RawList(const std::vector<std::pair<std::string, std::string>>& elements,
                    const std::string& data) {
    // The data text goes into the JSON unescaped, so it must hold no quotes or backslashes.
    std::string json = "{\"index\":{";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& [name, cost] = elements[i];
        // Keys start at number 1, which is B, so position 0 gets B and position 4, the first
        // element after the base four, gets F. The cost "null" becomes an absent cost; any other
        // text must be a number, or stoi throws.
        AppendIndexRow(json, {KeyFromNumber(static_cast<std::uint32_t>(i + 1)), "*", name,
                              cost == "null" ? std::nullopt : std::optional(std::stoi(cost)), "", ""});
    }
    return json + "},\"data\":\"" + data + "\"}";
}

std::string BuildChunk0(const std::vector<std::pair<std::string, std::string>>& elements,
                        const std::string& data) {
    Assets assets;
    assets.Write(RawList(elements, data));
    std::string error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a failure this still
    // goes on to read the chunk.
    EXPECT_TRUE(ChunkGenerator::Generating(assets.Path(), {.quiet = true}, &error)) << error;
    return test::ReadFile(assets.Path() / "chunks/chunk-0.json");
}

// B Water, C Fire, D Earth, E Air, F, G, H as given.
using Elements = std::vector<std::pair<std::string, std::string>>;
// Adding or reordering elements here shifts the keys that the cases' records and expected chunks
// spell out.
const Elements kBase{{"Water", "1"}, {"Fire", "1"}, {"Earth", "1"}, {"Air", "1"}};

Elements With(std::initializer_list<std::pair<std::string, std::string>> more) {
    Elements e = kBase;
    e.insert(e.end(), more.begin(), more.end());
    return e;
}

// In the expected text ":1" stands between a partner and its result, and ":2" between one recipe
// and the next. So B,C,F gives B the entry "C:1F" and C the entry "B:1F", while F, which is no
// parent, gets an empty string.
TEST(ChunkGenerator, ListsEveryRecipeUnderBothParentsInOrder) {
    struct Case {
        const char* what;
        Elements elements;
        const char* data;
        const char* chunk;
    };
    // Chunk keys follow their first appearance in the records: "B,C,G;B,C,F" gives B, C, G, F. The
    // recipes within an entry are sorted instead, by result cost, then result name, then partner
    // cost. In that record F costs 3 and G costs 5, so F is listed first although its record comes
    // second. A dropped recipe still leaves its elements in the chunk with empty entries.
    const Case cases[] = {
        {"one recipe", With({{"Steam", "2"}}), "B,C,F", R"({"B":"C:1F","C":"B:1F","F":""})"},
        {"same parent twice", With({{"Steam", "2"}, {"Lava", "2"}, {"Mud", "2"}}), "B,B,H",
         R"({"B":"B:1H:2B:1H","H":""})"},
        {"cheaper result first", With({{"Steam", "3"}, {"Cloud", "5"}}), "B,C,G;B,C,F",
         R"({"B":"C:1F:2C:1G","C":"B:1F:2B:1G","G":"","F":""})"},
        {"equal cost: name order, capitals first", With({{"steam", "3"}, {"Steam", "3"}}), "B,C,F;B,C,G",
         R"({"B":"C:1G:2C:1F","C":"B:1G:2B:1F","F":"","G":""})"},
        {"then the partner's cost", With({{"Steam", "2"}, {"Rich", "5"}}), "B,G,F;B,C,F",
         R"({"B":"C:1F:2G:1F","G":"B:1F","F":"","C":"B:1F"})"},
        {"result is a parent", kBase, "B,C,B", R"({"B":"","C":""})"},
        {"result is Nothing", With({{"Nothing", "null"}}), "B,C,F;B,D,F", R"({"B":"","C":"","F":"","D":""})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildChunk0(c.elements, c.data), c.chunk) << c.what;
    }
}

TEST(ChunkGenerator, StopsBeforeWritingAnythingOnBadInput) {
    struct Case {
        const char* what;
        std::string json;
        const char* message;
    };
    // Each message is a fragment that the error must contain. A trailing semicolon counts as
    // starting another record, an empty one, and Z is unknown because these indexes end at F.
    const Case cases[] = {
        {"trailing semicolon", RawList(With({{"Steam", "2"}}), "B,C,F;"), "fewer than three fields"},
        {"two fields", RawList(With({{"Steam", "2"}}), "B,C"), "fewer than three fields"},
        {"unknown key", RawList(With({{"Steam", "2"}}), "B,C,Z"), "not in the index"},
        {"not JSON", "{\"index\":", "not valid JSON"},
        {"bad index value", "{\"index\":{\"B\":[1]},\"data\":\"\"}", "element B"},
        {"no data", "{\"index\":{}}", "lacks"},
    };
    for (const auto& c : cases) {
        Assets assets;
        assets.Write(c.json);
        std::string error;
        EXPECT_FALSE(ChunkGenerator::Generating(assets.Path(), {.quiet = true}, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Bad input must be found before the first file is written, so a failed build leaves no
        // partial set of chunks.
        EXPECT_TRUE(fs::is_empty(assets.Path() / "chunks")) << c.what;
    }
    Assets noFolder;
    noFolder.Write(RawList(With({{"Steam", "2"}}), "B,C,F"));
    fs::remove(noFolder.Path() / "chunks");
    std::string error;
    EXPECT_FALSE(ChunkGenerator::Generating(noFolder.Path(), {}, &error));
    EXPECT_NE(error.find("chunks folder is missing"), std::string::npos);
    // This one has its chunks folder but no data.json; just the failure is checked, not the
    // message.
    Assets missing;
    EXPECT_FALSE(ChunkGenerator::Generating(missing.Path(), {}, &error));
}

TEST(ChunkGenerator, AMissingCostThatDecidesAnOrderStopsTheBuild) {
    // Two results of equal cost and name from partners whose costs must then be compared.
    Assets assets;
    // F is Steam and G is Odd, which has no cost. B's list holds F twice, through C and through G,
    // so result cost and name tie and the partners decide: C costs 1, G has nothing to compare. A
    // null cost that decides no order is accepted, as in the Nothing case above.
    assets.Write(RawList(With({{"Steam", "2"}, {"Odd", "null"}}), "B,C,F;B,G,F"));
    std::string error;
    EXPECT_FALSE(ChunkGenerator::Generating(assets.Path(), {.quiet = true}, &error));
    EXPECT_NE(error.find("needs a cost"), std::string::npos) << error;
}

TEST(ChunkGenerator, WritesEveryChunkAndLogsEach) {
    // Keys B..E in chunk 0 and "DI" (200) in chunk 2; chunk 1 is filled with "{}".
    Assets assets;
    assets.Write(
        R"({"index":{"B":["a","A",1,"",""],"C":["b","B",1,"",""],"DI":["c","C",2,"B","C"]},"data":"B,C,DI"})");
    // The capture must exist before the run, and quiet stays off here so that there are messages
    // to catch.
    LogCapture log;
    std::string error;
    ASSERT_TRUE(ChunkGenerator::Generating(assets.Path(), {}, &error)) << error;
    // A recipe is stored in its parents' chunk even when the result lives in another: DI is named
    // here, while its own entry is in chunk 2.
    EXPECT_EQ(test::ReadFile(assets.Path() / "chunks/chunk-0.json"), R"({"B":"C:1DI","C":"B:1DI"})");
    EXPECT_EQ(test::ReadFile(assets.Path() / "chunks/chunk-1.json"), "{}");
    EXPECT_EQ(test::ReadFile(assets.Path() / "chunks/chunk-2.json"), R"({"DI":""})");
    EXPECT_TRUE(log.Contains("Wrote chunk 2", LogLevel::Info));
}

TEST(ChunkGenerator, TheFixtureChunksAreWhatTheBuilderMakes) {
    const fs::path fixtures = test::SourceDir() / "tests/crafting/data/fixtures";
    Assets assets;
    fs::copy_file(fixtures / "data.json", assets.Path() / "data.json");
    std::string error;
    ASSERT_TRUE(ChunkGenerator::Generating(assets.Path(), {.quiet = true}, &error)) << error;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "chunk-" + std::to_string(i) + ".json";
        // The comparison is exact, so a change to the order or format of the output also needs new
        // fixture chunks.
        EXPECT_EQ(test::ReadFile(assets.Path() / "chunks" / name), test::ReadFile(fixtures / "chunks" / name))
            << name;
    }
}

TEST(ChunkGenerator, ChunkNumbersAgreeWithTheGame) {
    for (std::uint32_t n = 0; n < 262144; ++n) {
        const std::string key = KeyFromNumber(n);
        // ASSERT stops at the first key that differs instead of reporting thousands of them.
        ASSERT_EQ(ChunkGenerator::GetChunk(key), GetChunk(key)) << key;
    }
}

TEST(CompareOrdinal, ComparesUtf16CodeUnits) {
    EXPECT_LT(CompareOrdinal("Apple", "apple"), 0);
    // When one string is a prefix of the other, the shorter sorts first.
    EXPECT_LT(CompareOrdinal("Ab", "Abc"), 0);
    EXPECT_EQ(CompareOrdinal("Lava", "Lava"), 0);
    // U+FF5E sorts after U+1F600 in UTF-16 (a surrogate, 0xD83D), before it in UTF-8 bytes.
    EXPECT_GT(CompareOrdinal("\xEF\xBD\x9E", "\xF0\x9F\x98\x80"), 0);
    EXPECT_LT(CompareOrdinal("\xF0\x9F\x98\x80", "\xEF\xBD\x9E"), 0);
    // A lead byte without its continuation is U+FFFD; the letter after it is not swallowed.
    EXPECT_NE(CompareOrdinal("\xC3"
                             "A",
                             "\xC3\x81"),
              0);
    // The literals are split because a hex escape takes in all hex digits that follow, and A and B
    // are hex digits. Both strings begin with the same replacement character, so the letters
    // decide.
    EXPECT_LT(CompareOrdinal("\xC3"
                             "A",
                             "\xC3"
                             "B"),
              0);
}

}  // namespace
}  // namespace el::tools
