// The full-screen ad rules through the mediation network's stand-in on a fixed frame clock: the 3 s
// gap, the cappings and their clocks, retries, the reward, the return-from-ad block, the audio-ad
// trigger, the revenue reports, and a game that goes on when the network fails.
#include <gtest/gtest.h>

#include "tests/ads/ads_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace el {
namespace {

using namespace std::chrono_literals;

// Interstitial and Rewarded make requests through ads_ and count their callbacks in doneCalls_ and
// rewards_, so a test can tell a callback that ran at once from one that waited for the ad. Both
// counts live in the fixture and outlast a Reset. Unless a test changes them, the interstitial
// capping is 30 s, the app-open capping 60 s, an ad lasts 5 s, and Boot ends 2 s into the run.
class AdsManagerTest : public test::AdsTest {
protected:
    // An interstitial request as the facade makes it; counts its callback.
    void Interstitial(bool ignoreCapping = false, const std::string& placement = "") {
        ads_->ShowInterstitial([this] { ++doneCalls_; }, placement, ignoreCapping);
    }
    void Rewarded(const std::string& placement = "GameplayHint") {
        ads_->ShowRewarded([this] { ++rewards_; }, placement);
    }
    // Steps frame by frame for `seconds` and gives the play times at which `attempt` changed.
    std::vector<double> ChangeTimes(const std::function<int()>& attempt, double seconds) {
        // Looks after every frame, so a time is exact to 1/60 s. It is taken from PlayTimer
        // because the retry waits count play, not real time.
        std::vector<double> times;
        int last = attempt();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine().StepFrames(1);
            if (attempt() != last)
                times.push_back(ads_->PlayTimer());
            last = attempt();
        }
        return times;
    }

    int doneCalls_ = 0;
    int rewards_ = 0;
};

TEST_F(AdsManagerTest, TheFirstInterstitialWaitsForItsCappingFromTheStartOfTheRun) {
    Boot();
    Run(8);  // 10 s since the start
    const std::size_t mark = Mark();
    Interstitial();
    EXPECT_EQ(doneCalls_, 1) << "nothing shown: the callback runs at once";
    EXPECT_EQ(Events("inters_call_show", mark), 1);
    // The request is refused between these two events: it is counted as a call but does not get
    // past the capping, since 10 s is less than 30.
    EXPECT_EQ(Events("inters_passed_capping_time", mark), 0);
    EXPECT_TRUE(ads_->AOAAllowedOnReturn());
    EXPECT_FALSE(AdOnScreen());

    // Goes through with no frame since the refusal, so a refused request does not start the 3 s
    // gap.
    Interstitial(/*ignoreCapping=*/true, "ads_break");
    Run(0.1);
    ASSERT_TRUE(AdOnScreen());
    EXPECT_EQ(doneCalls_, 1) << "the callback waits for the ad's end";
    EXPECT_FALSE(ads_->AOAAllowedOnReturn());
    WatchAndClose();
    EXPECT_EQ(doneCalls_, 2);
    EXPECT_TRUE(ads_->AOAAllowedOnReturn());
    EXPECT_EQ(Events("inters_displayed", mark), 1);
}

TEST_F(AdsManagerTest, TheGapCountsPlayNotTheTimeUnderAnAd) {
    Long(EnumRemoteVarible::inter_ad_capping_time, 0);
    Boot();
    Interstitial();
    Run(0.1);
    ASSERT_TRUE(AdOnScreen());
    EXPECT_EQ(engine().time().timeScale, 0) << "the game's frames are held under the ad";
    const double played = ads_->PlayTimer();
    WatchAndClose(20);  // 20 s of real time on the ad
    EXPECT_NEAR(ads_->PlayTimer(), played + 0.1, 0.02) << "only the 0.1 s of play after the close counts";
    EXPECT_EQ(engine().time().timeScale, 1);

    struct Case {
        double after;
        bool passes;
    };
    // From the show: 20 s under the ad count nothing, so the gap is still closed 2 s into play.
    for (const Case c : {Case{2, false}, Case{1.1, true}}) {
        Run(c.after);
        const std::size_t mark = Mark();
        const int before = doneCalls_;
        network_->Format(AdFormat::Interstitial).showOutcomes = {AdShowOutcome::DisplayFailed};
        Interstitial();
        Run(0.1);
        // A request stopped by the gap does not send even the call event, unlike one stopped by
        // the capping, but both run the callback.
        EXPECT_EQ(Events("inters_call_show", mark), c.passes ? 1 : 0) << c.after;
        EXPECT_EQ(doneCalls_, before + 1);
    }
}

