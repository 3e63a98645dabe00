// The banner, MREC, native and audio ads on "Main" as the game composes them, in the game's art on
// the headless backend, with the recipe fixture and the stand-in networks. The frames are written to
// test-output/ads/ for a look and checked with pixel probes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ads/ad_format_set.h"
#include "ads/ad_views_canvas.h"
#include "ads/ads_manager.h"
#include "ads/audio_ads_manager.h"
#include "ads/big_native_overlay.h"
#include "app/app_host.h"
#include "app/app_scenes.h"
#include "home/language/language_popup.h"
#include "home/library_popup.h"
#include "home/recipe_path_popup.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/audio_ads.h"
#include "platform/sdk/ads/big_native_ads.h"
#include "platform/sdk/ads/mediation_views.h"
#include "platform/sdk/ads/mobile_ads.h"
#include "platform/sdk/network_reachability.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_manager.h"
#include "shell/state/game_tool.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/support/files.h"
#include "tests/support/main_scene_rig.h"
#include "tests/support/render_package.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {
namespace fs = std::filesystem;
namespace bk = el::backend;

// One continuous session: each format is brought on, saved as a picture and then probed, and the
// next step starts from the screen the last one left. Moving a step therefore changes what the
// later pictures show.
TEST(AdFormatsRender, EachFormatOnMain) {
    test::TempFolder root;
    UserData record;
    // "Bk" has to be among these, as the last step clicks it in the library.
    record.unlockedElements = {"B", "C", "D", "E", "G", "H", "I", "J", "K", "Bk", "Bl", "DI"};
    test::RenderPackage rendered(root.Path(), record, {"art", "config", "i18n"}, false);
    const fs::path& package = rendered.package();
    bk::Backend* backend = rendered.backend();
    ASSERT_NE(backend, nullptr);
    SaveStore& store = rendered.store();
    UiArt art(&backend->textures());
    Settings settings;
    settings.Set("device.reachability", "local");
    const fs::path out = test::OutputDir("ads");
    {
        // The inner scope destroys the engine and the networks before the backend, store and art
        // they point to.
        Engine engine(EngineOptions{2, 60});
        // Time passes for the networks only through stepped frames, so the frame counts below
        // decide what has loaded by each probe. No delay is set to zero here, so the waits have to
        // cover the networks' own start and load times.
        SdkTimer timer(engine.mainQueue(), SdkTimer::Mode::Manual);
        AdNetworks networks(timer, settings);
        NetworkReachability reachability(settings);
        engine.AddSystem(std::make_shared<SdkClockSystem>(timer));
        engine.AddSystem(std::make_shared<AppFrameSystem>(*backend));
        ui::UiSystem& ui = ui::UiSystem::Install(engine);
        // Input is not polled, so a real pointer or key can't disturb the frames.
        ui::ConnectBackend(ui, *backend, {.pollInput = false});

        AppServices services;
        services.art = &art;
        services.store = &store;
        // Filled by position, with null for the consent service. The art is passed so that the
        // formats can draw with the game's pictures.
        services.adFormats = {&networks.Get("mediation").Use<MediationViews>(),
                              &networks.Get("mobile_ads").Use<MobileAdsService>(),
                              &networks.Get("big_native").Use<BigNativeAdsService>(),
                              &networks.Get("audio_ads").Use<AudioAdsService>(),
                              nullptr,
                              &reachability,
                              &art,
                              nullptr};
        // Read first, so the three ids set below win over whatever the settings give.
        services.adFormats.ReadIds(settings);
        services.adFormats.bannerUnit = "banner";
        services.adFormats.mrecUnit = "mrec";
        services.adFormats.audioIconPlacement = "100000001";

        test::MainSceneRigOptions options;
        options.packageDir = package;
        options.dataDir = root / "data";
        options.unpackThreads = 2;
        options.remoteTable = RemoteVariableInfoSO::Load(package / RemoteVariableInfoSO::kPackagePath);
        // Holds services by reference and runs when Main opens, so services has to be complete by
        // then and outlive the rig.
        options.buildMain = [&](Scene& scene) { BuildMainScene(scene, services); };
        test::MainSceneRig rig(engine, store, std::move(options));
        AdsManager::Setup setup;
        setup.network = &networks.Get("mediation");
        setup.units.banner = "banner";
        setup.units.mrec = "mrec";
        setup.typeAds |= AdsManager::Mrec;
        // The manager and its formats are made before Main opens, so the scene's objects find them
        // as they wake.
        AdsManager& ads = rig.Keep<AdsManager>("AdsManager", std::move(setup));
        AdService::Install(ads.SelfRef<AdsManager>());
        AdFormatSet set = BuildAdFormats(ads.gameObject(), ads, services.adFormats);
        // Main is opened only once the chunks have settled, so no loading is under way while the
        // scene is built.
        ASSERT_TRUE(rig.StepUntilChunksSettled());
        rig.OpenMain([&] { engine.StepFrames(10); });
        // The share of an object's on-screen box painted close to `colour` (0xRRGGBB).
        auto share = [&](const std::string& path, unsigned colour) {
            // A missing object fails here by its path and then gives a share of 0, which keeps the
            // code below from using a null pointer.
            GameObject* object = engine.Find(path);
            EXPECT_NE(object, nullptr) << path;
            if (object == nullptr)
                return 0.0;
            // Screen bounds count from the bottom; the frame's rows from the top.
            ui::Rect r = ui::RectOf(*object).ScreenBounds();
            // 1920 is the height of the frame. A box at y = 0 with height 170 starts at row 1920 -
            // 0 - 170 = 1750 from the top.
            bk::PixelImage image = backend->renderer().ReadPixels(
                {static_cast<int>(r.x), static_cast<int>(1920 - r.y - r.height), static_cast<int>(r.width),
                 static_cast<int>(r.height)});
            // Takes every fourth pixel both ways, so a 100 x 40 box gives 25 x 10 = 250 samples.
            int close = 0, all = 0;
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4) {
                    bk::Rgba8 p = image.At(x, y);
                    // Sums the differences of the three channels. 0xE0894A splits into 224, 137
                    // and 74; a pixel 19 off in each sums to 57 and counts, while one 20 off in
                    // each reaches 60 and does not.
                    int d = std::abs(p.r - static_cast<int>(colour >> 16 & 0xFF)) +
                            std::abs(p.g - static_cast<int>(colour >> 8 & 0xFF)) +
                            std::abs(p.b - static_cast<int>(colour & 0xFF));
                    close += d < 60;
                    ++all;
                }
            // A box with no area gives no samples, and the test for zero avoids the division.
            return all == 0 ? 0.0 : static_cast<double>(close) / all;
        };

        // The board asked for a banner before the networks were up; the next cycle brings one.
        ads.TryToReInit();
        RemoteConfigControl::OnFetchDone.Invoke();  // the big native network is set up after the fetch
        engine.StepFrames(120);
        ads.RefreshBanner();
        engine.StepFrames(150);
        MobileAdsService& mobile = *services.adFormats.mobileAds;
        ASSERT_TRUE(mobile.BannerViewExpanded());
        // The picture is saved before the probes, here and in the later steps, so a failed probe
        // still leaves a frame to look at.
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "banner_expanded.png"));
        EXPECT_TRUE(set.views->expandedVisible());
        EXPECT_GT(share("AdsManager/AdViews/ExpandedBanner", 0xE0894A), 0.3)
            << "the expanded banner's ground";

        // Closing the expanded view leaves the strip on screen, so the same banner serves both
        // pictures.
        mobile.CloseExpanded();
        engine.StepFrames(5);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "banner_strip.png"));
        EXPECT_TRUE(set.views->bannerVisible());
        EXPECT_FALSE(set.views->expandedVisible());
        // The strip has the same ground colour as the expanded banner, so the colour alone can't
        // tell them apart; the object's path and the two visibility checks do.
        EXPECT_GT(share("AdsManager/AdViews/Banner", 0xE0894A), 0.4) << "the strip's ground";

        // The gameplay overlay comes on after a popup change with none open: the first start's
        // language choice closed, or any other change.
        if (auto* language = engine.FindObjectOfType<PopupSelectLanguage>(); language && language->isOpening)
            language->ClosePopup();
        // Gives the closing popup time to go, because the overlay comes on only if none is open
        // when the change is handled.
        engine.StepFrames(30);
        if (PopupManager* popups = PopupManager::Instance())
            popups->OnChangePopup.Invoke();
        else if (auto* gameplay = engine.FindObjectOfType<GameplayNativeAd>())
            gameplay->ActiveNative();
        // Activation comes 0.05 s after the change, about 3 frames at 60 a second; the rest is for
        // the fetch and its pictures.
        engine.StepFrames(90);
        // Looked up again, since the pointer above exists only in the branch for a missing
        // PopupManager.
        auto* gameplay = engine.FindObjectOfType<GameplayNativeAd>();
        ASSERT_NE(gameplay, nullptr);
        EXPECT_TRUE(gameplay->isActive());
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "big_native.png"));
        EXPECT_GT(share("Canvas/GameplayNativeAd", 0x3C6FD1), 0.25) << "the big native card";

        ads.ShowMRec(AdViewPosition::Centered);
        engine.StepFrames(5);
        EXPECT_TRUE(set.views->mrecVisible());
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "mrec.png"));
        EXPECT_GT(share("AdsManager/AdViews/MRec", 0xE0894A), 0.15) << "the MREC's ground";
        // Hidden again so that the MREC does not cover the pictures that follow.
        ads.HideMRec();

        ads.OnAudioAdsDue.Invoke();  // no audio network start yet: nothing shows
        engine.StepFrames(5);
        EXPECT_FALSE(set.views->audioIconVisible());
        if (auto* audioManager = engine.FindObjectOfType<AudioAdsManager>())
            audioManager->Initialize();
        // Time for the audio network to start. With no manager found nothing is initialised, and
        // the visibility check below is what fails.
        engine.StepFrames(60);
        // Raised a second time because the first call found no started network and showed nothing.
        ads.OnAudioAdsDue.Invoke();
        engine.StepFrames(30);
        EXPECT_TRUE(set.views->audioIconVisible());
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "audio_icon.png"));
        // The icon is drawn in two shades that differ by 33 + 36 + 26 = 95, more than the limit of
        // 60, so one probe would miss the other shade.
        EXPECT_GT(share("AdsManager/AdViews/AudioIcon/Icon", 0x9C7FF0) +
                      share("AdsManager/AdViews/AudioIcon/Icon", 0x7B5BD6),
                  0.3)
            << "the audio icon";

        auto* library = engine.FindObjectOfType<LibraryPopupUpdate>();
        ASSERT_NE(library, nullptr);
        library->OpenPopup();
        // The popup gets time to open before an item is clicked.
        engine.StepFrames(40);
        library->OnClickItem("Bk");
        // Time for the native cells to load and be drawn. This last frame is only saved for a
        // look, with no colour probe.
        engine.StepFrames(120);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "native_cells.png"));
        // Cut before the scope ends, so the UI no longer reaches the backend while the engine is
        // torn down.
        ui::DisconnectBackend(ui);
    }
    // Console logging is shared by the whole process, so it is left on for the tests that run
    // after this one.
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace el
