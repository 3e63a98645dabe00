// The rules around the catalogue: the readiness gate, the location and connection values, the
// collapsible-banner click rule, the rating choice, the ad funnel's parameter shapes, the
// ad-revenue records with the reported currency, and the user properties across days.
#include <gtest/gtest.h>

#include "platform/sdk/attribution_service.h"
#include "services/analytics/adjust_manager.h"
#include "shell/remote/remote_config_control.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace el {
namespace {

using test::Params;
using test::SentEvent;

class AnalyticsReportsTest : public test::AnalyticsTest {};

TEST_F(AnalyticsReportsTest, EventsBeforeTheServiceIsReadyAreDroppedAndNeverSentLater) {
    AnalyticsService::Behaviour slow;
    // Two seconds is far more than the two frames stepped below, which leaves a reliable window in
    // which the sink exists but is not ready.
    slow.delaySeconds = 2;
    analytics_->SetBehaviour(slow);
    FirebaseManager& sink = Spawn<FirebaseManager>("FirebaseManager", nullptr, analytics_.get());
    engine().StepFrames(2);
    ASSERT_FALSE(sink.IsInitialized());
    tracking_->OnClickBtnHomeLibrary();
    ASSERT_TRUE(StepUntil([&] { return sink.IsInitialized(); }, 300));
    // Extra frames give a queued event the chance to show up, so an empty list means the click was
    // dropped and not merely late.
    engine().StepFrames(5);
    EXPECT_TRUE(analytics_->Events().empty());
    tracking_->OnClickBtnHomeShop();
    // An event without parameters of its own is sent with a single pair of empty strings, not with
    // an empty list.
    EXPECT_EQ(test::Sent(*analytics_), (std::vector<SentEvent>{{"btn_home_shop", {{"", ""}}}}));
}

// The fixture spawns no FirebaseManager and this test does not call ReadySink, so the banner calls
// find no sink but still write their log lines.
TEST_F(AnalyticsReportsTest, WithoutTheSinkNothingIsSentButTheBannerLogLinesAreWritten) {
    LogCapture log;
    popups_->currentPopup = "Popup_Shop";
    tracking_->OnMaxBannerClicked();
    tracking_->OnCollabBannerExpendClicked();
    tracking_->OnCollabBannerNormalClicked();
    tracking_->OnCollabBannerShowNew(true);
    EXPECT_TRUE(analytics_->Events().empty());
    for (const char* line : {"Normal Banner Clicked Popup_Shop", "Collab Extend Clicked Popup_Shop",
                             "Collab Normal Clicked Popup_Shop", "Admob Show Collap location: Popup_Shop"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

// The location before any popup opened or closed: the registry has none yet, the screen stands.
TEST_F(AnalyticsReportsTest, TheLocationAlwaysHasAValue) {
    ReadySink();
    struct Case {
        std::optional<std::string> currentPopup;
        std::string scene;
        std::string expected;
    };
    // A missing or empty popup name falls back to the current screen; a popup that is named wins
    // over the screen.
    const Case cases[] = {
        {std::nullopt, PopupManager::kHomeScreen, PopupManager::kHomeScreen},
        {std::nullopt, "Explore_Mode_13", "Explore_Mode_13"},
        {"", PopupManager::kHomeScreen, PopupManager::kHomeScreen},
        {"Popup_Get5", PopupManager::kHomeScreen, "Popup_Get5"},
    };
    for (const Case& c : cases) {
        popups_->currentPopup = c.currentPopup;
        popups_->currentScene = c.scene;
        // Events pile up in the service across the loop, so each case compares only what was added
        // after this count.
        const std::size_t before = analytics_->Events().size();
        tracking_->OnMaxBannerClicked();
        EXPECT_EQ(test::Sent(*analytics_, before),
                  (std::vector<SentEvent>{{"banner_max_clicked", {{"location", c.expected}}}}))
            << c.scene;
    }
    // With no popup registry at all, the home screen is the answer.
    EXPECT_EQ(EventTracking::LocationOf(nullptr), PopupManager::kHomeScreen);
}

TEST_F(AnalyticsReportsTest, ACollapsibleBannerClickReportsTheLastPopupOnlyWhenItWasNotTheScreen) {
    ReadySink();
    struct Case {
        std::optional<std::string> last;
        bool afterPopup;
    };
    // No last popup, or the home screen as the last one, gives a single event. "Popup_Library"
    // adds a second.
    const Case cases[] = {{std::nullopt, false}, {PopupManager::kHomeScreen, false}, {"Popup_Library", true}};
    for (const Case& c : cases) {
        popups_->currentPopup = PopupManager::kHomeScreen;
        popups_->lastOpenPopup = c.last;
        const std::size_t before = analytics_->Events().size();
        tracking_->OnCollabBannerExpendClicked();
        std::vector<SentEvent> expected = {
            {"banner_collap_click_new",
             {{"connection", "online"}, {"type", "Collap"}, {"location", "Home_Screen"}}}};
        // The second event names the last popup as its location, while the first keeps the current
        // one, Home_Screen.
        if (c.afterPopup)
            expected.push_back({"banner_collap_click_after_popup",
                                {{"connection", "online"}, {"type", "Collap"}, {"location", *c.last}}});
        EXPECT_EQ(test::Sent(*analytics_, before), expected) << c.last.value_or("(none)");
    }
}

TEST_F(AnalyticsReportsTest, ConnectionFollowsTheReachabilityAtTheMomentOfTheCall) {
    ReadySink();
    for (auto [reach, text] : {std::pair{Reachability::NotReachable, "offline"},
                               std::pair{Reachability::ViaCarrierDataNetwork, "online"},
                               std::pair{Reachability::ViaLocalAreaNetwork, "online"}}) {
        // Changed between calls on the same tracker, so a connection value cached at start-up
        // would fail the second pass.
        reachability_->SetOverride(reach);
        const std::size_t before = analytics_->Events().size();
        tracking_->OnBannerCollapRequest();
        EXPECT_EQ(test::Sent(*analytics_, before),
                  (std::vector<SentEvent>{{"banner_collap_request", {{"connection", text}}}}));
    }
}

TEST_F(AnalyticsReportsTest, ARatingIsReportedUnderTheRemoteRatingRule) {
    ReadySink();
    for (bool soon : {true, false}) {
        RemoteVariableInfoSO table = test::ShippedTable();
        // Only this flag of the table is changed. True selects the 12-element event and false the
        // 50-element one.
        test::Record(table, EnumRemoteVarible::rating_soon).DefaultValueBoolean = soon;
        GameObject& object = engine().activeScene().CreateObject("RemoteConfig");
        object.AddComponent<RemoteConfigControl>(store(), std::move(table), nullptr, nullptr);
        // One frame lets the new component start before the rating looks up the rule.
        engine().StepFrames(1);
        const std::size_t before = analytics_->Events().size();
        tracking_->OnUserRate(3);
        EXPECT_EQ(test::Sent(*analytics_, before),
                  (std::vector<SentEvent>{
                      {soon ? "popup_rating_12element" : "popup_rating_50element", {{"index", "3"}}},
                      {"rating_click_rate", {{"", ""}}}}));
        // The old control must be gone before the next pass creates another, or the second rating
        // could still follow the first table. The step after it lets the destruction complete.
        engine().Destroy(object);
        engine().StepFrames(1);
    }
}

TEST_F(AnalyticsReportsTest, TheAdFunnelShapesItsParametersByPlacementAndErrorBeforeReadiness) {
    // No sink at all: the funnel goes straight to the service.
    struct Case {
        std::string placement, error;
        Params expected;
    };
    // A named placement brings both keys, even with an empty error. With both empty only the
    // placement is sent, and an error without a placement sends no parameters at all.
    const Case cases[] = {
        {"ExploreHint", "", {{"placement", "ExploreHint"}, {"error", ""}}},
        {"ads_break", "timeout", {{"placement", "ads_break"}, {"error", "timeout"}}},
        {"", "", {{"placement", ""}}},
        {"", "no fill", {}},
    };
    for (const Case& c : cases) {
        const std::size_t before = analytics_->Events().size();
        AnalyticsManager::LogAdsEvent(EventId::RewardedCallShow, c.placement, c.error);
        EXPECT_EQ(test::Sent(*analytics_, before),
                  (std::vector<SentEvent>{{"rewarded_call_show", c.expected}}))
            << c.placement << "/" << c.error;
    }
    LogCapture log;
    // The next call logs an error on purpose. The console is silenced so the test output stays
    // clean, while the capture still sees the line.
    Log::SetConsoleEnabled(false);
    const std::size_t before = analytics_->Events().size();
    AnalyticsManager::LogAdsEvent(EventId::ClickBtnHomeShop, "x", "");
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(analytics_->Events().size(), before) << "only funnel rows go this way";
    EXPECT_TRUE(log.Contains("Not an ad-funnel event", LogLevel::Error));
}

TEST_F(AnalyticsReportsTest, AdRevenueCarriesTheCurrencyTheSdkReported) {
    AttributionService attribution(dir_.Path() / "data");
    // The second and third values are the tokens expected below for a displayed interstitial and a
    // displayed rewarded ad.
    AdjustManager::Installation link(attribution, {"k3v8q1m5z0t7", "p4x9c2", "w7n3b6"});
    AdjustManager::InitializeAdjust();
    ASSERT_TRUE(attribution.Started());
    // 1250 micros divided by 1,000,000 is 0.00125 units, which is the revenue checked below.
    AdjustManager::TrackAdRevenue(AdjustManager::kAdmobSource, AdjustManager::MicrosToUnits(1250), "EUR",
                                  "Admob", "banner-unit", "");
    AdjustManager::TrackAdRevenue(AdjustManager::kMaxSource, 0.004, "", "Vungle", "rewarded-unit",
                                  "GameplayHint");
    // Fatal on purpose: the checks that follow index both records and would read past the end if
    // one were missing.
    ASSERT_EQ(attribution.AdRevenue().size(), 2u);
    EXPECT_EQ(attribution.AdRevenue()[0].currency, "EUR");
    EXPECT_NEAR(attribution.AdRevenue()[0].revenue, 0.00125, 1e-9);
    EXPECT_EQ(attribution.AdRevenue()[0].source, "admob_sdk");
    EXPECT_EQ(attribution.AdRevenue()[1].currency, "USD") << "no currency reported counts as dollars";
    EXPECT_EQ(attribution.AdRevenue()[1].placement, "GameplayHint");

    AdjustManager::OnInterShow();
    AdjustManager::OnInterDisplayed();
    AdjustManager::OnRewardShow();
    AdjustManager::OnRewardDisplayed();
    std::vector<std::string> tokens;
    for (const auto& event : attribution.Events())
        tokens.push_back(event.token);
    // Show and displayed are separate reports. The show events use fixed names, the displayed ones
    // the tokens given to the installation, and the list keeps the order of the calls.
    EXPECT_EQ(tokens, (std::vector<std::string>{"aj_inters_show", "p4x9c2", "aj_rewarded_show", "w7n3b6"}));
}

TEST_F(AnalyticsReportsTest, AttributionReportsWithoutAnInstalledServiceAreSkipped) {
    AttributionService attribution(dir_.Path() / "data");
    {
        // The installation lasts only for this block. Initialising inside it means the later calls
        // are skipped because the link has ended, not because it was never started.
        AdjustManager::Installation link(attribution, {"k3v8q1m5z0t7", "p4x9c2", "w7n3b6"});
        AdjustManager::InitializeAdjust();
    }
    AdjustManager::OnInterShow();
    AdjustManager::TrackAdRevenue(AdjustManager::kMaxSource, 0.01, "USD", "n", "u", "p");
    EXPECT_TRUE(attribution.Events().empty());
    EXPECT_TRUE(attribution.AdRevenue().empty());
}

// The two-argument form takes the build kind as a parameter, so both results are checked in every
// build. The one-argument form depends on NDEBUG, hence the two branches.
TEST(PersonalValues, AreHiddenFromTheLogInThePlayersBuild) {
    const std::string session = "3f9c2a71-session";
    EXPECT_EQ(Log::Personal(session, true), Log::kHiddenValue);
    EXPECT_EQ(Log::Personal(session, false), session);
#ifdef NDEBUG
    EXPECT_EQ(Log::Personal(session), Log::kHiddenValue);
#else
    EXPECT_EQ(Log::Personal(session), session) << "development builds keep them for the developer";
#endif
}

// --- user properties

using namespace std::chrono;

// Builds a UTC time, so the same calendar parts give the same instant on any machine.
system_clock::time_point At(int y, unsigned m, unsigned d, int hour) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hour};
}
// Stands in for the local date and ignores the machine's time zone, which could otherwise move a
// late hour into the next day.
year_month_day UtcDate(system_clock::time_point at) {
    return year_month_day{floor<days>(at)};
}

// Holds the values as the text that was sent, so a number in the wrong format also fails the
// comparison.
struct UserProperties {
    std::string level, retention, daysPlayed;
    bool operator==(const UserProperties&) const = default;
};

class UserPropertiesTest : public test::AnalyticsTest {
protected:
    // One start of the game at `now`: a new manager on the same save, the service reporting ready.
    UserProperties Run(system_clock::time_point now, int readyReports = 1) {
        GameObject& object = engine().activeScene().CreateObject("AnalyticsManager");
        // Inactive while the component is added, so the manager cannot start before its clock and
        // date function are replaced; activating it afterwards lets it start with them.
        object.SetActive(false);
        auto& manager = object.AddComponent<AnalyticsManager>(analytics_.get(), store(), &runReady_);
        manager.clock = [now] { return now; };
        manager.localDate = &UtcDate;
        object.SetActive(true);
        engine().StepFrames(1);
        // The call log covers all runs in a test. This count marks where the current run begins.
        const std::size_t before = analytics_->Calls().Count("SetUserProperty");
        for (int i = 0; i < readyReports; ++i)
            runReady_.Invoke();
        std::vector<SdkCall> calls = analytics_->Calls().Of("SetUserProperty");
        // Holds for readyReports = 2 as well: a repeated report must not send the three properties
        // again.
        EXPECT_EQ(calls.size() - before, 3u) << "one set of properties per run";
        // Removes this manager before the next Run invokes the same event, so that two managers do
        // not both answer it.
        engine().Destroy(object);
        engine().StepFrames(1);
        std::vector<std::string> names, values;
        for (std::size_t i = before; i < calls.size(); ++i) {
            names.push_back(calls[i].args["name"]);
            values.push_back(calls[i].args["value"]);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"level", "retent_type", "days_played"}));
        // The expectations above do not stop the function. If fewer than three calls came, this
        // pads with empty strings so the indexing below stays in range.
        values.resize(3);
        return {values[0], values[1], values[2]};
    }
    // Empty when no count has been saved, which the calendar test tells apart from a stored 1.
    std::optional<std::int32_t> StoredDays() { return store().TryLoad<std::int32_t>("days_played").value; }

