#pragma once
// The client framework's local settings: the reminder's title and text and whether the game needs a
// connection. Read from "/settings.quorvan" in the data folder when present (never written), else
// from the package's "QuorGameConfig" resource over the built-in defaults.
#include <filesystem>
#include <optional>
#include <string>

namespace el {

struct QuorGameConfig {
    std::string notificationTitle = "We miss you, hero";
    std::string notificationDesc = "Come back and fight!!";
    bool isInternetConnectionRequired = false;
};

// The package resource "QuorGameConfig" (config/quor_game_config.json), with its own defaults.
struct QuorGameConfigSO {
    static constexpr const char* kPackagePath = "config/quor_game_config.json";

    std::string notificationTitle = "We miss you!";
    std::string notificationDesc = "Come back! Come back! Come back!";
    bool isInternetConnectionRequired = false;
    std::string SDKVersion = "v0.1.6.7";

    // Nothing when the resource is absent or damaged (logged).
    static std::optional<QuorGameConfigSO> Load(const std::filesystem::path& packageDir);
};

namespace PrefsConfig {
inline constexpr const char* PLAYER_DATA = "/player.quorvan";
inline constexpr const char* QUOR_SETTINGS = "/settings.quorvan";
inline constexpr const char* PLATFORM_ANDROID = "Android";
inline constexpr const char* PLATFORM_IOS = "iOS";
inline constexpr const char* PLATFORM_WEB = "Web";
inline constexpr int MINIMUM_RATE_SUBMIT = 4;
}  // namespace PrefsConfig

}  // namespace el
