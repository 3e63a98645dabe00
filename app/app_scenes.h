#pragma once
// The game's scenes, built by code: "Splash" (the app-wide services and the splash screen), "Main"
// (the home screen and the board) and "Explore" (an explore game).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ads/ad_formats.h"
#include "platform/sdk/settings.h"
#include "shell/remote/remote_variable_table.h"

namespace el {

class AdNetworks;
class AnalyticsService;
class AttributionService;
class CanvasSplashController;
class ConsentService;
class DeviceServices;
class Engine;
class HttpClient;
class LocalNotifications;
class Localization;
class NetworkReachability;
class PreferenceStore;
class RemoteConfigService;
class SaveStore;
class Scene;
class StoreReview;
class UiArt;
namespace backend {
class Audio;
class Haptics;
}  // namespace backend

// What the scenes are built from; everything here outlives the engine's scenes. Null services
// mean the run has none (tests leave out what they do not look at).
struct AppServices {
    SaveStore* store = nullptr;
    Settings settings;
    std::filesystem::path packageDir;
    std::filesystem::path dataDir;
    AnalyticsService* analytics = nullptr;
    AttributionService* attribution = nullptr;
    NetworkReachability* reachability = nullptr;  // the overlay and the analytics events' connection
    ConsentService* consent = nullptr;
    RemoteConfigService* remoteConfig = nullptr;
    AdNetworks* adNetworks = nullptr;  // the ad networks' stand-ins
    backend::Audio* audio = nullptr;
    backend::Haptics* haptics = nullptr;
    UiArt* art = nullptr;
    HttpClient* http = nullptr;  // element pictures, the services' requests
    DeviceServices* device = nullptr;
    StoreReview* review = nullptr;
    LocalNotifications* notifications = nullptr;
    PreferenceStore* preferences = nullptr;
    Localization* localization = nullptr;  // the UI-text library; element names follow its language
    RemoteVariableInfoSO remoteTable;
    unsigned unpackThreads = 0;
    // The banner, MREC, native and audio ads' networks and ids (null networks: none this run).
    AdFormatServices adFormats;
    // Developer aid: the splash shows the data load standing still at this share (screenshots).
    std::optional<float> splashHoldProgress;
};

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainScene = "Main";
inline constexpr const char* kExploreScene = "Explore";

// Registers the three scenes; `services` must outlive the engine's scenes.
void RegisterAppScenes(Engine& engine, AppServices& services);

// The first scene: the app-wide services (kept across scene loads) and the splash screen.
void BuildSplashScene(Scene& scene, AppServices& services);
// Builds of screens that may wait for a later frame (see SplashController::buildBehind).
using LaterBuilds = std::vector<std::function<void()>>;
// The platform services of the first scene: the page dialog, store review, feedback, reminders,
// the client framework and the no-internet overlay (services left null are left out). With
// `later`, the reminders' card and (while online) the no-internet overlay are built from there
// instead of at once.
void AddPlatformServices(Scene& scene, AppServices& services, LaterBuilds* later = nullptr);
// The splash screen's canvas: the title over the starting elements, the status line, the progress
// bar and the data error popup.
CanvasSplashController& BuildSplashCanvas(Scene& scene, UiArt& art);
// The board and the owned-element list under a header with the coin balance, in the game's art
// (plain colours without textures). Connects the element language to `services.localization`.
void BuildMainScene(Scene& scene, AppServices& services);
// An explore game: the chosen theme on the shared board (explore/explore_builders.h).
void BuildExploreScene(Scene& scene, AppServices& services);

}  // namespace el
