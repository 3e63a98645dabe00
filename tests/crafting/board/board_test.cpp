// Merges played through injected pointer input on the scene "Main" with the small recipe fixture:
// B Water, C Fire, D Earth, E Air; B+C Steam (G), C+D Lava (H), B+D Mud (I); B+E makes nothing;
// K Dust is in no recipe, so its chunk has no member for it.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/popups/popup_base.h"
#include "shell/popups/popup_manager.h"
#include "tests/crafting/board/board_fixture.h"
#include "tests/crafting/board/fake_offers.h"

namespace el::test {
namespace {

using Keys = std::vector<std::string>;

// Plays drags, drops and taps on the board and compares the tiles, the list, the player's record
// and the feedback afterwards. Each test starts a fresh game, lays tiles at known screen points,
// moves a finger over them and lets the animations settle before it counts tiles. Some tests hold
// back the loader or the chunk reads, so that a drop's look-up stays pending and the board stays
// busy while more input arrives. The last ones fill the board to its cap, where adding a tile
// pushes out older ones.
class BoardPlay : public BoardTest {
protected:
    // The list's drop point for a tile: the board's centre, a tile already lying there.
    DragElement* Target(const std::string& key) { return Place(key, kBoardCentre); }
    // 40 frames are two thirds of a second. Without this wait, tile counts and positions could be
    // read in the middle of an animation.
    void Settle() { Step(40); }  // shrink and pop-in are over
};

TEST_F(BoardPlay, DragFromTheListOntoATileMakesANewElement) {
    Start();
    Target("C");
    DragOut(EntryPoint("B"), kBoardCentre);
    // Start waited for the chunks to settle, so the look-up is answered within the drag-out and
    // the board is free before any settling.
    EXPECT_FALSE(board_->isBusy());
    Settle();

    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "G");
    EXPECT_LT((ScreenOf(*Tiles()[0]) - kBoardCentre).Magnitude(), 1.0f)
        << "the result pops in under the finger";
    EXPECT_EQ(ShownKeys(), (Keys{"B", "C", "D", "E", "G"}));
    // The game starts with 0 coins, so the whole 14 is what one new element earns.
    EXPECT_EQ(manager_->userData.currentCoin, 14);
    EXPECT_EQ(manager_->userData.mergeCount, 1);
    // Read back from the store, not from the manager, to show that the merge was saved as well as
    // applied.
    const UserData saved = Saved();
    EXPECT_EQ(saved.unlockedElements, (Keys{"B", "C", "D", "E", "G"}));
    EXPECT_EQ(saved.currentCoin, 14);
    // Lift: tap with a light vibration and the list's second tap; drop: release; new: the shine's sound.
    EXPECT_EQ(Feedback(), (Keys{"sfx_tap", "vibrate", "sfx_tap", "sfx_release", "vibrate", "sfx_merge"}));
    EXPECT_TRUE(Tiles()[0]->isShining());
    // With the 40 frames already settled this makes 240, or 4 s, safely past the 3 s.
    Step(200);
    EXPECT_FALSE(Tiles()[0]->isShining()) << "the shine hides after 3 s";
}

TEST_F(BoardPlay, AMissLeavesTheTargetsElementUnderTheFinger) {
    Start({.owned = {"B", "C", "D", "E"}, .coins = 5});
    Target("B");
    // The drop is about 36 pixels off the target's centre, so the 1 pixel tolerance below tells a
    // tile moved to the finger from one left where it lay.
    const ui::Vector2 drop = kBoardCentre + ui::Vector2{30, -20};
    DragOut(EntryPoint("E"), drop);
    Settle();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "B");
    EXPECT_LT((ScreenOf(*Tiles()[0]) - drop).Magnitude(), 1.0f);
    EXPECT_EQ(manager_->userData.currentCoin, 5);
    EXPECT_EQ(manager_->userData.mergeCount, 0);
    EXPECT_EQ(Saved().unlockedElements, (Keys{"B", "C", "D", "E"}));
    EXPECT_EQ(board_->model().Count(), 4u);
}

