/*
 * Exercises an ad network whose answers are scripted by JSON settings: start-up, loads, the shelf
 * of ready ads, revenue reports and what may reach the log. Time is a manual clock. A test calls
 * the network, advances the timer, which posts due answers to the main-thread queue, and then
 * drains the queue, which runs the callbacks. A callback therefore runs in a drain, not inside the
 * call that asked for it. Loads succeed only after start-up has succeeded and while the network is
 * online.
 */
#include "platform/sdk/ads/ad_network.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace el {
namespace {

class AdNetworkTest : public ::testing::Test {
protected:
    // Replaces the whole set of networks, so a reference from an earlier call dangles after the
    // next one. The name given to Get is also the key under ads.networks in the settings text.
    AdNetwork& Network(const std::string& settingsText = "{}") {
        networks_ = std::make_unique<AdNetworks>(timer_, Settings::FromText(settingsText));
        return networks_->Get("mediation");
    }
    // Advance must come first: it posts the answers that are due, and Drain delivers them. Run(0)
    // moves no time and delivers what is already due.
    void Run(double seconds) {
        timer_.Advance(seconds);
        queue_.Drain();
    }
    // Starts the network and lets the answer arrive.
    void Start(AdNetwork& network) {
        network.Initialize(nullptr);
        // One second covers the start delay the settings leave at its default. The ASSERT below
        // returns from this helper only, so after a failed start the test body still goes on.
        Run(1);
        ASSERT_TRUE(network.IsInitialized());
    }

    // Declaration order matters: the timer needs the queue and the networks need the timer.
    // Destruction runs in reverse, so the networks go first.
    MainThreadQueue queue_;
    SdkTimer timer_{queue_, SdkTimer::Mode::Manual};
    std::unique_ptr<AdNetworks> networks_;
};

// With a delay of 2 seconds, nothing may have arrived at 1.9, and by 61.9 everything that will
// arrive has. The callback runs on success and on failure, the event on success only, and "never"
// triggers neither.
TEST_F(AdNetworkTest, StartUpSucceedsFailsOrNeverAnswersAsTheSettingsSay) {
    struct Case {
        const char* start;
        bool online;
        bool answered;
        bool started;
    };
    const Case cases[] = {{"success", true, true, true},
                          {"fail", true, true, false},
                          {"never", true, false, false},
                          {"success", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.online ? " online" : " offline"));
        AdNetwork& network =
            Network(std::string(R"({"ads":{"networks":{"mediation":{"start":")") + c.start +
                    R"(","start_delay_seconds":2,"online":)" + (c.online ? "true" : "false") + "}}}}");
        bool answered = false;
        bool raised = false;
        std::optional<AdError> error;
        network.OnInitialized.Add([&] { raised = true; });
        network.Initialize([&](std::optional<AdError> e) {
            answered = true;
            error = e;
        });
        Run(1.9);
        EXPECT_FALSE(answered) << "answered before the start delay";
        Run(60);
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(network.IsInitialized(), c.started);
        EXPECT_EQ(raised, c.started);
        EXPECT_EQ(error.has_value(), c.answered && !c.started);
    }
}

// Each load takes the next entry of load_outcomes and falls back to "load" when the list is used
// up. Here the four loads get failed, never, loaded and the default loaded, so three of them
// answer.
TEST_F(AdNetworkTest, LoadsFollowTheScriptThenTheDefaultAfterTheirDelay) {
    AdNetwork& network = Network(R"({"ads":{"networks":{"mediation":{"formats":{"interstitial":
        {"load":"loaded","load_outcomes":["failed","never","loaded"],"load_delay_seconds":3}}}}}})");
    Start(network);
    std::vector<std::string> answers;
    auto load = [&] {
        network.Load(AdFormat::Interstitial, "unit-i", [&](std::optional<AdError> e) {
            answers.push_back(e ? "failed " + std::to_string(e->code) : "loaded");
        });
    };
    load();
    EXPECT_TRUE(answers.empty()) << "answers never come inside the call";
    EXPECT_TRUE(network.IsLoading(AdFormat::Interstitial, "unit-i"));
    Run(2.9);
    EXPECT_TRUE(answers.empty());
    Run(0.2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].rfind("failed", 0), 0u);
    EXPECT_FALSE(network.IsReady(AdFormat::Interstitial, "unit-i"));

    load();  // never answers
    Run(100);
    EXPECT_EQ(answers.size(), 1u);

    load();  // scripted success
    load();  // the default
    Run(3.1);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[1], "loaded");
    EXPECT_EQ(answers[2], "loaded");
    EXPECT_TRUE(network.IsReady(AdFormat::Interstitial, "unit-i"));
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded, "unit-i")) << "the shelf is per format";
    EXPECT_EQ(network.Calls().Count("Load"), 4u);
}

