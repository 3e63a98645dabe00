// The first scene: the app-wide services, kept across scene loads, and the splash screen.
#include "ads/ad_format_set.h"
#include "ads/ad_views_canvas.h"
#include "ads/admob_full_screen.h"
#include "ads/ads_builders.h"
#include "ads/ads_manager.h"
#include "app/app_scenes.h"
#include "app/data_loader_source.h"
#include "app/debug_popup_key.h"
#include "app/loading_screen.h"
#include "crafting/data/data_loader.h"
#include "explore/data_containter.h"
#include "home/language/translator.h"
#include "platform/backend/texture_cache.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/kit/ui_tweens.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/full_screen_ads.h"
#include "platform/sdk/network_reachability.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "services/analytics/adjust_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/event_tracking.h"
#include "services/client/game_utils.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/popups/popup_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/sound/background_music.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/startup/canvas_splash_controller.h"
#include "shell/startup/consent_form_view.h"
#include "shell/startup/data_error_popup.h"
#include "shell/startup/firebase_manager.h"
#include "shell/startup/gdpr_script.h"
#include "shell/startup/scene_loading.h"
#include "shell/startup/splash_controller.h"
#include "shell/state/game_manager.h"
#include "shell/state/keep_across_scenes.h"
#include "shell/state/save_notice.h"