TEST_F(BoardPlay, AnAlreadyOwnedResultEarnsNothing) {
    Start({.owned = {"B", "C", "D", "E", "G"}, .coins = 3});
    Target("C");
    DragOut(EntryPoint("B"), kBoardCentre);
    Settle();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "G");
    EXPECT_FALSE(Tiles()[0]->isShining());
    // Neither coins nor the merge count move for an owned result; both grow only with a new
    // element.
    EXPECT_EQ(manager_->userData.currentCoin, 3);
    EXPECT_EQ(manager_->userData.mergeCount, 0);
    EXPECT_EQ(ShownKeys(), (Keys{"B", "C", "D", "E", "G"}));
    const Keys feedback = Feedback();
    EXPECT_EQ(std::count(feedback.begin(), feedback.end(), "sfx_merge"), 0);
}

TEST_F(BoardPlay, WhereATileIsDropped) {
    struct Case {
        const char* what;
        ui::Vector2 drop;
        std::size_t tilesAfter;
    };
    const Case cases[] = {
        {"on empty board it stays", kBoardCentre + ui::Vector2{0, 250}, 1},
        {"on the list it is removed", {540, 400}, 0},
        {"half over the board's edge it is removed", {540, 860}, 0},
        {"on the header it is removed", {540, 1880}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own game, so a tile left by one drop cannot be counted in the next.
        Start();
        DragOut(EntryPoint("D"), c.drop);
        Settle();
        ASSERT_EQ(Tiles().size(), c.tilesAfter);
        if (c.tilesAfter == 1) {
            EXPECT_EQ(Tiles()[0]->Key, "D");
            EXPECT_LT((ScreenOf(*Tiles()[0]) - c.drop).Magnitude(), 1.0f);
            EXPECT_FLOAT_EQ(ui::RectOf(Tiles()[0]->gameObject()).localScale().x, 1.0f);
        }
        // The pool has to agree with the board: a removed tile is handed back, not merely taken
        // off the board's list.
        EXPECT_EQ(gui_->TilesInUse(), static_cast<int>(c.tilesAfter));
        EXPECT_EQ(manager_->userData.mergeCount, 0);
    }
}

TEST_F(BoardPlay, ATileOnTheBoardIsPickedAndMergedWithTheOneUnderIt) {
    Start();
    Target("C");
    // Placed 300 pixels above the target, so the press finds only this tile and the two meet first
    // at the drop.
    DragElement* water = Place("B", kBoardCentre + ui::Vector2{0, 300});
    Drag(ScreenOf(*water), kBoardCentre);
    Settle();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "G");
    EXPECT_EQ(manager_->userData.currentCoin, 14);
}

TEST_F(BoardPlay, ATapOnTheTopTileMergesItWithTheTileBelow) {
    Start();
    Target("D");
    Place("C", kBoardCentre);  // on top
    // Press and release without movement still lift and drop: the upper Fire comes down on the
    // Earth beneath it, and C+D gives H.
    Down(kBoardCentre);
    Up(kBoardCentre);
    Settle();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "H");
}

TEST_F(BoardPlay, APressOnAPanelOverTheBoardPicksNoTileBehindIt) {
    Start();
    DragElement* tile = Place("B", kBoardCentre);
    GameObject& canvas = *engine_->activeScene().Find("Canvas");
    ui::RectTransform& panel = ui::CreateUiObject(canvas, "Panel");
    // The panel covers 400 by 400 around the tile's centre, so the press meets the panel before
    // the tile.
    panel.SetSizeDelta({400, 400});
    panel.gameObject().AddComponent<ui::Image>();
    ui::RectOf(panel.gameObject()).SetPosition(gui_->ScreenToBoard(kBoardCentre));
    Down(kBoardCentre);
    EXPECT_EQ(board_->GetCurrentDragElem(), nullptr);
    Up(kBoardCentre);
    EXPECT_TRUE(tile->gameObject().activeSelf());
    // A press on the list picks nothing either.
    Down(EntryPoint("C"));
    EXPECT_EQ(board_->GetCurrentDragElem(), nullptr);
    Up(EntryPoint("C"));
}

