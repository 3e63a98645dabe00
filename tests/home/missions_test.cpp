// Missions played through real merges on the small recipe fixture: the offer after five new
// elements, the countdown, the complete and failed popups with the ad double paying, refusing and
// never answering, the mission hint bought with a ticket and with an ad.
#include <gtest/gtest.h>

#include "platform/sdk/localization.h"
#include "tests/home/home_fixture.h"

namespace el::test {
namespace {

// The five new elements the basics make first, in order.
const std::vector<std::pair<std::string, std::string>> kFirstFive = {
    {"B", "C"}, {"C", "D"}, {"B", "D"}, {"G", "E"}, {"H", "E"}};

// Holds the steps the mission tests share. MakeFirstFive brings the offer, ReachOffer waits for
// its popup, Accept starts the countdown and MakeMissionElement wins the mission; they build on
// each other and run in that order after StartHome. Tests with a table of cases call StartHome
// again for each row and count on a fresh start: the list of rewarded ads, for example, must hold
// exactly one name in the second row too.
class Missions : public HomeTest {
protected:
    // The order of the pairs matters: G and H in the last two are not among the starting elements
    // B, C, D and E, so earlier merges have to make them. A count of 4 stops one short of the
    // offer; a count above 5 would read past the end of the list.
    void MakeFirstFive(std::size_t count = 5) {
        for (std::size_t i = 0; i < count; ++i)
            Merge(kFirstFive[i].first, kFirstFive[i].second);
    }
    // Five new elements, then the offer's search; the offer popup open.
    void ReachOffer() {
        MakeFirstFive();
        // A failed ASSERT returns from this helper only and the calling test carries on with its
        // next line, so the message here is the one that points to the cause.
        ASSERT_TRUE(Opened(*home_.missionOffer)) << "no mission was offered";
    }
    // Needs the offer popup open. The mission already runs right after the click, while the popup
    // may still be closing; waiting for Closed leaves no popup behind that would hold the
    // countdown.
    void Accept() {
        Click(*home_.missionOffer->acceptBtn);
        ASSERT_TRUE(home_.missions->InProgress());
        ASSERT_TRUE(Closed(*home_.missionOffer));
    }
    // Makes the running mission's element from the pair the mission was chosen with.
    void MakeMissionElement() {
        // The mission may want one of several elements, so the pair is asked from the controller
        // instead of being written down here.
        GameController::CoupleMergeResult pair = home_.missions->GetMissionMergeData();
        ASSERT_TRUE(pair.success);
        Merge(pair.firstElement, pair.secondElement);
    }
    std::string Countdown() const { return TextOf(home_.missions->_countText.get()); }
};

// Four new elements and two seconds of waiting bring nothing, so the fifth, from H and E, is what
// starts the search. IsOffered turns true with that merge; the popup follows when the search is
// done.
TEST_F(Missions, TheFifthNewElementBringsTheFirstOfferWhichCannotBeSkipped) {
    StartHome();
    MakeFirstFive(4);
    Seconds(2);
    EXPECT_FALSE(home_.missions->IsOffered());
    EXPECT_FALSE(home_.missionOffer->isOpening);
    Merge("H", "E");
    EXPECT_TRUE(home_.missions->IsOffered()) << "the search starts at the fifth";
    ASSERT_TRUE(Opened(*home_.missionOffer));
    const std::string key = home_.missions->GetCurrentKey();
    // Either element is a valid pick at this point, so the test takes both and then checks that
    // the popup shows the same key as the controller.
    EXPECT_TRUE(key == "Bl" || key == "DI") << key;
    EXPECT_EQ(home_.missionOffer->_missionElement->Key(), key);
    EXPECT_EQ(TextOf(home_.missionOffer->_timeText.get()), "02:00");
    EXPECT_EQ(TextOf(home_.missionOffer->_rewardText.get()), "100");
    EXPECT_FALSE(home_.missionOffer->skipBtn->gameObject().activeSelf()) << "the first offer must be taken";
    // The first-offer flag is spent as soon as the popup has opened, before anything is accepted.
    // Tests that need a later offer, with its skip button, save the flag as false beforehand.
    EXPECT_FALSE(SavedFlag(kFirstMissionKey, true));
}

// The fifth new element falls inside the break and starts no search, yet the count is kept: a
// sixth, from B and H, is enough once the break is over, where a cleared count would ask for five
// more.
TEST_F(Missions, NoOfferComesWhileAnAdsBreakRuns) {
    StartHome();
    ads_->adsBreakInProgress = true;
    MakeFirstFive();
    Seconds(2);
    EXPECT_FALSE(home_.missions->IsOffered());
    ads_->adsBreakInProgress = false;
    Merge("B", "H");  // the next new element tries again
    EXPECT_TRUE(home_.missions->IsOffered());
}

TEST_F(Missions, TheMissionTextsFollowTheLanguage) {
    Localization texts(SourceDir() / "assets/i18n", "French");
    // The screen gets a pointer to this object, so the SetCurrentLanguage call below changes the
    // same instance the labels take their texts from.
    StartHome({.texts = &texts});
    ReachOffer();
    // A wrong path or an object without a Text gives an empty string, which fails the comparison
    // with a readable message instead of dereferencing null.
    auto text = [&](const std::string& path) {
        GameObject* object = home_.missionOffer->gameObject().Find(path);
        return object && object->GetComponent<ui::Text>() ? object->GetComponent<ui::Text>()->text() : "";
    };
    EXPECT_EQ(text("Canvas/Panel/Header/Title"), "Nouvelle mission !");
    EXPECT_EQ(text("Canvas/Panel/Body/Accept/Label"), "Accepter");
    EXPECT_EQ(text("Canvas/Panel/Body/Time/Label"), "Temps limite");
    texts.SetCurrentLanguage("German");
    Step();
    EXPECT_EQ(text("Canvas/Panel/Body/Accept/Label"), "Annehmen");
    EXPECT_EQ(TextOf(home_.missionOffer->_timeText.get()), "02:00") << "numbers are not keyed";
}

TEST_F(Missions, LaterOffersCanBeSkippedAndThenNeedFiveNewElementsAndTheCoolDown) {
    StartHome({.saved = [](SaveStore& s) { s.Save<bool>(kFirstMissionKey, false); }});
    ReachOffer();
    ASSERT_TRUE(home_.missionOffer->skipBtn->gameObject().activeSelf());
    Click(*home_.missionOffer->skipBtn);
    ASSERT_TRUE(Closed(*home_.missionOffer));
    EXPECT_FALSE(home_.missions->InProgress());
    // Both conditions for the next offer start over at the skip: the count of new elements is back
    // at 0, and the cool-down clock, which counts upwards, is near 0 again.
    EXPECT_EQ(home_.missions->MergeCounter(), 0);
    EXPECT_LT(home_.missions->CooldownCounter(), 1.0f);
}

TEST_F(Missions, NoOfferComesWithinTheCoolDownAndTheNextNewElementAfterItBringsOne) {
    // With the condition at 1 a single new element is enough, which leaves the cool-down as the
    // one thing that can hold the second offer back.
    StartHome({.tune = [](HomeScreen& h) { h.missions->_countCondition = 1; },
               .saved = [](SaveStore& s) { s.Save<bool>(kFirstMissionKey, false); }});
    Merge("B", "C");
    ASSERT_TRUE(Opened(*home_.missionOffer)) << "the cool-down starts full";
    Click(*home_.missionOffer->skipBtn);
    ASSERT_TRUE(Closed(*home_.missionOffer));
    Merge("C", "D");
    Seconds(2);
    EXPECT_FALSE(home_.missionOffer->isOpening) << "within 30 s of the skip";
    // Together with the two seconds above this passes the 30 s limit, and the new element from B
    // and D then triggers the offer.
    Seconds(30);
    Merge("B", "D");
    EXPECT_TRUE(Opened(*home_.missionOffer));
}

TEST_F(Missions, AcceptingStartsTheCountdownAtOnce) {
    StartHome();
    ReachOffer();
    Accept();
    // Accepting takes the first second without any wait: 120 becomes 119. One more second, with
    // 0.02 s of margin for the frame steps, gives 118, shown as 01:58.
    EXPECT_EQ(Countdown(), "01:59");
    EXPECT_TRUE(home_.missionBar->activeSelf());
    EXPECT_EQ(home_.missions->_progressElem->Key(), home_.missions->GetCurrentKey());
    Seconds(1.02);
    EXPECT_EQ(Countdown(), "01:58");
}

TEST_F(Missions, TheCountdownStandsStillUnderAnyPopupAndResumesWhereItStopped) {
    StartHome();
    ReachOffer();
    Accept();
    ASSERT_TRUE(StepUntil([&] { return home_.missions->TimeLeft() == 118; }, 90));
    // Half of the step from 118 to 117 is used up here. The popups must not consume the other
    // half: after they close, 0.4 s makes 0.9 s and still shows 118, and a further 0.2 s makes 1.1
    // s and shows 117.
    Seconds(0.5);
    home_.needHint->OpenPopup();
    Seconds(10);
    EXPECT_EQ(home_.missions->TimeLeft(), 118) << "frozen under the popup";
    // Opened before the first popup closes, so there is no gap between them in which the countdown
    // could move.
    home_.missionHint->OpenPopup();
    home_.needHint->ClosePopup();
    Seconds(2);
    EXPECT_EQ(home_.missions->TimeLeft(), 118) << "and under the one that is still open";
    home_.missionHint->ClosePopup();
    home_.needHint->ClosePopup();
    Seconds(0.4);
    EXPECT_EQ(home_.missions->TimeLeft(), 118) << "half a second of the step was left";
    Seconds(0.2);
    EXPECT_EQ(home_.missions->TimeLeft(), 117);
}

TEST_F(Missions, AMissionFailsOneStepAfterZeroAndItsPopupPaysOnlyForAnAd) {
    // coinsAfter is the gain over the balance at the start of the mission, not a total. closes
    // tells whether the pressed button shuts the popup by itself.
    struct Case {
        RecordingAds::Answer answer;
        bool claim;
        int coinsAfter;
        bool closes;
    };
    for (const Case& c : {Case{RecordingAds::Answer::Pay, true, 100, true},
                          Case{RecordingAds::Answer::Refuse, true, 0, false},
                          Case{RecordingAds::Answer::Never, true, 0, false},
                          Case{RecordingAds::Answer::Pay, false, 0, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer) * 10 + c.claim);
        // Three seconds are enough to see each stage: accepting leaves 2, two seconds later the
        // bar reads 00:00 with no popup yet, and the mission fails one step after that.
        StartHome({.tune = [](HomeScreen& h) { h.missions->_missionTime = 3; }});
        ads_->answer = c.answer;
        ReachOffer();
        Accept();
        const int coins = manager_->userData.currentCoin;
        EXPECT_EQ(Countdown(), "00:02");
        Seconds(2.02);
        EXPECT_EQ(Countdown(), "00:00");
        EXPECT_FALSE(home_.missionFail->isOpening);
        Seconds(1);
        ASSERT_TRUE(Opened(*home_.missionFail));
        EXPECT_FALSE(home_.missions->InProgress());
        EXPECT_FALSE(home_.missionBar->activeSelf());
        EXPECT_EQ(home_.missionFail->_missionElement->Key(), home_.missions->GetCurrentKey());
        Click(c.claim ? *home_.missionFail->acceptBtn : *home_.missionFail->skipBtn);
        Seconds(3);
        EXPECT_EQ(manager_->userData.currentCoin - coins, c.coinsAfter);
        EXPECT_EQ(home_.missionFail->isOpening, !c.closes);
        // The request is recorded whatever the ad answers, so the refused and the unanswered rows
        // expect the name as well.
        if (c.claim) {
            EXPECT_EQ(ads_->rewarded, std::vector<std::string>{"MissionFailReward"});
        }
        if (c.closes) {
            EXPECT_EQ(home_.missions->MergeCounter(), 0);
            // About three seconds have passed since the click, so a clock restarted at the close
            // reads at most about 3; one that had kept running since the offer would read more.
            EXPECT_LT(home_.missions->CooldownCounter(), 4.0f) << "the cool-down starts again on close";
        } else {
            // Without an ad the player can still say no thanks.
            Click(*home_.missionFail->skipBtn);
            EXPECT_TRUE(Closed(*home_.missionFail));
        }
    }
}

TEST_F(Missions, MakingTheMissionElementOpensTheCompletePopupThatPaysByTheBar) {
    struct Case {
        RecordingAds::Answer answer;
        bool paid;
    };
    for (const Case& c : {Case{RecordingAds::Answer::Pay, true}, Case{RecordingAds::Answer::Refuse, false},
                          Case{RecordingAds::Answer::Never, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        StartHome();
        ads_->answer = c.answer;
        ReachOffer();
        Accept();
        MakeMissionElement();
        EXPECT_FALSE(home_.missions->InProgress());
        EXPECT_FALSE(home_.missionComplete->isOpening) << "it opens 1.5 s later";
        // Together with the 60 steps allowed below, this brackets the 1.5 s delay: still closed at
        // 1.4 s, open soon after.
        Seconds(1.4);
        EXPECT_FALSE(home_.missionComplete->isOpening);
        ASSERT_TRUE(Opened(*home_.missionComplete, 60));
        // Taken once the popup is open, so the differences below hold just what the popup itself
        // pays.
        const int coins = manager_->userData.currentCoin;
        Seconds(0.5);
        const int level = home_.missionComplete->_rewardBar->GetLevel();
        EXPECT_EQ(TextOf(home_.missionComplete->_multipleText.get()), std::to_string(100 * level));
        // Called directly and not through a click, so no frame passes between reading the level
        // and pressing. The bar is moving, and a step in between could change the level the
        // payment is compared with.
        home_.missionComplete->OnClaim();
        Seconds(0.5);
        EXPECT_EQ(home_.missionComplete->_rewardBar->GetLevel(), level) << "the bar holds the level pressed";
        Seconds(2.5);
        // A paid ad multiplies the reward of 100 by the level, so level 3 would give 300. Without
        // an answer that pays, nothing is added and the popup stays open.
        EXPECT_EQ(manager_->userData.currentCoin - coins, c.paid ? 100 * level : 0);
        EXPECT_EQ(home_.missionComplete->isOpening, !c.paid);
        EXPECT_EQ(ads_->rewarded, std::vector<std::string>{"MissionCompleteReward"});
        if (!c.paid) {
            // No thanks still pays the reward and always closes, once the coins have landed.
            Click(Part(*home_.missionComplete, "Skip"));
            EXPECT_TRUE(Closed(*home_.missionComplete, 300));
            // The baseline is still the one from the opening, so a gain of exactly 100 also shows
            // that the failed claim added nothing.
            EXPECT_EQ(manager_->userData.currentCoin - coins, 100);
        }
        EXPECT_EQ(home_.missions->MergeCounter(), 0);
    }
}

TEST_F(Missions, NoThanksClosesEvenWhenAnotherFlightStartsBeforeItsCoinsLand) {
    StartHome({.coins = 10});
    ReachOffer();
    Accept();
    MakeMissionElement();
    ASSERT_TRUE(Opened(*home_.missionComplete));
    const int coins = manager_->userData.currentCoin;
    home_.missionComplete->OnSkip();
    // A few steps put the reward's coins in the air but not yet at their goal, so the second
    // flight overlaps the first.
    Step(3);
    int other = 0;
    home_.coins->AddCoin({0, 0, 0}, 5, [&] { ++other; });
    EXPECT_TRUE(Closed(*home_.missionComplete, 300)) << "its own flight's completion closes it";
    // Gives the second flight time to finish, so that its callback runs while the counter it
    // refers to still exists. The gain is then 100 for the mission plus 5 for the extra coins.
    Seconds(2);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(manager_->userData.currentCoin - coins, 105);
}

TEST_F(Missions, OnlyTheVeryFirstNoThanksIsFreeOfAnInterstitial) {
    struct Case {
        bool completeFirst, failFirst, adsBreak;
        std::size_t interstitials;
        bool flagCleared;
    };
    // The second row leaves the fail flag set and still expects an interstitial, so the complete
    // popup goes by its own flag. The third row differs from it just in the ads break, which
    // replaces the interstitial.
    for (const Case& c : {Case{true, true, false, 0, true}, Case{false, true, false, 1, false},
                          Case{false, true, true, 0, false}}) {
        SCOPED_TRACE(c.completeFirst * 100 + c.failFirst * 10 + c.adsBreak);
        StartHome({.saved = [c](SaveStore& s) {
            s.Save<bool>(kFirstMissionCompleteKey, c.completeFirst);
            s.Save<bool>(kFirstMissionFailKey, c.failFirst);
            s.Save<bool>(kFirstMissionKey, false);
            s.Save<bool>(GameManager::kFirstTriggerKey, true);
            SetRemote(s, "ads_break_on", c.adsBreak);
        }});
        manager_->FirstTrigger();
        ReachOffer();
        Accept();
        MakeMissionElement();
        ASSERT_TRUE(Opened(*home_.missionComplete));
        home_.missionComplete->OnSkip();
        ASSERT_TRUE(Closed(*home_.missionComplete, 300));
        Seconds(0.5);
        EXPECT_EQ(ads_->interstitials.size(), c.interstitials);
        // The flag ends false in all three rows: the skip clears it in the first, and the other
        // two were saved with it false.
        EXPECT_EQ(!SavedFlag(kFirstMissionCompleteKey, true), c.flagCleared || !c.completeFirst);
    }
}

TEST_F(Missions, TheHintIsBoughtWithATicketOrAnAdAndShowsTheMissionRecipe) {
    struct Case {
        int tickets;
        bool byTicket;
        RecordingAds::Answer answer;
        bool unlocked;
        int ticketsAfter;
    };
    // The rows are a ticket spent, a ticket asked for with none owned, a paid ad, and a refused
    // ad. The last one starts with 2 tickets and must keep both, since the ad route takes none.
    for (const Case& c : {Case{1, true, RecordingAds::Answer::Pay, true, 0},
                          Case{0, true, RecordingAds::Answer::Pay, false, 0},
                          Case{0, false, RecordingAds::Answer::Pay, true, 0},
                          Case{2, false, RecordingAds::Answer::Refuse, false, 2}}) {
        SCOPED_TRACE(c.tickets * 10 + c.byTicket);
        StartHome({.tickets = c.tickets});
        ads_->answer = c.answer;
        ReachOffer();
        Accept();
        ASSERT_TRUE(home_.missionHintButton->gameObject().activeInHierarchy());
        Click(*home_.missionHintButton);
        ASSERT_TRUE(Opened(*home_.needHint));
        EXPECT_TRUE(home_.tickets->InFront()) << "the ticket counter shows over the popup";
        Click(Part(*home_.needHint, c.byTicket ? "Ticket" : "Ad"));
        // Read right after the click, while the counter is shaking; after the thirty steps it may
        // be back at rest.
        const float shake = home_.tickets->warnTarget->rotation();
        Step(30);
        EXPECT_EQ(home_.missionHint->IsHintUnlocked(), c.unlocked);
        EXPECT_EQ(manager_->userData.currentTicket, c.ticketsAfter);
        if (!c.unlocked) {
            EXPECT_TRUE(home_.needHint->isOpening);
            if (c.byTicket) {
                EXPECT_NE(shake, 0.0f) << "no ticket: the counter shakes";
            }
            // A locked hint has no recipe to show, so the rest of the checks apply to the unlocked
            // rows.
            continue;
        }
        EXPECT_FALSE(home_.needHint->isOpening);
        EXPECT_FALSE(home_.tickets->InFront());
        ASSERT_TRUE(Opened(*home_.missionHint));
        const GameController::CoupleMergeResult pair = home_.missions->GetMissionMergeData();
        RecipeRow& row = *home_.missionHint->recipe;
        EXPECT_EQ(row.first->Key(), pair.firstElement);
        EXPECT_EQ(row.second->Key(), pair.secondElement);
        EXPECT_EQ(row.result->Key(), pair.resultElement);
        EXPECT_FALSE(home_.missionHint->failedNotify->activeSelf());
        Click(Part(*home_.missionHint, "OK"));
        ASSERT_TRUE(Closed(*home_.missionHint));
        // Unlocked, the button shows the hint again at no cost until the mission ends.
        Click(*home_.missionHintButton);
        EXPECT_TRUE(home_.missionHint->isOpening);
        EXPECT_FALSE(home_.needHint->isOpening);
    }
}

TEST_F(Missions, AHintThatCannotBeShownPaysAThousandCoinsInstead) {
    // Scene data without the recipe row: the hint cannot be built.
    StartHome({.tickets = 1, .tune = [](HomeScreen& h) { h.missionHint->recipe = {}; }});
    ReachOffer();
    Accept();
    const int coins = manager_->userData.currentCoin;
    // Starts capturing just before the purchase, so the error found below comes from building the
    // hint.
    LogCapture log;
    Click(*home_.missionHintButton);
    ASSERT_TRUE(Opened(*home_.needHint));
    Click(Part(*home_.needHint, "Ticket"));
    EXPECT_TRUE(log.Contains("Failed to create hint ", LogLevel::Error));
    EXPECT_TRUE(home_.missionHint->failedNotify->activeSelf());
    // The hint counts as unlocked even though it could not be shown: the ticket is spent, 1
    // becomes 0, and the coins make up for it.
    EXPECT_TRUE(home_.missionHint->IsHintUnlocked());
    Seconds(3);
    EXPECT_EQ(manager_->userData.currentCoin - coins, PopupHint::kFailedHintCoins);
    EXPECT_EQ(manager_->userData.currentTicket, 0);
}

// A recipe set in which two elements need Dust, which no merge makes: the fifth new element leaves
// nothing to offer until Dust is given.
FixtureChanges DustGatedRecipes() {
    // Replaces one recipe chunk of the fixture. K is the Dust: nothing in this table yields it, so
    // recipes that use K stay out of reach until a test puts it on the board.
    return {{"data/chunks/chunk-0.json",
             R"({"B":"D:1I:2C:1G:2C:1J","C":"D:1H:2B:1G:2B:1J:2K:1Bl","G":"E:1J","D":"C:1H:2B:1I",)"
             R"("H":"E:1Bk","I":"","E":"G:1J:2H:1Bk:2K:1DI","J":"","F":"","K":"E:1DI:2C:1Bl"})"}};
}

TEST_F(Missions, ASearchThatFindsNothingDoesNotSwitchMissionsOff) {
    // A normal fixture would have an offer after these five merges; here the search starts, finds
    // nothing and has to undo the offered state itself.
    StartHome({.archive = DustGatedRecipes()});
    MakeFirstFive();
    Seconds(2);
    EXPECT_FALSE(home_.missions->IsOffered()) << "the failed search clears the offer";
    EXPECT_FALSE(home_.missionOffer->isOpening);
    // Fruitless merges count towards the hint's alert again.
    const int fails = home_.gameplayHint->FailCount();
    // This pair was the first one merged, so its result is already owned and the merge counts as
    // fruitless.
    Merge("B", "C");
    EXPECT_EQ(home_.gameplayHint->FailCount(), fails + 1);
    // Dust arrives as a gift; the next new element tries again and finds Brick.
    ASSERT_NE(board_->SpawnNewDragElement("K", "Dust", "", false), nullptr);
    // One more new element is enough: the five made before the failed search are still counted.
    Merge("K", "E");
    ASSERT_TRUE(Opened(*home_.missionOffer)) << "the next trigger searched again";
    EXPECT_EQ(home_.missions->GetCurrentKey(), "Bl");
}

TEST_F(Missions, AnAdThatAnswersAfterMainIsGoneTouchesNothing) {
    StartHome({.tickets = 0});
    ads_->answer = RecordingAds::Answer::Never;
    ReachOffer();
    Accept();
    Click(*home_.missionHintButton);
    ASSERT_TRUE(Opened(*home_.needHint));
    Click(Part(*home_.needHint, "Ad"));
    // No answer will come to close the popup, so the test does it. The request itself stays
    // pending, as the two unanswered ads below show.
    home_.needHint->ClosePopup();
    Seconds(0.5);
    MakeMissionElement();
    ASSERT_TRUE(Opened(*home_.missionComplete));
    home_.missionComplete->OnClaim();
    ASSERT_EQ(ads_->unanswered.size(), 2u);
    const int coins = manager_->userData.currentCoin;
    engine_->LoadScene("Other");
    Step(3);
    // Both late answers arrive when their popups are gone: the hint's ad and the claim of the
    // complete popup. Neither may reach a destroyed object or pay coins, so the balance must equal
    // the one noted before the scene change.
    for (auto& reward : ads_->unanswered)
        reward();
    Seconds(2);
    EXPECT_EQ(manager_->userData.currentCoin, coins);
}

TEST_F(Missions, LeavingMainMidSearchOrMidCountdownTouchesNothingDestroyed) {
    // The first round leaves during the delay before the search, the second between two steps of
    // the countdown; each has a timer pending when the scene goes.
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        StartHome();
        if (running) {
            ReachOffer();
            Accept();
            Seconds(1.5);
        } else {
            MakeFirstFive();
            ASSERT_TRUE(home_.missions->IsOffered());  // in its search delay
        }
        engine_->LoadScene("Other");
        // Long enough for several countdown steps to come due, so a timer that outlived its
        // controller would fire here.
        Seconds(3);
        EXPECT_EQ(engine_->FindObjectOfType<MissionController>(), nullptr);
        EXPECT_EQ(PopupManager::Instance()->HasPopupOpening(), false);
    }
}

}  // namespace
}  // namespace el::test
