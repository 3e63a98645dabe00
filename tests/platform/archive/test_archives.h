#pragma once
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

// A fresh, empty folder under the system temp folder, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadAll(const std::filesystem::path& file);

}  // namespace el::test