TEST_F(BoardPlay, ATapOnAnEntryDropsATileNearTheBoardCentre) {
    Start();
    // The random offset is pinned to its upper bounds, which makes the landing point exact.
    gui_->randomFloat = [](float, float hi) { return hi; };
    const ui::Vector2 entry = EntryPoint("C");
    Down(entry);
    Up(entry);
    Step();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "C");
    // One world unit is 96 pixels on this screen: x + 1, y + 4 of the board's centre.
    EXPECT_LT((ScreenOf(*Tiles()[0]) - (kBoardCentre + ui::Vector2{96, 384})).Magnitude(), 1.0f);
    EXPECT_FALSE(Tiles()[0]->isShining());
    // A tap gives one sound and no vibration, unlike a drag out of the list, where the lift
    // vibrates.
    EXPECT_EQ(Feedback(), (Keys{"sfx_tap"}));
}

TEST_F(BoardPlay, OffersHearTheOutcomeInTheirOrder) {
    // The table fixes how the offers depend on each other. A new element goes to the mission check
    // unless get-five is offered. An owned result calls get-five unless a mission is offered, and
    // counts as a failed try for the hint only when neither is offered; otherwise the hint's count
    // is reset. A miss, or an element in no recipe, calls get-five and leaves the hint alone.
    struct Case {
        const char* what;
        Keys owned;
        const char* dragged;
        const char* target;
        bool get5Offered, missionOffered;
        Keys expected;
    };
    const Keys start{"B", "C", "D", "E"};
    const Keys withSteam{"B", "C", "D", "E", "G"};
    const Case cases[] = {
        {"new element",
         start,
         "B",
         "C",
         false,
         false,
         {"Mission.CheckMission G", "Hint.ResetAlertFailCount"}},
        {"new element while get-five is offered", start, "B", "C", true, false, {"Hint.ResetAlertFailCount"}},
        {"owned result", withSteam, "B", "C", false, false, {"Get5.Call", "Hint.OnCreateNewFail"}},
        {"owned result while a mission is offered",
         withSteam,
         "B",
         "C",
         false,
         true,
         {"Hint.ResetAlertFailCount"}},
        {"owned result while get-five is offered",
         withSteam,
         "B",
         "C",
         true,
         false,
         {"Get5.Call", "Hint.ResetAlertFailCount"}},
        {"miss", start, "E", "B", false, false, {"Get5.Call"}},
        {"element in no recipe", {"B", "C", "D", "E", "K"}, "K", "B", false, false, {"Get5.Call"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal journal;
        FakeGet5* get5 = nullptr;
        FakeMission* mission = nullptr;
        // The fakes are linked while the scene is built and before it wakes, so the board's set-up
        // calls already reach them.
        Start({.owned = c.owned, .wire = [&](Scene& scene, GameController& board) {
                   GameObject& offers = scene.CreateObject("Offers");
                   get5 = &offers.AddComponent<FakeGet5>(journal);
                   mission = &offers.AddComponent<FakeMission>(journal);
                   board._get5ElemPopup = *get5;
                   board._missionController = *mission;
                   board._day2Element = offers.AddComponent<FakeDay2>(journal);
                   board._getNewElement = offers.AddComponent<FakeHint>(journal);
               }});
        EXPECT_EQ(journal, (Keys{"Get5.SetUp", "Mission.SetUp", "Day2.SetUp", "Hint.SetUp"}));
        // The set-up calls are checked and then cleared, so the expected lists hold only what the
        // merge itself causes.
        journal.clear();
        // The flags can be set only after Start, which creates the fakes.
        get5->offered = c.get5Offered;
        mission->offered = c.missionOffered;
        Target(c.target);
        DragOut(EntryPoint(c.dragged), kBoardCentre);
        // Nothing is settled first: the offers must have been told by the end of the drag-out, not
        // after the animations.
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(BoardPlay, TheTwelfthNewElementAsksForARating) {
    // One short of the threshold: a single new element takes the count from 11 to 12.
    Start({.mergeCount = 11});
    Target("C");
    DragOut(EntryPoint("B"), kBoardCentre);
    EXPECT_EQ(manager_->userData.mergeCount, 12);
    // The rating request is only scheduled at this point, so the test looks for the pending call
    // and not for its effect.
    EXPECT_TRUE(manager_->IsInvoking("CallRate"));
}

TEST_F(BoardPlay, ADragOutWhileADropResolvesMakesNoTile) {
    // The index is loaded but chunk reads block, so the list is filled while any recipe look-up
    // has to wait.
    Start({.holdChunks = true});
    ASSERT_EQ(ShownKeys(), (std::vector<std::string>{"B", "C", "D", "E"}));
    board_->SpawnNewDragElement("C", "Fire", "", false);
    DragElement* fire = Tiles()[0];
    ui::RectOf(fire->gameObject()).SetPosition(gui_->ScreenToBoard(kBoardCentre));
    DragElement* water = board_->SpawnNewDragElement("B", "Water", "", false);
    ui::RectOf(water->gameObject()).SetPosition(gui_->ScreenToBoard(kBoardCentre + ui::Vector2{0, 300}));
    Drag(kBoardCentre + ui::Vector2{0, 300}, kBoardCentre);
    ASSERT_TRUE(board_->isBusy()) << "the chunk is not read yet: the look-up waits";
    // Earth dragged out of the list meanwhile makes no tile and lifts nothing.
    DragOut(EntryPoint("D"), kBoardCentre + ui::Vector2{-200, -200});
    // 40 frames pass to show that time alone neither resolves the drop nor lets a late tile
    // appear.
    Settle();
    EXPECT_EQ(Tiles().size(), 2u);
    EXPECT_EQ(TileOf("D"), nullptr);
    EXPECT_EQ(board_->GetCurrentDragElem(), water);
    // The blocked read can now finish, and the frames stepped below bring its answer to the board.
    // Reset makes the same call before the engine goes, so an assertion that ends the test early
    // does not leave the read waiting.
    ReleaseChunks();
    ASSERT_TRUE(StepUntil([&] { return !board_->isBusy(); }));
    Settle();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "G");
    // Once the drop has resolved, the same drag-out lays a tile (on free board, away from Steam).
    DragOut(EntryPoint("D"), kBoardCentre + ui::Vector2{250, 100});
    Settle();
    EXPECT_NE(TileOf("D"), nullptr);
}

TEST_F(BoardPlay, TheListFillsOnlyOnceTheIndexLoadHasFinished) {
    struct Case {
        const char* what;
        FixtureChanges archive;
        bool loads;
        Keys shown;
    };
    const Case cases[] = {
        {"a good archive", {}, true, {"B", "C", "D", "E"}},
        {"an unreadable index", {{"data/index.json", std::string("{ not an index")}}, false, {}},
    };
    for (const Case& c : cases) {
        Start({.archive = c.archive, .holdLoader = true});
        // This becomes ready on failure as well as on success, and its value tells which. The wait
        // below therefore ends for the unreadable index too.
        Async<bool> loaded = loader_->Loaded();
        Step(30);
        EXPECT_FALSE(loaded.ready()) << c.what;
        EXPECT_TRUE(ShownKeys().empty()) << c.what << ": the list waits for the index";
        loader_->SetEnabled(true);
        ASSERT_TRUE(StepUntil([&] { return loaded.ready(); })) << c.what;
        EXPECT_EQ(loaded.value(), c.loads) << c.what;
        EXPECT_EQ(loader_->Status(), c.loads ? LoaderStatus::Loaded : LoaderStatus::Failed) << c.what;
        // The list fills in the frames after the load is reported, so it gets two before it is
        // read.
        Step(2);
        EXPECT_EQ(ShownKeys(), c.shown) << c.what;
    }
}

TEST_F(BoardPlay, ADropWaitingForTheIndexIgnoresInputAndLandsUnderTheFinger) {
    Start({.holdLoader = true});
    // The tile is given its name directly, because there is no index yet to look it up in.
    board_->SpawnNewDragElement("C", "Fire", "", false);
    DragElement* fire = Tiles()[0];
    ui::RectOf(fire->gameObject()).SetPosition(gui_->ScreenToBoard(kBoardCentre));
    DragElement* water = board_->SpawnNewDragElement("B", "Water", "", false);
    ui::RectOf(water->gameObject()).SetPosition(gui_->ScreenToBoard(kBoardCentre + ui::Vector2{0, 300}));
    Drag(kBoardCentre + ui::Vector2{0, 300}, kBoardCentre);
    ASSERT_TRUE(board_->isBusy()) << "the index is not there yet: the look-up waits";
    Step(30);
    EXPECT_TRUE(board_->isBusy());
    // Input meanwhile is ignored: a tap on the other tile does not lift it.
    const ui::Vector2 later{300, 1000};
    Down(later);
    // The finger ends at (300, 1010), far from the drop at the board's centre, so the final
    // position check can tell the two apart.
    MoveTo(later + ui::Vector2{0, 10});
    EXPECT_EQ(board_->GetCurrentDragElem(), water);
    loader_->SetEnabled(true);
    // The finger is still down when the answer comes; it is lifted only afterwards, so the result
    // has to follow the finger's current position and not a release.
    ASSERT_TRUE(StepUntil([&] { return !board_->isBusy(); }));
    Up(later + ui::Vector2{0, 10});
    Settle();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "G");
    EXPECT_LT((ScreenOf(*Tiles()[0]) - (later + ui::Vector2{0, 10})).Magnitude(), 1.0f)
        << "the result shows where the finger is when the look-up answers";
    EXPECT_EQ(manager_->userData.currentCoin, 14);
    EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"B", "C", "D", "E", "G"}))
        << "the list filled once the index came";
}

