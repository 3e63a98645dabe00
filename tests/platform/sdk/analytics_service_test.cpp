/*
 * Checks two event recorders, analytics and attribution, that keep what they are given in memory
 * and append it as JSON lines to a file in a folder. Tests look at both places, and at the
 * recorded calls, which include calls that had no other effect. The dependency check of analytics
 * is the one asynchronous part: its answers come from a manual timer through the main-thread
 * queue, so time must be advanced and the queue drained. Odd event names are kept and flagged,
 * while attribution drops what arrives before a valid start.
 */
#include "platform/sdk/analytics_service.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/sdk/attribution_service.h"
#include "platform/sdk/sdk_files.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {

// Parses each line by itself, so a blank or half-written line throws and fails the test. The
// newline that ends the file adds no entry.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    // The timer posts to the queue and must be declared after it. The folder is shared by all
    // services a test creates, which lets a second one continue the file of the first.
    MainThreadQueue queue_;
    SdkTimer timer_{queue_, SdkTimer::Mode::Manual};
    test::TempFolder folder_;
};

// Three checks are asked at the same moment and due after 1.5 seconds: none has answered at 1.4,
// all have at 1.6. With checks_before_available at 2, the first two report updating and the third
// available, so the count runs per check and not by time. A fixed dependency_status repeats for
// every check.
TEST_F(AnalyticsTest, DependencyCheckAnswersAfterItsDelayWithTheConfiguredStatus) {
    struct Case {
        const char* settings;
        std::vector<DependencyStatus> answers;  // of three checks in a row
    };
    const std::vector<Case> cases = {
        {R"({})", {DependencyStatus::Available, DependencyStatus::Available, DependencyStatus::Available}},
        {R"({"analytics": {"checks_before_available": 2}})",
         {DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableUpdating,
          DependencyStatus::Available}},
        {R"({"analytics": {"dependency_status": "unavailable_missing"}})",
         {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableMissing,
          DependencyStatus::UnavailableMissing}},
    };
    for (auto& c : cases) {
        auto settings = Settings::FromText(c.settings);
        // Overrides the delay in each row, so the settings text of a row holds only what that row
        // is about.
        settings.Set("analytics.check_delay_seconds", 1.5);
        AnalyticsService analytics(timer_, settings, folder_.Path());
        std::vector<DependencyStatus> answers;
        for (int i = 0; i < 3; ++i)
            analytics.CheckAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
        timer_.Advance(1.4);
        queue_.Drain();
        EXPECT_TRUE(answers.empty()) << c.settings;
        timer_.Advance(0.2);
        queue_.Drain();
        EXPECT_EQ(answers, c.answers) << c.settings;
        EXPECT_EQ(analytics.Calls().Count("CheckAndFixDependencies"), 3u);
    }
    EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

TEST_F(AnalyticsTest, DependencyCheckCanNeverAnswerOrThrow) {
    AnalyticsService analytics(timer_, Settings::FromText(R"({"analytics": {"never_answer": true}})"),
                               folder_.Path());
    bool answered = false;
    analytics.CheckAndFixDependencies([&](DependencyStatus) { answered = true; });
    timer_.Advance(1000);
    queue_.Drain();
    EXPECT_FALSE(answered);
    // Passes a whole new behaviour: fields not named here take their defaults, so never_answer
    // from the settings no longer applies.
    analytics.SetBehaviour({.throwOnCheck = true});
    EXPECT_THROW(analytics.CheckAndFixDependencies([&](DependencyStatus) { answered = true; }),
                 std::runtime_error);
    // The count of 2 includes the check that threw, so a call is recorded before it can fail.
    EXPECT_EQ(analytics.Calls().Count("CheckAndFixDependencies"), 2u);
}

// Parameters are written as an array of name and value pairs, which keeps their order and even an
// empty name. Numbers stay numbers: 0.0125 and 3 are not turned into text.
TEST_F(AnalyticsTest, EventsAndUserPropertiesAreRecordedAndAppendedAsJsonLines) {
    AnalyticsService analytics(timer_, Settings(), folder_.Path());
    analytics.LogEvent("ad_impression", {{"ad_platform", "AppLovin"}, {"value", 0.0125}, {"count", 3}});
    analytics.LogEvent("btn_home_clean", {{"", ""}});
    analytics.SetUserProperty("days_played", "4");
    ASSERT_EQ(analytics.Events().size(), 2u);
    EXPECT_EQ(analytics.Events()[0].parameters[1], AnalyticsParameter("value", 0.0125));
    EXPECT_EQ(analytics.UserProperties().at("days_played"), "4");

    // The file is read while the service is still alive, so each call must have its line on disk
    // by the time it returns. Two events and one property make 3 lines.
    auto lines = JsonLines(folder_.Read("analytics_events.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "event");
    EXPECT_EQ(lines[0]["name"], "ad_impression");
    EXPECT_EQ(lines[0]["parameters"], nlohmann::json::parse(R"([{"name":"ad_platform","value":"AppLovin"},
        {"name":"value","value":0.0125},{"name":"count","value":3}])"));
    EXPECT_EQ(lines[1]["parameters"], nlohmann::json::parse(R"([{"name":"","value":""}])"));
    EXPECT_EQ(lines[2]["type"], "user_property");
    EXPECT_EQ(lines[2]["value"], "4");
    EXPECT_TRUE(ParseUtcText(lines[0]["time"].get<std::string>()).has_value());

    // A second run appends to the same file.
    AnalyticsService again(timer_, Settings(), folder_.Path());
    // The new service starts with the 3 lines already there and adds one, giving 4; truncating the
    // file on opening would leave 1.
    again.LogEvent("level_start");
    EXPECT_EQ(JsonLines(folder_.Read("analytics_events.jsonl")).size(), 4u);
}

TEST_F(AnalyticsTest, NamesTheRealServiceWouldRefuseAreKeptButFlagged) {
    AnalyticsService analytics(timer_, Settings(), folder_.Path());
    // Capturing starts after the service is built, so nothing its constructor logs can count
    // towards the two lines expected at the end.
    LogCapture log;
    analytics.LogEvent("banner_collap_show_New");
    EXPECT_FALSE(log.Contains("refused"));
    analytics.LogEvent("1_starts_with_a_digit");
    // Flagged for its length alone, since 41 letters break no other rule. The name further up
    // shows that capitals are accepted.
    analytics.LogEvent(std::string(41, 'a'));
    EXPECT_EQ(analytics.Events().size(), 3u);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// The event sent before the start is not kept or sent later, and a refused start leaves the
// service stopped. The error gives the length of the token, 11 here, in place of its text.
TEST(Attribution, StartsOnlyWithAWellFormedAppTokenAndDropsEarlierReports) {
    test::TempFolder folder;
    AttributionService attribution(folder.Path());
    LogCapture log;
    attribution.TrackEvent("aj_inters_show");
    attribution.Start("NOT-A-TOKEN", AttributionEnvironment::Production);
    EXPECT_FALSE(attribution.Started());
    EXPECT_TRUE(log.Contains("length 11", LogLevel::Error));
    EXPECT_FALSE(log.Contains("NOT-A-TOKEN")) << "tokens stay out of the log";
    attribution.Start("k3v8q1m5z0t7", AttributionEnvironment::Production);
    EXPECT_TRUE(attribution.Started());
    EXPECT_TRUE(attribution.Events().empty());

    attribution.TrackEvent("p4x9c2");
    attribution.TrackEvent("aj_rewarded_show");
    attribution.TrackAdRevenue({"admob_sdk", 0.00042, "USD", "Admob", "unit-1", ""});
    ASSERT_EQ(attribution.Events().size(), 2u);
    EXPECT_TRUE(attribution.Events()[0].wellFormed);
    EXPECT_FALSE(attribution.Events()[1].wellFormed) << "an event token is six characters";
    ASSERT_EQ(attribution.AdRevenue().size(), 1u);
    EXPECT_EQ(attribution.AdRevenue()[0].source, "admob_sdk");
    // The call record is wider than the event list: it also holds the dropped event and the
    // refused start.
    EXPECT_EQ(attribution.Calls().Ops(),
              (std::vector<std::string>{"TrackEvent", "Start", "Start", "TrackEvent", "TrackEvent",
                                        "TrackAdRevenue"}));
    auto lines = JsonLines(folder.Read("attribution_events.jsonl"));
    // One start, two events and one revenue report make 4 lines. The refused start and the early
    // event wrote nothing, and the event with the malformed token is written all the same.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["type"], "start");
    EXPECT_EQ(lines[3]["type"], "ad_revenue");
    EXPECT_DOUBLE_EQ(lines[3]["revenue"].get<double>(), 0.00042);
}

}  // namespace
}  // namespace el
