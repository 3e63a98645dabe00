// Explore mode reports its hint, its completion and its way home through the catalogue, with the
// theme being played.
#include <gtest/gtest.h>

#include <memory>

#include "app/app_host.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/sdk_timer.h"
#include "services/analytics/event_tracking.h"
#include "shell/startup/firebase_manager.h"
#include "tests/explore/explore_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace el::test {
namespace {

class ExploreCallers : public ExploreTest {
protected:
    void TearDown() override {
        ExploreTest::TearDown();
        analytics_.reset();
        timer_.reset();
    }
    void StartTracked() {
        Start();
        timer_ = std::make_unique<SdkTimer>(engine_->mainQueue(), SdkTimer::Mode::Manual);
        engine_->AddSystem(std::make_shared<SdkClockSystem>(*timer_));
        analytics_ = std::make_unique<AnalyticsService>(*timer_, Settings{}, root_ / "analytics");
        Keep<EventTracking>("EventTracking");
        FirebaseManager& sink = Keep<FirebaseManager>("FirebaseManager", analytics_.get());
        for (int i = 0; i < 120 && !sink.IsInitialized(); ++i)
            Step();
        ASSERT_TRUE(sink.IsInitialized());
    }

    std::unique_ptr<SdkTimer> timer_;
    std::unique_ptr<AnalyticsService> analytics_;
};

TEST_F(ExploreCallers, TheHintTheCompletionAndTheWayHomeReportTheirEvents) {
    struct Case {
        const char* what;
        std::function<void()> press;
        std::vector<SentEvent> expected;
    };
    const Case cases[] = {
        {"hint", [this] { hint_->OpenPopup(); }, {{"explore_btn_hint_click", {{"index", "1"}}}}},
        {"completion", [this] { complete_->OpenPopup(); }, {{"explore_theme_complete", {{"index", "1"}}}}},
        {"home button", [this] { explore_->OnClickReturnHome(); }, {{"btn_return_explore_mode", {{"", ""}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTracked();
        const std::size_t before = analytics_->Events().size();
        c.press();
        Seconds(0.5);
        EXPECT_EQ(Sent(*analytics_, before), c.expected);
    }
}

}  // namespace
}  // namespace el::test