TEST_F(BoardPlay, UnloadingMainWhileALookUpWaitsEndsIt) {
    Start({.holdLoader = true});
    DragElement* fire = board_->SpawnNewDragElement("C", "Fire", "", false);
    ui::RectOf(fire->gameObject()).SetPosition(gui_->ScreenToBoard(kBoardCentre));
    DragElement* water = board_->SpawnNewDragElement("B", "Water", "", false);
    ui::RectOf(water->gameObject()).SetPosition(gui_->ScreenToBoard(kBoardCentre + ui::Vector2{0, 300}));
    Drag(kBoardCentre + ui::Vector2{0, 300}, kBoardCentre);
    ASSERT_TRUE(board_->isBusy());
    // The board goes away with its look-up still open, while the loader outlives the scene and is
    // switched on again below. The late answer then has no board to act on and must not touch the
    // player's record.
    engine_->LoadScene("Other");
    Step(2);
    EXPECT_EQ(engine_->FindObjectOfType<GameController>(), nullptr);
    loader_->SetEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return ChunksSettled(); }));
    Step(5);
    // B+C would have earned 14 coins and added G, so an unchanged record shows that the merge was
    // abandoned.
    EXPECT_EQ(manager_->userData.currentCoin, 0);
    EXPECT_EQ(manager_->userData.unlockedElements, (Keys{"B", "C", "D", "E"}));
}

