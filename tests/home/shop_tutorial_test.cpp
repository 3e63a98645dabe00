// The Shop page's daily element across simulated days (a year's end, a clock set back) with its
// reward popup, and the first-run tutorial driven step by step by real drags and a real merge.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "crafting/list/element_gui.h"
#include "home/offers/merge_offers.h"
#include "home/shop/shop_daily.h"
#include "home/tabs/menu_tab.h"
#include "home/tutorial/home_tutorial.h"
#include "shell/interfaces/ad_service.h"
#include "tests/home/library_fixture.h"
#include "tests/home/recording_ads.h"

namespace el {
namespace {

using std::chrono::year_month_day;

year_month_day Date(int y, unsigned m, unsigned d) {
    return year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

class DailyElement : public test::HomeTest {
protected:
    void TearDown() override {
        // Takes the ad double out of the service before the base fixture tears down the rig that
        // keeps it.
        AdService::Install({});
        HomeTest::TearDown();
    }
    // Starts "Main" on `today`; `last` and `count` are what an earlier day left in the save.
    void StartOn(year_month_day today, std::optional<year_month_day> last = {}, int count = 0,
                 bool restart = false) {
        // The count is written on every start, restarts included, so a restarting caller has to
        // pass the count it expects to find; the default would put it back to 0.
        Start({.save =
                   [=](SaveStore& store) {
                       // Marks the tutorial as done, so its hand stays out of the shop tests.
                       store.Save<bool>("FirstTutorial", false);
                       // Without `last` the key is left alone: a fresh save then has no day at
                       // all, and a restart keeps the day the previous run saved.
                       if (last)
                           store.Save<std::string>("LastDayLogin", PopupDay2Element::DateText(*last));
                       // Loads the record, changes one field and saves it back, so that the rest
                       // of the user data stays as it was.
                       UserData record = GameTool::LoadUserData(store);
                       record.dailyElementCount = count;
                       GameTool::SaveUserData(store, record);
                   },
               .analytics = true,
               .built =
                   [today](Scene& scene) {
                       // Set before the shop's first frame, where the day is checked.
                       for (auto& root : scene.roots())
                           for (ShopDailyItem* item : root->GetComponentsInChildren<ShopDailyItem>(true))
                               item->today = [today] { return today; };
                   },
               .restart = restart});
        // Looked up after every start, because a test may start "Main" several times and pointers
        // into the previous scene no longer hold.
        shop_ = engine_->FindObjectOfType<ShopController>();
        ASSERT_NE(shop_, nullptr);
        daily_ = shop_->dailyItem.get();
        reward_ = engine_->FindObjectOfType<PopupBuySuccess>();
        ASSERT_NE(daily_, nullptr);
        // Each start gets its own double, with empty records and the answer back at Pay.
        ads_ = &rig_->Keep<test::RecordingAds>("Ads");
        AdService::Install(ads_->SelfRef<test::RecordingAds>());
    }
    std::string Total() const { return daily_->totalText->text(); }
    // Which of free / ads / max is shown.
    std::string State() const {
        // The parts are joined rather than returned early, so two states shown at once give
        // "freeads" and none gives "", and either fails a comparison with a single state.
        std::string s;
        // The free state needs both the button and the banner; one without the other does not
        // count.
        if (daily_->buttonClaimFree->gameObject().activeSelf() && daily_->dailyBanner->activeSelf())
            s += "free";
        if (daily_->buttonClaimAds->gameObject().activeSelf())
            s += "ads";
        if (daily_->buttonMax->activeSelf())
            s += "max";
        return s;
    }
    bool Dot() const { return shop_->newNoti->activeSelf(); }
    std::string SavedLast() { return store_->Load<std::string>("LastDayLogin", ""); }

    ShopDailyItem* daily_ = nullptr;
    ShopController* shop_ = nullptr;
    PopupBuySuccess* reward_ = nullptr;
    test::RecordingAds* ads_ = nullptr;
};

TEST_F(DailyElement, OneFreeClaimThenFourForAdsThenTheLimit) {
    StartOn(Date(2026, 12, 30));
    EXPECT_EQ(SavedLast(), "2026-12-30") << "the first start ever resets and saves the day";
    EXPECT_EQ(Total(), "0/5");
    EXPECT_EQ(State(), "free");
    EXPECT_TRUE(Dot());

    // The claims below are real taps on the page's buttons, so the page has to be open first.
    Tap(Centre(Object("Canvas/Tabs/Shop")));
    Seconds(0.4);
    ASSERT_TRUE(shop_->isOpening);
    // Taken before the first claim; the checks below count up from it, to owned + 1 here and owned
    // + 5 at the limit.
    const std::size_t owned = manager_->userData.unlockedElements.size();
    Tap(Centre(daily_->buttonClaimFree->gameObject()));
    EXPECT_EQ(manager_->userData.unlockedElements.size(), owned + 1) << "a new element on the board";
    EXPECT_EQ(board_->GetAllDragElement().size(), 1u);
    EXPECT_EQ(Saved().dailyElementCount, 1);
    EXPECT_EQ(Total(), "1/5");
    EXPECT_EQ(State(), "ads");
    EXPECT_FALSE(Dot());
    EXPECT_TRUE(reward_->isOpening);
    EXPECT_EQ(reward_->description->text(), "+1 Element");
    // The event carries the number of the claim within the day as text, "1" here and "2" to "5" in
    // the loop.
    EXPECT_EQ(analytics_->Events().back().name, "shop_get_element");
    EXPECT_EQ(std::get<std::string>(analytics_->Events().back().parameters.at(0).value), "1");
    // The reward popup is closed before the next claim is tapped, with time on either side for it
    // to open and to close.
    Seconds(0.4);
    reward_->ClosePopup();
    Seconds(0.4);

    // An ad that pays nothing changes nothing.
    ads_->answer = test::RecordingAds::Answer::Refuse;
    // The double records the request but does not run the callback, so the count stays at 1.
    Tap(Centre(daily_->buttonClaimAds->gameObject()));
    EXPECT_EQ(Total(), "1/5");
    ads_->answer = test::RecordingAds::Answer::Pay;
    // Starts at 2 because the free claim was the first; four paid ads bring the count to 5.
    for (int claim = 2; claim <= 5; ++claim) {
        Tap(Centre(daily_->buttonClaimAds->gameObject()));
        EXPECT_EQ(Total(), std::to_string(claim) + "/5");
        EXPECT_EQ(std::get<std::string>(analytics_->Events().back().parameters.at(0).value),
                  std::to_string(claim));
        Seconds(0.4);
        reward_->ClosePopup();
        Seconds(0.4);
    }
    // Five requests for four paid claims: the refused one was recorded too, and the free claim
    // asked for no ad.
    EXPECT_EQ(ads_->rewarded, std::vector<std::string>(5, "ShopDailyElement"));
    EXPECT_EQ(State(), "max");
    EXPECT_FALSE(Dot());
    EXPECT_EQ(manager_->userData.unlockedElements.size(), owned + 5);
    // A late reward past the limit gives nothing.
    daily_->OnClaimFree();
    // The handler is called directly because no claim button is shown at the limit; it has to
    // check the limit itself.
    EXPECT_EQ(Saved().dailyElementCount, 5);
}

TEST_F(DailyElement, TheCountResetsOnALaterCalendarDateOnly) {
    struct Case {
        const char* what;
        year_month_day last, today;
        int count;
        int expected;
        const char* saved;
    };
    // The count goes to 0 only when today is later than the saved date, compared as whole dates. A
    // day-of-year number would mislead: 2027-03-01 is day 31 + 28 + 1 = 60 and 2028-02-29 is day
    // 31 + 29 = 60, yet a year lies between them. Across the year's end that number even falls,
    // from 365 to 1.
    const Case cases[] = {
        {"same day", Date(2026, 12, 30), Date(2026, 12, 30), 5, 5, "2026-12-30"},
        {"next day", Date(2026, 12, 30), Date(2026, 12, 31), 5, 0, "2026-12-31"},
        {"across the year's end", Date(2026, 12, 31), Date(2027, 1, 1), 3, 0, "2027-01-01"},
        {"same day of the year a year later", Date(2026, 12, 30), Date(2027, 12, 30), 5, 0, "2027-12-30"},
        {"a leap year's day 60 against a common year's", Date(2027, 3, 1), Date(2028, 2, 29), 4, 0,
         "2028-02-29"},
        {"clock set back", Date(2026, 12, 31), Date(2026, 12, 30), 3, 3, "2026-12-31"},
        {"clock set back a year", Date(2027, 1, 1), Date(2026, 1, 1), 5, 5, "2027-01-01"},
    };
    for (const Case& c : cases) {
        StartOn(c.today, c.last, c.count);
        EXPECT_EQ(Saved().dailyElementCount, c.expected) << c.what;
        EXPECT_EQ(Total(), std::to_string(c.expected) + "/5") << c.what;
        // With the clock set back the later date stays saved; the day is not moved back along with
        // the clock.
        EXPECT_EQ(SavedLast(), c.saved) << c.what;
        // The dot stands for an open free claim, so it is lit exactly when the count is 0.
        EXPECT_EQ(Dot(), c.expected == 0) << c.what;
    }
}

TEST_F(DailyElement, ASetBackClockGrantsNoExtraClaimsOverTheFollowingDays) {
    StartOn(Date(2026, 12, 31), Date(2026, 12, 31), 5);
    EXPECT_EQ(State(), "max");
    // No last day is passed, so 2026-12-31 from the first start stays saved. Were 2026-12-29 saved
    // here, the return to 2026-12-31 would look like a new day and hand out five more claims.
    StartOn(Date(2026, 12, 29), {}, 5, true);  // set back two days
    EXPECT_EQ(State(), "max");
    StartOn(Date(2026, 12, 31), {}, 5, true);  // back to the real day
    EXPECT_EQ(State(), "max");
    // The first date later than the saved 2026-12-31, so the count of 5 goes to 0.
    StartOn(Date(2027, 1, 1), {}, 5, true);
    EXPECT_EQ(State(), "free");
}

TEST_F(DailyElement, TheDotComesBackWithTheNextDay) {
    StartOn(Date(2026, 12, 30));
    daily_->OnClaimFree();
    EXPECT_FALSE(Dot());
    // Past midnight with the game open: nothing resets until "Main" loads again.
    StartOn(Date(2026, 12, 30), {}, 1, true);
    EXPECT_FALSE(Dot());
    // The restart puts in a count of 1, so the dot can only come from the reset that the later
    // date brings.
    StartOn(Date(2026, 12, 31), {}, 1, true);
    EXPECT_TRUE(Dot());
    EXPECT_EQ(State(), "free");
}

class Tutorial : public test::HomeTest {
protected:
    // Writes nothing to the save: a fresh start has no tutorial flag and runs the tutorial, while
    // a restart goes by what the run before it left.
    void StartTutorial(bool restart = false) {
        Start({.restart = restart});
        tutorial_ = engine_->FindObjectOfType<HomeTutorial>();
        ASSERT_NE(tutorial_, nullptr);
    }
    bool HandShown() { return tutorial_->hand->activeSelf(); }
    ui::Vector2 EntryAt(int index) { return Centre(gui_->GetElementGUI(index)->gameObject()); }
    ui::Vector2 HandAt() { return ui::RectOf(*tutorial_->hand.get()).ScreenBounds().center(); }
    float Distance(ui::Vector2 a, ui::Vector2 b) { return (a - b).Magnitude(); }
    // Hides the base fixture's Saved(), which gives the user record. Saved(true) is false only if
    // false was really stored; a missing key gives true as well.
    bool Saved(bool fallback) { return store_->Load<bool>("FirstTutorial", fallback); }

    HomeTutorial* tutorial_ = nullptr;
};

TEST_F(Tutorial, TwoStepsThroughARealMergeThenNeverAgain) {
    StartTutorial();
    ASSERT_TRUE(StepUntil([&] { return HandShown(); }, 120));
    // Step() is 1 while the first drag is awaited, 2 for the second and 3 once the tutorial has
    // ended; it stays 0 in a start that does not run it.
    EXPECT_EQ(tutorial_->Step(), 1);
    EXPECT_TRUE(Saved(true)) << "kept until the tutorial is over";
    // The hand starts at list entry 0 and travels to the board's marker, again and again.
    EXPECT_LT(Distance(HandAt(), EntryAt(0)), 20);
    const ui::Vector2 marker = Centre(Object("Canvas/Board/TutorialMarker"));
    // Reaching the marker and then entry 0 again shows a whole gesture and the start of the next.
    ASSERT_TRUE(StepUntil([&] { return Distance(HandAt(), marker) < 20; }, 240));
    ASSERT_TRUE(StepUntil([&] { return Distance(HandAt(), EntryAt(0)) < 20; }, 240)) << "a second gesture";

    // Taps elsewhere (the empty board, the counters, the list's title) end no step.
    Tap(marker + ui::Vector2{200, 100});
    Tap(Centre(Object("Canvas/CoinPill")));
    Tap(Centre(Object("Canvas/List/Title")));
    // Leaves time for a late reaction to the taps before the step is checked.
    Seconds(1);
    EXPECT_EQ(tutorial_->Step(), 1);
    EXPECT_TRUE(HandShown());

    // Step 1: list entry 0 onto the board.
    const std::string first = gui_->GetElementGUI(0)->Key;
    const std::string second = gui_->GetElementGUI(1)->Key;
    DragOut(EntryAt(0), marker);
    ASSERT_TRUE(StepUntil([&] { return tutorial_->Step() == 2; }, 60));
    ASSERT_EQ(board_->GetAllDragElement().size(), 1u);
    DragElement* placed = board_->GetAllDragElement().front();
    EXPECT_EQ(placed->Key, first);
    ASSERT_TRUE(StepUntil([&] { return HandShown(); }, 60));
    // Compares addresses: the target must be the tile's own rect, not merely a point at the same
    // place.
    EXPECT_EQ(tutorial_->SecondPoint().get(), &ui::RectOf(placed->gameObject()))
        << "the hand points at the tile";
    EXPECT_LT(Distance(HandAt(), EntryAt(1)), 20);
    ASSERT_TRUE(StepUntil([&] { return Distance(HandAt(), Centre(placed->gameObject())) < 20; }, 240));

    // Step 2: list entry 1 onto that tile merges them.
    const std::size_t owned = manager_->userData.unlockedElements.size();
    DragOut(EntryAt(1), Centre(placed->gameObject()));
    // The step ends with the drop, while the merge may still be running, so the unlocked elements
    // are counted only after the board is no longer busy.
    ASSERT_TRUE(StepUntil([&] { return tutorial_->Step() == 3; }, 120));
    EXPECT_FALSE(HandShown());
    ASSERT_TRUE(StepUntil([&] { return !board_->isBusy(); }, 120));
    EXPECT_EQ(manager_->userData.unlockedElements.size(), owned + 1)
        << first << " + " << second << " made a new one";
    EXPECT_FALSE(Saved(true));
    EXPECT_EQ(popups_->currentScene, PopupManager::kHomeScreen);
    Seconds(3);
    EXPECT_FALSE(HandShown()) << "no gesture after the end";

    // The stored false decides here: the step stays 0 and two seconds pass without a hand.
    StartTutorial(true);
    Seconds(2);
    EXPECT_EQ(tutorial_->Step(), 0);
    EXPECT_FALSE(HandShown());
}

TEST_F(Tutorial, APageOverTheBoardHidesTheHandUntilItCloses) {
    StartTutorial();
    ASSERT_TRUE(StepUntil([&] { return HandShown(); }, 120));
    Tap(Centre(Object("Canvas/Tabs/Settings")));
    // Checked straight after the tap, so the hand has to go at once and not at the end of its
    // gesture.
    EXPECT_FALSE(HandShown());
    Seconds(3);
    EXPECT_FALSE(HandShown()) << "no gesture under the page";
    engine_->FindObjectOfType<SettingPopup>()->ClosePopup();
    ASSERT_TRUE(StepUntil([&] { return HandShown(); }, 120));
    // The page only hid the hand; the step was neither ended nor restarted.
    EXPECT_EQ(tutorial_->Step(), 1);
}

TEST_F(Tutorial, AQuitHalfWayRunsItAgainOnABoardThatTakesDrags) {
    StartTutorial();
    ASSERT_TRUE(StepUntil([&] { return HandShown(); }, 120));
    DragOut(EntryAt(0), Centre(Object("Canvas/Board/TutorialMarker")));
    ASSERT_TRUE(StepUntil([&] { return tutorial_->Step() == 2; }, 60));
    // The flag changes only at the end of step 2, so quitting before that leaves the tutorial to
    // be run again.
    EXPECT_TRUE(Saved(true));

    StartTutorial(true);  // the app was closed in step 2
    ASSERT_TRUE(StepUntil([&] { return HandShown(); }, 120));
    EXPECT_EQ(tutorial_->Step(), 1);
    EXPECT_TRUE(board_->GetAllDragElement().empty()) << "the board starts afresh";
    // The hand alone would not prove that the board accepts input after the restart, so the first
    // drag is made again.
    DragOut(EntryAt(0), Centre(Object("Canvas/Board/TutorialMarker")));
    ASSERT_TRUE(StepUntil([&] { return tutorial_->Step() == 2; }, 60));
    EXPECT_EQ(board_->GetAllDragElement().size(), 1u) << "the drag was taken";
}

TEST_F(Tutorial, ADropOffTheBoardEndsTheStepAndTheHandFindsTheMarkerAgain) {
    StartTutorial();
    ASSERT_TRUE(StepUntil([&] { return HandShown(); }, 120));
    // Dropped on the list: the tile goes back to the pool.
    DragOut(EntryAt(0), Centre(Object("Canvas/List/Title")));
    // The step follows the end of the drag and not its outcome, so it moves on although no tile
    // was placed.
    ASSERT_TRUE(StepUntil([&] { return tutorial_->Step() == 2; }, 60));
    EXPECT_TRUE(board_->GetAllDragElement().empty());
    const ui::Vector2 marker = Centre(Object("Canvas/Board/TutorialMarker"));
    // With no tile on the board the second gesture has nothing to point at and falls back to the
    // marker.
    ASSERT_TRUE(StepUntil([&] { return Distance(HandAt(), marker) < 20; }, 300)) << "not the pooled tile";
    // The second drag ends the tutorial whatever it made.
    DragOut(EntryAt(1), marker);
    // The board was empty, so this drag has nothing to merge with, and still it ends the tutorial
    // and stores the flag.
    ASSERT_TRUE(StepUntil([&] { return tutorial_->Step() == 3; }, 120));
    EXPECT_FALSE(Saved(true));
}

}  // namespace
}  // namespace el
