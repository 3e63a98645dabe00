#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/store/save_store.h"
#include "tests/platform/store/store_test_support.h"

namespace el {
namespace {

using test::BigPlayer;
using test::PlayerRecord;
using test::TempDir;

bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::uintmax_t FileSize(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

// With automatic checkpoints off, only the background thread keeps the log from growing: each
// checkpoint it finishes lets the next save start the log over.
TEST(WalCheckpoint, BackgroundCheckpointsKeepTheLogSmall) {
    TempDir dir;
    const auto file = dir / "save.db";
    // Each save below writes about four pages: above this threshold, below the inline one.
    auto store = SaveStore::Open(file, {.checkpointPages = 2});
    ASSERT_TRUE(store->Save("UserData", BigPlayer()));
    ASSERT_TRUE(store->Checkpoint());
    for (int i = 0; i < 80; ++i) {
        const auto before = store->BackgroundCheckpoints();
        // A first element of another length shifts the whole list: every page of the record changes.
        auto record = BigPlayer(i);
        record.unlockedElements[0] = std::string(static_cast<std::size_t>(2 + i % 7), 'x');
        ASSERT_TRUE(store->Save("UserData", record));
        ASSERT_TRUE(WaitFor([&] { return store->BackgroundCheckpoints() > before; })) << "no checkpoint ran";
    }
    // Eighty commits of several pages each, yet the log never held more than one or two of them.
    auto wal = file;
    wal += "-wal";
    EXPECT_LT(FileSize(wal), 32u * 4096u) << FileSize(wal);
    store.reset();
    EXPECT_EQ(SaveStore::Open(file)->Load("UserData", PlayerRecord()).currentCoin, 79);
}

// Saves back to back give the thread no moment in which the log could start over; past four times
// the threshold the saving thread folds the log itself, so it stays bounded.
TEST(WalCheckpoint, BackToBackSavesStillKeepTheLogBounded) {
    TempDir dir;
    const auto file = dir / "save.db";
    auto store = SaveStore::Open(file, {.checkpointPages = 16});
    auto record = BigPlayer();
    for (int i = 0; i < 300; ++i) {
        record.unlockedElements[0] = std::string(static_cast<std::size_t>(2 + i % 7), 'x');
        ASSERT_TRUE(store->Save("UserData", record));
    }
    auto wal = file;
    wal += "-wal";
    // Unchecked, the log would hold some 1200 pages by now.
    EXPECT_LT(FileSize(wal), 96u * 4096u) << FileSize(wal);
}

// What the background thread copied is in the main file: a copy of that file alone, without the
// log, holds the saved record.
TEST(WalCheckpoint, CheckpointedDataIsInTheMainFile) {
    TempDir dir;
    const auto file = dir / "save.db";
    auto store = SaveStore::Open(file, {.checkpointPages = 1});
    ASSERT_TRUE(store->Save("UserData", BigPlayer(5)));
    ASSERT_TRUE(store->Save("UserData", BigPlayer(6)));
    const auto copy = dir / "copy.db";
    auto copiedCoins = [&] {
        std::filesystem::remove(copy);
        std::filesystem::copy_file(file, copy);
        return test::RawDatabase(copy).Text(
            "SELECT json_extract(value, '$.currentCoin') FROM kv WHERE key = 'UserData'");
    };
    // The pages reach the main file while the checkpoint runs; it is counted once it returns.
    EXPECT_TRUE(WaitFor([&] { return copiedCoins() == "6" && store->BackgroundCheckpoints() > 0; }))
        << copiedCoins() << ", background checkpoints: " << store->BackgroundCheckpoints();
}

TEST(WalCheckpoint, CheckpointsStayOnTheCallingThreadWhenAskedTo) {
    TempDir dir;
    const auto file = dir / "save.db";
    auto store = SaveStore::Open(file, {.checkpointPages = 8, .backgroundCheckpoint = false});
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(store->Save("UserData", BigPlayer(i)));
    EXPECT_EQ(store->BackgroundCheckpoints(), 0u);
    auto wal = file;
    wal += "-wal";
    EXPECT_LT(FileSize(wal), 64u * 4096u);
    EXPECT_TRUE(store->Checkpoint());
}

}  // namespace
}  // namespace el
