/*
 * Runs a RemoteConfigService against a local HTTP server whose reply each test sets beforehand. A
 * fetched value passes through two steps: Fetch stores it, and only Activate lets GetValue return
 * it in place of the default. Outcomes reach the test through queue_, so they arrive only while
 * the test drains it. Cache age and throttling are measured on now_, which the tests move by hand.
 * Active values, fetch time and throttle end are kept in remote_config.json, so a second service
 * on the same folder acts as a restart.
 */
#include "platform/sdk/remote_config_service.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/core/log.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {

using namespace std::chrono_literals;
using SysClock = std::chrono::system_clock;

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest() {
        // The handler does not run on the test's thread, so the reply fields are read under mutex_
        // and the hit count is atomic.
        server_.Routes().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::lock_guard lock(mutex_);
            res.status = status_;
            for (auto& [name, value] : headers_)
                res.set_header(name, value);
            res.set_content(body_, "application/json");
        });
        server_.Start();
        settings_.Set("remote_config.endpoint", server_.Url("/config"));
        Log::SetConsoleEnabled(false);
    }
    // The console switch is static and shared with other tests in the process, so it is turned
    // back on here.
    ~RemoteConfigTest() override { Log::SetConsoleEnabled(true); }

    // Replaces the three parts under one lock, so a request cannot see a new status with an old
    // body. Leaving out the headers clears those of the previous reply, such as a Retry-After.
    void Reply(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        headers_ = std::move(headers);
    }

    // Tests that need other settings change settings_ before this call. The service's clock reads
    // now_ through the fixture at each call.
    std::unique_ptr<RemoteConfigService> Make() {
        return std::make_unique<RemoteConfigService>(queue_, http_, settings_, folder_.Path(),
                                                     [this] { return now_; });
    }

    // Starts a fetch and drains the queue until its outcome arrives, making the call look
    // synchronous. The default lifetime of zero rules out a cached answer.
    FetchTaskOutcome FetchAndWait(RemoteConfigService& service, std::chrono::seconds lifetime = 0s) {
        std::optional<FetchTaskOutcome> outcome;
        service.Fetch(lifetime, [&](FetchTaskOutcome o) { outcome = o; });
        EXPECT_TRUE(test::DrainUntil(queue_, [&] { return outcome.has_value(); }));
        // If the outcome does not come in time, the expectation above has failed already;
        // Cancelled then also differs from the Completed or Faulted that the callers compare with.
        return outcome.value_or(FetchTaskOutcome::Cancelled);
    }

    MainThreadQueue queue_;
    // Must stay below queue_, which it takes in its constructor.
    HttpClient http_{queue_};
    test::LocalHttpServer server_;
    test::TempFolder folder_;
    Settings settings_;
    SysClock::time_point now_ = SysClock::from_time_t(1777000000);
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
    std::vector<std::pair<std::string, std::string>> headers_;
};

TEST_F(RemoteConfigTest, DefaultsUntilAFetchIsActivated) {
    auto service = Make();
    service->SetDefaults({{"inter_ad_on_off", true},
                          {"level_show_rate", std::int64_t{12}},
                          {"collapsible_banner_capping", 30.5},
                          {"icon_storage_link", std::string("https://img.invalid/")}});
    EXPECT_EQ(service->GetValue("level_show_rate").AsLong(), 12);
    EXPECT_EQ(service->GetValue("level_show_rate").source, RemoteValueSource::Default);
    EXPECT_EQ(service->GetValue("unknown").source, RemoteValueSource::Static);

    // The types differ from the defaults on purpose: 30 comes as text, 45 as an integer for a
    // fractional default, and extra is an object that reads back as compact JSON text.
    Reply(200, R"({"inter_ad_on_off": false, "level_show_rate": "30", "collapsible_banner_capping": 45,
                   "icon_storage_link": "https://cdn.invalid/icons/", "extra": {"nested": [1, 2]}})");
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Completed);
    auto info = service->Info();
    EXPECT_EQ(info.status, LastFetchStatus::Success);
    EXPECT_EQ(info.reason, FetchFailureReason::None);
    EXPECT_EQ(info.fetchTime, now_);
    // The server sent false, but the default true still answers.
    EXPECT_TRUE(service->GetValue("inter_ad_on_off").AsBool()) << "fetched values wait for Activate";

    std::optional<bool> changed;
    service->Activate([&](bool c) { changed = c; });
    // Checked before the queue is drained: the values switch inside Activate, and only its
    // callback is delivered later.
    EXPECT_FALSE(service->GetValue("inter_ad_on_off").AsBool()) << "active at once";
    queue_.Drain();
    EXPECT_EQ(changed, true);
    EXPECT_EQ(service->GetValue("level_show_rate").AsLong(), 30);
    EXPECT_EQ(service->GetValue("level_show_rate").source, RemoteValueSource::Remote);
    EXPECT_DOUBLE_EQ(service->GetValue("collapsible_banner_capping").AsDouble(), 45.0);
    EXPECT_EQ(service->GetValue("icon_storage_link").AsString(), "https://cdn.invalid/icons/");
    EXPECT_EQ(service->GetValue("extra").AsString(), R"({"nested":[1,2]})");

    service->Activate([&](bool c) { changed = c; });
    queue_.Drain();
    EXPECT_EQ(changed, false) << "nothing new the second time";
}

