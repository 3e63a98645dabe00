/*
 * Finds out at start whether the network answers, then asks a server for the latest app version
 * or, if the settings demand a connection, shows the connection page. Start launches Initialize,
 * which loads the settings, waits for the probe and hands over to GetAppConfig when online. The
 * server's reply goes through ParseGameAdResponse and IsUpdate before the update page is shown.
 * The other methods open dialogs on request and run delayed calls.
 */
#include "services/client/quorvan_manager.h"

#include <chrono>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http_async.h"
#include "platform/sdk/device_services.h"
#include "platform/ui/ui_system.h"
#include "services/client/connection_handler.h"
#include "services/client/game_utils.h"

namespace el {

std::optional<GameAdResponse> ParseGameAdResponse(const nlohmann::json& reply) {
    // Read as 64 bits first, so that 3000000000 is refused instead of wrapping to a negative
    // number. A value written as 5.0 is not an integer and is refused too.
    auto whole32 = [](const nlohmann::json& v) -> std::optional<std::int32_t> {
        if (!v.is_number_integer())
            return std::nullopt;
        auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(n);
    };
    if (!reply.is_object())
        return std::nullopt;
    auto code = reply.find("code");
    if (code == reply.end() || !whole32(*code))
        return std::nullopt;
    GameAdResponse out;
    out.code = *whole32(*code);
    auto data = reply.find("data");
    // A reply without data is still valid: the code is kept and data stays empty.
    if (data == reply.end() || data->is_null())
        return out;
    if (!data->is_object())
        return std::nullopt;
    GameAdData d;
    // These texts are optional; one that is missing or not a string leaves its field as it was.
    for (auto [key, field] :
         {std::pair{"ad_type", &d.ad_type}, std::pair{"ad_game_id", &d.ad_game_id},
          std::pair{"ad_fullscreen_id", &d.ad_fullscreen_id}, std::pair{"ad_reward_id", &d.ad_reward_id}})
        if (auto it = data->find(key); it != data->end() && it->is_string())
            *field = it->get<std::string>();
    // Unlike the texts, the version is required once data is present, and without it the whole
    // reply is rejected.
    auto version = data->find("version_code");
    if (version == data->end() || !whole32(*version))
        return std::nullopt;
    d.version_code = *whole32(*version);
    out.data = d;
    return out;
}

// The version must be strictly higher: with 12 installed, 12 is no update and 13 is. Zero never
// counts as one, whatever is installed.
bool IsUpdate(const GameAdResponse& reply, int installedVersionCode) {
    return reply.code == QuorvanServerConfig::SUCCESS_CODE && reply.data.has_value() &&
           reply.data->version_code != 0 && reply.data->version_code > installedVersionCode;
}

QuorvanManager::QuorvanManager(Services services) : services_(std::move(services)) {
    isDontDestroyOnLoad = true;
}

void QuorvanManager::OnAwake() {}

int QuorvanManager::versionCode() const {
    return DeviceServices::VersionCode();
}

void QuorvanManager::Start() {
    // A second manager that is not the current instance does not repeat the start sequence.
    if (Instance() == this)
        StartCoroutine(Initialize());
}

void QuorvanManager::Update() {
    if (!m_TestMode)
        return;
    ui::UiSystem* ui = ui::UiSystem::Find(engine());
    if (ui == nullptr)
        return;
    if (ui->GetKeyDown(ui::KeyCode::A))
        ShowRatePopup();
    if (ui->GetKeyDown(ui::KeyCode::S))
        ShowUpdatePopup();
}

void QuorvanManager::ShowUpdatePopup() {
    GameUtils::ShowDialog(engine(), PopupController::PopupType::UPDATE);
}

void QuorvanManager::ShowRatePopup() {
    GameUtils::ShowDialog(engine(), PopupController::PopupType::RATE);
}

void QuorvanManager::ShowMessageDialog() {
    GameUtils::ShowDialog(engine(), PopupController::PopupType::SIMPLE);
}

void QuorvanManager::ExcuteFunction(std::function<void()> function, float delayTime) {
    StartCoroutine(Delayed(std::move(function), delayTime));
}

// The function is taken by value so that it lives in the coroutine across the wait; a reference
// could dangle. An empty one is skipped.
Co<> QuorvanManager::Delayed(std::function<void()> function, float delayTime) {
    co_await WaitSeconds{delayTime};
    if (function)
        function();
}

Co<> QuorvanManager::Initialize() {
    std::optional<QuorGameConfig> settings =
        GameUtils::LoadSDKSettings(services_.dataDir, services_.packageDir);

    // Offline until proven otherwise: no HTTP service, no endpoint and a failed probe all leave
    // this false.
    bool online = false;
    if (services_.http != nullptr) {
        std::string culture = services_.device != nullptr ? services_.device->UiCultureName() : "";
        std::string url = ConnectionHandler::ProbeEndpoint(services_.settings, culture);
        int timeout = static_cast<int>(services_.settings.GetInt("client_framework.probe_timeout_ms", 10000));
        if (url.empty()) {
            Log::Warning("No probe endpoint set, counted offline: client_framework.probe_endpoints");
        } else {
            HttpResponse reply =
                co_await ConnectionHandler::CheckForInternetConnection(*services_.http, timeout, url);
            online = reply.Ok();
        }
    }

    // online is true only after a reply through services_.http, which is why GetAppConfig uses
    // that pointer without a check. If the settings came back as nothing, no connection page is
    // shown.
    if (online)
        StartCoroutine(GetAppConfig());
    else if (settings && settings->isInternetConnectionRequired)
        GameUtils::ShowDialog(engine(), PopupController::PopupType::CONNECTION_REQUIRED);

    // Runs online or offline, and does not wait for the update check.
    if (services_.notificationInitialize)
        services_.notificationInitialize();
    // Marks the end of this sequence only; GetAppConfig may still be waiting for its reply.
    initialized_ = true;
}

Co<> QuorvanManager::GetAppConfig() {
    std::string base = services_.settings.GetString("client_framework.server_base");
    // Checked before the request is built, so nothing is sent to an address that fails the test.
    if (base.empty() || !IsTrustedEndpoint(base)) {
        Log::Error("Server address is missing or not https, no update check: client_framework.server_base");
        OnAdLoaded.Invoke();
        co_return;
    }
    currentRequest_ = base + QuorvanServerConfig::GAME_ADS_CONFIG_PATH;
    nlohmann::json body = {{"package_name", services_.device != nullptr ? services_.device->PackageId() : ""},
                           {"platform_name", platform()}};
    HttpOptions options;
    // A hung server must not hold the request for ever.
    options.timeout =
        std::chrono::milliseconds(services_.settings.GetInt("client_framework.request_timeout_ms", 30000));
    // Limits the reply to 64 KiB.
    options.maxBodyBytes = 64 * 1024;
    options.tag = "Game config request";
    Log::Info("Body: " + body.dump(4));
    HttpResponse reply = co_await PostJsonAsync(*services_.http, currentRequest_, body, std::move(options));
    if (!reply.Ok()) {
        // Fired on failure as well, so the event means that the check is over, not that a reply
        // arrived.
        OnAdLoaded.Invoke();
        Log::Error("Game config request failed: " + std::string(HttpErrorName(reply.error)) + " " +
                   reply.message);
        co_return;
    }
    std::optional<GameAdResponse> parsed = ParseGameAdResponse(reply.json);
    if (!parsed) {
        OnAdLoaded.Invoke();
        Log::Error("Game config reply is not the expected shape: " + std::to_string(reply.body.size()) +
                   " bytes");
        co_return;
    }
    Log::Info("Game config reply: " + reply.json.dump(4));
    // The page is requested before the event fires, so listeners run after that decision.
    if (IsUpdate(*parsed, versionCode()))
        ShowUpdatePopup();
    OnAdLoaded.Invoke();
}

}  // namespace el
