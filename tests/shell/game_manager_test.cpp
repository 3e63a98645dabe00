/*
 * Checks how the game manager keeps the player's record (balances, unlocked keys, merge count,
 * rating, language) and when its changes reach the save store. Tests change the record through the
 * manager and read it back from the store with GameTool; where timing within a frame matters they
 * read through a second connection. A change made during a frame is pending until that frame ends,
 * and one made outside a frame is written at once. The record is loaded when the manager wakes, so
 * stored data has to be in place before Manager() is called.
 */
#include "shell/state/game_manager.h"

#include <gtest/gtest.h>

#include <climits>

#include "shell/state/game_tool.h"
#include "tests/shell/shell_test_support.h"

namespace el {
namespace {

using Keys = std::vector<std::string>;

class GameManagerTest : public test::ShellTest {
protected:
    // A remote config with no service: every variable holds its configured default.
    RemoteConfigControl& Remote(bool ratingSoon = true, std::int64_t levelShowRate = 5) {
        auto table = test::ShippedTable();
        test::Record(table, EnumRemoteVarible::rating_soon).DefaultValueBoolean = ratingSoon;
        test::Record(table, EnumRemoteVarible::level_show_rate).DefaultValueLong = levelShowRate;
        return Spawn<RemoteConfigControl>("RemoteConfig", nullptr, store(), std::move(table), nullptr,
                                          nullptr);
    }

    GameManager& Manager() {
        GameManager& gm = Spawn<GameManager>("GameManager", nullptr, store());
        // The location's delay is ignored, and no screen metrics are supplied because nothing in
        // these tests asks for a position.
        gm.SetLinks({[this] { ++rateDialogs_; },
                     [this](const std::string& name, double) { locations_.push_back(name); }, nullptr});
        return gm;
    }

    // Marks the in-memory record so that the next save shows in the store.
    void Mark(GameManager& gm) { gm.userData.userAge = 77; }
    // A save writes the whole record, so any later save carries the 77 along. Once it is in the
    // store the answer stays true, so a mark can show only the first save after it.
    bool SavedSinceMark() { return GameTool::LoadUserData(store()).userAge == 77; }

