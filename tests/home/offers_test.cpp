// The merge-driven offers played through real merges on the small recipe fixture: the get-five
// offer after fruitless merges, the gameplay hint and its alert bubble, and the second-day gift on
// the next calendar date.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/home/home_fixture.h"

namespace el::test {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Drives the offers with two kinds of merges that bring nothing new. Fruitless makes misses, which
// count towards the get-five offer; merging a pair whose result is already owned counts towards
// the alert of the gameplay hint. The numbers in the tests start from four owned elements unless a
// test passes its own list.
class Offers : public HomeTest {
protected:
    // Water on Air has no recipe.
    void Fruitless(int times) {
        // A miss adds nothing to the owned elements, so the same pair can be used again and the
        // owned count stays fixed while the offer's counter rises.
        for (int i = 0; i < times; ++i)
            Merge("B", "E");
    }
    // Reads the board's own model; the tests compare it with the saved data where both have to
    // agree.
    std::vector<std::string> OwnedNow() const { return board_->model().unlockItems(); }
};

TEST_F(Offers, GetFiveComesAfterFiveFruitlessMergesOnlyAboveTheOwnedCount) {
    // Four elements are owned. With a minimum of 4 the test 4 > 4 fails and no offer comes; with 3
    // it holds, and the fifth miss brings the offer.
    for (int minimum : {4, 3}) {
        SCOPED_TRACE(minimum);
        StartHome({.tune = [minimum](HomeScreen& h) { h.get5->_minElementCount = minimum; }});
        Fruitless(4);
        Seconds(1);
        EXPECT_FALSE(home_.get5->IsOffered());
        Fruitless(1);
        EXPECT_EQ(home_.get5->IsOffered(), minimum < 4) << "four owned must be above the minimum";
        // Two halves of a second bracket the 0.75 s delay: closed at 0.5 s, open at 1 s.
        Seconds(0.5);
        EXPECT_FALSE(home_.get5->isOpening) << "it opens 0.75 s later";
        Seconds(0.5);
        EXPECT_EQ(home_.get5->isOpening, minimum < 4);
    }
}

TEST_F(Offers, GetFiveWaitsForARunningAdsBreak) {
    StartHome({.tune = [](HomeScreen& h) { h.get5->_minElementCount = 3; }});
    ads_->adsBreakInProgress = true;
    Fruitless(5);
    Seconds(3);
    // Unlike a mission, which is not offered during a break and needs another new element
    // afterwards, this offer stands and opens by itself soon after the break ends.
    EXPECT_TRUE(home_.get5->IsOffered());
    EXPECT_FALSE(home_.get5->isOpening) << "not while the break runs";
    ads_->adsBreakInProgress = false;
    Seconds(0.1);
    EXPECT_TRUE(home_.get5->isOpening);
}

TEST_F(Offers, TheFirstGetFiveIsFreeAndMayLeadToTheRatingRequest) {
    for (bool ratingSoon : {false, true}) {
        SCOPED_TRACE(ratingSoon);
        StartHome({.tune = [](HomeScreen& h) { h.get5->_minElementCount = 3; },
                   .saved = [ratingSoon](SaveStore& s) { SetRemote(s, "rating_soon", ratingSoon); }});
        Fruitless(5);
        ASSERT_TRUE(Opened(*home_.get5));
        EXPECT_TRUE(home_.get5->_btnClaimFree->activeSelf());
        EXPECT_FALSE(home_.get5->_btnClaimAds->activeSelf());
        EXPECT_FALSE(home_.get5->_btnSkip->activeSelf());
        // The flag is cleared by the opening, before the claim, so the free offer counts as used
        // even if the player has not taken it yet.
        EXPECT_FALSE(SavedFlag(PopupGet5Element::kFirstKey, true));
        Click(*home_.get5->_btnClaimFree);
        EXPECT_TRUE(Closed(*home_.get5));
        // The four starting elements plus five gifts make 9, on the board here and in the save
        // below.
        EXPECT_EQ(OwnedNow().size(), 9u) << "five new elements";
        EXPECT_EQ(Saved().unlockedElements.size(), 9u);
        // The rating call is scheduled only in the round where the remote value is false.
        EXPECT_EQ(home_.get5->IsInvoking("CallRate"), !ratingSoon);
        EXPECT_TRUE(ads_->rewarded.empty());
        EXPECT_EQ(home_.get5->MergeFailCount(), 0);
    }
}

TEST_F(Offers, LaterGetFiveOffersCostAnAdOrCanBeSkipped) {
    struct Case {
        RecordingAds::Answer answer;
        bool skip;
        std::size_t owned;
        bool open;
    };
    for (const Case& c : {Case{RecordingAds::Answer::Pay, false, 9, false},
                          Case{RecordingAds::Answer::Refuse, false, 4, true},
                          Case{RecordingAds::Answer::Never, false, 4, true},
                          Case{RecordingAds::Answer::Pay, true, 4, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer) * 10 + c.skip);
        StartHome({.tune = [](HomeScreen& h) { h.get5->_minElementCount = 3; },
                   .saved =
                       [](SaveStore& s) {
                           // With the first offer marked as used, the popup shows the ad button in
                           // place of the free one.
                           s.Save<bool>(PopupGet5Element::kFirstKey, false);
                           SetRemote(s, "ads_break_on", false);
                       }});
        manager_->FirstTrigger();
        ads_->answer = c.answer;
        Fruitless(5);
        ASSERT_TRUE(Opened(*home_.get5));
        EXPECT_FALSE(home_.get5->_btnClaimFree->activeSelf());
        Click(c.skip ? *home_.get5->_btnSkip : *home_.get5->_btnClaimAds);
        Seconds(1);
        EXPECT_EQ(OwnedNow().size(), c.owned);
        EXPECT_EQ(home_.get5->isOpening, c.open);
        // Counts requests, not rewards: a refused or unanswered ad is listed too, while a skip
        // asks for none.
        EXPECT_EQ(ads_->rewarded.size(), c.skip ? 0u : 1u);
        if (c.skip) {
            EXPECT_EQ(ads_->interstitials.size(), 1u)
                << "a skip asks for an interstitial without the ads break";
        }
        if (c.open) {
            Click(*home_.get5->_btnSkip);
            EXPECT_TRUE(Closed(*home_.get5)) << "the no-ads path still closes";
        }
        // The offer is over on both routes, by a paid claim or by a skip, including the skip that
        // follows an ad without a reward.
        EXPECT_FALSE(home_.get5->IsOffered());
    }
}

TEST_F(Offers, TheAlertBubbleShowsAfterTenIdleSecondsWithoutAPopup) {
    StartHome();
    Seconds(9.5);
    EXPECT_FALSE(home_.gameplayHint->AlertShowing());
    // A press and release is enough to restart the clock. 19 s have then passed since the start at
    // the next check but just 9.5 s since the press; 0.7 s more makes 10.2 s and passes the limit
    // of ten.
    Down({540, 1302});
    Up({540, 1302});
    Seconds(9.5);
    EXPECT_FALSE(home_.gameplayHint->AlertShowing()) << "the press restarted the idle clock";
    Seconds(0.7);
    EXPECT_TRUE(home_.gameplayHint->AlertShowing());
    Seconds(1);
    EXPECT_TRUE(home_.gameplayHint->_notiGroup->gameObject().activeSelf());
    EXPECT_NEAR(home_.gameplayHint->_notiGroup->alpha, 1.0f, 0.01f);
    // With the second above, this is 7 s after the bubble was seen, past its 5 s and the fade.
    Seconds(6);
    EXPECT_FALSE(home_.gameplayHint->_notiGroup->gameObject().activeSelf()) << "it closes after 5 s";

    // No alert while a popup is open.
    StartHome();
    home_.needHint->OpenPopup();
    Seconds(12);
    EXPECT_FALSE(home_.gameplayHint->AlertShowing());
}

TEST_F(Offers, FiveMergesOfKnownResultsShowTheBubbleAndMissesDoNotCount) {
    // G is owned from the start, so B on C gives a known result each time and raises the count,
    // while H is left out so that C on D can still bring something new.
    StartHome({.owned = {"B", "C", "D", "E", "G"}});
    for (int i = 0; i < 4; ++i)
        Merge("B", "C");
    Fruitless(3);
    // Four known results count as 4 and the three misses add nothing; the next known result is the
    // fifth and shows the bubble.
    EXPECT_EQ(home_.gameplayHint->FailCount(), 4);
    EXPECT_FALSE(home_.gameplayHint->AlertShowing());
    Merge("B", "C");
    EXPECT_TRUE(home_.gameplayHint->AlertShowing());
    // Something new resets the count.
    Merge("C", "D");
    EXPECT_EQ(home_.gameplayHint->FailCount(), 0);
}

TEST_F(Offers, TheGameplayHintSearchesFirstAndOffersTheAdOnlyForAResult) {
    struct Case {
        RecordingAds::Answer answer;
        bool opens;
    };
    // The ad is asked for in all three rows, because a recipe was found, but the popup opens just
    // for the one that pays.
    for (const Case& c : {Case{RecordingAds::Answer::Pay, true}, Case{RecordingAds::Answer::Refuse, false},
                          Case{RecordingAds::Answer::Never, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        StartHome();
        ads_->answer = c.answer;
        Click(*home_.gameplayHintButton);
        Step(5);
        EXPECT_EQ(ads_->rewarded, std::vector<std::string>{"GameplayHint"});
        EXPECT_EQ(home_.gameplayHint->isOpening, c.opens);
        if (!c.opens)
            continue;
        ASSERT_TRUE(Opened(*home_.gameplayHint));
        // The popup must show the very pair the search chose, and the claim must hand over that
        // result: first in the model, then as a tile.
        const GameController::CoupleMergeResult offered = home_.gameplayHint->Offered();
        ASSERT_TRUE(offered.success);
        EXPECT_EQ(home_.gameplayHint->_newElement->Key(), offered.resultElement);
        EXPECT_EQ(home_.gameplayHint->_recipeItem->first->Key(), offered.firstElement);
        Click(Part(*home_.gameplayHint, "Claim"));
        EXPECT_TRUE(Closed(*home_.gameplayHint));
        EXPECT_TRUE(board_->model().Contains(offered.resultElement));
        EXPECT_NE(TileOf(offered.resultElement), nullptr) << "it drops on the board";
    }
}

TEST_F(Offers, WithNothingLeftToMakeTheHintAsksForNoAd) {
    // Lists all the elements the small recipe set can make from the start, so the search comes
    // back empty and the player is not asked to watch an ad for nothing.
    StartHome({.owned = {"B", "C", "D", "E", "G", "H", "I", "J", "Bk", "Bl", "DI"}});
    Click(*home_.gameplayHintButton);
    Seconds(1);
    EXPECT_TRUE(ads_->rewarded.empty());
    EXPECT_FALSE(home_.gameplayHint->isOpening);
}

TEST_F(Offers, TheHintWaitsForItsSearchBeforeTheAdAndItsClaimTakesOnlyWhatItShows) {
    // Holding back the recipe chunks keeps the search unfinished until ReleaseChunks, so the order
    // of search, reward and popup can be seen. With ads off there is no ad to wait for, which
    // leaves the search as the one thing that delays the popup.
    StartHome({.holdChunks = true});
    manager_->isAdsEnable = false;  // the reward comes at once
    Click(*home_.gameplayHintButton);
    Step(10);
    EXPECT_TRUE(home_.gameplayHint->Searching());
    EXPECT_FALSE(home_.gameplayHint->isOpening) << "nothing opens before the search has a result";
    ReleaseChunks();
    ASSERT_TRUE(Opened(*home_.gameplayHint));
    const std::string offered = home_.gameplayHint->Offered().resultElement;
    EXPECT_EQ(home_.gameplayHint->_newElement->Key(), offered);
    // The element arrives some other way before the claim: the claim gives nothing twice.
    manager_->AddElement(offered);
    board_->SpawnNewDragElement(offered, offered, "", false);
    // Counted after the extra tile is on the board, so an unchanged number means the claim added
    // none. The claim still uses up the offer, as the check below shows.
    const std::size_t tiles = Tiles().size();
    home_.gameplayHint->OnClaim();
    EXPECT_EQ(Tiles().size(), tiles);
    EXPECT_FALSE(home_.gameplayHint->Offered().success);
}

TEST_F(Offers, LeavingMainMidHintSearchTouchesNothingDestroyed) {
    StartHome({.holdChunks = true});
    Click(*home_.gameplayHintButton);
    Step(5);
    ASSERT_TRUE(home_.gameplayHint->Searching());
    engine_->LoadScene("Other");
    Step(3);
    // The recipes arrive when the hint that asked for them is gone. The search must end there: no
    // ad may be asked for on behalf of the old scene.
    ReleaseChunks();
    Seconds(2);
    EXPECT_TRUE(ads_->rewarded.empty());
}

// --- the second-day gift ---------------------------------------------------------------------------

year_month_day Date(int y, unsigned m, unsigned d) {
    // Chrono does not check the combination here: 29 February of a year without one would give a
    // value whose ok() is false, so the callers pass real dates.
    return year_month_day{year{y}, month{m}, day{d}};
}

TEST_F(Offers, TheSecondDayGiftComesOnTheNextCalendarDateOnce) {
    // claimed is the flag saved before the start, offered is whether the popup must open.
    struct Case {
        const char* firstLogin;  // nullptr: none saved
        year_month_day today;
        bool claimed;
        bool offered;
    };
    const Case cases[] = {
        {nullptr, Date(2026, 12, 29), false, false},
        {"2026-04-10", Date(2026, 4, 11), false, true},
        {"2026-04-10", Date(2026, 4, 12), false, false},
        {"2026-04-10", Date(2026, 4, 11), true, false},
        {"2026-12-31", Date(2027, 1, 1), false, true},    // across the year's end
        {"2025-04-10", Date(2026, 4, 11), false, false},  // the next day's number, a year later
        {"2024-02-28", Date(2024, 2, 29), false, true},
        {"day 100", Date(2026, 4, 11), false, false},  // unreadable: counted from today
    };
    // Just a distance of one calendar day brings the gift. 10 to 11 April does, 10 to 12 April is
    // too late, and the rows at the year's end and on 29 February show that dates are compared,
    // not day numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstLogin ? c.firstLogin : "none") + " -> " +
                     PopupDay2Element::DateText(c.today));
        StartHome({.today = c.today, .saved = [c](SaveStore& s) {
                       // Nothing is written for the null row, so it starts like a first run.
                       if (c.firstLogin)
                           s.Save<std::string>(PopupDay2Element::kFirstLoginKey, c.firstLogin);
                       s.Save<bool>(PopupDay2Element::kClaimKey, c.claimed);
                   }});
        EXPECT_EQ(home_.day2->isOpening, c.offered);
        const bool claimedNow = manager_->saveStore().Load<bool>(PopupDay2Element::kClaimKey, false);
        // Showing the gift already marks it as claimed, before any button is pressed, so a player
        // who closes it does not get it again.
        EXPECT_EQ(claimedNow, c.claimed || c.offered);
        const std::string first =
            manager_->saveStore().Load<std::string>(PopupDay2Element::kFirstLoginKey, "");
        // A missing or unreadable first login is replaced by today's date, and the gift can then
        // come tomorrow. A readable one must stay as it is, or the first day would move along with
        // each start.
        if (!c.firstLogin || !PopupDay2Element::ParseDate(c.firstLogin)) {
            EXPECT_EQ(first, PopupDay2Element::DateText(c.today)) << "the first start is today";
        } else {
            EXPECT_EQ(first, c.firstLogin);
        }
        if (c.offered) {
            EXPECT_FALSE(home_.day2->CurrentKey().empty());
            // The gift has to be something the player does not own yet, and the popup must show
            // that same element.
            EXPECT_FALSE(board_->model().Contains(home_.day2->CurrentKey()));
            EXPECT_EQ(home_.day2->_element->Key(), home_.day2->CurrentKey());
        }
    }
}

TEST_F(Offers, TheSecondDayGiftIsTakenForAnAdAndAlwaysClosesWithoutOne) {
    for (RecordingAds::Answer answer :
         {RecordingAds::Answer::Pay, RecordingAds::Answer::Refuse, RecordingAds::Answer::Never}) {
        SCOPED_TRACE(static_cast<int>(answer));
        StartHome({.today = Date(2026, 4, 11), .saved = [](SaveStore& s) {
                       s.Save<std::string>(PopupDay2Element::kFirstLoginKey, "2026-04-10");
                   }});
        ads_->answer = answer;
        ASSERT_TRUE(Opened(*home_.day2));
        // Noted while the gift is on offer, so the board can be checked for it after the claim.
        const std::string gift = home_.day2->CurrentKey();
        Click(Part(*home_.day2, "Claim"));
        Seconds(0.5);
        EXPECT_EQ(ads_->rewarded, std::vector<std::string>{"ClaimDay2Element"});
        const bool paid = answer == RecordingAds::Answer::Pay;
        EXPECT_EQ(board_->model().Contains(gift), paid);
        EXPECT_EQ(home_.day2->isOpening, !paid);
        // Without a reward the popup stays open and the gift is not handed over; the skip button
        // is the way out.
        if (!paid) {
            Click(Part(*home_.day2, "Skip"));
            EXPECT_TRUE(Closed(*home_.day2));
        }
    }
}

}  // namespace
}  // namespace el::test
