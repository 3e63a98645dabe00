// A session on "Main" as the game composes it, with ads on and the shipped remote defaults: after
// the first trigger and the home capping of play, the ads break counts down, spins and lands; its
// skip brings the interstitial, drawn by the headless backend and written to test-output/ads/*.png
// for a look, with the "opening ad" overlay, the "no ad ready" hint and a rewarded test ad.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/ads_break.h"
#include "ads/ads_builders.h"
#include "ads/ads_manager.h"
#include "ads/ads_notify.h"
#include "ads/full_screen_ad_view.h"
#include "app/app_host.h"
#include "app/app_scenes.h"
#include "platform/core/log.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/full_screen_ads.h"
#include "platform/sdk/localization.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_manager.h"
#include "shell/state/game_tool.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/platform/backend/backend_fixture.h"
#include "tests/support/main_scene_rig.h"

namespace el {
namespace {
namespace fs = std::filesystem;
namespace bk = el::backend;

class AdsRender : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_.Path() / "package/data");
        test::WriteFixtureArchive(root_.Path() / "package/data/data.7z");
        backend_ = bk::testing::MakeHeadless(1080, 1920);
        ASSERT_NE(backend_, nullptr);
        backend_->renderer().SetKeepLastFrame(true);
        Log::SetConsoleEnabled(false);
        SaveStoreOptions storeOptions;
        storeOptions.backgroundCheckpoint = false;
        store_ = std::make_unique<SaveStore>(root_.Path() / "save.db", storeOptions);
        UserData record;
        record.unlockedElements = {"B", "C", "D", "E", "G", "H", "I", "J", "Bk"};
        record.currentCoin = 1240;
        record.currentTicket = 3;
        GameTool::SaveUserData(*store_, record);
        store_->Save(GameManager::kFirstTriggerKey, true);
        art_ = std::make_unique<UiArt>(&backend_->textures());
        services_.art = art_.get();
        texts_ = std::make_unique<Localization>(test::SourceDir() / "assets/i18n", "English");
        services_.localization = texts_.get();
        engine_ = std::make_unique<Engine>(EngineOptions{2, 60});
        timer_ = std::make_unique<SdkTimer>(engine_->mainQueue(), SdkTimer::Mode::Manual);
        engine_->AddSystem(std::make_shared<SdkClockSystem>(*timer_));
        engine_->AddSystem(std::make_shared<AppFrameSystem>(*backend_));
        ui::UiSystem& ui = ui::UiSystem::Install(*engine_);
        ui::ConnectBackend(ui, *backend_, {.pollInput = false});
        network_ = std::make_unique<AdNetwork>(
            "mediation", *timer_, Settings::Load(test::SourceDir() / "assets/settings/settings.json"));
        test::MainSceneRigOptions options;
        options.packageDir = root_.Path() / "package";
        options.dataDir = root_.Path() / "data";
        options.unpackThreads = 2;
        options.remoteTable =
            RemoteVariableInfoSO::Load(test::SourceDir() / "assets" / RemoteVariableInfoSO::kPackagePath);
        options.buildMain = [this](Scene& scene) { BuildMainScene(scene, services_); };
        rig_ = std::make_unique<test::MainSceneRig>(*engine_, *store_, std::move(options));
        rig_->Keep<PopupManager>("PopupManager");
        AdsManager::Setup setup;
        setup.network = network_.get();
        setup.units = AdUnits::From(Settings::Load(test::SourceDir() / "assets/settings/settings.json"));
        ads_ = &rig_->Keep<AdsManager>("AdsManager", std::move(setup));
        AdService::Install(ads_->SelfRef<AdsManager>());
        notify_ = &BuildAdsNotify(engine_->activeScene(), *art_, texts_.get());
        view_ = &BuildFullScreenAdView(engine_->activeScene(), ads_->FullScreen(), *art_, texts_.get());
        ASSERT_TRUE(rig_->StepUntilChunksSettled());
        rig_->OpenMain([&] { engine_->StepFrames(10); });
        ASSERT_NE(rig_->board(), nullptr);
        ads_->TryToReInit();  // the consent step has finished
        Seconds(3);
    }
    void TearDown() override {
        if (engine_) {
            ui::DisconnectBackend(*ui::UiSystem::Find(*engine_));
            rig_.reset();
            engine_.reset();
        }
        Log::SetConsoleEnabled(true);
    }

    void Seconds(double s) { engine_->StepFrames(static_cast<int>(s * 60 + 0.5)); }
    // Frames without drawing, for long stretches of play.
    void Play(double s) {
        engine_->SetDrawEnabled(false);
        Seconds(s);
        engine_->SetDrawEnabled(true);
        Seconds(0.05);
    }
    void Shot(const std::string& name) {
        ASSERT_TRUE(backend_->renderer().SaveScreenshot(test::OutputDir("ads") / (name + ".png")));
    }
    bk::Rgba8 Pixel(ui::Vector2 screen) const {
        return backend_->renderer()
            .ReadPixels({static_cast<int>(screen.x), static_cast<int>(1920 - screen.y), 1, 1})
            .At(0, 0);
    }
    static bool Dark(bk::Rgba8 p) { return p.r + p.g + p.b < 3 * 90; }
    static bool Light(bk::Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; }

    test::TempFolder root_;
    std::unique_ptr<bk::Backend> backend_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<UiArt> art_;
    std::unique_ptr<Localization> texts_;
    std::unique_ptr<SdkTimer> timer_;
    std::unique_ptr<AdNetwork> network_;
    AppServices services_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<test::MainSceneRig> rig_;
    AdsManager* ads_ = nullptr;
    AdsNotify* notify_ = nullptr;
    FullScreenAdView* view_ = nullptr;
};

