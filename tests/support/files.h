#pragma once
// The folders and files tests read: the source tree (shipped assets, fixtures), the build tree, and
// whole files as bytes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace el::test {

// The source tree's root (the shared test main sets it), else the working folder.
inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("EL_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// The build tree's root (the shared test main sets it), else the working folder.
inline std::filesystem::path BinaryDir() {
    const char* dir = std::getenv("EL_BINARY_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// A folder under the build tree for what tests write to look at (PNGs), made when missing.
inline std::filesystem::path OutputDir(const std::string& subfolder) {
    const char* dir = std::getenv("EL_BINARY_DIR");
    auto out = (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / "test-output" /
               subfolder;
    std::filesystem::create_directories(out);
    return out;
}

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file with these bytes; false when it cannot be written.
inline bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

}  // namespace el::test
