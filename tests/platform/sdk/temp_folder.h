#pragma once
// A fresh folder per test under the system's temporary folder, removed afterwards.
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace el::test {

// The source tree's folder, for tests that read the shipped assets.
inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("EL_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(".");
}

}  // namespace el::test
