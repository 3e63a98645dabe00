// The explore board on the headless engine: a theme played from its starters to its end through
// real merges, the hint, leaving and coming back, and every theme that must be refused.
#include "shell/interfaces/ad_service.h"
#include "tests/explore/explore_fixture.h"

namespace el::test {
namespace {

using Explore = ExploreTest;

TEST_F(Explore, AThemeIsPlayedFromItsStartersToItsEnd) {
    // The 50 coins make the two outcomes distinct: a new element leaves them at 50, and the
    // completed theme brings them to 1050, a reward of 1000 on top.
    Start({.coins = 50});
    ASSERT_NE(explore_, nullptr);
    ASSERT_TRUE(loader_->Loaded()) << loader_->error();
    EXPECT_EQ(Owned(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(ProgressText(), "4/7");
    EXPECT_TRUE(manager_->ReachFirstTrigger());

    Merge("A", "B");  // Steam
    EXPECT_EQ(Owned().back(), "E");
    // The save already holds the new element right after the merge, without the player leaving the
    // board first.
    EXPECT_EQ(SavedTheme("1"), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(ProgressText(), "5/7");
    EXPECT_EQ(manager_->userData.currentCoin, 50) << "no coins for a theme's element";

    // A pair without a recipe gives the target back and counts nothing.
    const int tilesBefore = static_cast<int>(Tiles().size());
    Merge("C", "D", {540, 1500});
    EXPECT_EQ(Owned().size(), 5u);
    EXPECT_EQ(hint_->failCount(), 0);
    EXPECT_EQ(static_cast<int>(Tiles().size()), tilesBefore + 1);

    // Fire and Earth make Steam again: an owned result counts towards the hint's alert.
    Merge("A", "C", {300, 1100});
    EXPECT_EQ(Owned().size(), 5u);
    EXPECT_EQ(hint_->failCount(), 1);

    Merge("B", "C", {800, 1100});  // Mud
    // A newly found element sets the count back to zero, so only owned results in a row add up.
    EXPECT_EQ(hint_->failCount(), 0);
    EXPECT_FALSE(complete_->isOpening);
    Merge("E", "D", {540, 1650});  // Cloud: the last one
    EXPECT_EQ(ProgressText(), "7/7");
    EXPECT_TRUE(engine_->Find("Canvas/Progress/Shine")->activeSelf());
    EXPECT_FALSE(complete_->isOpening) << "the popup waits 2 s behind the confetti";
    // The 2.2 seconds go just past the 2 that the popup waits.
    Seconds(2.2);
    EXPECT_TRUE(complete_->isOpening);
    EXPECT_EQ(manager_->userData.currentCoin, 1050);
    // The coins are read again from the store, which shows that the reward was saved and not only
    // added in memory.
    EXPECT_EQ(GameTool::LoadUserData(*store_).currentCoin, 1050);
    EXPECT_TRUE(container_->isModeCompleted);

    // The next button goes home on the explore page.
    Click("Canvas/Popups/Complete/Canvas/Panel/Body/Next");
    Step(3);
    EXPECT_TRUE(InMain());
    EXPECT_TRUE(container_->isPlayedExplore);
}

TEST_F(Explore, ACompletedThemeOpensFullAndPaysNothingMore) {
    Start({.saved = {UserData::UnlockedExploreData("1")}, .coins = 0});
    // The full theme is put in after the start and saved. Leaving and entering the theme again
    // then gives a game that begins with all seven elements.
    manager_->userData.unlockedExploreDatas[0].unlockedElements = {"A", "B", "C", "D", "E", "F", "G"};
    manager_->QuickSave();
    container_->ReturnMain();
    Step(3);
    container_->PlayExplore("1");
    Step(3);
    // The objects found by the fixture belong to the game that was left. They have to be looked up
    // again before anything below uses them.
    Find();
    EXPECT_EQ(ProgressText(), "7/7");
    Merge("A", "B");
    // The wait is longer than the popup's 2 seconds, so one that opened late would be noticed as
    // well.
    Seconds(2.5);
    EXPECT_FALSE(complete_->isOpening);
    EXPECT_EQ(manager_->userData.currentCoin, 0);
}

TEST_F(Explore, LeavingMidGameKeepsWhatWasFound) {
    Start();
    Merge("A", "B");
    Click("Canvas/HomeButton");
    Step(3);
    EXPECT_TRUE(InMain());
    EXPECT_TRUE(container_->isPlayedExplore) << "home opens on the explore page";

    container_->PlayExplore("1");
    Step(3);
    Find();
    // The found element comes back in its place after the starters, though the board it was made
    // on is gone.
    EXPECT_EQ(Owned(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(ProgressText(), "5/7");
    EXPECT_NE(Entry("E"), nullptr);
    EXPECT_TRUE(Tiles().empty()) << "tiles are not kept between games";
}

TEST_F(Explore, SavedKeysTheThemeLacksAreSkippedAndDoNotComplete) {
    UserData::UnlockedExploreData entry("1");
    // Eight saved keys are more than the seven elements of the theme. Counting them as they are
    // would show a finished theme, so "Gone" and "Old" must be left out before the count, which
    // gives 6/7.
    entry.unlockedElements = {"A", "B", "C", "D", "E", "Gone", "Old", "F"};  // 8 keys, 6 of the theme
    Start({.saved = {entry}});
    ASSERT_TRUE(loader_->Loaded());
    EXPECT_EQ(Owned(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(ProgressText(), "6/7");
    Seconds(2.5);
    EXPECT_FALSE(complete_->isOpening);
    // The only element still missing is G. Finding it makes seven real ones, and only then does
    // the theme complete.
    Merge("E", "D");
    Seconds(2.2);
    EXPECT_TRUE(complete_->isOpening) << "the last element of the theme completes it";
}

TEST_F(Explore, ACompletionDoesNotLeakIntoTheNextGame) {
    UserData::UnlockedExploreData entry("1");
    // Six of seven elements are owned, so a single merge completes the theme.
    entry.unlockedElements = {"A", "B", "C", "D", "E", "F"};
    Start({.saved = {entry}});
    Merge("E", "D");
    Seconds(2.2);
    ASSERT_TRUE(complete_->isOpening);
    ASSERT_TRUE(container_->isModeCompleted);
    // Home clears isPlayedExplore, unlike the next button, which leaves it set so that the explore
    // page opens.
    Click("Canvas/Popups/Complete/Canvas/Panel/Body/Home");
    Step(3);
    EXPECT_TRUE(InMain());
    EXPECT_FALSE(container_->isPlayedExplore);
    EXPECT_FALSE(container_->isModeCompleted);

    // Nor does a completion left through the next button outlive the start of another game.
    container_->isModeCompleted = true;
    container_->PlayExplore("1");
    Step(3);
    EXPECT_FALSE(container_->isModeCompleted);
}

TEST_F(Explore, ThemesThatCannotBePlayedAreRefusedWithAWayHome) {
    // The first three cases choose another theme id or file. The last three keep theme 1 and
    // replace its contents with a file that has a single defect: D with four texts instead of
    // five, a cost of "x", or no D at all.
    struct Case {
        const char* why;
        std::string theme;
        std::string tinyFile;
    } cases[] = {
        {"an id the catalogue lacks", "99", kTinyTheme},
        {"a missing theme file", "2", kTinyTheme},
        {"a file that is not JSON", "3", kTinyTheme},
        {"an element of four texts", "1",
         R"({"index":{"A":["a","Fire","1","",""],"B":["b","Water","1","",""],"C":["c","Earth","1","",""],"D":["d","Air","1",""]},"data":""})"},
        {"a cost that is not an integer", "1",
         R"({"index":{"A":["a","Fire","x","",""],"B":["b","Water","1","",""],"C":["c","Earth","1","",""],"D":["d","Air","1","",""]},"data":""})"},
        {"a missing starter", "1",
         R"({"index":{"A":["a","Fire","1","",""],"B":["b","Water","1","",""],"C":["c","Earth","1","",""]},"data":""})"},
    };
    for (const Case& c : cases) {
        Start({.theme = c.theme, .tinyFile = c.tinyFile});
        ASSERT_NE(explore_, nullptr) << c.why;
        EXPECT_FALSE(loader_->Loaded()) << c.why;
        EXPECT_FALSE(loader_->error().empty()) << c.why;
        // In the case with four texts, A, B and C are complete and only D is wrong. They must not
        // stay in the table even so.
        EXPECT_EQ(loader_->IndexTable().Size(), 0u) << c.why << ": never half a table";
        EXPECT_TRUE(engine_->Find("Canvas/Popups/ThemeError")->activeSelf()) << c.why;
        EXPECT_TRUE(Owned().empty()) << c.why;
        EXPECT_EQ(gui_->dataList().size(), 0u) << c.why;
        // With no theme loaded there is no recipe to offer, so asking for a hint must not open the
        // popup over the error.
        hint_->OpenPopup();
        Step(2);
        EXPECT_FALSE(hint_->isOpening) << c.why;
        Click("Canvas/Popups/ThemeError/Panel/Home");
        Step(3);
        EXPECT_TRUE(InMain()) << c.why;
    }
}

TEST_F(Explore, TheHintOffersTheNextElementAndGivesIt) {
    Start();
    hint_->OpenPopup();
    Seconds(0.5);
    ASSERT_TRUE(hint_->isOpening) << "with ads off the popup opens at once";
    ASSERT_TRUE(hint_->recipe());
    // Keys and result are joined into one text: A and B make E, the first recipe whose result is
    // not owned yet.
    EXPECT_EQ(hint_->recipe()->key1 + hint_->recipe()->key2 + hint_->recipe()->result, "ABE");
    EXPECT_EQ(hint_->_result->Key(), "E");
    Click("Canvas/Popups/Hint/Canvas/Panel/Body/Claim");
    Seconds(0.5);
    EXPECT_FALSE(hint_->isOpening);
    EXPECT_EQ(Owned().back(), "E");
    // A claimed element does two things: it lands on the board as a tile and it is saved as found,
    // just as after a merge.
    EXPECT_EQ(TilesOf("E"), 1);
    EXPECT_EQ(SavedTheme("1").back(), "E");
    ASSERT_TRUE(hint_->recipe());
    EXPECT_EQ(hint_->recipe()->result, "F") << "closing prepares the next one";
}

TEST_F(Explore, WithNothingLeftTheHintShowsItsNoticeAndAsksNoAd) {
    UserData::UnlockedExploreData entry("1");
    entry.unlockedElements = {"A", "B", "C", "D", "E", "F", "G"};
    Start({.saved = {entry}});
    // Ads are on, so the check for something left to offer has to come before any request for an
    // ad.
    manager_->isAdsEnable = true;  // an ad asked for would go to the (missing) ad service
    hint_->OpenPopup();
    Step(2);
    EXPECT_FALSE(hint_->isOpening);
    GameObject* notice = engine_->Find("Canvas/Popups/HintNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
    Seconds(2.4);
    EXPECT_FALSE(notice->activeSelf()) << "shown 2 s, then faded out";
}

TEST_F(Explore, FiveOwnedResultsInARowCallTheAlert) {
    Start();
    // This first Steam is new and does not count. It only makes E an owned result for the merges
    // in the loop.
    Merge("A", "B");
    const ui::Vector2 spots[] = {{200, 1000}, {540, 1000}, {880, 1000}, {200, 1550}, {880, 1550}};
    // The alert is checked before each merge, so the last pass shows that four owned results are
    // not yet enough. The spots lie far apart, so a new pair does not land on the tiles left by
    // earlier ones.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(hint_->alerting()) << i;
        Merge("A", "C", spots[i]);
    }
    Seconds(0.6);
    EXPECT_TRUE(hint_->alerting());
    EXPECT_TRUE(engine_->Find("Canvas/HintBubble")->activeSelf());
}

TEST_F(Explore, ADragOutCarriesTheElementsNameNotItsShownText) {
    Start();
    ElementGUI* fire = Entry("A");
    ASSERT_NE(fire, nullptr);
    // What the entry shows may be a translation; the tile takes the English name.
    ASSERT_NE(fire->nameText.get(), nullptr);
    // Only the label changes here; the Name of the entry stays as it was. A tile that took its
    // name from the label would read "Feu".
    fire->nameText->SetText("Feu");
    DragOut(EntryPoint("A"), kBoardCentre);
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "A");
    EXPECT_EQ(Tiles()[0]->Name, "Fire");
}

// The ads' side: counts the banner cycle restarts.
class BannerRefreshCounter : public Component, public AdService {
public:
    int refreshes = 0;
    void RefreshBanner() override { ++refreshes; }

protected:
    // The counter becomes the ad service only when it awakes, so it has to exist before the start
    // whose refresh it should count.
    void Awake() override { AdService::Install(SelfRef<BannerRefreshCounter>()); }
};

TEST_F(Explore, TheStartRestartsTheBannerCycle) {
    Start();
    // It is added after the first start, which therefore does not count, and exactly one refresh
    // is left for the second. The reference is read after a change of scene, so the object has to
    // outlive that change.
    auto& ads = Keep<BannerRefreshCounter>("Ads");
    container_->PlayExplore("1");
    Step(3);
    Find();
    ASSERT_NE(explore_, nullptr);
    EXPECT_EQ(ads.refreshes, 1);
}

}  // namespace
}  // namespace el::test