namespace el {
namespace {

// Returns the builds of the app-wide screens nothing shows before "Main" is asked for: the opening
// ad's overlay, the full-screen test ad, the ad networks' views, the reminders' card, the
// no-internet overlay (while online) and the loading screen.
LaterBuilds AddServices(Scene& scene, AppServices& services) {
    // Filled in the order the builds are to run: ad overlays, ad views, reminder tray, no-internet
    // overlay, loading screen, with the optional ones left out. The closures capture `scene` and
    // `services` by reference, so both must still exist when the splash runs the queue.
    LaterBuilds later;
    Engine& engine = scene.engine();
    // Dereferenced without a test, so a store must be in place before this call, while
    // `adNetworks` and `consent` may be null.
    SaveStore& store = *services.store;

    auto& game = scene.CreateObject("GameManager").AddComponent<GameManager>(store);
    // Objects outlive a scene load in one of two ways here: components with their own
    // `isDontDestroyOnLoad` flag set it, and the other kept objects carry a KeepAcrossScenes
    // component.
    game.isDontDestroyOnLoad = true;
    GameManager::Links links;
    // The popup manager is looked up on each call because its object is created only further down.
    // A call made while there is none is dropped.
    links.changeCurrentPopup = [](const std::string& name, double delay) {
        if (PopupManager* popups = PopupManager::Instance())
            popups->ChangeCurrentPopup(name, static_cast<float>(delay));
    };
    links.showRateDialog = [&engine] { GameUtils::ShowDialog(engine, PopupController::PopupType::RATE); };
    // Measured afresh on each call, so a changed window size is picked up. Without a UI system the
    // caller gets a default ScreenMetrics.
    links.screen = [&engine] {
        ScreenMetrics metrics;
        if (ui::UiSystem* ui = ui::UiSystem::Find(engine)) {
            metrics.width = ui->screen().width;
            metrics.height = ui->screen().height;
            metrics.dpi = ui->screen().dpi;
        }
        return metrics;
    };
    game.SetLinks(std::move(links));

    auto& remoteObject = scene.CreateObject("RemoteConfigControl");
    remoteObject.AddComponent<KeepAcrossScenes>();
    // Takes only the address of `OnInitDone`, so this can be wired before the FirebaseManager
    // object below exists.
    remoteObject.AddComponent<RemoteConfigControl>(store, services.remoteTable, services.remoteConfig,
                                                   &FirebaseManager::OnInitDone);

    auto& analyticsObject = scene.CreateObject("FirebaseManager");
    analyticsObject.AddComponent<KeepAcrossScenes>();
    analyticsObject.AddComponent<FirebaseManager>(services.analytics);
    scene.CreateObject("EventTracking").AddComponent<EventTracking>(services.reachability);
    // Enabled before the service can report ready, so the run's user properties are set.
    auto& propertiesObject = scene.CreateObject("AnalyticsManager");
    propertiesObject.AddComponent<KeepAcrossScenes>();
    propertiesObject.AddComponent<AnalyticsManager>(services.analytics, store, &FirebaseManager::OnInitDone);

    auto& sound = scene.CreateObject("SoundFXManager")
                      .AddComponent<SoundFXManager>(store, services.audio, services.haptics);
    sound.isDontDestroyOnLoad = true;
    sound.sounds = SoundFXManager::DefaultSounds();
    auto& music = scene.CreateObject("BackgroundMusic").AddComponent<BackgroundMusic>(store, services.audio);
    music.isDontDestroyOnLoad = true;
    music.sounds = BackgroundMusic::DefaultSounds();

    scene.CreateObject("PopupManager").AddComponent<PopupManager>();

    // The element-name translator exists before the recipe data finishes loading: the loader hands
    // over to it.
    TranslatorSettings translatorSettings;
    translatorSettings.store = &store;
    translatorSettings.texts = services.localization;
    translatorSettings.http = services.http;
    // With an empty data directory the join would give the relative path "languages", which
    // depends on the working directory, so the setting keeps its default instead. A directory of
    // /data/el gives /data/el/languages.
    if (!services.dataDir.empty())
        translatorSettings.dataFolder = services.dataDir / "languages";
    translatorSettings.packageFolder = services.packageDir / "languages";
    translatorSettings.storageURL = services.settings.GetString("language.storage_url", "");
    auto& translator =
        scene.CreateObject("Translator").AddComponent<Translator>(std::move(translatorSettings));
    translator.isDontDestroyOnLoad = true;

    auto& dataObject = scene.CreateObject("DataLoader");
    dataObject.AddComponent<KeepAcrossScenes>();
    DataLoaderSettings dataSettings;
    dataSettings.packageDir = services.packageDir;
    dataSettings.dataDir = services.dataDir;
    dataSettings.saveStore = &store;
    dataSettings.unpackThreads = services.unpackThreads;
    dataSettings.translator = TranslatorLinkFor();
    dataObject.AddComponent<DataLoader>(std::move(dataSettings));

    // The mediation network's stand-in; without one the manager answers that no ad is ready. The
    // objects that carry it must survive scene loads themselves.
    AdsManager::Setup adSetup;
    adSetup.network = services.adNetworks ? &services.adNetworks->Get("mediation") : nullptr;
    adSetup.units = AdUnits::From(services.settings);
    // Adds the Mrec bit to the types the setup already has. A plain assignment would switch the
    // others off.
    adSetup.typeAds |= AdsManager::Mrec;
    // The `online` callback below shares ownership of this object and so keeps it alive after this
    // function returns. It is separate from `services.reachability`, which may be null.
    auto reachability = std::make_shared<NetworkReachability>(services.settings);
    adSetup.online = [reachability] { return reachability->Current() != Reachability::NotReachable; };
    auto& adsObject = scene.CreateObject("AdsManager");
    adsObject.AddComponent<KeepAcrossScenes>();
    auto& ads = adsObject.AddComponent<AdsManager>(std::move(adSetup));
    AdService::Install(ads.SelfRef<AdsManager>());
    // The mobile-ads network's own full-screen ads: kept for completeness, started by nothing.
    AdNetwork* mobileAds = services.adNetworks ? &services.adNetworks->Get("mobile_ads") : nullptr;
    // Created even without ad networks: `mobileAds` is then null, and both components are handed
    // that null.
    auto& admobObject = scene.CreateObject("AdmobFullScreen");
    admobObject.AddComponent<KeepAcrossScenes>();
    admobObject.AddComponent<AdmobFullScreenAds>(
        mobileAds, AdmobFullScreenAds::Units{services.settings.GetString("ads.admob_interstitial_unit_id"),
                                             services.settings.GetString("ads.admob_rewarded_unit_id")});
    admobObject.AddComponent<AdmobAOAManager>(mobileAds);
    // Without art neither overlay is queued, since both builders draw with it.
    if (services.art != nullptr) {
        later.push_back([&scene, &services] { BuildAdsNotify(scene, *services.art, services.localization); });
        // Holds the manager through a Ref and asks for `FullScreen()` only when the build runs. If
        // the manager has gone by then, the view is skipped.
        later.push_back([&scene, &services, manager = ads.SelfRef<AdsManager>()] {
            if (AdsManager* m = manager.get())
                BuildFullScreenAdView(scene, m->FullScreen(), *services.art, services.localization);
        });
    }
    // Works on `adsObject`, which already carries KeepAcrossScenes, so anything attached to it
    // survives scene loads along with the manager.
    AdFormatSet formats = BuildAdFormats(adsObject, ads, services.adFormats);
    if (AdViewsCanvas* views = formats.views.get()) {
        // Set before any frame runs, so the canvas leaves its views to the queued `BuildViews`
        // call. The flag and the queued call belong together: with the flag alone, this code would
        // never ask for the views.
        views->viewsLater = true;
        later.push_back([ref = formats.views] {
            if (AdViewsCanvas* v = ref.get())
                v->BuildViews();
        });
    }

    // The chosen explore theme, carried between "Main" and "Explore".
    scene.CreateObject("DataContainter").AddComponent<DataContainter>().isDontDestroyOnLoad = true;

    // Passes the same queue on, which places the tray and the overlay after the ad views and ahead
    // of the loading screen.
    AddPlatformServices(scene, services, &later);
    later.push_back([&scene, &services] { BuildSceneLoading(scene, *services.art); });
    // Built at once, unlike the loading screen above, so the notice exists from the first scene
    // on.
    BuildSaveNotice(scene, store);

#ifdef EL_DEBUG_POPUP
    auto& debugKey = scene.CreateObject("DebugPopupKey");
    debugKey.AddComponent<KeepAcrossScenes>();
    debugKey.AddComponent<DebugPopupKey>(*services.art);
#endif

    // Without a consent service there is no form object at all.
    if (services.consent != nullptr)
        scene.CreateObject("ConsentForm")
            .AddComponent<ConsentFormView>(*services.consent)
            .Build(*services.art);
    return later;
}

// Four starting elements bobbing over a glow.
void AddElementRing(GameObject& parent, UiArt& art) {
    auto& glow = UiBox(parent, "Glow", {0.5f, 0.5f}, {0, 310}, {900, 900});
    // The glow holds still: a large soft picture that changes size or strength every frame costs a
    // software renderer more than the rest of the screen together.
    auto& shine = UiImage(glow, {}, ui::Color::White().WithAlpha(0.85f));
    // Purely decorative pictures take no pointer hits, so they can't block a button that lies
    // beneath them. The tiles and the backdrop do the same.
    shine.raycastTarget = false;
    art.PictureLater(shine, "shine", 450, true);

    struct Tile {
        const char* name;
        const char* emoji;
        ui::Vector2 at;
    };
    // Offsets from the screen's centre, mirrored left and right, with the inner pair 110 units
    // higher to form an arch. Tiles are 196 wide, so the gaps are 22 units at the sides (330 - 112
    // - 196) and 28 in the middle (224 - 196).
    const Tile tiles[] = {{"Water", "💧", {-330, 250}},
                          {"Fire", "🔥", {-112, 360}},
                          {"Earth", "🌍", {112, 360}},
                          {"Air", "💨", {330, 250}}};
    // Numbers the tiles only to stagger their start, so that they rise as a wave and not in step.
    int n = 0;
    for (const Tile& t : tiles) {
        auto& tile = UiBox(parent, t.name, {0.5f, 0.5f}, t.at, {196, 196});
        UiImage(tile, art.Sliced("tile", 1.0f), ui::Color::White(), ui::Image::Type::Sliced).raycastTarget =
            false;
        auto& face = UiFill(tile.gameObject(), "Emoji", 18);
        // Raises the bottom inset above the 18 used on the other sides, so the emoji sits a little
        // above the tile's middle.
        face.SetOffsetMin({18, 26});
        UiText(face, t.emoji, {104, palette::kInk, ui::TextAnchor::MiddleCenter, false});
        // Each tile rises 22 units and comes back, 1.3 seconds each way, without end. Water moves
        // between 250 and 272, and the four start after 0, 0.22, 0.44 and 0.66 seconds.
        DOAnchorPosY(tile, t.at.y + 22, 1.3)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetDelay(0.22 * n++);
    }
}

}  // namespace

// Builds the splash from back to front, since later siblings draw over earlier ones: backdrop,
// element ring, titles, progress, and the error popup on top. The returned controller holds Refs
// to the status text, bar, percentage and popup, which lets it update them without searching the
// scene. Moving a block changes what covers what.
CanvasSplashController& BuildSplashCanvas(Scene& scene, UiArt& art) {
    auto& root = scene.CreateObject("Splash Canvas");
    BuildCanvas(root, 0);
    auto& canvas = root.AddComponent<CanvasSplashController>();

    auto& background = UiFill(root, "Background");
    // The two large pictures are drawn off the first frame: until the background arrives the
    // screen shows its plain colour, and the glow shows when it is ready.
    auto& backdrop = UiImage(background, {}, ui::Color::Hex(0xF1EEFF));
    backdrop.raycastTarget = false;
    art.PictureLater(backdrop, "bg_main", 540, false);

    AddElementRing(root, art);

    // The same words as the title, made first and 10 units lower (-58 against -48), so they show
    // beneath it as a drop shadow.
    auto& shadow = UiBox(root, "Title Shadow", {0.5f, 0.5f}, {0, -58}, {1000, 190});
    UiText(shadow, "Elementaria", {150, ui::Color::Hex(0xB9AEFF), ui::TextAnchor::MiddleCenter, true});
    auto& title = UiBox(root, "Title", {0.5f, 0.5f}, {0, -48}, {1000, 190});
    UiText(title, "Elementaria", {150, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    auto& tagline = UiBox(root, "Tagline", {0.5f, 0.5f}, {0, -180}, {960, 80});
    UiText(tagline, "Mix the elements, discover the world",
           {46, palette::kSoftInk, ui::TextAnchor::MiddleCenter});

    // Anchored to the bottom edge, as is the bar, while the titles hang from the centre. On a
    // taller screen the two groups move apart, but status and bar keep their spacing.
    auto& status = UiBox(root, "Status", {0.5f, 0}, {0, 340}, {980, 80});
    canvas.descriptionText =
        UiText(status, "", {46, palette::kSoftInk, ui::TextAnchor::MiddleCenter}).SelfRef<ui::Text>();

    auto& bar = UiBox(root, "Progress Bar", {0.5f, 0}, {0, 250}, {780, 64});
    canvas.loadingFillImage = UiProgressBar(bar, art).SelfRef<ui::Slider>();
    // A child of the bar, added after the bar's own parts, so it moves with the bar and its text
    // draws over the fill.
    auto& percent = UiBox(bar.gameObject(), "Percent", {0.5f, 0.5f}, {0, 0}, {300, 64});
    canvas.progressText =
        UiText(percent, "0%", {36, palette::kInk, ui::TextAnchor::MiddleCenter, true}).SelfRef<ui::Text>();

    // Above the splash: the data error popup.
    PopupFrame frame = BuildPopupFrame(root, "Data Error Popup", art, {900, 860}, "Something went wrong");
    // The popup component sits on the frame's root and reaches the rest through Refs: the group,
    // the panel, the message and the retry button. The message starts empty and is written through
    // `messageText`.
    auto& popup = frame.root->AddComponent<DataErrorPopup>();
    popup.canvas = frame.group->SelfRef<ui::CanvasGroup>();
    popup.popup = frame.panel->SelfRef<ui::RectTransform>();
    auto& icon = UiBox(frame.body->gameObject(), "Icon", {0.5f, 1}, {0, -90}, {170, 170});
    UiText(icon, "📦", {120, palette::kInk, ui::TextAnchor::MiddleCenter});
    auto& message = UiBox(frame.body->gameObject(), "Message", {0.5f, 1}, {0, -330}, {760, 260});
    popup.messageText =
        UiText(message, "", {42, palette::kSoftInk, ui::TextAnchor::UpperCenter}).SelfRef<ui::Text>();
    auto& retry = UiBox(frame.body->gameObject(), "Retry", {0.5f, 0}, {0, 84}, {560, 136});
    popup.retryButton = UiButton(retry, art, "button_green", "Try again").SelfRef<ui::Button>();
    // `BuildSplashScene` reads this link back to attach the retry handler, so it must be set
    // before the canvas is returned.
    canvas.errorPopup = popup.SelfRef<DataErrorPopup>();
    return canvas;
}

// Sets up the services first, then the consent script and the canvas, and last the controller that
// ties them together. It needs `services.store` and `services.art` to be set, as both are
// dereferenced on the way. Nothing in the `later` queue runs here; the queue is handed to the
// controller along with a test for when to start it.
void BuildSplashScene(Scene& scene, AppServices& services) {
    LaterBuilds later = AddServices(scene, services);

    auto& consent = scene.CreateObject("GDPRScript").AddComponent<GDPRScript>(services.consent);
    consent._isTest = services.settings.GetBool("consent.test_mode", false);
    consent.testDeviceIds = services.settings.GetStrings("consent.test_device_ids");

    CanvasSplashController& canvas = BuildSplashCanvas(scene, *services.art);
    // Chooses what feeds the progress bar: a set `splashHoldProgress` gives a HeldProgressSource
    // with that value, otherwise progress comes through DataLoaderSource.
    std::unique_ptr<SplashDataSource> data;
    if (services.splashHoldProgress)
        data = std::make_unique<HeldProgressSource>(*services.splashHoldProgress);
    else
        data = std::make_unique<DataLoaderSource>();
    auto& splash = scene.CreateObject("SplashController").AddComponent<SplashController>(std::move(data));
    splash.mainScene = kMainScene;
    // The queue now belongs to the controller, and `later` must not be used after this line.
    splash.buildBehind = std::move(later);
    // Once the splash's large art has come and been drawn a few frames: the software renderer makes
    // its copies of a new picture over its first frames.
    constexpr std::int64_t kSettleFrames = 3;
    // May be null, in which case the test below skips the wait for pictures and only counts
    // frames.
    backend::TextureCache* textures = services.art != nullptr ? services.art->textures() : nullptr;
    // Polled until it answers true. `since` lives inside the closure, hence `mutable`, and holds
    // the frame at which no picture was pending, or -1 while the count has not begun. A picture
    // that becomes pending again resets it, so the quiet frames must be consecutive.
    splash.readyToBuildBehind = [&engine = scene.engine(), textures, since = std::int64_t{-1}]() mutable {
        if (textures != nullptr && textures->pending() > 0) {
            since = -1;
            return false;
        }
        // If the last picture arrives by frame 40, `since` becomes 40; frames 40 to 42 answer
        // false and frame 43 answers true.
        if (since < 0)
            since = engine.time().frameCount;
        return engine.time().frameCount >= since + kSettleFrames;
    };
    // These links are set after the component is created, so the SplashController's constructor
    // can't rely on them.
    splash._GDPRScript = consent.SelfRef<GDPRScript>();
    splash._canvasController = canvas.SelfRef<CanvasSplashController>();
    if (auto* popup = canvas.errorPopup.get()) {
        // The retry handler keeps a Ref and checks it on each press, so it neither keeps the
        // controller alive nor calls one that is gone.
        auto controller = splash.SelfRef<SplashController>();
        popup->OnRetry.Add(splash.shared_from_this(), [controller] {
            if (SplashController* s = controller.get())
                s->RetryDataLoad();
        });
    }
}

}  // namespace el