TEST_F(BoardPlay, ALostChunkEndsAsAMiss) {
    // The chunk still parses as JSON, but what it holds for B is a number and not recipes. B+C
    // would make Steam with the good archive; here it ends like any miss, with the target's
    // element left.
    Start({.archive = {{"data/chunks/chunk-0.json", std::string("{\"B\": 7}")}}});
    Target("C");
    DragOut(EntryPoint("B"), kBoardCentre);
    EXPECT_FALSE(board_->isBusy());
    Settle();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "C");
    EXPECT_EQ(manager_->userData.currentCoin, 0);
}

TEST_F(BoardPlay, AReleaseUnderAPopupIsNotSeen) {
    Start();
    // The manager has to be there and awake before the popup opens, hence the frame stepped below.
    Keep<PopupManager>("Popups");
    PopupBase& popup = engine_->activeScene().CreateObject("Popup").AddComponent<PopupBase>();
    Step();
    Target("C");
    DragElement* water = Place("B", kBoardCentre + ui::Vector2{0, 300});
    Down(ScreenOf(*water));
    // The tile already hangs over Fire when the popup opens, so only the unseen release keeps the
    // two from merging.
    Glide(ScreenOf(*water), kBoardCentre);
    popup.OpenPopup();
    Up(kBoardCentre);
    Step(5);
    EXPECT_EQ(board_->GetCurrentDragElem(), water) << "the tile stays lifted";
    EXPECT_EQ(Tiles().size(), 2u);
    popup.SetDefault();
    Step(5);
    // The next press and release, once no popup is open, drop it.
    Down(kBoardCentre);
    // The lifted tile is still held from the first press, so this pair only finishes the old drop:
    // B lands on C and gives G.
    Up(kBoardCentre);
    Settle();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->Key, "G");
}

// --- the 60-tile cap ---------------------------------------------------------------------------------