TEST_F(AdsManagerTest, ARewardedRequestInsideTheGapDoesNothingAtAll) {
    Long(EnumRemoteVarible::inter_ad_capping_time, 0);
    Boot();
    Interstitial();
    WatchAndClose();
    Run(1);
    const std::size_t mark = Mark();
    // About 1.1 s of play after the ad. An interstitial request would still run its callback here;
    // a rewarded one must not, because its callback is the reward.
    Rewarded();
    Run(0.5);
    EXPECT_EQ(Mark(), mark) << "no event";
    EXPECT_EQ(Attributions("aj_rewarded_show"), 0);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsManagerTest, TheInterstitialSwitchOffOnlyRunsTheCallback) {
    Bool(EnumRemoteVarible::inter_ad_on_off, false);
    Boot();
    Run(40);
    const std::size_t mark = Mark();
    // 40 s clears the capping and the flag ignores it anyway, so the switch alone stops this
    // request.
    Interstitial(true);
    Run(0.1);
    EXPECT_EQ(doneCalls_, 1);
    EXPECT_EQ(Mark(), mark);
    EXPECT_FALSE(AdOnScreen());
}

TEST_F(AdsManagerTest, ADisplayFailureRunsTheCallbackOnceAndKeepsTheCappingFromTheCloseBefore) {
    Long(EnumRemoteVarible::inter_ad_capping_time, 30);
    Boot();
    Run(30);
    Interstitial();
    WatchAndClose();  // closed at about 38 s of real time
    const double closedAt = ads_->TimeCloseAds();
    EXPECT_GT(closedAt, 30);
    // Real time since the close is now past the 30 s capping, so the request reaches the network
    // and fails there.
    Run(32);
    network_->Format(AdFormat::Interstitial).showOutcomes = {AdShowOutcome::DisplayFailed};
    Interstitial();
    EXPECT_TRUE(notify_->IsLoadingShown()) << "the overlay covers the opening ad";
    Run(0.2);
    EXPECT_EQ(doneCalls_, 2);
    EXPECT_FALSE(notify_->IsLoadingShown());
    EXPECT_EQ(ads_->TimeCloseAds(), closedAt) << "a failure does not restart the capping";
    // Covers the 3 s gap and the 1 s reload, leaving the capping as the one rule that could
    // refuse.
    Run(3.1);
    Interstitial();  // the capping still counts from the close before: it passes
    Run(0.1);
    EXPECT_TRUE(AdOnScreen());
}

TEST_F(AdsManagerTest, RetriesWaitTwoFourEightSixteenThirtyTwoThenSixtyFourSecondsOfPlay) {
    network_->Format(AdFormat::Interstitial).loadDelaySeconds = 0;
    // Eight failures: the first is used up at the start, the other seven by the retries, and the
    // next load takes the default outcome and succeeds.
    network_->Format(AdFormat::Interstitial).loadOutcomes.assign(8, AdLoadOutcome::Failed);
    // Settles for 0.1 s instead of 2, so the first failure has happened and its 2 s wait has not
    // run out.
    Boot(true, 0.1);
    ASSERT_EQ(ads_->InterstitialRetryAttempt(), 1);
    // DueIn gives what is left of the first 2 s wait, so 2 minus that is the time since the
    // failure. With 1.9 s left, the failure was 0.1 s ago.
    const double failedAt = ads_->PlayTimer() - (2 - ads_->DueIn("LoadInterstitial"));
    // The waits add up to 254 s, so 300 s holds them all. The attempt changes eight times: seven
    // times up, from 1 to 8, and once back to 0 on success.
    std::vector<double> times = ChangeTimes([this] { return ads_->InterstitialRetryAttempt(); }, 300);
    // Each attempt comes its delay after the failure before; the ninth load succeeds.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    ASSERT_EQ(times.size(), std::size(expected));
    double previous = failedAt;
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - previous, expected[i], 0.05) << i;
        previous = times[i];
    }
    EXPECT_EQ(ads_->InterstitialRetryAttempt(), 0);
    EXPECT_TRUE(ads_->IsInterLoaded());
    EXPECT_EQ(ads_->Pending("LoadInterstitial"), 0);
}

