// Explore mode reports its hint, its completion and its way home through the catalogue, with the
// theme being played.
#include <gtest/gtest.h>

#include "tests/explore/explore_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace el::test {
namespace {

// Adds an analytics run to the explore fixture; the run stays alive until the base teardown is
// over, because it is attached to that fixture's engine.
class ExploreCallers : public ExploreTest {
protected:
    void TearDown() override {
        ExploreTest::TearDown();
        run_.reset();
    }
    void StartTracked() {
        Start();
        run_ = std::make_unique<TrackedRun>();
        // Needs the engine, so it can only follow Start.
        run_->Attach(*engine_, root_ / "analytics");
        analytics_ = &run_->analytics();
    }
    std::unique_ptr<TrackedRun> run_;
    // Borrowed from run_, so it is valid only until the next StartTracked or TearDown.
    AnalyticsService* analytics_ = nullptr;
};

TEST_F(ExploreCallers, TheHintTheCompletionAndTheWayHomeReportTheirEvents) {
    struct Case {
        const char* what;
        std::function<void()> press;
        std::vector<SentEvent> expected;
    };
    // The lambdas capture only this and read the popups when pressed, so the table can be built
    // before the first start.
    const Case cases[] = {
        {"hint", [this] { hint_->OpenPopup(); }, {{"explore_btn_hint_click", {{"index", "1"}}}}},
        {"completion", [this] { complete_->OpenPopup(); }, {{"explore_theme_complete", {{"index", "1"}}}}},
        {"home button", [this] { explore_->OnClickReturnHome(); }, {{"btn_return_explore_mode", {{"", ""}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTracked();
        // Taken after the start, so events sent while starting are not counted.
        const std::size_t before = analytics_->Events().size();
        c.press();
        Seconds(0.5);
        EXPECT_EQ(Sent(*analytics_, before), c.expected);
    }
}

}  // namespace
}  // namespace el::test