// A number counts only if the whole text is one: "12abc" gives 0, and "2.5" gives 0 as a long but
// 2.5 as a double. The twenty nines exceed the largest 64-bit integer, about 9.2e18, so the long
// is 0 while the double is 1e20. Of the numbers here only "1" is true; "30" is not.
TEST(RemoteConfigValue, ConvertsLenientlyLikeTheRealService) {
    struct Case {
        std::string text;
        bool asBool;
        std::int64_t asLong;
        double asDouble;
    };
    for (auto& c : std::vector<Case>{{"true", true, 0, 0},
                                     {"TRUE", true, 0, 0},
                                     {"1", true, 1, 1},
                                     {"yes", true, 0, 0},
                                     {"on", true, 0, 0},
                                     {"false", false, 0, 0},
                                     {"30", false, 30, 30},
                                     {"-7", false, -7, -7},
                                     {"2.5", false, 0, 2.5},
                                     {"12abc", false, 0, 0},
                                     {"", false, 0, 0},
                                     {"99999999999999999999", false, 0, 1e20}}) {
        RemoteConfigValue value{c.text, RemoteValueSource::Remote};
        EXPECT_EQ(value.AsBool(), c.asBool) << c.text;
        EXPECT_EQ(value.AsLong(), c.asLong) << c.text;
        EXPECT_DOUBLE_EQ(value.AsDouble(), c.asDouble) << c.text;
    }
}

// Failures by HTTP status set a reason but log no error line, while a 200 reply whose body is not
// a JSON object is logged as an error. 403 is the one case reported as Invalid.
TEST_F(RemoteConfigTest, FailuresKeepTheValuesAndReportTheirReason) {
    struct Case {
        int status;
        std::string body;
        FetchFailureReason reason;
        bool errorLine;
    };
    const std::vector<Case> cases = {
        {500, "oops", FetchFailureReason::Error, false},
        {404, "", FetchFailureReason::Error, false},
        {403, "{}", FetchFailureReason::Invalid, false},
        {200, R"({"level_show_rate": )", FetchFailureReason::Error, true},
        {200, R"([1, 2, 3])", FetchFailureReason::Error, true},
        {200, R"("just text")", FetchFailureReason::Error, true},
    };
    for (auto& c : cases) {
        auto service = Make();
        service->SetDefaults({{"level_show_rate", std::int64_t{12}}});
        Reply(c.status, c.body);
        // Created anew in each round, after the service, so it holds only the lines of this fetch.
        LogCapture log;
        EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Faulted) << c.status << " " << c.body;
        EXPECT_EQ(service->Info().status, LastFetchStatus::Failure);
        EXPECT_EQ(service->Info().reason, c.reason) << c.status << " " << c.body;
        // With nothing fetched there is nothing to switch to, so the default 12 must still answer.
        service->Activate();
        EXPECT_EQ(service->GetValue("level_show_rate").AsLong(), 12);
        bool sawError = false;
        for (auto& line : log.Lines())
            sawError |= line.level == LogLevel::Error;
        EXPECT_EQ(sawError, c.errorLine) << c.status << " " << c.body;
    }
}