TEST_F(AdsManagerTest, RequestsDuringABackOffStartNoSecondChain) {
    Long(EnumRemoteVarible::inter_ad_capping_time, 0);
    network_->Format(AdFormat::Interstitial).loadDelaySeconds = 3;
    network_->Format(AdFormat::Interstitial).load = AdLoadOutcome::Failed;
    Boot(true, 3.2);
    // Requests every 1.7 s over 34 s fall at changing points of the waits and of the 3 s loads, so
    // some come while a retry is waiting and some while a load runs.
    for (int i = 0; i < 20; ++i) {
        Interstitial();
        Run(1.7);
        // One is the retry that is waiting; two would mean a request had started a chain of its
        // own.
        EXPECT_LE(ads_->Pending("LoadInterstitial"), 1);
    }
    EXPECT_EQ(doneCalls_, 20);
    // At most one load in flight at any time: loads never overlap.
    const auto loads = network_->Calls().Of("Load");
    for (const auto& load : loads)
        if (load.args["format"] == "INTER") {
            EXPECT_FALSE(load.args["in_flight"].get<bool>());
        }
}

TEST_F(AdsManagerTest, RewardedRetriesBackOffAndARevokedAdIsLoadedAgain) {
    network_->Format(AdFormat::Rewarded).loadDelaySeconds = 0;
    network_->Format(AdFormat::Rewarded).loadOutcomes = {AdLoadOutcome::Failed, AdLoadOutcome::Failed};
    Boot(true, 0.7);  // the first rewarded load comes 0.5 s after the start
    ASSERT_EQ(ads_->RewardedRetryAttempt(), 1);
    const double failedAt = ads_->PlayTimer() - (2 - ads_->DueIn("LoadRewardedAd"));
    std::vector<double> times = ChangeTimes([this] { return ads_->RewardedRetryAttempt(); }, 10);
    ASSERT_EQ(times.size(), 2u);  // fails again after 2 s, loads after 4 more
    EXPECT_NEAR(times[0] - failedAt, 2, 0.05);
    EXPECT_NEAR(times[1] - times[0], 4, 0.05);
    EXPECT_EQ(ads_->RewardedRetryAttempt(), 0);
    ASSERT_TRUE(network_->IsReady(AdFormat::Rewarded, "unit-rewarded"));

    // The ad stops being ready after it has loaded. The reload is counted before any frame runs,
    // so the request itself starts it.
    network_->Expire(AdFormat::Rewarded, "unit-rewarded");
    const std::size_t loads = network_->Calls().Count("Load");
    Rewarded();
    EXPECT_EQ(rewards_, 0);
    EXPECT_EQ(network_->Calls().Count("Load"), loads + 1) << "an ad that stopped being ready is reloaded";
    EXPECT_TRUE(ads_->AOAAllowedOnReturn());
    Run(0.1);
    EXPECT_TRUE(network_->IsReady(AdFormat::Rewarded, "unit-rewarded"));
}

TEST_F(AdsManagerTest, RewardedAdsPayOncePerShowAndOnlyWhenTheNetworkGrants) {
    // An ad lasts 5 s, so 6 s of watching earns the reward and 2 s does not.
    struct Case {
        const char* name;
        double watched;
        bool repeat;  // the network reports the reward twice
        int rewards;
    };
    const Case cases[] = {
        {"watched", 6, false, 1}, {"reported twice", 6, true, 1}, {"closed early", 2, false, 0}};
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the 3 s gap and gives the next rewarded ad time to load.
        Run(4);
        ASSERT_TRUE(network_->IsReady(AdFormat::Rewarded, "unit-rewarded"));
        rewards_ = 0;
        const std::size_t mark = Mark();
        const std::size_t revenue = attribution_->AdRevenue().size();
        Rewarded("MoreRewardAdsBreak");
        Run(c.watched);
        if (c.repeat)
            FullScreen().RepeatReward();
        FullScreen().Close();
        Run(0.1);
        // Must pay nothing in any of the cases, the one closed early included: the reward belongs
        // to a show that is over.
        FullScreen().RepeatReward();  // late: after the close
        Run(0.1);
        EXPECT_EQ(rewards_, c.rewards);
        EXPECT_EQ(Events("rewarded_ad_completed", mark), c.rewards);
        // One impression and one revenue record per show, whether or not the reward was earned.
        EXPECT_EQ(Events("ad_impression", mark), 1);
        EXPECT_EQ(attribution_->AdRevenue().size(), revenue + 1);
        EXPECT_NEAR(ads_->TimeCloseAds(), engine().time().unscaledTime, 0.3)
            << "the close restarts the capping";
    }
}

