// The ads break on a fixed frame clock: the play-time counter under popups, its gates and cappings
// per screen, the two versions with their countdown, strip, buttons and rewards, and a break that
// always ends.
#include <gtest/gtest.h>

#include <set>

#include "ads/ads_break.h"
#include "shell/startup/firebase_manager.h"
#include "tests/ads/ads_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace el {
namespace {

// A popup of the game, opened and closed as the screens do.
class PlainPopup : public PopupBase {};

// Each test changes remote values first, then BootBreak builds the app-wide objects and the ads
// break, and frames of 1/60 s carry the play-time counter to its capping. manager_ tells whether a
// break is running and which version is in force; version2_ and version1_ are the two popups it
// chooses from, and both exist whatever the switches say. After a Reset the three pointers are
// stale until BootBreak fills them again.
class AdsBreakTest : public test::AdsTest {
protected:
    void SetUp() override {
        Long(EnumRemoteVarible::capping_ad_break_home, 30);
        Long(EnumRemoteVarible::capping_ad_break_explore, 20);
        Long(EnumRemoteVarible::inter_ad_capping_time, 0);
        Bool(EnumRemoteVarible::ads_break_on, true);
        Bool(EnumRemoteVarible::ads_break_ver2_on, true);
    }
    // The app-wide objects and one scene's ads break; the player has reached the first trigger.
    void BootBreak(bool firstTrigger = true) {
        // Boot steps two seconds before the break exists, so the interstitial is loaded and the
        // counter still starts from zero.
        Boot();
        if (firstTrigger)
            game_->FirstTrigger();
        manager_ = &BuildAdsBreak(engine().activeScene(), art_, nullptr, nullptr);
        engine().StepFrames(1);
        version2_ = engine().FindObjectOfType<PopupAdsBreak>();
        version1_ = engine().FindObjectOfType<PopupAdsBreak_old>();
        ASSERT_NE(version2_, nullptr);
        ASSERT_NE(version1_, nullptr);
    }
    PlainPopup& Popup(bool gameplay) {
        auto& popup = Spawn<PlainPopup>("Popup", nullptr);
        popup.isGameplay = gameplay;
        return popup;
    }
    int Coins() const { return game_->userData.currentCoin; }
    int Tickets() const { return game_->userData.currentTicket; }
    int Sent(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics_->Events())
            n += e.name == name;
        return n;
    }
    // Until the strip has landed and both buttons show.
    void Land() { Run(7); }

    AdsBreakManager* manager_ = nullptr;
    PopupAdsBreak* version2_ = nullptr;
    PopupAdsBreak_old* version1_ = nullptr;
};

TEST_F(AdsBreakTest, TheVersionInForceFollowsTheTwoSwitches) {
    struct Case {
        bool ver2;
        bool on;
        int version;  // 2, 1 or 0 for none
    };
    // Version 2 wins when both switches are on; version 1 needs version 2 off.
    for (const Case c :
         {Case{true, false, 2}, Case{true, true, 2}, Case{false, true, 1}, Case{false, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.ver2) + std::to_string(c.on));
        // Reset keeps the remote table, so each case writes both switches, and does it before
        // booting.
        Reset();
        Bool(EnumRemoteVarible::ads_break_ver2_on, c.ver2);
        Bool(EnumRemoteVarible::ads_break_on, c.on);
        BootBreak();
        AdsBreakBase* expected = c.version == 2   ? static_cast<AdsBreakBase*>(version2_)
                                 : c.version == 1 ? static_cast<AdsBreakBase*>(version1_)
                                                  : nullptr;
        EXPECT_EQ(manager_->Current(), expected);
        if (c.version == 0) {
            Run(40);
            EXPECT_FALSE(manager_->IsInProgress());
            EXPECT_FALSE(manager_->IsAdsBreakOpening());
            manager_->ResetCapping();  // nothing to reset, nothing breaks
        }
    }
}

