/*
 * Builds 7z archives, unpacks them into a temporary folder, and checks the result code, the
 * progress counter, the log and what ends up on disk. Most archives come from libarchive's writer,
 * which stores hostile names and link targets as given; the parallel test uses WriteSevenZip so
 * that it can ask for small blocks. A LogCapture is created before the call whose messages it
 * checks. The umask belongs to the whole process, so it is changed only through a scoped object
 * that puts it back.
 */
#include "platform/archive/seven_zip_extractor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/archive/seven_zip_writer.h"
#include "platform/core/log.h"
#include "tests/platform/archive/test_archives.h"
#include "tests/support/file_size_limit.h"

namespace el {
namespace {
namespace fs = std::filesystem;
using test::RawEntry;

TEST(SevenZipExtractor, UnpacksPathsAndCountsEveryEntry) {
    test::TempFolder temp;
    const fs::path archive = temp.Path() / "data.7z";
    test::WriteLibarchive7z(archive, {{"data", "", RawEntry::Kind::Folder},
                                      {"data/index.json", R"({"B":["💧","Water",1,"",""]})"},
                                      {"data/chunks/chunk-0.json", R"({"B":""})"},
                                      {"data/empty.txt", ""}});
    // The folder and the empty file count as entries too: one folder and three files make 4, the
    // same total that progress reaches below.
    EXPECT_EQ(CountArchiveEntries(archive), 4);

    std::atomic<int> progress{0};
    EXPECT_EQ(ExtractArchive(archive, temp.Path() / "out", progress), ExtractResult::Ok);
    EXPECT_EQ(progress.load(), 4);
    EXPECT_EQ(test::ReadAll(temp.Path() / "out/data/index.json"), R"({"B":["💧","Water",1,"",""]})");
    EXPECT_EQ(test::ReadAll(temp.Path() / "out/data/chunks/chunk-0.json"), R"({"B":""})");
    // An empty file has no data stream in a 7z archive, so it appears only if the extractor
    // creates it from the directory alone.
    EXPECT_TRUE(fs::is_regular_file(temp.Path() / "out/data/empty.txt"));
}

TEST(SevenZipExtractor, KeepsLinksThatStayInside) {
    test::TempFolder temp;
    const fs::path archive = temp.Path() / "links.7z";
    test::WriteLibarchive7z(
        archive, {{"data/real.json", "{}"}, {"data/alias.json", "real.json", RawEntry::Kind::Symlink}});
    std::atomic<int> progress{0};
    ASSERT_EQ(ExtractArchive(archive, temp.Path() / "out", progress), ExtractResult::Ok);
    // Reading goes through the link: alias.json points to real.json in its own folder, so the
    // content is that file's.
    EXPECT_EQ(test::ReadAll(temp.Path() / "out/data/alias.json"), "{}");
}

// One refused entry. The text serves both as the failure message and, with spaces replaced, as the
// name of the test.
struct HostileCase {
    const char* what;
    RawEntry entry;
};

class SevenZipExtractorRefuses : public testing::TestWithParam<HostileCase> {};

TEST_P(SevenZipExtractorRefuses, EntriesLandingOutsideTheFolder) {
    test::TempFolder temp;
    const fs::path archive = temp.Path() / "hostile.7z";
    // The hostile entry comes after a good one, and a second good one follows.
    test::WriteLibarchive7z(archive, {{"data/first.json", "{}"}, GetParam().entry, {"data/last.json", "{}"}});
    // The output folder sits two levels down, so a relative escape still lands inside the
    // temporary folder, where the checks below can look for it.
    const fs::path out = temp.Path() / "deep/out";

    LogCapture log;
    std::atomic<int> progress{0};
    EXPECT_EQ(ExtractArchive(archive, out, progress), ExtractResult::UnsafeEntry) << GetParam().what;
    EXPECT_TRUE(log.Contains("refused", LogLevel::Error));
    // Only data/first.json is counted. The refused entry adds nothing, and the run ends before
    // data/last.json is reached.
    EXPECT_EQ(progress.load(), 1);
    EXPECT_FALSE(fs::exists(temp.Path() / "deep/escape.txt"));
    EXPECT_FALSE(fs::exists(temp.Path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(out / "data/last.json"));
}

// A link target is resolved from the link's own folder: data/up with "../../" goes from out/data
// to out and then to deep, which is outside the output folder.
INSTANTIATE_TEST_SUITE_P(
    Hostile, SevenZipExtractorRefuses,
    testing::Values(HostileCase{"parent", {"../escape.txt", "x"}},
                    HostileCase{"nested parent", {"data/../../escape.txt", "x"}},
                    HostileCase{"absolute", {"/tmp/el-escape-absolute.txt", "x"}},
                    HostileCase{"symlink out", {"data/up", "../../", RawEntry::Kind::Symlink}},
                    HostileCase{"absolute symlink", {"data/etc", "/etc", RawEntry::Kind::Symlink}}),
    [](const testing::TestParamInfo<HostileCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "nested
        // parent" has to become "nested_parent".
        std::string name = info.param.what;
        for (char& c : name)
            c = c == ' ' ? '_' : c;
        return name;
    });

TEST(SevenZipExtractor, RefusesWritingThroughALinkLeftByAnEarlierEntry) {
    test::TempFolder temp;
    const fs::path out = temp.Path() / "out";
    fs::create_directories(out);
    fs::create_directories(temp.Path() / "elsewhere");
    // The entry name itself is harmless here. Only the link already on disk leads outside, so a
    // check of names alone would let this write through.
    fs::create_directory_symlink(temp.Path() / "elsewhere", out / "data");
    const fs::path archive = temp.Path() / "through.7z";
    test::WriteLibarchive7z(archive, {{"data/escape.txt", "x"}});

    LogCapture log;
    std::atomic<int> progress{0};
    EXPECT_NE(ExtractArchive(archive, out, progress), ExtractResult::Ok);
    EXPECT_FALSE(fs::exists(temp.Path() / "elsewhere/escape.txt"));
}

TEST(SevenZipExtractor, DamagedArchivesFailCleanly) {
    test::TempFolder temp;
    const fs::path good = temp.Path() / "good.7z";
    std::string big;
    // The largest product, 19999 * 7919 = 158372081, still fits an int.
    for (int i = 0; i < 20000; ++i)
        big += "\"chunk\":" + std::to_string(i * 7919) + ",";
    test::WriteLibarchive7z(good, {{"data/a.json", big}, {"data/b.json", big + "b"}});
    const std::string bytes = test::ReadAll(good);

    struct Case {
        const char* what;
        std::string bytes;
        ExtractResult expected;
    };
    // A 7z file starts with a 32-byte header that points to the directory at its end. Each of the
    // three cuts therefore loses part or all of that directory, while the last two cases have no
    // valid start header at all.
    const Case cases[] = {
        {"cut in half", bytes.substr(0, bytes.size() / 2), ExtractResult::Damaged},
        {"last bytes missing", bytes.substr(0, bytes.size() - 8), ExtractResult::Damaged},
        {"only the start header", bytes.substr(0, 32), ExtractResult::Damaged},
        {"not an archive", std::string(4096, 'z'), ExtractResult::Damaged},
        {"empty file", std::string(), ExtractResult::Damaged},
    };
    for (const auto& c : cases) {
        const fs::path damaged = temp.Path() / "damaged.7z";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the extractor opens the file. Truncation matters because all cases share one
        // path.
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << c.bytes;
        LogCapture log;
        std::atomic<int> progress{0};
        EXPECT_EQ(ExtractArchive(damaged, temp.Path() / "out", progress), c.expected) << c.what;
        EXPECT_TRUE(log.Contains("Archive", LogLevel::Error)) << c.what;
        // Failure is -1, which keeps it apart from an archive with zero entries.
        EXPECT_EQ(CountArchiveEntries(damaged), -1) << c.what;
    }
}

TEST(SevenZipExtractor, MissingArchive) {
    test::TempFolder temp;
    LogCapture log;
    std::atomic<int> progress{0};
    // A file that is not there gives OpenFailed, while the empty file in the test above opens and
    // counts as Damaged.
    EXPECT_EQ(ExtractArchive(temp.Path() / "none.7z", temp.Path() / "out", progress),
              ExtractResult::OpenFailed);
    EXPECT_TRUE(log.Contains("Archive could not be opened", LogLevel::Error));
}

// The umask can be read only by setting it, so this sets 0 and puts the old value straight back.
// Call it when no other thread is creating files, since those would briefly get unmasked modes.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Restores the test program's umask however the test ends.
class UmaskScope {
public:
    // umask returns the value it replaces, so one call both sets the new mask and saves the old
    // one.
    explicit UmaskScope(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous_); }
    // A copy would restore the mask a second time, at the end of its own life.
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t previous_;
};

TEST(SevenZipExtractor, ParallelUnpackKeepsTheUmaskAndTakesModesFromIt) {
    test::TempFolder temp;
    std::vector<SevenZipEntry> entries{{"data", true, ""}, {"data/chunks", true, ""}};
    // Sizes run from 600 to 799 bytes, 139900 in all, against a block size of 4096, so the data is
    // many times larger than one block and several threads can have work.
    for (int i = 0; i < 200; ++i)
        entries.push_back({"data/chunks/chunk-" + std::to_string(i) + ".json", false,
                           std::string(600 + i, static_cast<char>('a' + i % 26))});
    const fs::path archive = temp.Path() / "data.7z";
    std::string error;
    ASSERT_TRUE(WriteSevenZip(archive, entries, {.level = 1, .blockSize = 4 << 10, .threads = 2}, &error))
        << error;

    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{027}}) {
        // The ASSERT lines below leave the test at once, and this object still restores the mask
        // then.
        UmaskScope scope(mask);
        for (int run = 0; run < 6; ++run) {
            // The mask is printed in decimal, so 022 gives folders named out-18-0 to out-18-5.
            // Each run needs a new folder, or modes left by an earlier run would be measured.
            const fs::path out = temp.Path() / ("out-" + std::to_string(mask) + "-" + std::to_string(run));
            std::atomic<int> progress{0};
            ASSERT_EQ(ExtractArchive(archive, out, progress, {.threads = 8}), ExtractResult::Ok);
            ASSERT_EQ(CurrentUmask(), mask) << "the unpack changed the process umask";
            for (const auto& e : entries) {
                struct stat st {};
                ASSERT_EQ(::lstat((out / e.name).c_str(), &st), 0) << e.name;
                // Under umask 027 a folder gets 0777 & ~027 = 0750 and a file 0666 & ~027 = 0640.
                const mode_t want = (e.folder ? 0777 : 0666) & ~mask;
                // The 07777 mask drops the file type and keeps the set-id and sticky bits, so a
                // stray one of those fails the test as well.
                EXPECT_EQ(st.st_mode & 07777, want) << e.name << " under umask 0" << std::oct << mask;
            }
        }
    }
}

