/*
 * Checks how the player's element list is stored beside the record, cut into parts of
 * kListPartSize keys that each have their own ListPartKey. A save through a UserDataWriter can
 * leave parts it already wrote alone, while a save without one writes the whole list. A load joins
 * the parts in order and compares them with the print held in the record; listInParts says whether
 * they matched, so the tests read it as the sign of an intact list. The last test kills a saving
 * process to show that record and parts change together.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "shell/state/game_tool.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/kill_child.h"

namespace el {
namespace {

using Keys = std::vector<std::string>;
using UserDataPartsTest = test::ShellTest;

// Gives distinct keys in a known order, so that a lost, doubled or misplaced part shows up in a
// plain comparison: Numbered(3) is k0, k1, k2.
Keys Numbered(std::size_t count, const std::string& prefix = "k") {
    Keys keys;
    for (std::size_t i = 0; i < count; ++i)
        keys.push_back(prefix + std::to_string(i));
    return keys;
}

UserData WithList(Keys keys) {
    UserData d;
    d.unlockedElements = std::move(keys);
    return d;
}

// One writer across a run of changes: after each save the store loads back exactly the record.
struct ChangeCase {
    const char* name;
    std::size_t start;
    std::function<void(Keys&)> change;
    std::size_t partsAfter;
};

class ListChange : public UserDataPartsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ListChange, LoadsBackWhatWasSaved) {
    const ChangeCase& c = GetParam();
    GameTool::UserDataWriter writer;
    UserData d = WithList(Numbered(c.start));
    d.currentCoin = 3;
    ASSERT_TRUE(GameTool::SaveUserData(store(), d, writer));
    c.change(d.unlockedElements);
    // The coin changes too, so the second save has to update the record along with the parts.
    d.currentCoin = 4;
    ASSERT_TRUE(GameTool::SaveUserData(store(), d, writer));

    auto load = GameTool::LoadUserDataWithOrigin(store());
    EXPECT_EQ(load.origin, GameTool::UserDataOrigin::Loaded);
    EXPECT_TRUE(load.listInParts);
    EXPECT_EQ(load.data, d);
    EXPECT_EQ(load.data.StoredListParts(), static_cast<int>(c.partsAfter));
    // No part is left past the end.
    EXPECT_FALSE(store().Exists(GameTool::ListPartKey(c.partsAfter)));
}

const std::size_t kPart = GameTool::kListPartSize;

// The sizes sit on part edges: kPart - 1 keys and one more fill part 0 exactly, kPart and one more
// open part 1, and 3 * kPart + 5 keys take four parts, of which a shrink to 7 leaves one.
// SameSizeOtherMiddle and SwapAcrossParts keep the number of keys, so only the content can tell
// the writer what to save.
INSTANTIATE_TEST_SUITE_P(
    UserDataParts, ListChange,
    ::testing::Values(
        ChangeCase{"AppendFillsAPart", kPart - 1, [](Keys& k) { k.push_back("new"); }, 1},
        ChangeCase{"AppendStartsAPart", kPart, [](Keys& k) { k.push_back("new"); }, 2},
        ChangeCase{"ShrinkDropsParts", 3 * kPart + 5, [](Keys& k) { k.resize(7); }, 1},
        ChangeCase{"EmptyList", 2 * kPart, [](Keys& k) { k.clear(); }, 0},
        ChangeCase{"SameSizeOtherMiddle", 3 * kPart, [](Keys& k) { k[kPart + 3] = "moved"; }, 3},
        ChangeCase{"SwapAcrossParts", 2 * kPart, [](Keys& k) { std::swap(k[1], k[kPart + 1]); }, 2},
        ChangeCase{"Escapes", 5,
                   [](Keys& k) {
                       k.push_back("q\"uote\\");
                       k.push_back("caf\xc3\xa9");
                   },
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataPartsTest, AnUnchangedPartIsNotWrittenAgain) {
    GameTool::UserDataWriter writer;
    UserData d = WithList(Numbered(3 * kPart));
    ASSERT_TRUE(GameTool::SaveUserData(store(), d, writer));
    // Changed behind the writer's back: only the print can tell.
    ASSERT_TRUE(store().Save(GameTool::ListPartKey(0), std::string("[\"x\"]")));
    // Parts 0 to 2 are full, so the new key opens part 3 and part 0 gives no reason to be written.
    d.unlockedElements.push_back("new");
    ASSERT_TRUE(GameTool::SaveUserData(store(), d, writer));

    LogCapture log;
    auto load = GameTool::LoadUserDataWithOrigin(store());
    // The planted "x" coming back proves that part 0 was skipped. The record's print still stands
    // for the original keys, so the load uses what it finds but reports the mismatch.
    EXPECT_EQ(load.data.unlockedElements.front(), "x");
    EXPECT_EQ(load.data.unlockedElements.back(), "new");
    EXPECT_FALSE(load.listInParts);
    EXPECT_TRUE(log.Contains("does not match its record", LogLevel::Error));
}

TEST_F(UserDataPartsTest, AnotherWriterInBetweenMakesTheNextSaveWhole) {
    GameTool::UserDataWriter writer;
    UserData mine = WithList(Numbered(2 * kPart + 1));
    ASSERT_TRUE(GameTool::SaveUserData(store(), mine, writer));
    // Saved without the first writer knowing. Going by its memory alone, that writer would rewrite
    // only the last part and leave other0 and its neighbours in parts 0 and 1, so it has to notice
    // that the store has changed.
    ASSERT_TRUE(GameTool::SaveUserData(store(), WithList(Numbered(2 * kPart + 1, "other"))));
    mine.unlockedElements.push_back("new");
    ASSERT_TRUE(GameTool::SaveUserData(store(), mine, writer));
    auto load = GameTool::LoadUserDataWithOrigin(store());
    EXPECT_TRUE(load.listInParts);
    EXPECT_EQ(load.data, mine);
}

// A part that cannot be read costs that part only; it is kept aside before anything saves over it.
struct BadPart {
    const char* name;
    std::function<void(SaveStore&, const std::string& key)> spoil;
    // False where the part was deleted: there is nothing left to copy.
    bool keptAside;
};

class DamagedPart : public UserDataPartsTest, public ::testing::WithParamInterface<BadPart> {};

TEST_P(DamagedPart, TheOtherPartsLoadAndTheNextSaveIsWhole) {
    UserData d = WithList(Numbered(3 * kPart));
    d.mergeCount = 9;
    ASSERT_TRUE(GameTool::SaveUserData(store(), d));
    // The middle one of three parts is spoiled, so that the keys on both sides show the join going
    // on after the gap.
    const std::string key = GameTool::ListPartKey(1);
    GetParam().spoil(store(), key);

    LogCapture log;
    auto load = GameTool::LoadUserDataWithOrigin(store());
    EXPECT_EQ(load.origin, GameTool::UserDataOrigin::Loaded);
    EXPECT_FALSE(load.listInParts);
    EXPECT_EQ(load.data.mergeCount, 9);
    Keys expected = Numbered(3 * kPart);
    expected.erase(expected.begin() + kPart, expected.begin() + 2 * kPart);
    EXPECT_EQ(load.data.unlockedElements, expected);
    EXPECT_TRUE(log.Contains("element list", LogLevel::Error));
    // Kept aside by the load: asked again, the store names that same copy.
    auto aside = store().KeepAside(key);
    EXPECT_EQ(aside.has_value(), GetParam().keptAside);
    if (aside) {
        EXPECT_TRUE(log.Contains("kept aside: " + *aside, LogLevel::Error));
    }

    // The shortened list fills two parts where there were three. Saving it makes parts and print
    // agree again, so the next load counts as intact.
    ASSERT_TRUE(GameTool::SaveUserData(store(), load.data));
    auto again = GameTool::LoadUserDataWithOrigin(store());
    EXPECT_TRUE(again.listInParts);
    EXPECT_EQ(again.data, load.data);
}

INSTANTIATE_TEST_SUITE_P(
    UserDataParts, DamagedPart,
    ::testing::Values(BadPart{"Missing", [](SaveStore& s, const std::string& k) { s.Delete(k); }, false},
                      BadPart{"NotAList",
                              [](SaveStore& s, const std::string& k) { s.Save(k, std::string("{\"a\":1}")); },
                              true},
                      BadPart{"ListOfNumbers",
                              [](SaveStore& s, const std::string& k) { s.Save(k, std::string("[1,2]")); },
                              true},
                      BadPart{"WrongType", [](SaveStore& s, const std::string& k) { s.Save(k, 5); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A long list decodes on several threads: its keys come back in order, and damaged parts far apart
// cost only themselves.
TEST_F(UserDataPartsTest, ALongListLoadsInOrderWithDamagedPartsAnywhere) {
    // 70 full parts and one of five keys: 71 parts in all.
    UserData d = WithList(Numbered(70 * kPart + 5));
    ASSERT_TRUE(GameTool::SaveUserData(store(), d));
    auto whole = GameTool::LoadUserDataWithOrigin(store());
    EXPECT_TRUE(whole.listInParts);
    EXPECT_EQ(whole.data, d);

    ASSERT_TRUE(store().Save(GameTool::ListPartKey(2), std::string("[1]")));
    ASSERT_TRUE(store().Delete(GameTool::ListPartKey(64)));
    LogCapture log;
    auto load = GameTool::LoadUserDataWithOrigin(store());
    EXPECT_FALSE(load.listInParts);
    Keys expected = Numbered(70 * kPart + 5);
    // The later range goes first, so that the earlier one still sits at its original offset.
    expected.erase(expected.begin() + 64 * kPart, expected.begin() + 65 * kPart);
    expected.erase(expected.begin() + 2 * kPart, expected.begin() + 3 * kPart);
    EXPECT_EQ(load.data.unlockedElements, expected);
    EXPECT_TRUE(log.Contains(GameTool::ListPartKey(64), LogLevel::Error));
}

// A part holding more keys than the writer puts in one (written by hand, or by another build) still
// loads whole, in its place.
TEST_F(UserDataPartsTest, APartLongerThanTheWriterMakesLoadsWhole) {
    for (std::size_t parts : {2u, 40u}) {
        SCOPED_TRACE(parts);
        ASSERT_TRUE(GameTool::SaveUserData(store(), WithList(Numbered(parts * kPart))));
        // Part 0 gets 500 keys more than its share, so the keys of part 1 must begin at kPart +
        // 500. Placing each part at its index times kPart would overwrite or cut some of them.
        Keys first = Numbered(kPart + 500, "long");
        ASSERT_TRUE(store().Save(GameTool::ListPartKey(0), nlohmann::json(first).dump()));
        LogCapture log;
        auto load = GameTool::LoadUserDataWithOrigin(store());
        Keys expected = first;
        Keys rest = Numbered(parts * kPart);
        expected.insert(expected.end(), rest.begin() + kPart, rest.end());
        EXPECT_EQ(load.data.unlockedElements, expected);
        // Its print is not the one recorded: the next save writes the list afresh.
        EXPECT_FALSE(load.listInParts);
    }
}

// The child appends one element and one coin per save and reports each save that returned.
[[noreturn]] void AppendForever(const std::filesystem::path& file, int reportFd) {
    Log::SetConsoleEnabled(false);
    // No checkpoint thread: a forked child of a threaded test starts none (thread checkers refuse it).
    auto store = SaveStore::Open(file, {.checkpointPages = 16, .backgroundCheckpoint = false});
    // Goes on from what the last round left on disk, so coins and elements keep growing together
    // across rounds.
    UserData d = GameTool::LoadUserData(*store);
    GameTool::UserDataWriter writer;
    for (;;) {
        // The key carries the coin count from before the increment: after 3 coins the last key is
        // n2, which lets the parent check that the two belong together.
        d.unlockedElements.push_back("n" + std::to_string(d.currentCoin));
        ++d.currentCoin;
        // _exit skips the destructors and exit handlers inherited from the test process. The code
        // tells a failed save (3) from a failed report (4).
        if (!GameTool::SaveUserData(*store, d, writer))
            _exit(3);
        // Reported only once the save has returned, so a kill in between leaves the store one save
        // ahead of the report.
        std::int64_t count = d.currentCoin;
        if (::write(reportFd, &count, sizeof count) != sizeof count)
            _exit(4);
    }
}

TEST_F(UserDataPartsTest, KillWhileSavingLeavesTheRecordAndItsPartsTogether) {
    const auto file = dir_.Path() / "kill.db";
    {
        auto first = SaveStore::Open(file);
        // Starts 40 keys short of two full parts, so that enough appends cross into a third. The
        // inner block closes this store before a child opens the file.
        ASSERT_TRUE(GameTool::SaveUserData(*first, WithList(Numbered(2 * kPart - 40))));
    }
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::int64_t lastReported = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The number of saves and the wait before the kill both vary, so that the kill can land at
        // different points of a save.
        const int saves = std::uniform_int_distribution<int>(1, 60)(random);
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random));
        lastReported =
            test::RunThenKill([&](int fd) { AppendForever(file, fd); }, saves, delay, lastReported);
        if (HasFailure())
            return;

        LogCapture log;
        auto store = SaveStore::Open(file);
        auto load = GameTool::LoadUserDataWithOrigin(*store);
        const UserData& d = load.data;
        EXPECT_TRUE(load.listInParts);
        EXPECT_FALSE(log.Contains("element list", LogLevel::Error));
        // With 17 reported, the store may hold 17, or 18 if the kill came between the save and its
        // report. Fewer would mean a finished save was lost.
        EXPECT_TRUE(d.currentCoin == lastReported || d.currentCoin == lastReported + 1)
            << "coins " << d.currentCoin << ", last reported " << lastReported;
        // Every coin came with its element, in the same save.
        ASSERT_EQ(d.unlockedElements.size(), 2 * kPart - 40 + static_cast<std::size_t>(d.currentCoin));
        if (d.currentCoin > 0) {
            EXPECT_EQ(d.unlockedElements.back(), "n" + std::to_string(d.currentCoin - 1));
        }
        // The disk decides here, since it may be one save past the last report and the next child
        // goes on from it.
        lastReported = d.currentCoin;
    }
}

}  // namespace
}  // namespace el