    // Separate from the fixture's ready_, so invoking it does not reach the manager that
    // AnalyticsTest already spawned.
    Event<> runReady_;
};

TEST_F(UserPropertiesTest, DaysAndRetentionFollowCalendarDatesAcrossMonthsAndAYearBoundary) {
    struct Step {
        system_clock::time_point at;
        UserProperties expected;
        std::optional<std::int32_t> stored;
        const char* why;
    };
    // Retention counts full 24-hour days since the first run, while days played goes up by one on
    // each new date. 31 December at 9:00 is 23 hours on, so retention is 0 but the count is 2. 1
    // February 2028 is 33 + 365 = 398 days on, yet only the sixth date played. Nothing is stored
    // until the second date.
    const Step steps[] = {
        {At(2026, 12, 30, 10), {"1", "0", "1"}, std::nullopt, "first run ever: nothing counted yet"},
        {At(2026, 12, 30, 18), {"1", "0", "1"}, std::nullopt, "same day again"},
        {At(2026, 12, 31, 9), {"1", "0", "2"}, 2, "next day, 23 hours after the first run"},
        {At(2027, 1, 1, 10), {"1", "2", "3"}, 3, "across the new year"},
        {At(2027, 1, 1, 22), {"1", "2", "3"}, 3, "same day again: the stored count, not 1"},
        {At(2027, 1, 30, 15), {"1", "31", "4"}, 4, "the first run's day of the month, a month on"},
        {At(2027, 2, 1, 10), {"1", "33", "5"}, 5, "the previous run's day of the month, a month on"},
        {At(2028, 2, 1, 10), {"1", "398", "6"}, 6, "the previous run's date, a year on"},
    };
    // The steps share one save and build on each other, so reordering or removing one changes the
    // expected values of those after it.
    for (const Step& step : steps) {
        EXPECT_EQ(Run(step.at), step.expected) << step.why;
        EXPECT_EQ(StoredDays(), step.stored) << step.why;
    }
    // The first date stays as the first run wrote it, while the last one moves with each new day.
    EXPECT_EQ(store().Load<system_clock::time_point>("firstTimePlay", {}), At(2026, 12, 30, 10));
    EXPECT_EQ(store().Load<system_clock::time_point>("lastTimePlay", {}), At(2028, 2, 1, 10));
}