TEST_F(BoardPlay, TheCapEvictsTheOldestButNeverTheLiftedTile) {
    Start();
    DragElement* oldest = Place("B", kBoardCentre + ui::Vector2{-300, 300});
    // 59 tiles join the first to make exactly 60. Their x offsets run from -150 to 120, which
    // keeps them clear of the oldest tile and of the reward's place.
    for (int i = 1; i < 60; ++i)
        Place("D", kBoardCentre + ui::Vector2{static_cast<float>(i % 10) * 30 - 150, -300});
    // Tiles are listed oldest first, so index 1 is next in line once the lifted tile is passed
    // over.
    DragElement* second = Tiles()[1];
    ASSERT_EQ(Tiles().size(), 60u);
    Down(ScreenOf(*oldest));
    ASSERT_EQ(board_->GetCurrentDragElem(), oldest);
    // A reward lands while the oldest tile is in the player's hand.
    Place("C", kBoardCentre + ui::Vector2{300, 300});
    EXPECT_EQ(Tiles().size(), 60u);
    EXPECT_TRUE(oldest->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf()) << "the next oldest went instead";
    // Taken after the eviction, so that the comparison below counts only what the merge returns
    // and takes.
    const int pooled = gui_->PooledTiles();
    // The lifted tile is dropped on the reward's tile: both go back once, the result comes out.
    Glide(ScreenOf(*oldest), kBoardCentre + ui::Vector2{300, 300});
    Up(kBoardCentre + ui::Vector2{300, 300});
    Settle();
    // Of 60 tiles two go and one comes, so 59 remain. A lifted tile returned twice would make the
    // pool and the board disagree.
    EXPECT_EQ(gui_->TilesInUse(), static_cast<int>(Tiles().size()));
    EXPECT_EQ(gui_->PooledTiles(), pooled + 1) << "two tiles back, one taken for the result";
    EXPECT_EQ(TileOf("G") != nullptr, true);
}

TEST_F(BoardPlay, FiveRewardsOnABoardOf58RemoveTheThreeOldest) {
    Start();
    // 58 + 5 is 63, three over the cap. Only the three oldest carry B, which sets them apart from
    // the rest.
    for (int i = 0; i < 58; ++i)
        Place(i < 3 ? "B" : "D", kBoardCentre);
    std::vector<DragElement*> before = Tiles();
    // Picking the lowest index each time makes the draw predictable: the elements not yet owned
    // come in order, F to J.
    board_->randomRange = [](int lo, int) { return lo; };
    board_->SpawnRandomNotOwnedDragElement(5);
    std::vector<DragElement*> after = Tiles();
    ASSERT_EQ(after.size(), 60u);
    // 55 of the old tiles stay, in their old order, and fill indexes 0 to 54; the rewards follow
    // at 55 to 59.
    EXPECT_TRUE(std::equal(before.begin() + 3, before.end(), after.begin())) << "the three oldest went";
    Keys rewards;
    for (std::size_t i = 55; i < 60; ++i)
        rewards.push_back(after[i]->Key);
    EXPECT_EQ(rewards, (Keys{"F", "G", "H", "I", "J"}));
    // The four starting elements and the five rewards make 9.
    EXPECT_EQ(board_->model().Count(), 9u) << "five new elements owned";
    EXPECT_EQ(manager_->userData.currentCoin, 0) << "rewards earn no coins";
    EXPECT_EQ(manager_->userData.mergeCount, 0);
}

TEST_F(BoardPlay, ABoardWipeWhileATileIsLiftedLetsGoOfIt) {
    Start();
    DragElement* tile = Place("B", kBoardCentre);
    Down(kBoardCentre);
    ASSERT_EQ(board_->GetCurrentDragElem(), tile);
    // The wipe has to let go of the lifted tile too; otherwise the release below would drop a tile
    // already handed back.
    board_->ClearViewBoard();
    Settle();
    Up(kBoardCentre);
    Settle();
    EXPECT_TRUE(Tiles().empty());
    // Zero in use means that the lifted tile went back to the pool along with the rest.
    EXPECT_EQ(gui_->TilesInUse(), 0);
    EXPECT_FALSE(board_->isBusy());
}

}  // namespace
}  // namespace el::test
