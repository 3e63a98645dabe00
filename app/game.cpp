// The game's run: the command line, the platform backend, the engine with its UI and tween systems
// and the stand-in services, the scenes, and the frames from the splash screen on.
#include "app/game.h"

#include <cstdio>
#include <memory>

#include "app/app_host.h"
#include "app/app_scenes.h"
#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/log_file.h"
#include "platform/kit/tween_system.h"
#include "platform/net/http_client.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/audio_ads.h"
#include "platform/sdk/ads/big_native_ads.h"
#include "platform/sdk/ads/mediation_views.h"
#include "platform/sdk/ads/mobile_ads.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/attribution_service.h"
#include "platform/sdk/consent_service.h"
#include "platform/sdk/device_services.h"
#include "platform/sdk/local_notifications.h"
#include "platform/sdk/localization.h"
#include "platform/sdk/network_reachability.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"
#include "platform/sdk/store_review.h"
#include "platform/store/folders.h"
#include "platform/store/preference_store.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/ui_system.h"
#include "services/analytics/adjust_manager.h"
#include "shell/helpers/ui_art.h"

namespace el {

// The order of the locals matters: each is built from those above it, and they are destroyed in
// reverse when the function returns.
int RunGame(int argc, const char* const* argv, const GameHooks& hooks) {
    AppOptions options = ParseAppOptions(argc, argv);
    // Errors are checked before help and version, so a line with both --help and an unknown option
    // prints the error and returns 2. Each error gets its own line, so one run shows them all.
    if (!options.errors.empty()) {
        for (const auto& error : options.errors)
            std::fprintf(stderr, "elementaria: %s\n", error.c_str());
        std::fputs(AppUsage().c_str(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(AppUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", AppVersion().c_str());
        return 0;
    }

    // argc can be 0, and then there is no argv[0] to read.
    Folders folders = Folders::Resolve(options.packageDir, options.dataDir,
                                       FolderEnvironment::Current(argc > 0 ? argv[0] : nullptr));
    // Has to come before the log file, which is placed under the data folder.
    if (!folders.CreateDataDir())
        return 1;
    LogFile logFile(folders.DataDir() / "logs");
    Settings settings = Settings::Load(Settings::FileIn(folders.PackageDir()));
    // Overrides go in before any service reads the settings, so the backend-independent services
    // below and the copy in AppServices all see the same values.
    ApplySettingOverrides(options, settings);

    std::unique_ptr<backend::Backend> platform;
    if (options.headless) {
        platform = backend::Backend::CreateHeadless(1080, 1920, folders.PackageDir());
    } else {
        backend::BackendOptions backendOptions;
        backendOptions.packageRoot = folders.PackageDir();
        platform = backend::Backend::Create(backendOptions);
    }
    if (!platform)
        return 1;
    // Asked for before the first frame, because the picture is saved only after the frame loop has
    // ended.
    if (options.screenshot)
        platform->renderer().SetKeepLastFrame(true);

    std::unique_ptr<SaveStore> store = SaveStore::Open(folders.SaveStoreFile());
    UiArt art(&platform->textures());
    Localization localization(folders.PackageDir() / "i18n");

    // Declared ahead of the timer, the HTTP client and the remote configuration, which all take
    // its main queue.
    Engine engine;
    // The stand-ins answer on the engine's clock when headless, so a run is the same every time.
    SdkTimer timer(engine.mainQueue(), options.headless ? SdkTimer::Mode::Manual : SdkTimer::Mode::RealTime);
    HttpClient http(engine.mainQueue());
    AnalyticsService analytics(timer, settings, folders.DataDir());
    AttributionService attribution(folders.DataDir());
    // Not used by name again; it is a local so that it stays in place until the run returns.
    AdjustManager::Installation attributionLink(attribution, AdjustManager::Tokens::From(settings));
    NetworkReachability reachability(settings);
    ConsentService consent(timer, settings, folders.DataDir());
    RemoteConfigService remoteConfig(engine.mainQueue(), http, settings, folders.DataDir());
    DeviceServices device(settings);
    device.SetQuitHandler([&engine] { engine.RequestQuit(); });
    StoreReview review(timer, settings);
    LocalNotifications notifications(timer, settings, folders.DataDir());
    PreferenceStore preferences(folders.DataDir() / "preferences.json");
    AdNetworks adNetworks(timer, settings);

    // Goes with the timer's Manual mode above: both are chosen by the same headless flag and must
    // change together.
    if (options.headless)
        engine.AddSystem(std::make_shared<SdkClockSystem>(timer));
    // A window keeps its picture while nothing changes; headless runs draw every frame.
    auto unchanged = options.headless ? nullptr : std::make_shared<UnchangedFrameSystem>();
    if (unchanged)
        engine.AddSystem(unchanged);
    // The frame system gets a plain pointer, null when headless; the local shared pointer keeps
    // the object alive through the frame loop.
    engine.AddSystem(std::make_shared<AppFrameSystem>(*platform, unchanged.get()));
    ui::UiSystem& ui = ui::UiSystem::Install(engine);
    ui::ConnectBackend(ui, *platform, {.pollInput = false});
    TweenSystem::Of(engine);

    // The scene builders keep a reference to this struct, so it stays a local of the whole run.
    // Its settings are a copy: a later change to the local settings would not reach the scenes.
    AppServices services;
    services.store = store.get();
    services.settings = settings;
    services.packageDir = folders.PackageDir();
    services.dataDir = folders.DataDir();
    services.analytics = &analytics;
    services.attribution = &attribution;
    services.reachability = &reachability;
    services.consent = &consent;
    services.remoteConfig = &remoteConfig;
    services.adNetworks = &adNetworks;
    services.audio = platform->audio();
    services.haptics = &platform->haptics();
    services.art = &art;
    services.http = &http;
    services.device = &device;
    services.review = &review;
    services.notifications = &notifications;
    services.preferences = &preferences;
    services.localization = &localization;
    // Filled by position, so the order here must match the fields of AdFormatServices.
    services.adFormats = {&adNetworks.Get("mediation").Use<MediationViews>(),
                          &adNetworks.Get("mobile_ads").Use<MobileAdsService>(),
                          &adNetworks.Get("big_native").Use<BigNativeAdsService>(),
                          &adNetworks.Get("audio_ads").Use<AudioAdsService>(),
                          &consent,
                          &reachability,
                          &art,
                          &localization};
    services.adFormats.mediation->SetScreenDensity(
        static_cast<float>(settings.GetDouble("ads.screen_density", 2.625)));
    services.adFormats.ReadIds(settings);
    // The audio pointer may be null; the ad then plays no sound. It is captured by value, so the
    // callback does not depend on this scope's variables.
    services.adFormats.audio->playSound = [audio = platform->audio()] {
        if (audio != nullptr)
            audio->PlayEffect("sfx_audio_ad");
    };
    services.adFormats.screenWidthPixels = static_cast<float>(platform->renderer().outputSize().x);
    // Tested with Has so that the optional stays empty without the setting, while a value of 0
    // still counts as a hold. With 0.4, HeldProgressSource reports a real 0.25 as 0.25 and a real
    // 0.9 as 0.4.
    if (settings.Has("debug.splash_hold_progress"))
        services.splashHoldProgress = static_cast<float>(settings.GetDouble("debug.splash_hold_progress"));
    services.remoteTable =
        RemoteVariableInfoSO::Load(folders.PackageDir() / RemoteVariableInfoSO::kPackagePath);
    // The services are complete by now, and the scene names must be registered before the splash
    // is loaded by name.
    RegisterAppScenes(engine, services);
    engine.LoadScene(kSplashScene);
    if (hooks.started)
        hooks.started(engine, *platform, services);

    // A headless run has no window to close, so 0 becomes 600 frames, which is 10 seconds at
    // kHeadlessDelta. A given count such as 30 is kept, and a windowed run keeps 0.
    int frames = options.frames;
    if (options.headless && frames == 0)
        frames = AppOptions::kHeadlessFrames;
    RunFrames(engine, options.headless ? nullptr : platform.get(), frames);

    // A screenshot that cannot be written makes the whole run return 1, even when every frame ran.
    if (options.screenshot) {
        if (!platform->renderer().SaveScreenshot(*options.screenshot)) {
            Log::Error("Screenshot could not be written: " + options.screenshot->string());
            return 1;
        }
        Log::Info("Screenshot written: " + options.screenshot->string());
    }
    // Done while both sides still exist; on return the engine is destroyed before the platform,
    // which was declared earlier.
    ui::DisconnectBackend(ui);
    return 0;
}

}  // namespace el