TEST(SevenZipExtractor, ReplacesOldFilesWithoutWritingThroughTheirLinks) {
    test::TempFolder temp;
    const fs::path out = temp.Path() / "out";
    fs::create_directories(out / "data");
    std::ofstream(temp.Path() / "outside.txt") << "keep";
    // A second unpack over an earlier one whose file became a link to something outside.
    fs::create_symlink(temp.Path() / "outside.txt", out / "data/index.json");
    // A hard link shares its content with outside.txt, so truncating and rewriting hard.json in
    // place would change both. "keep" survives only if the old name is replaced by a new file.
    fs::create_hard_link(temp.Path() / "outside.txt", out / "data/hard.json");
    const fs::path archive = temp.Path() / "data.7z";
    test::WriteLibarchive7z(archive, {{"data/index.json", "new"}, {"data/hard.json", "new too"}});

    std::atomic<int> progress{0};
    ASSERT_EQ(ExtractArchive(archive, out, progress), ExtractResult::Ok);
    EXPECT_EQ(test::ReadAll(temp.Path() / "outside.txt"), "keep");
    EXPECT_FALSE(fs::is_symlink(out / "data/index.json"));
    EXPECT_EQ(test::ReadAll(out / "data/index.json"), "new");
    EXPECT_EQ(test::ReadAll(out / "data/hard.json"), "new too");
}

