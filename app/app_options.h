#pragma once
// The game's command line, read in one place: the host's options and the two folders.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace el {

class Settings;

struct AppOptions {
    bool headless = false;
    int frames = 0;  // 0: until the window is closed (headless: kHeadlessFrames)
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> packageDir;
    std::optional<std::filesystem::path> dataDir;
    // --setting key=value: a build setting changed for this run (a JSON value, else a text).
    std::vector<std::pair<std::string, std::string>> settings;
    bool help = false;
    bool version = false;
    std::vector<std::string> errors;  // one line per option that is wrong or unknown

    static constexpr int kHeadlessFrames = 600;
    static constexpr double kHeadlessDelta = 1.0 / 60.0;
};

AppOptions ParseAppOptions(int argc, const char* const* argv);
// What --help prints, and what a wrong command line is answered with.
std::string AppUsage();
std::string AppVersion();
void ApplySettingOverrides(const AppOptions& options, Settings& settings);

}  // namespace el
