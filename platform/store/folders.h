#pragma once
// Where the game finds its app package (read-only assets) and keeps its persistent data.
#include <filesystem>
#include <optional>
#include <string>

namespace el {

// What the folders are derived from; Current() reads the running process and its environment.
struct FolderEnvironment {
    std::filesystem::path executable;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::filesystem::path sourceAssets;  // the source tree's assets, a developer fallback

    static FolderEnvironment Current(const char* argv0 = nullptr);
};

class Folders {
public:
    // The folders given (on the command line; relative ones are taken from the working folder), each
    // missing one found from the environment.
    static Folders Resolve(const std::optional<std::filesystem::path>& packageDir,
                           const std::optional<std::filesystem::path>& dataDir,
                           const FolderEnvironment& environment);

    const std::filesystem::path& PackageDir() const { return packageDir_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    // Creates the data folder if needed; false (and an error line) when it cannot be made.
    bool CreateDataDir() const;

    std::filesystem::path SaveStoreFile() const { return dataDir_ / "save.db"; }
    std::filesystem::path PreferencesFile() const { return dataDir_ / "preferences.json"; }

private:
    std::filesystem::path packageDir_;
    std::filesystem::path dataDir_;
};

}  // namespace el