TEST(SevenZipExtractor, AFullDiskIsToldApartFromOtherWriteFailures) {
    test::TempFolder temp;
    const fs::path archive = temp.Path() / "data.7z";
    test::WriteLibarchive7z(archive,
                            {{"data/small.json", "{}"}, {"data/big.json", std::string(64 << 10, 'b')}});
    LogCapture log;
    std::atomic<int> progress{0};
    {
        // The limit of 16 KiB leaves room for the 2 bytes of small.json but not for the 64 KiB of
        // big.json. It is lifted at the end of this block, before the next part writes.
        test::FileSizeLimit full(16 << 10);
        EXPECT_EQ(ExtractArchive(archive, temp.Path() / "out", progress), ExtractResult::NoSpace);
    }
    EXPECT_TRUE(log.Contains("could not be written", LogLevel::Error));
    // A file where a folder must go is not a full disk.
    std::ofstream(temp.Path() / "blocked") << "x";
    EXPECT_EQ(ExtractArchive(archive, temp.Path() / "blocked", progress), ExtractResult::WriteFailed);
}

TEST(SevenZipExtractor, StopsWhenAsked) {
    test::TempFolder temp;
    const fs::path archive = temp.Path() / "data.7z";
    test::WriteLibarchive7z(archive, {{"data/a.json", "{}"}, {"data/b.json", "{}"}});
    std::stop_source stop;
    // Stopping before the call makes the outcome independent of timing: no entry may be unpacked,
    // so progress stays at 0.
    stop.request_stop();
    std::atomic<int> progress{0};
    EXPECT_EQ(
        ExtractArchive(archive, temp.Path() / "out", progress, {.threads = 1, .stop = stop.get_token()}),
        ExtractResult::Stopped);
    EXPECT_EQ(progress.load(), 0);
}

}  // namespace
}  // namespace el