TEST_F(AdsManagerTest, NoRewardedAdReadyShowsTheHintAndSendsTheRequestEvents) {
    network_->Format(AdFormat::Rewarded).load = AdLoadOutcome::Never;
    Boot();
    Run(4);
    const std::size_t mark = Mark();
    Rewarded();
    // No frame has run since the request: the attribution and the call event go out although no ad
    // is there.
    EXPECT_EQ(Attributions("aj_rewarded_show"), 1);
    EXPECT_EQ(Events("rewarded_call_show", mark), 1);
    // The trigger may still be waiting or may already have moved the animator to its state, so
    // either counts.
    EXPECT_TRUE(notify_->_adsNotReady->IsTriggerSet(AdsNotify::kAlertTrigger) ||
                notify_->_adsNotReady->IsInState("Alert"));
    EXPECT_TRUE(ads_->AOAAllowedOnReturn());
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsManagerTest, AppOpenAdsFollowTheirCappingOnTheWallClock) {
    Boot();
    Run(4);
    ASSERT_TRUE(network_->IsReady(AdFormat::AppOpen, "unit-app-open"));
    ads_->ShowAOA(false);  // the first of a run always passes
    Run(0.1);
    ASSERT_TRUE(AdOnScreen());
    WatchAndClose();
    Run(2);  // reloaded at the close
    struct Case {
        std::chrono::seconds away;
        bool shows;
    };
    // The two times add up: 30 s is inside the 60 s capping, 30 + 31 = 61 s is past it. The
    // refused request must not restart the clock, or the second would fail too.
    for (const Case c : {Case{30s, false}, Case{31s, true}}) {
        utc_ += c.away;  // time outside the app counts
        ads_->ShowAOA(false);
        Run(0.1);
        EXPECT_EQ(AdOnScreen(), c.shows) << c.away.count();
    }
}

TEST_F(AdsManagerTest, AnAppOpenRequestWithNothingReadyStartsALoadForTheNextRequest) {
    network_->Format(AdFormat::AppOpen).loadOutcomes = {AdLoadOutcome::Failed};
    Boot();
    Run(2);
    EXPECT_FALSE(network_->IsReady(AdFormat::AppOpen, "unit-app-open"));
    const std::size_t loads = network_->Calls().Count("Load");
    ads_->ShowAOA(false);
    EXPECT_EQ(network_->Calls().Count("Load"), loads + 1);
    Run(1.1);
    EXPECT_FALSE(AdOnScreen()) << "the ad shows at a later request, not when it has loaded";
    ads_->ShowAOA(false);
    Run(0.1);
    EXPECT_TRUE(AdOnScreen());
}

TEST_F(AdsManagerTest, TheReturnFromAnAdBlocksAppOpenAdsForTwoSecondsOfPlay) {
    Boot();
    Run(4);
    ads_->DisableAOAWhenBackGame();
    EXPECT_TRUE(game_->AOADelayed());
    // Away at the ad's destination: paused, the wall clock runs, play does not.
    engine().SetApplicationPaused(true);
    // Far more than the 60 s capping, so the block alone can refuse the request after the return.
    utc_ += 600s;
    // Frames stepped while paused add no play, so these 10 s do not use up the 2 s block.
    Run(10);
    engine().SetApplicationPaused(false);
    ads_->ShowAOA(false);
    Run(0.1);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_FALSE(ads_->AOAAllowedOnReturn());
    // 0.1 + 2.1 = 2.2 s of play since the return, just past the block.
    Run(2.1);
    EXPECT_TRUE(ads_->AOAAllowedOnReturn());
    ads_->ShowAOA(false);
    Run(0.1);
    EXPECT_TRUE(AdOnScreen());
}

