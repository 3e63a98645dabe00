#pragma once
#include "tests/support/temp_folder.h"
// Builds small 7z archives with libarchive's own writer, hostile ones included.
#include <filesystem>
#include <string>
#include <vector>

namespace el::test {

struct RawEntry {
    enum class Kind { File, Folder, Symlink, Hardlink };
    std::string name;
    std::string data;  // file content, or the link target
    Kind kind = Kind::File;
};

void WriteLibarchive7z(const std::filesystem::path& archive, const std::vector<RawEntry>& entries);

std::string ReadAll(const std::filesystem::path& file);

}  // namespace el::test
