/*
 * Writes archives with WriteSevenZip and checks them by parsing the block layout back, unpacking
 * them with ExtractArchive, running the 7zz tester where it is installed and comparing stamps.
 * Most tests share the entries from SampleEntries. Their order and number matter, because one test
 * subtracts the entries without data and another changes an entry by its index.
 */
#include "platform/archive/seven_zip_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/archive/archive_stamp.h"
#include "platform/archive/seven_zip_extractor.h"
#include "platform/archive/seven_zip_layout.h"
#include "tests/platform/archive/test_archives.h"

namespace el {
namespace {
namespace fs = std::filesystem;

// Gives 45 entries: two folders, the index, 40 chunks, an empty file and one with a non-ASCII
// name. Without the folders and the empty file, 42 carry data. Index 5 is chunk-2, which the stamp
// test edits.
std::vector<SevenZipEntry> SampleEntries() {
    std::vector<SevenZipEntry> entries{{"data", true, ""}, {"data/chunks", true, ""}};
    std::string index = "{";
    for (int i = 0; i < 3000; ++i)
        index += "\"k" + std::to_string(i) + "\":[\"🔥\",\"Fire " + std::to_string(i) + "\"],";
    // Turns the comma after the last item into the closing brace. This relies on the loop having
    // run at least once.
    index.back() = '}';
    entries.push_back({"data/index.json", false, index});
    for (int i = 0; i < 40; ++i) {
        std::string chunk = "{";
        // The <= gives even chunk 0 one item, so the brace below always replaces a comma. Chunk 39
        // gets 39 * 7 + 1 = 274 items.
        for (int j = 0; j <= i * 7; ++j)
            chunk += "\"" + std::to_string(j) + "\":\"B:1C:2D:1E\",";
        chunk.back() = '}';
        entries.push_back({"data/chunks/chunk-" + std::to_string(i) + ".json", false, chunk});
    }
    entries.push_back({"data/empty.json", false, ""});
    entries.push_back({"data/🌋 lava.json", false, "\"hot\""});
    return entries;
}

TEST(SevenZipWriter, WritesBlocksThatUnpackAloneOrInParallel) {
    test::TempFolder temp;
    const auto entries = SampleEntries();
    const fs::path archive = temp.Path() / "data.7z";
    std::string error;
    ASSERT_TRUE(WriteSevenZip(archive, entries, {.level = 3, .blockSize = 16 << 10, .threads = 3}, &error))
        << error;
    EXPECT_FALSE(fs::exists(temp.Path() / "data.7z.part"));

    const auto layout = sevenzip::ReadBlockLayout(archive);
    ASSERT_TRUE(layout.has_value());
    EXPECT_GT(layout->streamsPerBlock.size(), 3u);
    std::uint64_t streams = 0;
    for (auto n : layout->streamsPerBlock)
        streams += n;
    EXPECT_EQ(streams, entries.size() - 3);  // two folders and the empty file carry no data

    // The same layout from the archive's bytes; cut short, the directory is missing.
    const std::string bytes = test::ReadAll(archive);
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const auto inMemory = sevenzip::ParseBlockLayout(span);
    ASSERT_TRUE(inMemory.has_value());
    EXPECT_EQ(inMemory->streamsPerBlock, layout->streamsPerBlock);
    EXPECT_EQ(inMemory->unpackedPerBlock, layout->unpackedPerBlock);
    // The directory lies at the end of the file, so losing a single byte is enough to make it
    // incomplete. The next check stops one byte short of the 32-byte start header.
    EXPECT_FALSE(sevenzip::ParseBlockLayout(span.first(span.size() - 1)).has_value());
    EXPECT_FALSE(sevenzip::ParseBlockLayout(span.first(31)).has_value());

    EXPECT_EQ(CountArchiveEntries(archive), static_cast<int>(entries.size()));
    // Each thread count unpacks into its own folder, so files from an earlier round cannot stand
    // in for missing ones.
    for (unsigned threads : {1u, 4u, 16u}) {
        const fs::path out = temp.Path() / ("out" + std::to_string(threads));
        std::atomic<int> progress{0};
        ASSERT_EQ(ExtractArchive(archive, out, progress, {.threads = threads}), ExtractResult::Ok) << threads;
        EXPECT_EQ(progress.load(), static_cast<int>(entries.size()));
        for (const auto& e : entries) {
            if (e.folder) {
                EXPECT_TRUE(fs::is_directory(out / e.name)) << e.name;
            } else {
                EXPECT_EQ(test::ReadAll(out / e.name), e.data) << e.name << " with " << threads << " threads";
            }
        }
    }
}

TEST(SevenZipWriter, ANameWithABrokenSequenceKeepsTheLetterAfterIt) {
    test::TempFolder temp;
    const fs::path archive = temp.Path() / "names.7z";
    // A lone lead byte passes through as one code unit (U+00C3); the "A" after it stays a letter.
    const std::string name = std::string("data/\xC3") + "A.json";
    ASSERT_TRUE(WriteSevenZip(archive, {{"data", true, ""}, {name, false, "x"}}));
    std::atomic<int> progress{0};
    ASSERT_EQ(ExtractArchive(archive, temp.Path() / "out", progress), ExtractResult::Ok);
    // C3 83 is U+00C3 in UTF-8. The literal is split because a hex escape takes every hex digit
    // that follows, and "A" is one.
    EXPECT_TRUE(fs::exists(temp.Path() / "out/data/\xC3\x83"
                                         "A.json"));
}

TEST(SevenZipWriter, OutputPassesTheReferenceTester) {
    // The shell's exit status tells whether the program is on the path; without it the test is
    // skipped, not failed.
    if (std::system("command -v 7zz > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "7zz is not installed";
    test::TempFolder temp;
    const fs::path archive = temp.Path() / "data.7z";
    ASSERT_TRUE(WriteSevenZip(archive, SampleEntries(), {.level = 1, .blockSize = 8 << 10}));
    // The quotes keep a path with spaces as one argument.
    const std::string command = "7zz t '" + archive.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(SevenZipWriter, StampFollowsTheContent) {
    test::TempFolder temp;
    auto entries = SampleEntries();
    ASSERT_TRUE(WriteSevenZip(temp.Path() / "a.7z", entries));
    ASSERT_TRUE(WriteSevenZip(temp.Path() / "b.7z", entries));
    // One added space in chunk-2 is the only difference between the second and third archives.
    entries[5].data += " ";
    ASSERT_TRUE(WriteSevenZip(temp.Path() / "c.7z", entries));
    const auto a = ArchiveStamp(temp.Path() / "a.7z");
    // Checked first, because two stamps that both failed would also compare equal on the next
    // line.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ArchiveStamp(temp.Path() / "b.7z"));
    EXPECT_NE(a, ArchiveStamp(temp.Path() / "c.7z"));
    EXPECT_EQ(ArchiveStamp(temp.Path() / "missing.7z"), "");
}

TEST(SevenZipWriter, ReportsAFolderItCannotWriteTo) {
    test::TempFolder temp;
    std::string error;
    // The missing parent folders are not created, so the write fails and fills in the error text.
    // That argument is optional, as the calls above without it show.
    EXPECT_FALSE(WriteSevenZip(temp.Path() / "no/such/folder/data.7z", SampleEntries(), {}, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace el
