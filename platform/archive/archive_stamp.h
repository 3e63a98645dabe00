#pragma once
// A short text that changes whenever an archive's content changes: the 7z start header holds the
// checksum of the directory, and the directory holds every file's checksum. Cheap enough to read
// on every start.
#include <filesystem>
#include <string>

namespace el {

// Empty when the file cannot be read or is not a 7z archive.
std::string ArchiveStamp(const std::filesystem::path& archive);

}  // namespace el
