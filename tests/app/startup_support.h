#pragma once
// The start-up tests' common ground: the headless engine with the UI and tween systems on a fixed
// 1080 x 1920 screen, the stand-in services on a clock that follows the engine's frames, and a
// recording ads manager.
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "app/app_host.h"
#include "platform/kit/tween_system.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/consent_service.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/shell/shell_test_support.h"

namespace el::test {

class RecordingAdsManager : public AdsManager {
public:
    explicit RecordingAdsManager(std::vector<std::string>& journal) : journal_(journal) {}
    void TryToReInit() override { journal_.push_back("TryToReInit"); }
    void ShowAOA(bool isFirstTime) override {
        journal_.push_back(isFirstTime ? "ShowAOA(true)" : "ShowAOA(false)");
    }
    void OnClosePopup() override { journal_.push_back("OnClosePopup"); }

protected:
    // Installed as the app installs the real manager.
    void Awake() override {
        AdsManager::Awake();
        AdService::Install(SelfRef<AdsManager>());
    }

private:
    std::vector<std::string>& journal_;
};

class StartupTest : public ShellTest {
protected:
    StartupTest() : timer_(engine().mainQueue(), SdkTimer::Mode::Manual) {
        engine().AddSystem(std::make_shared<SdkClockSystem>(timer_));
        ui::UiSystem::Install(engine()).SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        TweenSystem::Of(engine());
        settings_.Set("analytics.check_delay_seconds", 0.0);
        settings_.Set("consent.update_delay_seconds", 0.0);
        settings_.Set("consent.geography", "not_eea");
    }
    ~StartupTest() override {
        // The components go before the services they point at.
        engine_.reset();
    }

    AnalyticsService& Analytics() {
        if (!analytics_)
            analytics_ = std::make_unique<AnalyticsService>(timer_, settings_, dir_.Path());
        return *analytics_;
    }
    ConsentService& Consent() {
        if (!consent_)
            consent_ = std::make_unique<ConsentService>(timer_, settings_, dir_.Path());
        return *consent_;
    }
    double Now() { return engine().time().time; }
    // Steps until done() or `seconds` of frames have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        int frames = static_cast<int>(seconds * 60) + 1;
        for (int i = 0; i < frames && !done(); ++i)
            engine().StepFrames(1);
        return done();
    }
    // A tap in the middle of a rectangle, as the player's finger would land.
    void Tap(const ui::RectTransform& rect) {
        auto& ui = *ui::UiSystem::Find(engine());
        ui::Vector2 at = rect.ScreenBounds().center();
        ui.InjectPointerDown(at);
        ui.InjectPointerUp(at);
        engine().StepFrames(1);
    }

    SdkTimer timer_;
    Settings settings_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<ConsentService> consent_;
    std::vector<std::string> journal_;
};

}  // namespace el::test