    int rateDialogs_ = 0;
    std::vector<std::string> locations_;
};

TEST_F(GameManagerTest, WakeSetsTheFrameRateAndLoadsTheRecord) {
    UserData stored;
    stored.currentCoin = 120;
    stored.unlockedElements.push_back("F");
    ASSERT_TRUE(GameTool::SaveUserData(store(), stored));
    // Another rate is set first, so the 60 below can only come from the manager.
    engine().SetTargetFrameRate(30);
    GameManager& gm = Manager();
    EXPECT_EQ(GameManager::Instance(), &gm);
    EXPECT_EQ(engine().targetFrameRate(), 60);
    EXPECT_EQ(gm.userData, stored);
}

// The value is signed: positive earns, negative spends. The flag invoke asks for the change event,
// applied is the expected return value, and changes and notEnough count the events expected.
struct BalanceCase {
    const char* name;
    bool ticket;
    std::int32_t start;
    int value;
    bool invoke;
    std::int32_t balance;
    bool applied;
    int changes;
    int notEnough;
    bool saved;
};

class BalanceTest : public GameManagerTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BalanceTest, ChangeRefuseRaiseAndSave) {
    const BalanceCase& c = GetParam();
    GameManager& gm = Manager();
    // A reference into the live record: the start value is written to memory only, and later reads
    // through it see what the manager did.
    std::int32_t& balance = c.ticket ? gm.userData.currentTicket : gm.userData.currentCoin;
    balance = c.start;
    int changes = 0, notEnough = 0;
    auto onChange =
        (c.ticket ? GameManager::OnTicketChange : GameManager::OnCoinChange).Subscribe([&] { ++changes; });
    auto onShort = (c.ticket ? GameManager::OnNotEnoughTicket : GameManager::OnNotEnoughCoin).Subscribe([&] {
        ++notEnough;
    });
    // The other balance's events stay quiet.
    int other = 0;
    auto otherChange =
        (c.ticket ? GameManager::OnCoinChange : GameManager::OnTicketChange).Subscribe([&] { ++other; });
    Mark(gm);
    Log::SetConsoleEnabled(false);
    bool applied = c.ticket ? gm.AddTicket(c.value, c.invoke) : gm.AddCoin(c.value, c.invoke);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(applied, c.applied);
    EXPECT_EQ(balance, c.balance);
    // With invoke off the change event stays silent, but the new balance is still applied and
    // saved.
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(notEnough, c.notEnough);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(SavedSinceMark(), c.saved);
    if (c.saved) {
        UserData stored = GameTool::LoadUserData(store());
        EXPECT_EQ(c.ticket ? stored.currentTicket : stored.currentCoin, c.balance);
    }
}

// A spend that would go below zero is refused with the "not enough" event: 3 - 5 = -2. Spending
// down to exactly 0 is allowed, and so is a credit that lands exactly on INT_MAX. A credit past
// that limit is refused without any event. A zero amount counts as applied but neither fires nor
// saves, even with invoke on. INT_MIN has no positive counterpart in 32 bits, so a check that
// negated the amount would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceTest,
    ::testing::Values(
        BalanceCase{"SpendTooMuch", false, 3, -5, true, 3, false, 0, 1, false},
        BalanceCase{"Zero", false, 3, 0, true, 3, true, 0, 0, false},
        BalanceCase{"SpendAllQuietly", false, 3, -3, false, 0, true, 0, 0, true},
        BalanceCase{"Earn", false, 3, 2, true, 5, true, 1, 0, true},
        // A 32-bit sum would wrap below zero and call a credit "not enough".
        BalanceCase{"CreditPastTheLimit", false, 10, INT_MAX, true, 10, false, 0, 0, false},
        BalanceCase{"CreditToTheLimit", false, 10, INT_MAX - 10, true, INT_MAX, true, 1, 0, true},
        BalanceCase{"HugeSpend", false, 5, INT_MIN, true, 5, false, 0, 1, false},
        BalanceCase{"TicketSpendTooMuch", true, 3, -5, true, 3, false, 0, 1, false},
        BalanceCase{"TicketZero", true, 3, 0, true, 3, true, 0, 0, false},
        BalanceCase{"TicketSpendAllQuietly", true, 3, -3, false, 0, true, 0, 0, true},
        BalanceCase{"TicketEarn", true, 3, 2, true, 5, true, 1, 0, true},
        BalanceCase{"TicketCreditPastTheLimit", true, INT_MAX, 1, true, INT_MAX, false, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh record already holds B, C, D and E, so "C" changes nothing and is not saved, while "c"
// is new and goes to the end of the list.
TEST_F(GameManagerTest, AddElementAppendsNewKeysOnly) {
    GameManager& gm = Manager();
    Mark(gm);
    gm.AddElement("C");
    EXPECT_FALSE(SavedSinceMark());
    gm.AddElement("c");  // keys are case-sensitive
    EXPECT_TRUE(SavedSinceMark());
    EXPECT_EQ(GameTool::LoadUserData(store()).unlockedElements, (Keys{"B", "C", "D", "E", "c"}));
}

// A new theme starts with the four keys A to D. Adding it again neither fires the event nor saves.
TEST_F(GameManagerTest, AddExploreThemeOnceWithItsEvent) {
    GameManager& gm = Manager();
    int themeEvents = 0;
    auto sub = GameManager::OnExploreChange.Subscribe([&] { ++themeEvents; });
    gm.AddExploreTheme("forest");
    EXPECT_EQ(themeEvents, 1);
    auto stored = GameTool::LoadUserData(store());
    ASSERT_EQ(stored.unlockedExploreDatas.size(), 1u);
    EXPECT_EQ(stored.unlockedExploreDatas[0].unlockedElements, (Keys{"A", "B", "C", "D"}));
    Mark(gm);
    gm.AddExploreTheme("forest");
    EXPECT_EQ(themeEvents, 1);
    EXPECT_FALSE(SavedSinceMark());
}

// When the theme is unknown, its entry is created with the four starting keys and the new key is
// put after them. AddExploreTheme then finds the entry and stays quiet, so for a theme first met
// this way the event never fires.
TEST_F(GameManagerTest, AddExploreElementCreatesTheEntryWithoutTheThemeEvent) {
    GameManager& gm = Manager();
    int themeEvents = 0;
    auto sub = GameManager::OnExploreChange.Subscribe([&] { ++themeEvents; });
    gm.AddExploreElement("sea", "K");
    EXPECT_EQ(themeEvents, 0);
    auto stored = GameTool::LoadUserData(store());
    ASSERT_EQ(stored.unlockedExploreDatas.size(), 1u);
    EXPECT_EQ(stored.unlockedExploreDatas[0].themeID, "sea");
    EXPECT_EQ(stored.unlockedExploreDatas[0].unlockedElements, (Keys{"A", "B", "C", "D", "K"}));
    gm.AddExploreTheme("sea");
    EXPECT_EQ(themeEvents, 0);
    EXPECT_EQ(gm.userData.unlockedExploreDatas.size(), 1u);
    // Saves also when nothing changed.
    Mark(gm);
    gm.AddExploreElement("sea", "K");
    // This differs from AddElement and AddExploreTheme, which skip the save when the key or theme
    // is already there.
    EXPECT_TRUE(SavedSinceMark());
    EXPECT_EQ(gm.userData.unlockedExploreDatas[0].unlockedElements.size(), 5u);
}

struct RatingCase {
    const char* name;
    bool rated;
    bool ratingSoon;
    std::int32_t start;
    int count;
    bool dialog;
};

class RatingTriggerTest : public GameManagerTest, public ::testing::WithParamInterface<RatingCase> {};

// The count has to land on 12 exactly: 11 + 1 opens the dialog, while 11 + 2 = 13 and 12 + 1 = 13
// do not.
TEST_P(RatingTriggerTest, TwelfthNewElementOpensTheRatingTwoSecondsLater) {
    const RatingCase& c = GetParam();
    // The level of 1000 is far above the counts used here, which keeps the first trigger out of
    // this test.
    Remote(c.ratingSoon, 1000);
    GameManager& gm = Manager();
    gm.userData.isRated = c.rated;
    gm.userData.mergeCount = c.start;
    gm.AddMergeCount(c.count);
    EXPECT_EQ(GameTool::LoadUserData(store()).mergeCount, c.start + c.count);
    engine().StepFrames(114);  // 1.9 s
    EXPECT_EQ(rateDialogs_, 0);
    // This makes 126 frames, or 2.1 s, just past the two-second delay.
    engine().StepFrames(12);
    EXPECT_EQ(rateDialogs_, c.dialog ? 1 : 0);
    EXPECT_EQ(locations_, c.dialog ? Keys{"Popup_Rate"} : Keys{});
    if (c.dialog) {
        // Opening the dialog clears currentRate, as it does when CallRate is called directly.
        EXPECT_EQ(gm.currentRate, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RatingTriggerTest,
                         ::testing::Values(RatingCase{"Twelfth", false, true, 11, 1, true},
                                           RatingCase{"AlreadyRated", true, true, 11, 1, false},
                                           RatingCase{"RemoteOff", false, false, 11, 1, false},
                                           RatingCase{"JumpsPastTwelve", false, true, 11, 2, false},
                                           RatingCase{"Thirteenth", false, true, 12, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether the player has rated is checked again when the delay ends, not only when the dialog is
// scheduled. The 4 survives because the reset to 0 belongs to the opening that never happens.
TEST_F(GameManagerTest, RatingScheduledBeforeThePlayerRatedOpensNothing) {
    Remote(true, 1000);
    GameManager& gm = Manager();
    gm.userData.mergeCount = 11;
    gm.AddMergeCount(1);
    gm.currentRate = 4;
    gm.OnRated();
    // Two and a half seconds, enough for the scheduled opening to have come due.
    engine().StepFrames(150);
    EXPECT_EQ(rateDialogs_, 0);
    EXPECT_EQ(gm.currentRate, 4);
}

// The count starts at 0, so four elements stay below the level of 5 and the fifth sets the
// trigger. The rating is switched off to keep it out of the way.
TEST_F(GameManagerTest, FirstTriggerAtLevelShowRate) {
    RemoteConfigControl& remote = Remote(false, 5);
    GameManager& gm = Manager();
    for (int i = 0; i < 4; ++i)
        gm.AddMergeCount(1);
    EXPECT_FALSE(store().Exists("FirstTrigger"));
    EXPECT_FALSE(gm.ReachFirstTrigger());
    gm.AddMergeCount(1);
    EXPECT_TRUE(store().Load("FirstTrigger", false));
    gm.AddMergeCount(1);
    EXPECT_TRUE(gm.ReachFirstTrigger());

    // A lower remote value cached by a later fetch sets it on the next element.
    store().Delete("FirstTrigger");
    // The count stands at 6 here. With the level at 50 the seventh element sets nothing; with it
    // at 3 the eighth does, because 8 is at least 3. The test is "reached or passed", unlike the
    // rating, which needs its exact count.
    ASSERT_TRUE(store().Save("RemoteVariable_level_show_rate", std::int64_t{50}));
    // The value was only put in the store; this call makes the live config take it up.
    remote.InitDictionary();
    gm.AddMergeCount(1);
    EXPECT_FALSE(gm.ReachFirstTrigger());
    ASSERT_TRUE(store().Save("RemoteVariable_level_show_rate", std::int64_t{3}));
    remote.InitDictionary();
    gm.AddMergeCount(1);
    EXPECT_TRUE(gm.ReachFirstTrigger());
}

// The twelfth element would normally schedule the rating. Without a config the missing object is
// logged and no dialog follows, but the count is still saved.
TEST_F(GameManagerTest, MergeCountWithoutRemoteConfigStillCounts) {
    GameManager& gm = Manager();
    LogCapture log;
    Log::SetConsoleEnabled(false);
    gm.userData.mergeCount = 11;
    gm.AddMergeCount(1);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(GameTool::LoadUserData(store()).mergeCount, 12);
    EXPECT_TRUE(log.Contains("Remote config is missing", LogLevel::Error));
    engine().StepFrames(150);
    EXPECT_EQ(rateDialogs_, 0);
}

TEST_F(GameManagerTest, RatedAndLanguageAreSaved) {
    GameManager& gm = Manager();
    int rated = 0;
    auto sub = GameManager::OnUserRate.Subscribe([&] { ++rated; });
    // The second call fires the event again, although the record is already marked as rated.
    gm.OnRated();
    gm.OnRated();
    EXPECT_EQ(rated, 2);
    EXPECT_TRUE(GameTool::LoadUserData(store()).isRated);
    gm.ChangeLanguage("");  // no check
    EXPECT_EQ(GameTool::LoadUserData(store()).languageID, "");
    gm.ChangeLanguage("05");
    EXPECT_EQ(GameTool::LoadUserData(store()).languageID, "05");
}

TEST_F(GameManagerTest, SecondManagerInALaterSceneDestroysItself) {
    // The scene's own manager is created when the scene loads, by which time the first one has
    // survived the load and holds the instance.
    engine().RegisterScene("Main", [this](Scene& scene) {
        GameObject& object = scene.CreateObject("GameManager");
        object.AddComponent<GameManager>(store());
    });
    GameManager& first = Spawn<GameManager>(
        "GameManager", [](GameManager& gm) { gm.isDontDestroyOnLoad = true; }, store());
    // The 99 tells the two managers apart: one that loaded its record from the store could not
    // have it. Going through AddCoin would save it and spoil that.
    first.userData.currentCoin = 99;  // in memory only
    engine().LoadScene("Main");
    engine().StepFrames(3);
    ASSERT_EQ(GameManager::Instance(), &first);
    EXPECT_EQ(first.userData.currentCoin, 99);
    EXPECT_EQ(engine().FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(GameManagerTest, DamagedRecordAtWakeIsKeptAsideBeforeAnySave) {
    // Text stands where a number belongs. The record is then rejected as a whole: the readable
    // mergeCount of 40 is not carried over, and the manager starts from a default UserData.
    test::RawRecord damaged{{{"currentCoin", "lots"}, {"mergeCount", 40}}};
    ASSERT_TRUE(store().Save("UserData", damaged));
    LogCapture log;
    Log::SetConsoleEnabled(false);
    GameManager& gm = Manager();
    Log::SetConsoleEnabled(true);
    // Saving stays allowed because the damaged value has been copied to another key, so the next
    // save does not destroy it.
    EXPECT_TRUE(gm.CanSave());
    EXPECT_EQ(gm.userData, UserData{});
    gm.AddCoin(14);
    EXPECT_EQ(GameTool::LoadUserData(store()).currentCoin, 14);
    // The log names the key the damaged value now lives under, and it is still all there.
    std::string key;
    // The key is whatever follows the last ": " in the message, so this search depends on the
    // wording of the log line and on the key standing at its end.
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error && line.text.find("kept aside") != std::string::npos)
            key = line.text.substr(line.text.rfind(": ") + 2);
    ASSERT_FALSE(key.empty());
    auto kept = store().TryLoad<test::RawRecord>(key);
    ASSERT_TRUE(kept.Loaded());
    // The raw value is compared in full, including the parts that could not be read as a record.
    EXPECT_EQ(kept.value->value, damaged.value);
}

// Code that holds a reference to userData may keep it across LoadData: the loaded ticket count of
// 3 is visible through the reference taken beforehand.
TEST_F(GameManagerTest, LoadDataReplacesTheRecordInPlace) {
    GameManager& gm = Manager();
    UserData& shared = gm.userData;
    UserData stored;
    stored.currentTicket = 3;
    ASSERT_TRUE(GameTool::SaveUserData(store(), stored));
    gm.LoadData();
    EXPECT_EQ(&shared, &gm.userData);
    EXPECT_EQ(shared.currentTicket, 3);
}

// What a frame's changes leave on disk, read through a connection of its own (as the next start
// would after a kill): the new element's three changes are written once, by the end of their frame.
struct NewElementInFrame : Component {
    GameManager* gm = nullptr;
    std::function<UserData()> onDisk;
    bool act = false;
    std::string key = "F";
    UserData seenInFrame;
    void Update() override {
        if (!act)
            return;
        // Cleared before the changes, so one request gives one set of changes however many frames
        // follow.
        act = false;
        gm->AddElement(key);
        gm->AddMergeCount(1);
        gm->AddCoin(14, true);
    }
    void LateUpdate() override {
        // LateUpdate comes after Update in the same frame, so this catches the disk between the
        // changes and the write at the frame's end. It is read only while a save is still pending.
        if (gm->SavePending())
            seenInFrame = onDisk();
    }
};

TEST_F(GameManagerTest, ChangesOfAFrameAreWrittenOnceByTheEndOfThatFrame) {
    GameManager& gm = Manager();
    Remote();
    // This must name the same file as the fixture's store; the second connection sees only what
    // has really been written there.
    auto other = SaveStore::Open(dir_.Path() / "save.db");
    auto onDisk = [&] { return GameTool::LoadUserData(*other); };
    auto& actor = engine().activeScene().CreateObject("Actor").AddComponent<NewElementInFrame>();
    actor.gm = &gm;
    actor.onDisk = onDisk;
    // The actor gets a first frame with act off, so the frame under test holds nothing but the
    // three changes.
    engine().StepFrames(1);

    actor.act = true;
    engine().StepFrames(1);
    // Mid-frame the store still held the record from before; at the frame's end it holds all three.
    EXPECT_EQ(actor.seenInFrame.unlockedElements, (Keys{"B", "C", "D", "E"}));
    EXPECT_EQ(actor.seenInFrame.currentCoin, 0);
    EXPECT_FALSE(gm.SavePending());
    UserData saved = onDisk();
    EXPECT_EQ(saved.unlockedElements, (Keys{"B", "C", "D", "E", "F"}));
    EXPECT_EQ(saved.mergeCount, 1);
    EXPECT_EQ(saved.currentCoin, 14);
    // Comparing the whole record shows that nothing else in memory was left behind by the single
    // write.
    EXPECT_EQ(saved, gm.userData);
}

// Changes made late in a frame (while its scene is destroyed) are written by its end too.
struct SpendOnDestroy : Component {
    GameManager* gm = nullptr;
    // This runs while the engine destroys the object, so gm must still be alive then.
    void OnDestroy() override { gm->AddCoin(-5, false); }
};

TEST_F(GameManagerTest, ChangeMadeWhileTheFrameDestroysObjectsIsWrittenByItsEnd) {
    GameManager& gm = Manager();
    // Set in memory only. The spend of 5 then saves 15, which also brings the unsaved 20 into
    // account.
    gm.userData.currentCoin = 20;
    GameObject& object = engine().activeScene().CreateObject("Spender");
    object.AddComponent<SpendOnDestroy>().gm = &gm;
    engine().StepFrames(1);
    engine().Destroy(object);
    // The object is destroyed within this step, after which no further frame runs that could write
    // the change later.
    engine().StepFrames(1);
    EXPECT_EQ(GameTool::LoadUserData(store()).currentCoin, 15);
}

TEST_F(GameManagerTest, ChangeOutsideAFrameIsWrittenAtOnce) {
    GameManager& gm = Manager();
    gm.AddElement("G");
    // No frame is running whose end could do the writing, so nothing is left pending once the call
    // returns.
    EXPECT_FALSE(gm.SavePending());
    EXPECT_EQ(GameTool::LoadUserData(store()).unlockedElements.back(), "G");
}

// The same with long collections, the new element filling a part, starting one, or in the middle of
// one: a kill after the frame finds every change of it, and a fresh start loads the list whole.
class NewElementInLongList : public GameManagerTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(NewElementInLongList, IsOnDiskByTheEndOfItsFrame) {
    UserData stored;
    // The default keys count towards the wanted length. With four of them the first key added is
    // "k4", and the list ends up exactly as long as the parameter says.
    for (std::size_t i = stored.unlockedElements.size(); i < GetParam(); ++i)
        stored.unlockedElements.push_back("k" + std::to_string(i));
    ASSERT_TRUE(GameTool::SaveUserData(store(), stored));
    GameManager& gm = Manager();
    Remote();
    auto other = SaveStore::Open(dir_.Path() / "save.db");
    // This form of the load also reports whether the stored list is in parts, which the plain load
    // does not show.
    auto onDisk = [&] { return GameTool::LoadUserDataWithOrigin(*other); };
    auto& actor = engine().activeScene().CreateObject("Actor").AddComponent<NewElementInFrame>();
    actor.gm = &gm;
    actor.onDisk = [&] { return onDisk().data; };
    engine().StepFrames(1);
    // Two rounds in a row let the second element be added to a list that the first one has just
    // changed on disk.
    for (int frame = 0; frame < 2; ++frame) {
        actor.key = "F" + std::to_string(frame);
        actor.act = true;
        engine().StepFrames(1);
        // Mid-frame the disk held the list from before.
        EXPECT_EQ(actor.seenInFrame.unlockedElements.size(), GetParam() + static_cast<std::size_t>(frame));
        EXPECT_FALSE(gm.SavePending());
        auto saved = onDisk();
        EXPECT_TRUE(saved.listInParts);
        EXPECT_EQ(saved.data, gm.userData);
        EXPECT_EQ(saved.data.unlockedElements.back(), actor.key);
        EXPECT_EQ(saved.data.mergeCount, frame + 1);
    }
}

// One short of a part: the first new key fills it and the second starts the next. Exactly one
// part: the first new key already starts another. Two parts and 300 more: both keys go into a part
// that has begun.
INSTANTIATE_TEST_SUITE_P(GameManager, NewElementInLongList,
                         ::testing::Values(GameTool::kListPartSize - 1, GameTool::kListPartSize,
                                           2 * GameTool::kListPartSize + 300));

// A store of the earlier form moves to the list in parts when the manager wakes, before any frame.
TEST_F(GameManagerTest, WakeMovesAnEarlierRecordToTheListInParts) {
    // The list sits inside the record itself here. Fields that are left out do not make the record
    // damaged: the coins and the extra key "Q" are kept.
    test::RawRecord earlier{{{"currentCoin", 8}, {"unlockedElements", {"B", "C", "D", "E", "Q"}}}};
    ASSERT_TRUE(store().Save(GameTool::kUserDataKey, earlier));
    GameManager& gm = Manager();
    EXPECT_EQ(gm.userData.unlockedElements, (Keys{"B", "C", "D", "E", "Q"}));
    auto load = GameTool::LoadUserDataWithOrigin(store());
    EXPECT_TRUE(load.listInParts);
    EXPECT_EQ(load.data, gm.userData);
    EXPECT_EQ(load.data.currentCoin, 8);
}

// Loading once more gives what the store holds, whether memory still matches it or was changed
// without a save (which the store's record then replaces).
struct ReloadCase {
    // The function unsaved changes the record in memory behind the manager's back, without a save.
    const char* name;
    std::function<void(UserData&)> unsaved;
};

class ReloadRecord : public GameManagerTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadRecord, GivesTheStoredRecord) {
    UserData stored;
    stored.currentCoin = 40;
    // Together with the default keys this is longer than one part, so the reload has to put the
    // list together from more than one.
    for (std::size_t i = 0; i < GameTool::kListPartSize + 10; ++i)
        stored.unlockedElements.push_back("k" + std::to_string(i));
    ASSERT_TRUE(GameTool::SaveUserData(store(), stored));
    GameManager& gm = Manager();
    // Memory must match the store before the edit; otherwise the final comparison could not tell a
    // reload from a record that was never touched.
    ASSERT_EQ(gm.userData, stored);
    GetParam().unsaved(gm.userData);
    gm.LoadData();
    EXPECT_EQ(gm.userData, stored);
}

// The rows change different kinds of data. The edit in place matters most: the list keeps its
// length, so a reload that compared only lengths would take it for unchanged and keep "x".
INSTANTIATE_TEST_SUITE_P(
    GameManager, ReloadRecord,
    ::testing::Values(ReloadCase{"Unchanged", [](UserData&) {}},
                      ReloadCase{"Coins", [](UserData& d) { d.currentCoin = 41; }},
                      ReloadCase{"KeyEditedInPlace", [](UserData& d) { d.unlockedElements[5] = "x"; }},
                      ReloadCase{"KeyAppended", [](UserData& d) { d.unlockedElements.push_back("y"); }},
                      ReloadCase{"Theme", [](UserData& d) { d.unlockedExploreDatas.emplace_back("t"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The store changes while the manager's memory still equals what it loaded. A reload that trusted
// that match, without looking at the store, would miss the nine tickets.
TEST_F(GameManagerTest, ReloadAfterAnotherWriterGivesItsRecord) {
    UserData stored;
    stored.unlockedElements.push_back("F");
    ASSERT_TRUE(GameTool::SaveUserData(store(), stored));
    GameManager& gm = Manager();
    UserData other = stored;
    other.currentTicket = 9;
    ASSERT_TRUE(GameTool::SaveUserData(store(), other));
    gm.LoadData();
    EXPECT_EQ(gm.userData, other);
}

}  // namespace
}  // namespace el