TEST_F(RemoteConfigTest, NoEndpointFailsAsOffline) {
    settings_.Set("remote_config.endpoint", "");
    auto service = Make();
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Faulted);
    EXPECT_EQ(service->Info().reason, FetchFailureReason::Error);
    // The failure comes without any request reaching the server.
    EXPECT_EQ(hits_.load(), 0);
}

TEST_F(RemoteConfigTest, ThrottledReplySetsTheEndTimeAndLaterFetchesWaitForIt) {
    auto service = Make();
    Reply(429, "", {{"Retry-After", "120"}});
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Faulted);
    EXPECT_EQ(service->Info().reason, FetchFailureReason::Throttled);
    EXPECT_EQ(service->Info().throttledEndTime, now_ + 120s);

    // Set before the early attempt, so that a failure at 119 seconds can only come from the
    // service's own throttle and not from another 429.
    Reply(200, R"({"a": 1})");
    now_ += 119s;
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Faulted);
    EXPECT_EQ(service->Info().reason, FetchFailureReason::Throttled);
    EXPECT_EQ(hits_.load(), 1) << "a throttled fetch does not reach the server";

    // Exactly 120 seconds have passed: the end time itself no longer counts as throttled.
    now_ += 1s;
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Completed);
    EXPECT_EQ(hits_.load(), 2);
}

// The header asks for about three million years. Added to now_ unchecked, that would overflow a
// 64-bit nanosecond clock, which ends in 2262, so the end time must be capped.
TEST_F(RemoteConfigTest, RetryAfterPastTheClocksEndThrottlesUntilThatEnd) {
    auto service = Make();
    Reply(429, "", {{"Retry-After", "99999999999999"}});
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Faulted);
    EXPECT_EQ(service->Info().reason, FetchFailureReason::Throttled);
    const auto end = service->Info().throttledEndTime;
    // The cap must stay near the clock's end: from 2026, 200 years is still below 2262, and an
    // overflowed sum would land in the past.
    EXPECT_GT(end, now_ + 200 * 365 * 24h);
    EXPECT_GE(SysClock::time_point::max() - end, 0s);
    // The saved end time reads back as it was.
    auto restarted = Make();
    // An end time that could not be read back would come out as time_point{}, as in the next test,
    // and fail here.
    EXPECT_EQ(restarted->Info().throttledEndTime, end);
}

TEST_F(RemoteConfigTest, StateTimesTheClockCannotHoldReadAsAbsent) {
    // The years 9999 and 1000 lie outside a 64-bit nanosecond clock, roughly 1677 to 2262, and one
    // recent fetch has month 13 and day 40. Such times must not cost the active value stored
    // beside them.
    folder_.Write("remote_config.json", R"({"active": {"a": "1"},
        "fetch_time": "9999-01-01T00:00:00.000Z", "throttled_until": "1000-01-01T00:00:00.000Z",
        "recent_fetches": ["2026-04-24T03:06:40.000Z", "2026-13-40T03:06:40.000Z"]})");
    auto service = Make();
    EXPECT_EQ(service->GetValue("a").source, RemoteValueSource::Remote);
    EXPECT_EQ(service->Info().fetchTime, SysClock::time_point{});
    EXPECT_EQ(service->Info().throttledEndTime, SysClock::time_point{});
}

TEST_F(RemoteConfigTest, ConfiguredFetchLimitThrottlesForTheRestOfTheHour) {
    settings_.Set("remote_config.max_fetches_per_hour", 2);
    auto service = Make();
    auto start = now_;
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Completed);
    now_ += 10min;
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Completed);
    now_ += 10min;
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Faulted);
    EXPECT_EQ(service->Info().reason, FetchFailureReason::Throttled);
    // The fetches at 0 and 10 minutes use up the limit of two, so the one at 20 minutes is
    // refused. The throttle ends when the oldest of them is an hour old, 40 minutes later.
    EXPECT_EQ(service->Info().throttledEndTime, start + 1h);
    EXPECT_EQ(hits_.load(), 2);
}