TEST_F(AdsManagerTest, TheAudioAdIsAskedForAfterEveryNthInterstitialShown) {
    struct Case {
        std::int64_t n;
        std::vector<int> dueAfter;  // the interstitials (1-based) an audio ad follows
    };
    // With 2 an audio ad is due after the second, fourth and sixth interstitial; 0 and negative
    // values turn it off.
    const Case cases[] = {{2, {2, 4, 6}}, {0, {}}, {-1, {}}, {1, {1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Long(EnumRemoteVarible::audio_ads_after_inter, c.n);
        Long(EnumRemoteVarible::inter_ad_capping_time, 0);
        Reset();
        network_->Format(AdFormat::Interstitial).loadDelaySeconds = 0;
        network_->Format(AdFormat::Interstitial).adSeconds = 1;
        Boot();
        std::vector<int> due;
        int shown = 0;
        ads_->OnAudioAdsDue.Add([&] { due.push_back(shown); });
        // The third show fails. If it did not count, n = 2 would give 2 and 5 instead of 2, 4 and
        // 6.
        for (shown = 1; shown <= 6; ++shown) {
            // A display failure counts as shown too.
            if (shown == 3)
                network_->Format(AdFormat::Interstitial).showOutcomes = {AdShowOutcome::DisplayFailed};
            Interstitial();
            Run(0.1);
            if (AdOnScreen())
                WatchAndClose(1.1);
            Run(3.5);
        }
        EXPECT_EQ(due, c.dueAfter);
    }
}

TEST_F(AdsManagerTest, RevenueReportsKeepTheirCurrencyInAnalyticsAndAttribution) {
    network_->Format(AdFormat::Interstitial).currency = "EUR";
    network_->Format(AdFormat::Interstitial).revenue = 0.0042;
    network_->Format(AdFormat::Interstitial).servedBy = "TestBidder";
    Long(EnumRemoteVarible::inter_ad_capping_time, 0);
    Boot();
    Interstitial(false, "");
    WatchAndClose();
    const AnalyticsEvent* impression = nullptr;
    for (const auto& e : analytics_->Events())
        if (e.name == "ad_impression")
            impression = &e;
    ASSERT_NE(impression, nullptr);
    const std::vector<AnalyticsParameter> expected = {
        {"ad_platform", "AppLovin"}, {"ad_source", "TestBidder"}, {"ad_unit_name", "unit-inter"},
        {"ad_format", "INTER"},      {"placement", ""},           {"value", 0.0042},
        {"currency", "EUR"}};
    // Compares order as well as values; the empty placement is sent, not left out.
    EXPECT_EQ(impression->parameters, expected);
    ASSERT_EQ(attribution_->AdRevenue().size(), 1u);
    const AdRevenueRecord& record = attribution_->AdRevenue()[0];
    EXPECT_EQ(record.source, "applovin_max_sdk");
    // The amount and its currency pass through as the network gave them, with no conversion.
    EXPECT_EQ(record.currency, "EUR");
    EXPECT_DOUBLE_EQ(record.revenue, 0.0042);
    EXPECT_EQ(record.network, "TestBidder");
    EXPECT_EQ(record.unit, "unit-inter");
}

TEST_F(AdsManagerTest, TheFunnelAndAttributionOfEachShowArriveInOrderThroughTheCatalogue) {
    Long(EnumRemoteVarible::inter_ad_capping_time, 0);
    Boot();
    EXPECT_EQ(attribution_->Calls().Count("Start"), 1u) << "one attribution start per run";
    ASSERT_TRUE(attribution_->Started());
    struct Case {
        const char* name;
        std::function<void()> show;
        std::vector<test::SentEvent> funnel;  // without "ad_impression"
        std::vector<std::string> tokens;
    };
    using P = test::Params;
    const P breakPlace{{"placement", "ads_break"}, {"error", ""}};
    const P hint{{"placement", "GameplayHint"}, {"error", ""}};
    // Without a placement the error parameter is left out and the placement is sent empty.
    const P none{{"placement", ""}};
    const Case cases[] = {
        {"interstitial with a placement",
         [this] { Interstitial(false, "ads_break"); },
         {{"inters_call_show", breakPlace},
          {"inters_passed_capping_time", breakPlace},
          {"inters_available", breakPlace},
          {"inters_displayed", breakPlace}},
         {"aj_inters_show", "intdis"}},
        {"interstitial without one",
         [this] { Interstitial(false, ""); },
         {{"inters_call_show", none},
          {"inters_passed_capping_time", none},
          {"inters_available", none},
          {"inters_displayed", none}},
         {"aj_inters_show", "intdis"}},
        {"rewarded",
         [this] { Rewarded("GameplayHint"); },
         {{"rewarded_call_show", hint},
          {"rewarded_available", hint},
          {"rewarded_ad_displayed", hint},
          {"rewarded_ad_completed", hint}},
         {"aj_rewarded_show", "rewdis"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the gap and allows a reload between the cases, since they share one run.
        Run(4);
        const std::size_t mark = Mark();
        const std::size_t tokenMark = attribution_->Events().size();
        c.show();
        WatchAndClose();
        std::vector<test::SentEvent> funnel;
        for (test::SentEvent& e : test::Sent(*analytics_, mark))
            if (e.name != "ad_impression")
                funnel.push_back(std::move(e));
        EXPECT_EQ(funnel, c.funnel);
        std::vector<std::string> tokens;
        for (std::size_t i = tokenMark; i < attribution_->Events().size(); ++i)
            tokens.push_back(attribution_->Events()[i].token);
        EXPECT_EQ(tokens, c.tokens);
    }
}

TEST_F(AdsManagerTest, TheTestScreenOpensOnlyInTestModeOfADebugBuild) {
    struct Case {
        bool testMode;
        bool release;
        bool opens;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                         Case{false, true, false}})
        EXPECT_EQ(AdsManager::OpensTestScreen(c.testMode, c.release), c.opens);
    // Booting unstarted leaves time to set test mode before TryToReInit starts the network, which
    // is when the screen opens.
    Boot(false);
    game_->isTestMode = true;
    ads_->TryToReInit();
    Run(1);
    EXPECT_EQ(network_->Calls().Count("ShowTestScreen"), 1u);
}

TEST_F(AdsManagerTest, WithoutANetworkTheGameGoesOnAsIfNoAdWereReady) {
    struct Case {
        const char* name;
        bool online;
        AdStartOutcome start;
    };
    const Case cases[] = {{"offline at the consent step", false, AdStartOutcome::Success},
                          {"the network fails to start", true, AdStartOutcome::Fail},
                          {"the network never answers", true, AdStartOutcome::Never}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Reset has made a new network, so its start outcome is set here, after Reset and before
        // Boot starts it.
        network_->Behaviour().start = c.start;
        online_ = c.online;
        // The counts and online_ outlast Reset, so each case sets them.
        doneCalls_ = rewards_ = 0;
        Boot();
        // 40 s clears the capping, so the network that is not up is the one reason left for
        // showing nothing.
        Run(40);
        EXPECT_FALSE(network_->IsInitialized());
        Interstitial();
        Rewarded();
        ads_->ShowAOA(false);
        Run(1);
        EXPECT_EQ(doneCalls_, 1);
        EXPECT_EQ(rewards_, 0);
        EXPECT_FALSE(AdOnScreen());
        EXPECT_EQ(engine().time().timeScale, 1);
        // Offline the network is not asked to start. Otherwise it is asked once, and a failed or
        // absent answer is not followed by another try during the case.
        EXPECT_EQ(network_->Calls().Count("Initialize"), c.online ? 1u : 0u);
    }
}

TEST_F(AdsManagerTest, EveryStartIsCounted) {
    // Saved before the boot, as an earlier run would have left it; the count rises to 5 although
    // the network is not started.
    store().Save(AdsManager::kCountOpenGameKey, 4);
    Boot(false);
    EXPECT_EQ(store().Load(AdsManager::kCountOpenGameKey, 0), 5);
}

}  // namespace
}  // namespace el
