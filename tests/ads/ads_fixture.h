#pragma once
// The ads on the headless engine: GameManager, the remote values, the mediation network's stand-in
// on the engine's clock, the ads manager with analytics and attribution, the opening-ad overlay and
// the full-screen test ad. Remote values are set before Boot(); the wall clock is the test's own.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_builders.h"
#include "ads/ads_manager.h"
#include "ads/ads_notify.h"
#include "ads/full_screen_ad_view.h"
#include "app/app_host.h"
#include "platform/kit/tween_system.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/full_screen_ads.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/attribution_service.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/ui/ui_system.h"
#include "services/analytics/adjust_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/event_tracking.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_manager.h"
#include "shell/state/game_manager.h"
#include "tests/shell/shell_test_support.h"

namespace el::test {

class AdsTest : public ShellTest {
public:
    AdsTest() { Make(); }
    ~AdsTest() override { Teardown(); }

    // A new run: a fresh engine with its clock and the stand-ins (remote values stay as set).
    void Reset() {
        Teardown();
        engine_ = std::make_unique<Engine>(EngineOptions{1, 60});
        Make();
    }

    void Make() {
        timer_ = std::make_unique<SdkTimer>(engine().mainQueue(), SdkTimer::Mode::Manual);
        engine().AddSystem(std::make_shared<SdkClockSystem>(*timer_));
        ui::UiSystem::Install(engine()).SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        TweenSystem::Of(engine());
        if (table_.RemoteVariableInfos().empty()) {
            table_ = ShippedTable();
            // The rules under test, each test changes what it needs.
            Long(EnumRemoteVarible::inter_ad_capping_time, 30);
            Long(EnumRemoteVarible::open_ad_capping_time, 60);
            Long(EnumRemoteVarible::audio_ads_after_inter, 0);
            Bool(EnumRemoteVarible::inter_ad_on_off, true);
            Bool(EnumRemoteVarible::open_ad_on_off, true);
        }
        network_ = std::make_unique<AdNetwork>("mediation", *timer_, Settings{});
        network_->Behaviour().startDelaySeconds = 0;
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
            network_->Format(f).loadDelaySeconds = 1;
            network_->Format(f).adSeconds = 5;
        }
        analytics_ = std::make_unique<AnalyticsService>(*timer_, Settings{}, dir_.Path());
        attribution_ = std::make_unique<AttributionService>(dir_.Path());
    }

    void Teardown() {
        engine_.reset();
        attributionLink_.reset();
        network_.reset();
        analytics_.reset();
        attribution_.reset();
        timer_.reset();
    }

    void Bool(EnumRemoteVarible member, bool value) { Record(table_, member).DefaultValueBoolean = value; }
    void Long(EnumRemoteVarible member, std::int64_t value) {
        Record(table_, member).DefaultValueLong = value;
    }

    // Builds the app-wide objects; `started`: the consent step has finished and the network is up.
    void Boot(bool started = true, double settle = 2) {
        game_ = &Spawn<GameManager>("GameManager", nullptr, store());
        Spawn<RemoteConfigControl>("RemoteConfig", nullptr, store(), table_, nullptr, nullptr);
        Spawn<PopupManager>("PopupManager", nullptr);
        // The catalogue's operations the ads report through.
        Spawn<EventTracking>("EventTracking", nullptr);
        Spawn<AnalyticsManager>("AnalyticsManager", nullptr, analytics_.get(), store(), nullptr);
        attributionLink_ = std::make_unique<AdjustManager::Installation>(
            *attribution_, AdjustManager::Tokens{"abcdef123456", "intdis", "rewdis"});
        AdsManager::Setup setup;
        setup.network = network_.get();
        setup.units.sdkKey = "key";
        setup.units.interstitial = "unit-inter";
        setup.units.rewarded = "unit-rewarded";
        setup.units.appOpen = "unit-app-open";
        setup.online = [this] { return online_; };
        setup.utcNow = [this] { return utc_; };
        ads_ = &Spawn<AdsManager>("AdsManager", nullptr, std::move(setup));
        AdService::Install(ads_->SelfRef<AdsManager>());
        notify_ = &BuildAdsNotify(engine().activeScene(), art_, nullptr);
        view_ = &BuildFullScreenAdView(engine().activeScene(), ads_->FullScreen(), art_, nullptr);
        engine().StepFrames(1);
        if (started) {
            ads_->TryToReInit();
            Run(settle);  // by 2 s: started, the interstitial loaded, the rewarded ad 0.5 s later
        }
    }

    // Frames of 1/60 s for `seconds`.
    void Run(double seconds) { engine().StepFrames(static_cast<int>(seconds * 60 + 0.5)); }
    FullScreenAds& FullScreen() { return network_->Use<FullScreenAds>(); }
    bool AdOnScreen() { return FullScreen().Current().has_value(); }
    // Waits the ad out and closes it as the player does.
    void WatchAndClose(double seconds = 6) {
        Run(seconds);
        FullScreen().Close();
        Run(0.1);
    }

    // Analytics events of a name, from the `from`-th event on.
    int Events(const std::string& name, std::size_t from = 0) const {
        int n = 0;
        const auto& all = analytics_->Events();
        for (std::size_t i = from; i < all.size(); ++i)
            n += all[i].name == name;
        return n;
    }
    std::size_t Mark() const { return analytics_->Events().size(); }
    int Attributions(const std::string& token) const {
        int n = 0;
        for (const auto& e : attribution_->Events())
            n += e.token == token;
        return n;
    }

    std::unique_ptr<SdkTimer> timer_;
    RemoteVariableInfoSO table_;
    std::unique_ptr<AdNetwork> network_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<AttributionService> attribution_;
    std::unique_ptr<AdjustManager::Installation> attributionLink_;
    UiArt art_{nullptr};
    bool online_ = true;
    std::chrono::system_clock::time_point utc_ =
        std::chrono::system_clock::time_point{} + std::chrono::hours(500000);
    GameManager* game_ = nullptr;
    AdsManager* ads_ = nullptr;
    AdsNotify* notify_ = nullptr;
    FullScreenAdView* view_ = nullptr;
};

}  // namespace el::test
