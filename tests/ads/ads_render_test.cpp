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
#include "tests/support/main_render_rig.h"

namespace el {
namespace {
namespace fs = std::filesystem;
namespace bk = el::backend;

// SetUp wires the session in dependency order: engine and timer, network, ads manager, views, then
// the scene. The tests move time on through Seconds, Play or single frames, so each wait below is
// measured in engine time.
class AdsRender : public ::testing::Test {
protected:
    void SetUp() override {
        UserData record;
        record.unlockedElements = {"B", "C", "D", "E", "G", "H", "I", "J", "Bk"};
        record.currentCoin = 1240;
        record.currentTicket = 3;
        test::MainRenderOptions options;
        options.language = "English";
        options.save = [](SaveStore& store) { store.Save(GameManager::kFirstTriggerKey, true); };
        // The timer needs the engine's main queue, so it is made in this callback, which must have
        // run before the network below dereferences timer_.
        options.systems = [this](Engine& engine) {
            timer_ = std::make_unique<SdkTimer>(engine.mainQueue(), SdkTimer::Mode::Manual);
            engine.AddSystem(std::make_shared<SdkClockSystem>(*timer_));
        };
        r_ = std::make_unique<test::MainRenderRig>(record, std::move(options));
        // A failed assertion here leaves SetUp and gtest then skips the test body, so the null
        // pointers below are not used.
        ASSERT_TRUE(r_->ready());
        const Settings settings = Settings::Load(test::SourceDir() / "assets/settings/settings.json");
        network_ = std::make_unique<AdNetwork>("mediation", *timer_, settings);
        test::MainSceneRig& rig = r_->scene();
        rig.Keep<PopupManager>("PopupManager");
        AdsManager::Setup setup;
        setup.network = network_.get();
        setup.units = AdUnits::From(settings);
        ads_ = &rig.Keep<AdsManager>("AdsManager", std::move(setup));
        AdService::Install(ads_->SelfRef<AdsManager>());
        Engine& engine = r_->engine();
        notify_ = &BuildAdsNotify(engine.activeScene(), r_->art(), r_->texts());
        // The view is built on the manager's full-screen ads, so the manager has to exist first.
        view_ = &BuildFullScreenAdView(engine.activeScene(), ads_->FullScreen(), r_->art(), r_->texts());
        ASSERT_TRUE(r_->OpenMain());
        ASSERT_NE(rig.board(), nullptr);
        ads_->TryToReInit();  // the consent step has finished
        // Gives the interstitial time to load; the first test expects it ready without waiting
        // again.
        Seconds(3);
    }

    void Seconds(double s) { r_->Seconds(s); }
    // Frames without drawing, for long stretches of play.
    void Play(double s) {
        // Drawing comes back before the last 0.05 s, so a Shot or Pixel right after has fresh
        // frames to read. The call therefore advances s + 0.05 seconds.
        r_->engine().SetDrawEnabled(false);
        Seconds(s);
        r_->engine().SetDrawEnabled(true);
        Seconds(0.05);
    }
    // The assertion returns from this helper only; a failed save marks the test failed but its
    // later steps still run.
    void Shot(const std::string& name) { ASSERT_TRUE(r_->Save(test::OutputDir("ads") / (name + ".png"))); }
    bk::Rgba8 Pixel(ui::Vector2 screen) { return r_->Pixel(screen); }
    // Judges the sum of the channels, so one strong channel can pass: 200, 30, 30 gives 260, below
    // 270. Light is stricter and wants each channel above 200.
    static bool Dark(bk::Rgba8 p) { return p.r + p.g + p.b < 3 * 90; }
    static bool Light(bk::Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; }