TEST_F(RemoteConfigTest, CacheLifetimeReusesARecentFetch) {
    auto service = Make();
    Reply(200, R"({"a": 1})");
    EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Completed);
    now_ += 30s;
    // The last fetch is 30 seconds old, within the 60 allowed, so the call completes without a
    // request.
    EXPECT_EQ(FetchAndWait(*service, 60s), FetchTaskOutcome::Completed);
    EXPECT_EQ(hits_.load(), 1);
    EXPECT_EQ(FetchAndWait(*service, 0s), FetchTaskOutcome::Completed) << "a zero lifetime always asks";
    EXPECT_EQ(hits_.load(), 2);
}

TEST_F(RemoteConfigTest, ActiveValuesAndTheThrottleSurviveARestart) {
    {
        auto service = Make();
        Reply(200, R"({"ads_break_on": true})");
        EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Completed);
        service->Activate();
        Reply(429, "");
        EXPECT_EQ(FetchAndWait(*service), FetchTaskOutcome::Faulted);
    }
    auto service = Make();
    EXPECT_TRUE(service->GetValue("ads_break_on").AsBool());
    // This 429 had no Retry-After, and the throttle then lasts 60 seconds.
    EXPECT_EQ(service->Info().throttledEndTime, now_ + 60s);
    EXPECT_EQ(service->Info().fetchTime, now_);
    // The status is not carried over a restart, although the fetch time and the throttle are.
    EXPECT_EQ(service->Info().status, LastFetchStatus::NoFetchYet);
}

TEST_F(RemoteConfigTest, DamagedStateFileIsKeptAsideAndTheServiceStartsFresh) {
    folder_.Write("remote_config.json", R"({"active": {"a": )");
    LogCapture log;
    auto service = Make();
    EXPECT_EQ(service->GetValue("a").source, RemoteValueSource::Static);
    EXPECT_TRUE(log.Contains("damaged", LogLevel::Error));
    EXPECT_EQ(folder_.CountStartingWith("remote_config.json.damaged"), 1);
    // Well-formed this time, but active values must be stored as text: "1" is accepted in the
    // clock test above, the number 5 is not.
    folder_.Write("remote_config.json", R"({"active": {"a": 5}})");
    auto typed = Make();
    EXPECT_EQ(typed->GetValue("a").source, RemoteValueSource::Static)
        << "a value that is not text is refused";
}

TEST_F(RemoteConfigTest, SecondFetchJoinsTheRunningOneAndCancelEndsBoth) {
    server_.Routes().Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
        // Holds the reply back until the gate opens, which keeps the fetch running while the
        // second one joins and both are cancelled.
        server_.WaitGate();
        res.set_content("{}", "application/json");
    });
    auto service = Make();
    service->SetEndpoint(server_.Url("/hang"));
    std::vector<FetchTaskOutcome> outcomes;
    service->Fetch(0s, [&](FetchTaskOutcome o) { outcomes.push_back(o); });
    service->Fetch(0s, [&](FetchTaskOutcome o) { outcomes.push_back(o); });
    EXPECT_EQ(service->Info().status, LastFetchStatus::Pending);
    test::DrainFor(queue_, 50ms);
    EXPECT_TRUE(outcomes.empty());
    service->CancelFetch();
    test::DrainFor(queue_, 20ms);
    EXPECT_EQ(outcomes,
              (std::vector<FetchTaskOutcome>{FetchTaskOutcome::Cancelled, FetchTaskOutcome::Cancelled}));
    // Lets the waiting handler return before the fixture is torn down.
    server_.OpenGate();
}

TEST_F(RemoteConfigTest, ServiceGoneBeforeTheAnswerCallsNothing) {
    // Declared outside the block, so the reference in the callback would still be valid if it ran
    // after the service is gone.
    bool called = false;
    {
        settings_.Set("remote_config.endpoint", "");
        auto service = Make();
        service->Fetch(0s, [&](FetchTaskOutcome) { called = true; });
    }
    // Gives anything left in the queue a chance to run; without it the check below would prove
    // nothing.
    test::DrainFor(queue_, 20ms);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace el