TEST_F(AdsBreakTest, TheCounterRunsWithoutPopupsHoldsUnderGameplayPopupsAndRestartsUnderOthers) {
    BootBreak();
    Run(25);
    EXPECT_NEAR(version2_->playTimeCounter, 25, 0.1);
    PlainPopup& gameplay = Popup(true);
    gameplay.OpenPopup();
    // Ten more seconds would take the counter from 25 to 35 and start the break. Under a gameplay
    // popup it is set back to 20, the 30 s capping less 10, and stays there.
    Run(10);
    EXPECT_NEAR(version2_->playTimeCounter, 20, 0.01) << "held ten seconds short of the capping";
    EXPECT_FALSE(version2_->isInProgress);
    gameplay.ClosePopup();
    Run(1);
    PlainPopup& other = Popup(false);
    other.OpenPopup();
    Run(1);
    EXPECT_EQ(version2_->playTimeCounter, 0);
    other.ClosePopup();
    // Counting from zero again, 29.8 s is still short of 30 and the next 0.5 s crosses it.
    Run(29.8);
    EXPECT_FALSE(version2_->isInProgress);
    Run(0.5);
    EXPECT_TRUE(version2_->isInProgress) << "30 s of play without popups start the break";
}

TEST_F(AdsBreakTest, TheBreakWaitsForItsGatesWhileTheCounterGrows) {
    // close runs after the boot and must leave the gate shut for the 40 s that follow; the break
    // must be running 1.5 s after open. The first-trigger gate has nothing to close because
    // BootBreak(false) leaves it shut.
    struct Case {
        const char* name;
        std::function<void(AdsBreakTest&)> close;  // closes the gate for a while
        std::function<void(AdsBreakTest&)> open;
    };
    const Case cases[] = {
        {"first trigger", [](AdsBreakTest&) {}, [](AdsBreakTest& t) { t.game_->FirstTrigger(); }},
        {"master ad switch", [](AdsBreakTest& t) { t.game_->isAdsEnable = false; },
         [](AdsBreakTest& t) { t.game_->isAdsEnable = true; }},
        {"no interstitial loaded",
         [](AdsBreakTest& t) {
             t.network_->Format(AdFormat::Interstitial).load = AdLoadOutcome::Failed;
             // Expiring takes away the ad loaded during the boot; the request on the next line
             // then finds nothing ready and starts a reload, which fails because of the outcome
             // set above.
             t.network_->Expire(AdFormat::Interstitial, "unit-inter");
             t.ads_->ShowInterstitial(nullptr, "", false);  // the failed reload clears the flag
             t.Run(1.1);
             t.FullScreen().Close();
         },
         [](AdsBreakTest& t) {
             t.network_->Format(AdFormat::Interstitial).load = AdLoadOutcome::Loaded;
             // The back-off decides when the reload comes, so this steps second by second. 80 s
             // covers its longest wait, 64 s, plus the 1 s load.
             for (int i = 0; i < 80 && !t.ads_->IsInterLoaded(); ++i)
                 t.Run(1);  // the next retry loads it
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BootBreak(std::string(c.name) != "first trigger");
        c.close(*this);
        Run(40);
        EXPECT_FALSE(version2_->isInProgress);
        EXPECT_GT(version2_->playTimeCounter, 30) << "the counter keeps growing";
        c.open(*this);
        Run(1.5);
        EXPECT_TRUE(version2_->isInProgress);
    }
}

TEST_F(AdsBreakTest, TheCappingComesFromTheScreenAndAScreenChangeRestartsTheCounter) {
    BootBreak();
    EXPECT_EQ(version2_->adsBreakCapping, 30);
    Run(10);
    PopupManager::Instance()->ChangeScene(PopupManager::kExploreScreen);
    EXPECT_EQ(version2_->playTimeCounter, 0);
    EXPECT_EQ(version2_->adsBreakCapping, 20);
    // The 10 s played on the screen before do not count: 20.2 s from the change just passes the
    // new capping of 20.
    Run(20.2);
    EXPECT_TRUE(version2_->isInProgress);
}

TEST_F(AdsBreakTest, AScreenChangeDuringTheCountdownEndsTheBreak) {
    BootBreak();
    Run(31);
    ASSERT_TRUE(manager_->IsInProgress());
    PopupManager::Instance()->ChangeScene(PopupManager::kHomeScreen);
    EXPECT_FALSE(manager_->IsInProgress()) << "missions and offers must not wait for ever";
    // The popup would have opened about 4 s from here; 8 s leaves room for that and is too short
    // for a new break at 30 s of play.
    Run(8);
    EXPECT_FALSE(version2_->isOpening) << "the popup does not open";
    EXPECT_FALSE(AdService::Installed()->IsAdsBreakInProgress());
}

TEST_F(AdsBreakTest, TheDrawPicksRowsByWeight) {
    // Weights 1, 1 and 2 split the range up to 4: row 0 takes 0 up to 1, row 1 takes 1 up to 2,
    // row 2 takes 2 up to 4. A bound belongs to the row that starts there, so 1.0 gives row 1, and
    // 4.0 lies past the end and falls back to row 0.
    AllAdsBreakRewardData rows{{{AdsBreakRewardData::RewardType::Coin, 1, 1, ""},
                                {AdsBreakRewardData::RewardType::Coin, 2, 1, ""},
                                {AdsBreakRewardData::RewardType::Coin, 3, 2, ""}}};
    struct Case {
        double r;
        int row;
    };
    for (const Case c : {Case{0, 0}, Case{0.5, 0}, Case{1.0, 1}, Case{3.99, 2}, Case{4.0, 0}})
        EXPECT_EQ(rows.IndexFor(c.r), c.row) << c.r;
    // An empty set gives 0 as well, so an index does not prove that a row exists.
    EXPECT_EQ(AllAdsBreakRewardData{}.IndexFor(0), 0);
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        int row = rows.GetRandomItemIndex(random);
        EXPECT_GE(row, 0);
        EXPECT_LT(row, 3);
    }
}

TEST_F(AdsBreakTest, TheClockCountsFourToZeroASecondApartThenTheStripSpinsAndLands) {
    BootBreak();
    version2_->draw = [](double) { return 7.5; };  // the fourth home row: 150 coins
    Run(30.1);
    ASSERT_TRUE(version2_->isInProgress);
    ClockAnimator* clock = engine().FindObjectOfType<ClockAnimator>();
    ASSERT_NE(clock, nullptr);
    std::vector<std::string> shown;
    std::vector<double> at;
    double openedAt = -1;
    // Seven seconds is the upper bound; the loop ends earlier, at the frame the popup opens, about
    // 5 s after the break began.
    for (int i = 0; i < 7 * 60 && openedAt < 0; ++i) {
        engine().StepFrames(1);
        const std::string text = clock->_timeText->text();
        if (shown.empty() || shown.back() != text) {
            shown.push_back(text);
            at.push_back(engine().time().time);
        }
        if (version2_->isOpening)
            openedAt = engine().time().time;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:04", "00:03", "00:02", "00:01", "00:00"}));
    ASSERT_EQ(at.size(), 5u);
    // Starts at 2 because 00:04 was already showing when the loop began, so the first gap is
    // shorter than a second.
    for (std::size_t i = 2; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 1, 0.02);
    EXPECT_NEAR(openedAt - at.back(), 1, 0.02) << "the popup opens a second after 00:00";

    EXPECT_TRUE(version2_->IsScrolling());
    Run(3);
    EXPECT_EQ(version2_->DrawnIndex(), 3);
    EXPECT_EQ(version2_->CurrentData().allData[3].amount, 150);
    EXPECT_FALSE(version2_->IsScrolling());
    EXPECT_TRUE(version2_->IsScrollDone());
    // Landed with the drawn row centred under the marker.
    const float centre = version2_->ScrollPosition() + version2_->_scroller->rect().width / 2;
    // Index 3 has three whole cells before it, so its centre is at 3.5 cells; the marker stands at
    // half the scroller's width.
    EXPECT_NEAR(centre, 3.5f * PopupAdsBreak::kCellSize, 1);
}

TEST_F(AdsBreakTest, TheButtonsComeAfterTheLandingAndTheSkipPaysWithAnInterstitial) {
    BootBreak();
    version2_->draw = [](double) { return 7.5; };
    // 30.1 s passes the capping and 5.1 s the countdown, so the popup has just opened and the
    // strip is still spinning.
    Run(30.1 + 5.1);
    ASSERT_TRUE(version2_->isOpening);
    // Spinning: no button, and the popup cannot close.
    EXPECT_FALSE(version2_->_buttonReward->gameObject().activeSelf());
    version2_->ClosePopup();
    EXPECT_TRUE(version2_->isOpening);
    int landedFrame = -1, doubleFrame = -1, skipFrame = -1;
    for (int i = 0; i < 5 * 60; ++i) {
        engine().StepFrames(1);
        if (landedFrame < 0 && version2_->_confenttiFX->activeSelf())
            landedFrame = i;
        if (doubleFrame < 0 && version2_->_buttonReward->gameObject().activeSelf())
            doubleFrame = i;
        if (skipFrame < 0 && version2_->_textSkip->gameObject().activeSelf())
            skipFrame = i;
    }
    ASSERT_GE(landedFrame, 0);
    ASSERT_GE(doubleFrame, 0);
    ASSERT_GE(skipFrame, 0);
    // At 60 frames a second 0.25 s is 15 frames and 0.75 s is 45, with 2 frames allowed either
    // way.
    EXPECT_NEAR(doubleFrame - landedFrame, 15, 2) << "the double button 0.25 s after the landing";
    EXPECT_NEAR(skipFrame - landedFrame, 45, 2) << "the skip button 0.75 s after the landing";

    const int coins = Coins();
    const std::size_t shows = network_->Calls().Count("Show");
    // No frame runs between this call and the two checks after it, so the coins are paid at the
    // skip itself and not at the interstitial's end.
    version2_->Skip();
    EXPECT_EQ(Coins(), coins + 150);
    EXPECT_EQ(network_->Calls().Count("Show"), shows + 1)
        << "the skip asks for an interstitial, capping ignored";
    Run(0.1);
    EXPECT_TRUE(AdOnScreen());
    WatchAndClose();
    Run(0.3);  // the close's fade
    EXPECT_FALSE(version2_->isOpening);
    EXPECT_TRUE(manager_->IsInProgress());
    Run(5.1);
    EXPECT_FALSE(manager_->IsInProgress()) << "the break ends 5 s after its popup closed";
}

TEST_F(AdsBreakTest, DoublingNeedsTheRewardedAdAndPaysTwice) {
    struct Case {
        const char* name;
        bool rewardedReady;
        int coins;  // paid
        bool stillOpen;
    };
    const Case cases[] = {{"rewarded ad watched", true, 300, false}, {"no rewarded ad", false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Must come before BootBreak, because the first rewarded load happens during the boot. The
        // outcome stays in force for the retries too, so none of them brings an ad.
        if (!c.rewardedReady)
            network_->Format(AdFormat::Rewarded).load = AdLoadOutcome::Failed;
        BootBreak();
        version2_->draw = [](double) { return 7.5; };
        Run(30.1 + 5.1);
        Land();
        const int coins = Coins();
        // With an ad the row's 150 coins are paid twice, 300 in all. Without one nothing is paid
        // and the popup stays open.
        version2_->GetBigger();
        Run(0.1);
        if (AdOnScreen())
            WatchAndClose();
        Run(0.3);
        EXPECT_EQ(Coins() - coins, c.coins);
        EXPECT_EQ(version2_->isOpening, c.stillOpen);
    }
}

TEST_F(AdsBreakTest, TicketRowsPayTicketsAndARewardedAdAnywhereRestartsTheCounter) {
    BootBreak();
    version2_->draw = [](double) { return 3.2; };  // the second home row: 1 ticket
    Run(30.1 + 5.1);
    Land();
    const int tickets = Tickets();
    version2_->Skip();
    EXPECT_EQ(Tickets(), tickets + 1);
    WatchAndClose();
    // Covers the closing fade and the 5 s after it, at whose end the break is over.
    Run(6);
    ASSERT_FALSE(manager_->IsInProgress());
    Run(10);
    EXPECT_GT(version2_->playTimeCounter, 9);
    // Checked without a frame in between: the request itself restarts the counter, not the ad's
    // end.
    ads_->ShowRewarded(nullptr, "GameplayHint");
    EXPECT_EQ(version2_->playTimeCounter, 0);
    FullScreen().Close();
}

TEST_F(AdsBreakTest, AnEmptyRewardSetStartsNoBreakAndDoesNotCrash) {
    BootBreak();
    version2_->_allData.allData.clear();
    version2_->_backfillData.allData.clear();
    Run(40);
    EXPECT_FALSE(manager_->IsInProgress());
    version2_->ClaimNormalReward();
    version2_->ClaimDoubleReward();
}

TEST_F(AdsBreakTest, TheFirstVersionPaysAHundredCoinsOncePerBreakAndCountsItsClaims) {
    Bool(EnumRemoteVarible::ads_break_ver2_on, false);
    BootBreak();
    for (int claim = 1; claim <= 2; ++claim) {
        SCOPED_TRACE(claim);
        const int coins = Coins();
        // The first version has no countdown: it is open 0.2 s after the capping, where the second
        // needs 5 s more.
        Run(30.2);
        ASSERT_TRUE(version1_->isOpening);
        Run(2.1);  // the border has filled: the interstitial
        ASSERT_TRUE(AdOnScreen());
        // Together with the ad's end this asks for two closes in one break; the coins rise by 100,
        // not 200, and the claim count by one.
        version1_->ClosePopup();  // a tap that gets through before the ad ends
        WatchAndClose();          // the ad's end closes too
        Run(4.5);
        EXPECT_EQ(Coins(), coins + 100);
        EXPECT_EQ(version1_->ClaimCount(), claim);
        EXPECT_FALSE(version1_->isOpening);
        Run(1);  // EndProgress
        ASSERT_FALSE(manager_->IsInProgress());
    }
}

TEST_F(AdsBreakTest, EachVersionReportsItsBreakEventsThroughTheCatalogue) {
    using P = test::Params;
    const P none{{"", ""}};  // the sink sends one empty parameter for an event without any
    struct Case {
        const char* name;
        bool ver2;
        // Runs after the case has booted. The lambdas capture the fixture, not the popup, so they
        // read the pointers BootBreak has just set.
        std::function<void()> play;
        std::vector<test::SentEvent> expected;
    };
    const Case cases[] = {
        {"shown, doubled, then skipped",
         true,
         [this] {
             version2_->draw = [](double) { return 7.5; };
             Run(30.1 + 5.1);
             Land();
             version2_->GetBigger();
             Run(0.1);
             WatchAndClose();
             Run(6);
             Run(30.1 + 5.1);
             Land();
             version2_->Skip();
             WatchAndClose();
         },
         {{"adbreak_show_new", none},
          {"adbreak_btn_get_more_ads", none},
          {"adbreak_show_new", none},
          {"adbreak_skip", none}}},
        {"first version, claimed twice",
         false,
         [this] {
             for (int claim = 1; claim <= 2; ++claim) {
                 Run(30.2 + 2.1);
                 WatchAndClose();
                 Run(5.5);
             }
         },
         {{"ads_break_start_loading", none},
          {"btn_claim_ads_break", P{{"index", "1"}}},
          {"ads_break_start_loading", none},
          {"btn_claim_ads_break", P{{"index", "2"}}}}},
    };
    const std::set<std::string> breakEvents = {"adbreak_show_new", "adbreak_skip", "adbreak_btn_get_more_ads",
                                               "ads_break_start_loading", "btn_claim_ads_break"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Bool(EnumRemoteVarible::ads_break_ver2_on, c.ver2);
        BootBreak();
        auto& sink = Spawn<FirebaseManager>("FirebaseManager", nullptr, analytics_.get());
        ASSERT_TRUE(StepUntil([&] { return sink.IsInitialized(); }, 600));
        // Taken after the sink is ready, so events from the start-up are left out.
        const std::size_t mark = Mark();
        c.play();
        std::vector<test::SentEvent> sent;
        // Ad and funnel events are dropped, and the order of the rest is kept, because the
        // comparison is of the whole ordered list.
        for (test::SentEvent& e : test::Sent(*analytics_, mark))
            if (breakEvents.contains(e.name))
                sent.push_back(std::move(e));
        EXPECT_EQ(sent, c.expected);
    }
}

}  // namespace
}  // namespace el
