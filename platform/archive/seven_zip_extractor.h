#pragma once
// Unpacks a whole 7z archive into a folder, keeping its paths. Entries that would land outside
// the folder (absolute paths, "..", links leading out) are refused and end the unpack.
#include <atomic>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace el {

enum class ExtractResult : int {
    Ok = 1,  // every entry is on disk
    OpenFailed = 2,
    Damaged = 3,
    UnsafeEntry = 4,
    WriteFailed = 5,
    Stopped = 6,
    Missing = 7,  // an entry asked for by name is not in the archive
    NoSpace = 8,  // the disk (or the quota) is full
};

std::string_view ToString(ExtractResult result);

struct ExtractOptions {
    // Worker threads; archives made of several blocks unpack one block per thread.
    unsigned threads = 1;
    std::stop_token stop;
};

// Number of entries (files and folders) listed in the archive, read from its headers only;
// -1 when the archive cannot be read.
int CountArchiveEntries(const std::filesystem::path& archive);

// Adds one to progress for each entry written. The folder is created when missing.
ExtractResult ExtractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                             std::atomic<int>& progress, const ExtractOptions& options = {});

// Writes only the named entries (archive paths), on the calling thread; the rest are skipped.
ExtractResult ExtractEntries(const std::filesystem::path& archive, const std::filesystem::path& folder,
                             const std::vector<std::string>& names);

}  // namespace el