    // The ad SDK's clock and network outlive the engine the rig holds.
    std::unique_ptr<SdkTimer> timer_;
    std::unique_ptr<AdNetwork> network_;
    // Members are destroyed in reverse order, so the rig goes first, then the network, then the
    // timer. Keep it declared after both.
    std::unique_ptr<test::MainRenderRig> r_;
    // Not owned: these three point at objects living in the rig's engine and are valid only while
    // r_ exists.
    AdsManager* ads_ = nullptr;
    AdsNotify* notify_ = nullptr;
    FullScreenAdView* view_ = nullptr;
};

TEST_F(AdsRender, TheAdsBreakComesAfterTheHomeCappingAndItsSkipBringsTheInterstitial) {
    auto* manager = AdsBreakManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto* popup = r_->engine().FindObjectOfType<PopupAdsBreak>();
    ASSERT_EQ(manager->Current(), popup) << "the shipped defaults run the second version";
    ASSERT_TRUE(ads_->IsInterLoaded());
    // The shipped home capping is 180 s of play.
    Play(170);
    // Even with the 3 s of SetUp and the extra 0.05 s of Play, about 173 s have passed, still
    // short of 180.
    EXPECT_FALSE(manager->IsInProgress());
    EXPECT_GT(popup->playTimeCounter, 170);
    // Single frames stop the loop on the frame the break starts, so the waits below count from
    // there. The limit of 1200 frames makes a missing break fail the next assertion instead of
    // looping forever.
    for (int i = 0; i < 20 * 60 && !manager->IsInProgress(); ++i)
        r_->engine().StepFrames(1);
    ASSERT_TRUE(manager->IsInProgress());
    EXPECT_NEAR(popup->adsBreakCapping, 180, 0.01);
    EXPECT_FALSE(popup->isOpening) << "the clock counts first";
    Seconds(1.5);
    Shot("ads_break_clock");
    // The popup is expected open 6 s after the break began (1.5 + 4.5), and its scroll finished 3
    // s later.
    Seconds(4.5);
    ASSERT_TRUE(popup->isOpening);
    Seconds(3);
    ASSERT_TRUE(popup->IsScrollDone());
    Shot("ads_break_popup");
    // The sample point is taken from the panel's own bounds, 30 inside its left edge, so it
    // follows the layout if the panel moves.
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
    // Invoking the event runs the handlers without a pointer hit, which is why the button's
    // visibility is checked separately above.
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
    // ShowRewarded needs a loaded ad, so one is requested here with the same settings file SetUp
    // used, and the next 2 s let it arrive.
    network_->Load(
        AdFormat::Rewarded,
        AdUnits::From(Settings::Load(test::SourceDir() / "assets/settings/settings.json")).rewarded, nullptr);
    Seconds(2);
    bool paid = false;
    // The callback writes to a local by reference, so the ad has to be finished with before the
    // test returns.
    ads_->ShowRewarded([&] { paid = true; }, "GameplayHint");
    Seconds(2);
    ASSERT_TRUE(view_->Showing());
    Shot("rewarded");
    EXPECT_TRUE(view_->SkipButton()->gameObject().activeInHierarchy()) << "it may be closed early";
    Seconds(5);
    // Checked 7 s after the show and before Close, so the reward must come from watching, not from
    // closing.
    EXPECT_TRUE(paid);
    Shot("rewarded_earned");
    network_->Use<FullScreenAds>().Close();
    Seconds(0.5);

    // An element row of 3, doubled: six elements the player does not own drop onto the board.
    auto* adsBreak = r_->engine().FindObjectOfType<PopupAdsBreak>();
    ASSERT_NE(adsBreak, nullptr);
    // Only the growth is judged, since the board may already hold tiles: 4 before would have to
    // become 10.
    const std::size_t before = r_->scene().board()->GetAllDragElement().size();
    // The amount is passed already doubled.
    adsBreak->GetReward(AdsBreakRewardData::RewardType::Element, 3 * 2);
    Seconds(0.5);
    const auto tiles = r_->scene().board()->GetAllDragElement();
    EXPECT_EQ(tiles.size(), before + 6);
    Shot("element_reward");
}

}  // namespace
}  // namespace el