TEST_F(AdsRender, TheAdsBreakComesAfterTheHomeCappingAndItsSkipBringsTheInterstitial) {
    auto* manager = AdsBreakManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto* popup = engine_->FindObjectOfType<PopupAdsBreak>();
    ASSERT_EQ(manager->Current(), popup) << "the shipped defaults run the second version";
    ASSERT_TRUE(ads_->IsInterLoaded());
    // The shipped home capping is 180 s of play.
    Play(170);
    EXPECT_FALSE(manager->IsInProgress());
    EXPECT_GT(popup->playTimeCounter, 170);
    for (int i = 0; i < 20 * 60 && !manager->IsInProgress(); ++i)
        engine_->StepFrames(1);
    ASSERT_TRUE(manager->IsInProgress());
    EXPECT_NEAR(popup->adsBreakCapping, 180, 0.01);
    EXPECT_FALSE(popup->isOpening) << "the clock counts first";
    Seconds(1.5);
    Shot("ads_break_clock");
    Seconds(4.5);
    ASSERT_TRUE(popup->isOpening);
    Seconds(3);
    ASSERT_TRUE(popup->IsScrollDone());
    Shot("ads_break_popup");
    const ui::Rect panel = popup->popup->ScreenBounds();
    EXPECT_TRUE(Light(Pixel({panel.xMin() + 30, panel.center().y})));
    const bk::Rgba8 dim = Pixel({12, 60});
    EXPECT_LT(dim.r + dim.g + dim.b, 3 * 150) << "the game behind is dimmed";

    popup->Skip();
    Seconds(0.5);
    ASSERT_TRUE(view_->Showing());
    EXPECT_EQ(network_->Use<FullScreenAds>().Current()->format, AdFormat::Interstitial);
    Shot("interstitial");
    EXPECT_TRUE(Dark(Pixel({30, 30})));
    EXPECT_TRUE(Light(Pixel({540, 960})));
    Seconds(5);
    EXPECT_TRUE(view_->CloseButton()->gameObject().activeInHierarchy());
    Shot("interstitial_closable");
    view_->CloseButton()->onClick.Invoke();
    Seconds(0.5);
    EXPECT_FALSE(view_->Showing());
    EXPECT_FALSE(popup->isOpening);
}

TEST_F(AdsRender, TheOpeningOverlayTheNoAdHintARewardedAdAndAnElementReward) {
    notify_->LoadingAds();
    Seconds(0.3);
    Shot("opening_ad");
    EXPECT_TRUE(Dark(Pixel({30, 30})));
    notify_->LoadingDone();
    notify_->OnRewardNotReady();
    Seconds(0.6);
    Shot("no_ad_ready");
    Seconds(3);
    network_->Load(
        AdFormat::Rewarded,
        AdUnits::From(Settings::Load(test::SourceDir() / "assets/settings/settings.json")).rewarded, nullptr);
    Seconds(2);
    bool paid = false;
    ads_->ShowRewarded([&] { paid = true; }, "GameplayHint");
    Seconds(2);
    ASSERT_TRUE(view_->Showing());
    Shot("rewarded");
    EXPECT_TRUE(view_->SkipButton()->gameObject().activeInHierarchy()) << "it may be closed early";
    Seconds(5);
    EXPECT_TRUE(paid);
    Shot("rewarded_earned");
    network_->Use<FullScreenAds>().Close();
    Seconds(0.5);

    // An element row of 3, doubled: six elements the player does not own drop onto the board.
    auto* adsBreak = engine_->FindObjectOfType<PopupAdsBreak>();
    ASSERT_NE(adsBreak, nullptr);
    const std::size_t before = rig_->board()->GetAllDragElement().size();
    adsBreak->GetReward(AdsBreakRewardData::RewardType::Element, 3 * 2);
    Seconds(0.5);
    const auto tiles = rig_->board()->GetAllDragElement();
    EXPECT_EQ(tiles.size(), before + 6);
    Shot("element_reward");
}

}  // namespace
}  // namespace el
