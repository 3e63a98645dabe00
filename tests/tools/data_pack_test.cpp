/*
 * Packs a copy of the recipe fixtures, extracts the archive and compares files with their sources,
 * then checks that packing fails once a chunk is gone.
 */
#include "tools/data_packer/data_pack.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/archive/seven_zip_extractor.h"
#include "tests/support/files.h"

namespace el::tools {
namespace {
namespace fs = std::filesystem;

TEST(DataPack, PacksTheIndexAndEveryChunk) {
    const fs::path fixtures = test::SourceDir() / "tests/crafting/data/fixtures";
    std::random_device rd;
    const fs::path temp = fs::temp_directory_path() / ("el-pack-" + std::to_string(rd()));
    fs::create_directories(temp / "assets");
    // Work on a copy, because a chunk is deleted below and other tests read the same fixtures.
    fs::copy(fixtures, temp / "assets", fs::copy_options::recursive);

    PackSummary summary;
    std::string error;
    ASSERT_TRUE(PackData(temp / "assets", temp / "data.7z", {.level = 1}, summary, &error)) << error;
    EXPECT_EQ(summary.entries, 6u);  // two folders, the index and three chunks
    // The fixtures' data.json is not among the six: the generator's input stays out of the
    // archive.
    EXPECT_EQ(CountArchiveEntries(temp / "data.7z"), 6);
    std::atomic<int> progress{0};
    ASSERT_EQ(ExtractArchive(temp / "data.7z", temp / "out", progress), ExtractResult::Ok);
    EXPECT_EQ(test::ReadFile(temp / "out/data/index.json"), test::ReadFile(fixtures / "index.json"));
    EXPECT_EQ(test::ReadFile(temp / "out/data/chunks/chunk-1.json"),
              test::ReadFile(fixtures / "chunks/chunk-1.json"));

    // Chunk 1 lies between 0 and 2, so this leaves a gap in the numbering; the error must name the
    // absent file.
    fs::remove(temp / "assets/chunks/chunk-1.json");
    EXPECT_FALSE(PackData(temp / "assets", temp / "data.7z", {}, summary, &error));
    EXPECT_NE(error.find("chunk-1.json"), std::string::npos);
    fs::remove_all(temp);
}

}  // namespace
}  // namespace el::tools