// A refused load still answers through its callback with an error, so callers need no separate
// path for a network that is not ready.
TEST_F(AdNetworkTest, ALoadBeforeStartUpOrOfflineFails) {
    AdNetwork& network = Network();
    std::optional<AdError> error;
    network.Load(AdFormat::Rewarded, "unit-r", [&](std::optional<AdError> e) { error = e; });
    Run(0);
    ASSERT_TRUE(error.has_value());

    Start(network);
    // The behaviour can be changed after start-up, and the next load already follows it.
    network.Behaviour().online = false;
    error.reset();
    bool answered = false;
    network.Load(AdFormat::Rewarded, "unit-r", [&](std::optional<AdError> e) {
        answered = true;
        error = e;
    });
    Run(1);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(error.has_value());
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded, "unit-r"));
}

// The ad is ready at 9.9 seconds and gone at 10.1, with a lifetime of 10. Losing readiness is
// silent, so a caller has to ask IsReady or check the result of Take.
TEST_F(AdNetworkTest, ReadyAdsStopBeingReadyByLifetimeOrRevocationWithoutACallback) {
    AdNetwork& network = Network(R"({"ads":{"networks":{"mediation":{"formats":{"rewarded":
        {"ready_seconds":10,"load_delay_seconds":0}}}}}})");
    Start(network);
    int answers = 0;
    network.Load(AdFormat::Rewarded, "unit-r", [&](std::optional<AdError>) { ++answers; });
    Run(0);
    EXPECT_TRUE(network.IsReady(AdFormat::Rewarded, "unit-r"));
    Run(9.9);
    EXPECT_TRUE(network.IsReady(AdFormat::Rewarded, "unit-r"));
    Run(0.2);
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded, "unit-r"));
    EXPECT_FALSE(network.Take(AdFormat::Rewarded, "unit-r"));

    network.Format(AdFormat::Rewarded).readySeconds = 0;
    network.Load(AdFormat::Rewarded, "unit-r", [&](std::optional<AdError>) { ++answers; });
    Run(0);
    network.Expire(AdFormat::Rewarded, "unit-r");
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded, "unit-r"));
    // Two loads gave two answers; neither the lifetime running out nor Expire added one.
    EXPECT_EQ(answers, 2);

    network.Load(AdFormat::Rewarded, "unit-r", nullptr);
    Run(0);
    EXPECT_TRUE(network.Take(AdFormat::Rewarded, "unit-r"));
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded, "unit-r")) << "a shown ad leaves the shelf";
}

// The report is filled from the settings of the format, while unit and placement come from the
// call. It needs no start-up here, and the settings key app_open comes out as the format name
// APPOPEN.
TEST_F(AdNetworkTest, RevenueReportsCarryTheirCurrencyAndArriveOnTheNextDrain) {
    AdNetwork& network = Network(R"({"ads":{"networks":{"mediation":{"formats":{"app_open":
        {"revenue":0.25,"currency":"EUR","served_by":"TestBidder"}}}}}})");
    std::vector<AdImpression> seen;
    network.OnRevenuePaid.Add([&](const AdImpression& i) { seen.push_back(i); });
    network.ReportRevenue(AdFormat::AppOpen, "unit-a", "resume");
    EXPECT_TRUE(seen.empty());
    Run(0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_DOUBLE_EQ(seen[0].revenue, 0.25);
    EXPECT_EQ(seen[0].currency, "EUR");
    EXPECT_EQ(seen[0].network, "TestBidder");
    EXPECT_EQ(seen[0].unitId, "unit-a");
    EXPECT_EQ(seen[0].formatName, "APPOPEN");
    EXPECT_EQ(seen[0].placement, "resume");
}

// The key and the unit id both contain "secret", so one search covers both. The unknown start
// value does not stop start-up, and the error for the bad load value names the path of the
// setting.
TEST_F(AdNetworkTest, KeysAndUnitsAreNeverWrittenToTheLog) {
    LogCapture log;
    AdNetwork& network = Network(R"({"ads":{"networks":{"mediation":{"start":"bogus",
        "formats":{"banner":{"load":"sometimes"}}}}}})");
    network.SetKey("secret-key-0123");
    Start(network);
    network.Load(AdFormat::Banner, "secret-unit-77", nullptr);
    Run(1);
    EXPECT_TRUE(log.Contains("ads.networks.mediation.formats.banner.load", LogLevel::Error));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
    }
    // The recorded call must hide the key as well, since a call record can be dumped just like a
    // log line.
    EXPECT_EQ(network.Calls().Of("SetKey").at(0).args.dump().find("secret"), std::string::npos);
}

TEST_F(AdNetworkTest, AnswersAfterTheNetworkIsGoneAreDropped) {
    bool answered = false;
    {
        AdNetwork& network = Network();
        network.Initialize([&](std::optional<AdError>) { answered = true; });
        // Destroys the network while its start-up answer is still pending. The 5 seconds below are
        // well past the default delay, so an answer that outlived the network would show.
        networks_.reset();
    }
    Run(5);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace el
