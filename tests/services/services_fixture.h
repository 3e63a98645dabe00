#pragma once
// The services' tests on the headless engine: the UI on a 1080 x 1920 screen, the stand-ins on a
// clock that follows the frames, and the app-wide objects the services talk to (the game manager,
// the popup registry, the analytics sink and its event catalogue) built as the first scene builds them.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/app_host.h"
#include "platform/kit/tween_system.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/device_services.h"
#include "platform/sdk/local_notifications.h"
#include "platform/sdk/network_reachability.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"
#include "platform/sdk/store_review.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "services/analytics/event_tracking.h"
#include "services/client/game_utils.h"
#include "services/rating/quor_dialog_builder.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_manager.h"
#include "shell/startup/firebase_manager.h"
#include "shell/state/game_manager.h"
#include "tests/shell/shell_test_support.h"

namespace el::test {

class ServicesTest : public ShellTest {
protected:
    ServicesTest()
        : timer_(std::make_unique<SdkTimer>(engine().mainQueue(), SdkTimer::Mode::Manual)), art_(nullptr) {
        engine().AddSystem(std::make_shared<SdkClockSystem>(*timer_));
        ui::UiSystem::Install(engine()).SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        TweenSystem::Of(engine());
        settings_.Set("app.package_id", "com.test.game");
        settings_.Set("analytics.check_delay_seconds", 0.0);
        settings_.Set("review.delay_seconds", 0.0);
        settings_.Set("notifications.permission_delay_seconds", 0.0);
        Log::SetConsoleEnabled(false);
    }
    ~ServicesTest() override {
        engine_.reset();  // the components go before the services they point at
        analytics_.reset();
        review_.reset();
        timer_.reset();
        Log::SetConsoleEnabled(true);
    }

    // A new engine for the next case of a table, with fresh stand-ins.
    void FreshEngine() {
        engine_.reset();
        analytics_.reset();
        review_.reset();
        timer_.reset();
        engine_ = std::make_unique<Engine>(EngineOptions{1, 60});
        timer_ = std::make_unique<SdkTimer>(engine().mainQueue(), SdkTimer::Mode::Manual);
        engine().AddSystem(std::make_shared<SdkClockSystem>(*timer_));
        ui::UiSystem::Install(engine()).SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        TweenSystem::Of(engine());
        analytics_.reset();
        device_.reset();
        review_.reset();
    }

    DeviceServices& Device() {
        if (!device_)
            device_ = std::make_unique<DeviceServices>(settings_);
        return *device_;
    }
    StoreReview& Review() {
        if (!review_)
            review_ = std::make_unique<StoreReview>(*timer_, settings_);
        return *review_;
    }
    AnalyticsService& Analytics() {
        if (!analytics_)
            analytics_ = std::make_unique<AnalyticsService>(*timer_, settings_, dir_.Path());
        return *analytics_;
    }

    // The game manager, the popup registry, a ready analytics sink and the dialog template.
    GameManager& SpawnShell() {
        auto& game = Spawn<GameManager>("GameManager", nullptr, store());
        GameManager::Links links;
        links.showRateDialog = [this] { GameUtils::ShowDialog(engine(), PopupController::PopupType::RATE); };
        links.changeCurrentPopup = [](const std::string& name, double delay) {
            if (PopupManager* popups = PopupManager::Instance())
                popups->ChangeCurrentPopup(name, static_cast<float>(delay));
        };
        game.SetLinks(std::move(links));
        Spawn<PopupManager>("PopupManager", nullptr);
        Spawn<FirebaseManager>("FirebaseManager", nullptr, &Analytics());
        Spawn<EventTracking>("EventTracking", nullptr);
        QuorDialogLinks dialog{&art_, nullptr, &Device()};
        engine()
            .activeScene()
            .CreateObject("DialogTemplate")
            .AddComponent<DialogTemplate>(
                [dialog](GameObject& root) -> PopupController& { return BuildQuorDialog(root, dialog); });
        Frames(3);
        EXPECT_TRUE(FirebaseManager::Instance()->IsInitialized());
        return game;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine().StepFrames(1);
    }
    // Taps the middle of the named object's rectangle, as a finger would.
    void Tap(GameObject& root, std::string_view path) {
        GameObject* target = root.Find(path);
        ASSERT_NE(target, nullptr) << path;
        auto* rect = target->GetComponent<ui::RectTransform>();
        auto& ui = *ui::UiSystem::Find(engine());
        ui::Vector2 at = rect->ScreenBounds().center();
        ui.InjectPointerDown(at);
        ui.InjectPointerUp(at);
        engine().StepFrames(1);
    }
    std::vector<PopupController*> Dialogs() {
        std::vector<PopupController*> out;
        for (auto* d : engine().FindObjectsOfType<PopupController>())
            if (!d->gameObject().destroyRequested())
                out.push_back(d);
        return out;
    }
    // Analytics events by name, in order.
    std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (auto& e : Analytics().Events())
            out.push_back(e.name);
        return out;
    }

    std::unique_ptr<SdkTimer> timer_;
    Settings settings_;
    UiArt art_;
    std::unique_ptr<DeviceServices> device_;
    std::unique_ptr<StoreReview> review_;
    std::unique_ptr<AnalyticsService> analytics_;
};

}  // namespace el::test
