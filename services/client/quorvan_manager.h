#pragma once
// Hosts the maker's client framework for the run: on its first frame the start sequence reads the
// framework settings, probes the internet without holding up the frames, asks the maker's server
// for the app's configuration when online (a newer version opens the update message) or shows the
// connection-required message when offline and the settings ask for it, and last starts the
// framework's daily reminder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/net/http_types.h"
#include "platform/sdk/settings.h"
#include "services/client/popup_controller.h"
#include "services/client/quor_game_config.h"
#include "shell/state/singleton.h"

namespace el {

class DeviceServices;
class HttpClient;

namespace QuorvanServerConfig {
inline constexpr const char* GAME_ADS_CONFIG_PATH = "/game-ads";
inline constexpr int SUCCESS_CODE = 200;
inline constexpr int ERROR_CODE = 500;
}  // namespace QuorvanServerConfig

// The fields of the server's reply the game reads.
struct GameAdData {
    std::string ad_type, ad_game_id, ad_fullscreen_id, ad_reward_id;
    std::int32_t version_code = 0;
};
struct GameAdResponse {
    std::int32_t code = 0;
    std::optional<GameAdData> data;
};
// Nothing for a reply that is not the expected shape (a missing or mistyped code, a data member
// that is not an object, a version that is not a whole 32-bit number).
std::optional<GameAdResponse> ParseGameAdResponse(const nlohmann::json& reply);
// Only a server version above the installed one is an update.
bool IsUpdate(const GameAdResponse& reply, int installedVersionCode);

class QuorvanManager : public Singleton<QuorvanManager> {
public:
    struct Services {
        HttpClient* http = nullptr;        // no probe and no request without it
        DeviceServices* device = nullptr;  // culture, version, package id
        Settings settings;
        std::filesystem::path dataDir;
        std::filesystem::path packageDir;
        // The framework's reminder step, run last.
        std::function<void()> notificationInitialize;
    };
    explicit QuorvanManager(Services services);

    // --- scene data
    bool m_TestMode = false;

    // Raised when the server exchange has ended, with or without success.
    Event<> OnAdLoaded;

    void ShowUpdatePopup();
    void ShowRatePopup();
    void ShowMessageDialog();
    // Calls `function` on this object's main loop `delayTime` seconds from now.
    void ExcuteFunction(std::function<void()> function, float delayTime);

    std::string platform() const { return PrefsConfig::PLATFORM_ANDROID; }
    int versionCode() const;
    bool Initialized() const { return initialized_; }
    // The address of the last server request ("" before it).
    const std::string& currentRequest() const { return currentRequest_; }

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;

private:
    Co<> Initialize();
    Co<> GetAppConfig();
    Co<> Delayed(std::function<void()> function, float delayTime);

    Services services_;
    std::string currentRequest_;
    bool initialized_ = false;
};

}  // namespace el
