/*
 * Damages SQLite save files in several ways and checks what the store does on opening or while
 * running. An unreadable file is renamed, never deleted or altered, and a fresh store takes its
 * place under the old name. A location that cannot hold a file is treated differently: nothing is
 * moved and saves live in memory. Most tests close one store before opening the next, because the
 * result on disk is what counts.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "platform/store/save_store.h"
#include "tests/platform/store/store_test_support.h"

namespace el {
namespace {

using test::BigPlayer;
using test::PlayerRecord;
using test::ReadFile;
using test::TempFolder;
using test::WriteBytes;

// Builds a real store holding a player's progress, then lets the case damage its file.
std::string MakeStore(const std::filesystem::path& file) {
    {
        // The inner block closes the store before the file is read, so the returned bytes are
        // those of a finished file and not of one still in use.
        auto store = SaveStore::Open(file);
        EXPECT_TRUE(store->Save("UserData", BigPlayer(777)));
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(store->Save("LibraryNew" + std::to_string(i), true));
    }
    return ReadFile(file);
}

// One kind of damage. The function gets the path and the undamaged bytes, and being a plain
// function pointer it accepts only lambdas without captures.
struct FileDamage {
    const char* name;
    void (*apply)(const std::filesystem::path& file, const std::string& bytes);
};

void PrintTo(const FileDamage& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFileTest : public ::testing::TestWithParam<FileDamage> {
protected:
    TempFolder dir_;
};

TEST_P(DamagedFileTest, IsKeptAsideAndAFreshStoreTakesOver) {
    const auto file = dir_ / "save.db";
    const std::string original = MakeStore(file);
    GetParam().apply(file, original);
    // Taken before Open, which moves the file away; this copy is what the kept file is compared
    // with.
    const std::string damaged = ReadFile(file);

    LogCapture log;
    Log::SetConsoleEnabled(false);
    auto store = SaveStore::Open(file);
    Log::SetConsoleEnabled(true);

    EXPECT_TRUE(log.Contains("Save database cannot be read: " + file.string(), LogLevel::Error));
    // Stops the test here when nothing was kept, since the next checks read that file.
    ASSERT_FALSE(store->KeptAsideFile().empty());
    EXPECT_TRUE(store->KeptAsideFile().filename().string().starts_with("save.db.damaged-"))
        << store->KeptAsideFile();
    EXPECT_EQ(ReadFile(store->KeptAsideFile()), damaged);  // byte for byte what the player had
    EXPECT_TRUE(store->IsPersistent());

    // The fresh store starts empty, works, and is a normal store on the next start.
    EXPECT_FALSE(store->Exists("UserData"));
    ASSERT_TRUE(store->Save("UserData", BigPlayer(1)));
    // Closes the fresh store first, so the second Open sees what was really written to disk.
    store.reset();
    LogCapture second;
    store = SaveStore::Open(file);
    // An empty path means this start found nothing to set aside.
    EXPECT_TRUE(store->KeptAsideFile().empty());
    EXPECT_EQ(store->Load("UserData", PlayerRecord()).currentCoin, 1);
    EXPECT_FALSE(second.Contains("Save database", LogLevel::Error));
}

// The cases damage different places. Overwriting the header destroys the signature SQLite looks
// for at the start of a file. The page case leaves the first 4096 bytes whole and ruins the next
// 4096, so looking at the header alone would miss it. The cut file also keeps its header but has
// lost its second half.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(FileDamage{"all_garbage",
                                 [](const std::filesystem::path& file, const std::string& bytes) {
                                     std::string garbage(bytes.size(), '\0');
                                     // Gives the same bytes on each run: 7, 138, then 269, which
                                     // wraps to 13. The odd factor makes all 256 values appear
                                     // before the pattern repeats.
                                     for (std::size_t i = 0; i < garbage.size(); ++i)
                                         garbage[i] = static_cast<char>(i * 131 + 7);
                                     WriteBytes(file, garbage);
                                 }},
                      FileDamage{"header_overwritten",
                                 [](const std::filesystem::path& file, const std::string&) {
                                     WriteBytes(file, "this is not a save file", 0);
                                 }},
                      FileDamage{"table_page_overwritten",
                                 [](const std::filesystem::path& file, const std::string&) {
                                     WriteBytes(file, std::string(4096, '\x5a'), 4096);
                                 }},
                      FileDamage{"cut_in_half",
                                 [](const std::filesystem::path& file, const std::string& bytes) {
                                     WriteBytes(file, bytes.substr(0, bytes.size() / 2));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStoreDamage, LogNextToADamagedFileMovesWithIt) {
    TempFolder dir;
    const auto file = dir / "save.db";
    WriteBytes(file, std::string(8192, '\x11'));
    // SQLite finds a write-ahead log by adding "-wal" to the database name. Left behind, this log
    // would sit beside the fresh database, and the kept file would be parted from its own log.
    WriteBytes(dir / "save.db-wal", std::string(4096, '\x22'));
    LogCapture log;
    auto store = SaveStore::Open(file);
    ASSERT_FALSE(store->KeptAsideFile().empty());
    auto asideLog = store->KeptAsideFile();
    // Adding to a path with += inserts no separator, so this names a sibling of the kept file.
    asideLog += "-wal";
    EXPECT_EQ(ReadFile(asideLog), std::string(4096, '\x22'));
    EXPECT_TRUE(store->Save("FirstTrigger", true));
    EXPECT_TRUE(store->Load("FirstTrigger", false));
}

TEST(SaveStoreDamage, TwoDamagesInTheSameSecondKeepBothFiles) {
    TempFolder dir;
    const auto file = dir / "save.db";
    LogCapture log;
    WriteBytes(file, std::string(4096, 'a'));
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // the next line writes new damage. The path is copied out first.
    auto first = SaveStore::Open(file)->KeptAsideFile();
    WriteBytes(file, std::string(4096, 'b'));
    auto second = SaveStore::Open(file)->KeptAsideFile();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Both opens normally fall within one second, so a name built from the time alone would
    // collide and the second file could replace the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), std::string(4096, 'a'));
    EXPECT_EQ(ReadFile(second), std::string(4096, 'b'));
}

// The file is a healthy SQLite database, but its kv table has a single column. A table of the
// right name with the wrong shape must therefore count as unreadable too.
TEST(SaveStoreDamage, ForeignDatabaseWithOurTableNameIsKeptAside) {
    TempFolder dir;
    const auto file = dir / "save.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(name TEXT); INSERT INTO kv VALUES('x')", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        // Releases the connection so that the store is the only user of the file when it opens.
        sqlite3_close(db);
    }
    LogCapture log;
    auto store = SaveStore::Open(file);
    EXPECT_FALSE(store->KeptAsideFile().empty());
    EXPECT_TRUE(store->Save("k", 1));
    EXPECT_EQ(store->Load("k", 0), 1);
}

// A folder that cannot hold the file is not damage: nothing is moved, the run keeps its saves in
// memory and says so.
TEST(SaveStoreDamage, UnusableFolderFallsBackToMemory) {
    TempFolder dir;
    WriteBytes(dir / "blocker", "a file where the folder should be");
    const auto file = dir / "blocker" / "save.db";
    LogCapture log;
    auto store = SaveStore::Open(file);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->KeptAsideFile().empty());
    EXPECT_TRUE(log.Contains("Save database could not open, saves stay in memory this run", LogLevel::Error));
    // Save reports success although nothing reaches the disk; IsPersistent is what tells the two
    // situations apart.
    EXPECT_TRUE(store->Save("k", "v"));
    EXPECT_EQ(store->Load("k", ""), "v");
    EXPECT_EQ(ReadFile(dir / "blocker"), "a file where the folder should be");
}

// Damage found after the store opened (the file changed under it) is handled the same way.
TEST(SaveStoreDamage, DamageFoundWhileRunningIsKeptAsideAndTheSaveStillLands) {
    TempFolder dir;
    const auto file = dir / "save.db";
    MakeStore(file);
    auto store = SaveStore::Open(file);
    // Confirms a clean start, so a file kept aside later can only come from the damage done while
    // running.
    ASSERT_TRUE(store->KeptAsideFile().empty());
    {
        // Another connection's commit makes the store drop its page cache on its next read...
        test::RawDatabase raw(file);
        // The value written is of no interest; the commit is what matters.
        raw.PutInteger("LibraryNew0", static_cast<int>(SaveValueType::Bool), 0);
    }
    // ...and then the file's header goes bad on disk.
    WriteBytes(file, std::string(100, '\x7f'), 0);

    LogCapture log;
    // This one call has to notice the damage, move the file away, start a fresh store and write
    // the value there, and still return true.
    EXPECT_TRUE(store->Save("ClaimDay2", true));
    EXPECT_TRUE(log.Contains("Save database cannot be read: " + file.string(), LogLevel::Error));
    EXPECT_FALSE(store->KeptAsideFile().empty());
    EXPECT_TRUE(store->Load("ClaimDay2", false));
    store.reset();
    // Opening again shows that the value went to the new file and was not just held in memory.
    store = SaveStore::Open(file);
    EXPECT_TRUE(store->Load("ClaimDay2", false));
}

}  // namespace
}  // namespace el
