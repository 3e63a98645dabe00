#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "platform/store/save_store.h"
#include "tests/platform/store/store_test_support.h"
#include "tests/support/kill_child.h"

namespace el {
namespace {

using test::BigPlayer;
using test::PlayerRecord;
using test::TempFolder;

// The child's loop: the counter, then the whole record carrying the same count, then a report of
// the count to the parent. Small checkpoint steps so kills also land inside checkpoints.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int reportFd) {
    Log::SetConsoleEnabled(false);
    auto store = SaveStore::Open(file, {.checkpointPages = 16});
    auto record = BigPlayer();
    std::int64_t counter = store->Load("Counter", std::int64_t{0});
    for (;;) {
        ++counter;
        record.currentCoin = counter;
        if (!store->Save("Counter", counter) || !store->Save("UserData", record))
            _exit(3);
        if (::write(reportFd, &counter, sizeof counter) != sizeof counter)
            _exit(4);
    }
}

TEST(SaveStoreKill, KillWhileSavingLosesAtMostTheWriteInFlight) {
    TempFolder dir;
    const auto file = dir / "save.db";
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    std::int64_t lastReported = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Let a random number of saves go through, then kill at a random moment after that.
        const int saves = std::uniform_int_distribution<int>(1, 300)(random);
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        lastReported = test::RunThenKill([&](int fd) { SaveForever(file, fd); }, saves, delay, lastReported);
        if (HasFailure())
            return;

        LogCapture log;
        auto store = SaveStore::Open(file);
        EXPECT_TRUE(store->KeptAsideFile().empty()) << "a kill must never damage the file";
        EXPECT_FALSE(log.Contains("Save database", LogLevel::Error));
        const auto counter = store->Load("Counter", std::int64_t{-1});
        const auto record = store->Load("UserData", PlayerRecord());
        // Reported values were committed; at most the next counter save went through unreported.
        EXPECT_TRUE(counter == lastReported || counter == lastReported + 1)
            << "counter " << counter << ", last reported " << lastReported;
        EXPECT_TRUE(record.currentCoin == counter || record.currentCoin == counter - 1)
            << "record " << record.currentCoin << ", counter " << counter;
        EXPECT_EQ(record.unlockedElements, BigPlayer().unlockedElements);
        store.reset();
        EXPECT_EQ(test::RawDatabase(file).Text("PRAGMA integrity_check"), "ok");
        // The next child resumes from the stored counter.
        lastReported = counter;
    }
}

}  // namespace
}  // namespace el
