// A save file that can be read but not written (a data folder without write access, a full disk):
// what it holds still loads, saves fail and say so once, and the file is never changed.
#include <gtest/gtest.h>

#include "platform/store/save_store.h"
#include "tests/platform/store/store_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unwritable_folder.h"

namespace el {
namespace {

using test::BigPlayer;
using test::PlayerRecord;
using test::ReadFile;
using test::TempFolder;

// A closed store with the player's record in it, folded into the main file.
void SeedStore(const std::filesystem::path& file, const PlayerRecord& record) {
    auto store = SaveStore::Open(file);
    ASSERT_TRUE(store->Save("UserData", record));
    ASSERT_TRUE(store->Save("IsCachedData", true));
}

TEST(SaveStoreReadOnly, AnUnwritableFolderOpensTheFileReadOnly) {
    TempFolder dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    const auto file = folder / "save.db";
    const PlayerRecord record = BigPlayer(1234);
    SeedStore(file, record);
    const std::string before = ReadFile(file);

    LogCapture log;
    Log::SetConsoleEnabled(false);
    {
        test::UnwritableFolder unwritable(folder);
        auto store = SaveStore::Open(file);
        EXPECT_TRUE(store->IsReadOnly());
        EXPECT_FALSE(store->CanSave());
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->Load("UserData", PlayerRecord{}), record) << "the player's record must show";
        EXPECT_TRUE(store->Load("IsCachedData", false));
        PlayerRecord changed = record;
        changed.currentCoin = 0;
        EXPECT_FALSE(store->Save("UserData", changed));
        EXPECT_FALSE(store->Delete("UserData"));
        EXPECT_EQ(store->Load("UserData", PlayerRecord{}), record);
    }
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(log.Contains("read only this run and progress is not saved", LogLevel::Error));
    EXPECT_FALSE(log.Contains("saves stay in memory"));
    EXPECT_EQ(ReadFile(file), before) << "the record was changed on disk";
    for (const char* companion : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file).concat(companion))) << companion;

    // Write access back: the next run saves again, and the record is the one from before.
    auto store = SaveStore::Open(file);
    EXPECT_TRUE(store->CanSave());
    EXPECT_EQ(store->Load("UserData", PlayerRecord{}), record);
}

TEST(SaveStoreReadOnly, WithoutAFileThereIsNothingToShowAndSavesStayInMemory) {
    TempFolder dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    LogCapture log;
    Log::SetConsoleEnabled(false);
    test::UnwritableFolder unwritable(folder);
    auto store = SaveStore::Open(folder / "save.db");
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(store->IsReadOnly());
    EXPECT_FALSE(store->CanSave());
    EXPECT_TRUE(log.Contains("saves stay in memory", LogLevel::Error));
}

TEST(SaveStoreReadOnly, AFullDiskStopsSavesWithOneLineAndTheRecordStays) {
    TempFolder dir;
    const auto file = dir / "save.db";
    const PlayerRecord record = BigPlayer(77);
    SeedStore(file, record);
    SaveStoreOptions options;
    options.backgroundCheckpoint = false;
    auto store = SaveStore::Open(file, options);
    ASSERT_TRUE(store->CanSave());

    LogCapture log;
    Log::SetConsoleEnabled(false);
    const std::string big(256 << 10, 'x');
    {
        test::FileSizeLimit full(64 << 10);
        EXPECT_FALSE(store->Save("Big", big));
        EXPECT_FALSE(store->Save("Big", big));
        EXPECT_FALSE(store->CanSave());
    }
    Log::SetConsoleEnabled(true);
    int said = 0;
    for (const auto& line : log.Lines())
        said += line.text.find("Progress is not being saved") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(store->Load("UserData", PlayerRecord{}), record);

    // Space again: the next save lands and the store says so.
    EXPECT_TRUE(store->Save("Small", 1));
    EXPECT_TRUE(store->CanSave());
    EXPECT_TRUE(log.Contains("Progress is being saved again", LogLevel::Info));
}

}  // namespace
}  // namespace el
