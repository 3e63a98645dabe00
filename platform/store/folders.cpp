/*
 * Settles the package folder and the data folder: a given path wins, otherwise the defaults are
 * derived from a FolderEnvironment. Current collects the process facts into that struct, and
 * Resolve works from the struct it is handed, so other values can be passed in. Resolve creates
 * nothing; CreateDataDir has to run before files are written to the data folder.
 */
#include "platform/store/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/log.h"

#ifndef EL_SOURCE_ASSETS_DIR
#define EL_SOURCE_ASSETS_DIR ""
#endif

namespace el {
namespace {

// Copies the value, since the storage behind getenv may change later. Unset gives nothing while
// set but empty gives an empty text, so callers test for both.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

bool IsDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// The path is tidied as text, "/a/./b/../c" to "/a/c", without resolving links. If the working
// folder cannot be read, the path stays relative.
std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

std::filesystem::path DefaultDataDir(const FolderEnvironment& environment) {
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (environment.xdgDataHome && !environment.xdgDataHome->empty() &&
        std::filesystem::path(*environment.xdgDataHome).is_absolute()) {
        return std::filesystem::path(*environment.xdgDataHome) / "elementaria";
    }
    // With a home of /home/player this gives /home/player/.local/share/elementaria.
    if (environment.home && !environment.home->empty()) {
        return std::filesystem::path(*environment.home) / ".local" / "share" / "elementaria";
    }
    Log::Warning("No home folder, keeping data in: .elementaria");
    return Absolute(".elementaria");
}

// For /opt/game/bin/app the order is /opt/game/bin/assets, /opt/game/share/elementaria, then
// sourceAssets. The first one that is a folder wins.
std::filesystem::path DefaultPackageDir(const FolderEnvironment& environment) {
    const auto exeDir = environment.executable.parent_path();
    std::vector<std::filesystem::path> candidates;
    if (!exeDir.empty()) {
        candidates.push_back(exeDir / "assets");
        candidates.push_back(exeDir.parent_path() / "share" / "elementaria");
    }
    candidates.push_back(environment.sourceAssets);
    for (const auto& candidate : candidates) {
        if (IsDirectory(candidate))
            return candidate.lexically_normal();
    }
    // The list is not empty here, since sourceAssets is added in any case.
    auto fallback = candidates.front().lexically_normal();
    Log::Error("App package folder not found, looking in: " + fallback.string());
    return fallback;
}

}  // namespace

FolderEnvironment FolderEnvironment::Current(const char* argv0) {
    FolderEnvironment environment;
    std::error_code ec;
    // On Linux this link names the running binary whatever the working folder is. argv0 serves
    // just when the link cannot be read.
    environment.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 != nullptr)
        environment.executable = Absolute(argv0);
    environment.xdgDataHome = Environment("XDG_DATA_HOME");
    environment.home = Environment("HOME");
    if (!environment.home || environment.home->empty()) {
        // getpwuid returns storage that a later call may overwrite, so the folder is copied at
        // once.
        if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
            environment.home = std::string(user->pw_dir);
        }
    }
    environment.sourceAssets = EL_SOURCE_ASSETS_DIR;
    return environment;
}

Folders Folders::Resolve(const std::optional<std::filesystem::path>& givenPackage,
                         const std::optional<std::filesystem::path>& givenData,
                         const FolderEnvironment& environment) {
    std::optional<std::filesystem::path> packageDir;
    std::optional<std::filesystem::path> dataDir;
    // An empty path counts as not given.
    if (givenPackage && !givenPackage->empty())
        packageDir = Absolute(*givenPackage);
    if (givenData && !givenData->empty())
        dataDir = Absolute(*givenData);

    Folders folders;
    folders.packageDir_ = packageDir ? *packageDir : DefaultPackageDir(environment);
    folders.dataDir_ = dataDir ? *dataDir : DefaultDataDir(environment);
    // A given package folder that does not exist is reported but kept; the defaults are not tried
    // in its place.
    if (packageDir && !IsDirectory(*packageDir)) {
        Log::Error("App package folder does not exist: " + packageDir->string());
    }
    return folders;
}

bool Folders::CreateDataDir() const {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    // create_directories returns false for a folder that already exists, so the error code and a
    // fresh look at the disk decide instead.
    if (ec || !IsDirectory(dataDir_)) {
        Log::Error("Data folder could not be created: " + dataDir_.string() + " (" + ec.message() + ")");
        return false;
    }
    return true;
}

}  // namespace el
