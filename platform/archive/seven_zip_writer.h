#pragma once
// Writes a 7z archive in LZMA2 blocks of about `blockSize` unpacked bytes each. Several blocks let
// the game unpack on several threads; libarchive's own 7z writer makes a single block.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace el {

struct SevenZipEntry {
    std::string name;  // path inside the archive, "/" between folders
    bool folder = false;
    std::string data;  // file content
};

struct SevenZipWriteOptions {
    int level = 6;  // LZMA2 preset 0-9
    std::size_t blockSize = std::size_t{2} << 20;
    unsigned threads = 0;  // 0: one per core
};

// Entries are stored in the given order (folders may come anywhere). False, with the reason in
// error, when the archive could not be made; no partial file is left behind.
bool WriteSevenZip(const std::filesystem::path& archive, const std::vector<SevenZipEntry>& entries,
                   const SevenZipWriteOptions& options = {}, std::string* error = nullptr);

}  // namespace el
