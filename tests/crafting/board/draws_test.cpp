// Drawing elements the player does not own: the window of the 101st to 200th candidates, batches
// without repeats, the mission key, and the pair search the offers ask for.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "crafting/board/game_model.h"
#include "crafting/board/not_owned_picker.h"
#include "crafting/data/element_key.h"
#include "crafting/data/index_table.h"
#include "platform/json/padded_text.h"
#include "tests/crafting/board/board_fixture.h"
#include "tests/crafting/board/fake_offers.h"

namespace el::test {
namespace {

using Keys = std::vector<std::string>;

// An index of `count` elements keyed 1, 2, 3... ("B", "C", "D"...).
IndexTable MakeIndex(int count) {
    // Every entry but the first is led by a comma, so MakeIndex(2) parses
    // {"B":["x","e1",1,"",""],"C":["x","e2",1,"",""]}.
    std::string json = "{";
    for (int i = 1; i <= count; ++i)
        json += (i > 1 ? "," : "") + ("\"" + KeyFromNumber(static_cast<std::uint32_t>(i)) + "\":[\"x\",\"e" +
                                      std::to_string(i) + "\",1,\"\",\"\"]");
    json += "}";
    auto index = IndexTable::Parse(json::PaddedText::Copy(json));
    EXPECT_TRUE(index.has_value());
    return std::move(*index);
}

// Positions count from 0 and key numbers from 1, hence the + 1: KeyAt(0) is "B", the first key of
// the index.
std::string KeyAt(int position) {
    return KeyFromNumber(static_cast<std::uint32_t>(position + 1));
}

// Answers each draw with the next scripted offset from the range's start, and keeps the ranges.
struct Script {
    // Needs at least one entry, since the draw takes next modulo the size. A single 0 answers
    // every draw with the start of its range.
    std::vector<int> offsets;
    std::vector<std::pair<int, int>> ranges;
    std::size_t next = 0;
    // The returned function points back at this Script, which must outlive every draw made through
    // it. Offsets are not checked against hi, which is exclusive: in the range {100, 200} the
    // largest usable offset is 99.
    NotOwnedPicker::Random Random() {
        return [this](int lo, int hi) {
            ranges.push_back({lo, hi});
            return lo + offsets[next++ % offsets.size()];
        };
    }
};

// Candidates are the index keys the model does not own. The cases sit on both sides of a border:
// 200 candidates draw from 100 to 199, while 199 draw from all of them.
TEST(NotOwnedPicker, DrawsFromTheWindowOrFromEveryCandidate) {
    struct Case {
        const char* what;
        int indexSize;
        int owned;  // the first positions of the index
        std::vector<int> offsets;
        int count;
        std::pair<int, int> range;  // of the first draw
        Keys expected;
    };
    // With 204 keys and the first 4 owned, candidate n is KeyAt(4 + n): draw 100 gives KeyAt(104)
    // and draw 199 gives KeyAt(203). In the third case the first pick leaves 199 candidates, so
    // the second draw starts at 0 and offset 198 names the last one left, again KeyAt(203).
    const Case cases[] = {
        {"exactly 200 candidates: the 101st", 204, 4, {0}, 1, {100, 200}, {KeyAt(104)}},
        {"exactly 200 candidates: the 200th", 204, 4, {99}, 1, {100, 200}, {KeyAt(203)}},
        {"after one pick 199 are left: any of them",
         204,
         4,
         {0, 198},
         2,
         {100, 200},
         {KeyAt(104), KeyAt(203)}},
        {"199 candidates: any of them", 203, 4, {0, 197}, 2, {0, 199}, {KeyAt(4), KeyAt(202)}},
        {"owned keys are skipped in index order", 30, 10, {0}, 1, {0, 20}, {KeyAt(10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IndexTable index = MakeIndex(c.indexSize);
        Keys owned;
        for (int i = 0; i < c.owned; ++i)
            owned.push_back(KeyAt(i));
        GameModel model(owned);
        Script script{c.offsets};
        NotOwnedPicker picker;
        EXPECT_EQ(picker.PickBatch(index, model, c.count, "", script.Random()), c.expected);
        // Only the first range is compared. A wrong later range shows up as a wrong key in the
        // batch.
        EXPECT_EQ(script.ranges.front(), c.range);
    }
}

// Offset 0 takes the first candidate still left: KeyAt(1), then KeyAt(4). The third pick finds
// none and gets KeyAt(0), the first key of the index, although the model owns it.
TEST(NotOwnedPicker, ABatchNeverRepeatsAndFallsBackToTheFirstKey) {
    IndexTable index = MakeIndex(6);
    GameModel model(Keys{KeyAt(0), KeyAt(2), KeyAt(3), KeyAt(5)});  // KeyAt(1) and KeyAt(4) are left
    Script script{{0}};
    NotOwnedPicker picker;
    LogCapture log;
    Keys picks = picker.PickBatch(index, model, 3, "", script.Random());
    EXPECT_EQ(picks, (Keys{KeyAt(1), KeyAt(4), KeyAt(0)}));
    int lines = 0;
    // Counting by text ignores unrelated log lines; the one match comes from the third pick, the
    // only one without a candidate.
    for (const auto& line : log.Lines())
        lines += line.text == "All elements are already owned." ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

// Eight keys less one owned leave seven candidates, and leaving out KeyAt(1) makes six, so the
// seventh pick falls back to the owned KeyAt(0).
TEST(NotOwnedPicker, TheMissionKeyIsLeftOutOfBatchesOnly) {
    IndexTable index = MakeIndex(8);
    GameModel model(Keys{KeyAt(0)});
    NotOwnedPicker picker;
    Script batch{{0}};
    Keys picks = picker.PickBatch(index, model, 7, KeyAt(1), batch.Random());
    EXPECT_EQ(std::count(picks.begin(), picks.end(), KeyAt(1)), 0);
    EXPECT_EQ(picks.back(), KeyAt(0)) << "six candidates for seven picks";
    // PickOne is given no mission key, so KeyAt(1) is the first candidate again.
    Script one{{0}};
    EXPECT_EQ(picker.PickOne(index, model, one.Random()), KeyAt(1)) << "the day-2 gift may give it";
}

// One picker serves all three counts, so its answer must follow the model between calls: 10 keys
// less 1 owned is 9, less KeyAt(5) is 8, less the left-out KeyAt(6) is 7.
TEST(NotOwnedPicker, FollowsTheModelAsItGrows) {
    IndexTable index = MakeIndex(10);
    GameModel model(Keys{KeyAt(0)});
    NotOwnedPicker picker;
    EXPECT_EQ(picker.CandidateCount(index, model), 9u);
    model.Append(KeyAt(5));
    model.Append("zz");  // not in the index: changes nothing
    EXPECT_EQ(picker.CandidateCount(index, model), 8u);
    EXPECT_EQ(picker.CandidateCount(index, model, KeyAt(6)), 7u);
}

// --- on the board ----------------------------------------------------------------------------------

class PairAsker : public Component {
public:
    // Empty until the search has ended. A search that finds nothing fills it too, with success
    // false, so tests wait for has_value() first and then look at success.
    std::optional<GameController::CoupleMergeResult> answer;
    void Ask(GameController& board) {
        StartCoroutine(Run(SelfRef<PairAsker>(), board.SelfRef<GameController>()));
    }

private:
    // Takes Refs because either component may be destroyed during the wait. The board pointer is
    // used only before the co_await, and the asker is looked up afresh after it.
    static Co<> Run(Ref<PairAsker> self, Ref<GameController> board) {
        GameController* b = board.get();
        if (!b)
            co_return;
        Co<GameController::CoupleMergeResult> search = b->GetRandomNotOwnedElement();
        GameController::CoupleMergeResult found = co_await search;
        if (PairAsker* asker = self.get())
            asker->answer = found;
    }
};

class BoardDraws : public BoardTest {
protected:
    PairAsker& Asker() { return Keep<PairAsker>("Asker"); }
};

TEST_F(BoardDraws, ThePairSearchFindsOwnedPairsThatMakeSomethingNew) {
    Journal journal;
    FakeMission* mission = nullptr;
    Start({.wire = [&](Scene& scene, GameController& board) {
        mission = &scene.CreateObject("Mission").AddComponent<FakeMission>(journal);
        board._missionController = *mission;
    }});
    struct Case {
        std::string missionKey;
        std::set<std::string> results;
    };
    // The key changes on the running mission between the cases, so the search has to read it anew
    // each time. With "G" barred, only "H" and "I" may turn up.
    for (const Case& c : {Case{"", {"G", "H", "I"}}, Case{"G", {"H", "I"}}}) {
        mission->key = c.missionKey;
        std::set<std::string> seen;
        // Forty seeds give the draws room to reach each result. Comparing whole sets then fails
        // both for a result never reached and for one that is not allowed.
        for (int seed = 0; seed < 40; ++seed) {
            std::mt19937 random(static_cast<unsigned>(seed));
            board_->randomRange = [&random](int lo, int hi) {
                // The standard distribution includes its upper bound while randomRange excludes
                // hi, hence hi - 1.
                return std::uniform_int_distribution<int>(lo, hi - 1)(random);
            };
            PairAsker& asker = Asker();
            asker.Ask(*board_);
            ASSERT_TRUE(StepUntil([&] { return asker.answer.has_value(); }, 50));
            const auto& found = *asker.answer;
            ASSERT_TRUE(found.success);
            EXPECT_TRUE(board_->model().Contains(found.firstElement));
            EXPECT_TRUE(board_->model().Contains(found.secondElement));
            EXPECT_EQ(loader_->Lookup(found.firstElement, found.secondElement).result, found.resultElement);
            seen.insert(found.resultElement);
            // Comes last because found refers into this asker. The next seed needs an asker whose
            // answer is still empty, or StepUntil would return at once with the old result.
            engine_->Destroy(asker.gameObject());
        }
        EXPECT_EQ(seen, c.results) << "mission key '" << c.missionKey << "'";
    }
}

TEST_F(BoardDraws, ThePairSearchEndsWhenNothingNewIsLeft) {
    // Only "F" is left unowned, and no pair of owned elements makes it, so the search must end
    // without success although a candidate remains.
    Start({.owned = {"B", "C", "D", "E", "G", "H", "I", "J", "K", "Bk", "Bl", "DI"}});
    LogCapture log;
    PairAsker& asker = Asker();
    asker.Ask(*board_);
    ASSERT_TRUE(StepUntil([&] { return asker.answer.has_value(); }, 50));
    EXPECT_FALSE(asker.answer->success);
    EXPECT_TRUE(asker.answer->firstElement.empty());
    EXPECT_TRUE(log.Contains("Not found Element"));
}

TEST_F(BoardDraws, ThePairSearchOfAnUnloadedBoardEndsEmpty) {
    Start({.holdLoader = true});
    PairAsker& asker = Asker();
    asker.Ask(*board_);
    Step(5);
    EXPECT_FALSE(asker.answer.has_value()) << "waits for the first key's chunk";
    // Leaving the scene while the search waits must still finish it. The asker has to live through
    // the change, as its answer is read afterwards.
    engine_->LoadScene("Other");
    ASSERT_TRUE(StepUntil([&] { return asker.answer.has_value(); }, 20));
    EXPECT_FALSE(asker.answer->success);
}

TEST_F(BoardDraws, ListDrawsLeaveTheMissionKeyOutButTheGiftMayGiveIt) {
    Journal journal;
    FakeMission* mission = nullptr;
    Start({.wire = [&](Scene& scene, GameController& board) {
        mission = &scene.CreateObject("Mission").AddComponent<FakeMission>(journal);
        board._missionController = *mission;
    }});
    mission->key = "G";
    // Drawing the start of the range takes the first candidate left: F, then H because G is
    // barred, then I.
    board_->randomRange = [](int lo, int) { return lo; };
    // Not owned, in index order: F G H I J K Bk Bl DI.
    EXPECT_EQ(board_->GetRandomListNotOwnedKey(3), (Keys{"F", "H", "I"}));
    // The second candidate is G only if the mission key was kept in; without it this draw would
    // give H.
    board_->randomRange = [](int lo, int) { return lo + 1; };
    EXPECT_EQ(board_->GetRandomNotOwnedElementKey(), "G");
    // Drawing keys does not unlock them: the count is still the four owned at the start.
    EXPECT_EQ(board_->GetUnlockedCount(), 4);
}

TEST_F(BoardDraws, ARewardOfOneSoundsAndShinesARewardOfMoreIsQuiet) {
    Start();
    board_->randomRange = [](int lo, int) { return lo; };
    board_->SpawnRandomNotOwnedDragElement(1);
    Step();
    EXPECT_EQ(Feedback(), (Keys{"sfx_tap", "sfx_merge"}));
    // Drops the sounds of the first reward, so the next check sees the second reward alone.
    haptics_.ClearCalls();
    board_->SpawnRandomNotOwnedDragElement(3);
    Step();
    EXPECT_TRUE(Feedback().empty());
    // Four owned at the start, plus one, plus three.
    EXPECT_EQ(board_->model().Count(), 8u);
    EXPECT_EQ(ShownKeys().size(), 8u);
}

}  // namespace
}  // namespace el::test