TEST_F(UserPropertiesTest, RetentionCountsWholeDaysSinceTheFirstRun) {
    Run(At(2026, 3, 2, 8));
    // From 8:00 to 7:00 the next day is 23 hours, which gives 0. At 9:00 it is 25 hours, which
    // gives 1.
    EXPECT_EQ(Run(At(2026, 3, 3, 7)).retention, "0") << "another date but under 24 hours";
    EXPECT_EQ(Run(At(2026, 3, 3, 9)).retention, "1");
    // 77 hours is 3 x 24 + 5, and the remainder is dropped.
    EXPECT_EQ(Run(At(2026, 3, 5, 13)).retention, "3") << "3 days and 5 hours";
}

TEST_F(UserPropertiesTest, ASecondReadinessReportNeverOverwritesTheCount) {
    Run(At(2026, 5, 1, 10));
    // The second argument reports readiness twice within one run. The count must go from 1 to 2
    // once: not on to 3, and not back to 1.
    EXPECT_EQ(Run(At(2026, 5, 2, 10), 2), (UserProperties{"1", "1", "2"}));
    EXPECT_EQ(StoredDays(), 2);
    EXPECT_EQ(analytics_->UserProperties().at("days_played"), "2");
}

TEST_F(UserPropertiesTest, AFirstRunInTheFutureCountsAsNoRetention) {
    Run(At(2026, 5, 10, 10));
    // The first run lies nine days ahead of this one, so the difference is negative and is
    // reported as 0. The date still differs from the last one, so the day count rises to 2.
    EXPECT_EQ(Run(At(2026, 5, 1, 10)), (UserProperties{"1", "0", "2"})) << "the clock was moved back";
}

}  // namespace
}  // namespace el
