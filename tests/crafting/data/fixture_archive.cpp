/*
 * Builds a 7z archive from the fixture files on disk with a map of changes laid over them: entry
 * names are gathered first, then each becomes changed text, the file's own bytes or nothing.
 */
#include "tests/crafting/data/fixture_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/archive/seven_zip_writer.h"
#include "tests/support/files.h"

namespace el::test {
namespace fs = std::filesystem;

fs::path FixtureDir() {
    return SourceDir() / "tests/crafting/data/fixtures";
}

void WriteFixtureArchive(const fs::path& archive, const FixtureChanges& changes) {
    std::vector<SevenZipEntry> entries{{"data", true, ""}, {"data/chunks", true, ""}};
    std::vector<std::string> names{"data/index.json"};
    for (int i = 0; i < 3; ++i)
        names.push_back("data/chunks/chunk-" + std::to_string(i) + ".json");
    // Names the fixture does not have are added as well, even one such as "../escape.json".
    for (const auto& [name, content] : changes) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    for (const auto& name : names) {
        const auto change = changes.find(name);
        if (change != changes.end()) {
            // A nullopt drops the entry: it is skipped without a look at the disk.
            if (change->second)
                entries.push_back({name, false, *change->second});
            continue;
        }
        // "data/chunks/chunk-1.json" becomes "chunks/chunk-1.json" under the fixture folder.
        const fs::path file = FixtureDir() / fs::path(name).lexically_relative("data");
        ASSERT_TRUE(fs::exists(file)) << file;
        entries.push_back({name, false, ReadFile(file)});
    }
    std::string error;
    ASSERT_TRUE(WriteSevenZip(archive, entries, {.level = 1, .blockSize = 256}, &error)) << error;
}

}  // namespace el::test
