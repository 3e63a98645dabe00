/*
 * Runs the recipe store against real files in a temporary folder, from copying and unpacking the
 * package archive through loading the index and chunks to look-ups and recovery from damage. A
 * test makes a store, calls Begin and then pumps frames, since the store advances on Tick while
 * its workers run on threads of their own. Frame time is made up and passed in; real time just
 * bounds the waiting. The cache record and the persistent folder belong to the fixture and outlive
 * each store, so a second store in the same test acts as a restart.
 */
#include "crafting/data/recipe_store.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/support/file_size_limit.h"

namespace el {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A store over a package folder and a persistent folder, with a frame pump.
class StoreTest : public testing::Test {
protected:
    // Each test starts with a whole archive in the package folder and nothing unpacked; a test
    // that needs damage writes its own archive over this one before it makes a store.
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        fs::create_directories(Package());
        test::WriteFixtureArchive(PackageArchive());
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    fs::path Package() const { return temp_.Path() / "package"; }
    fs::path PackageArchive() const { return Package() / "data.7z"; }
    fs::path Persistent() const { return temp_.Path() / "persistent"; }

    // The hook gets a chunk number and runs on a store thread, not on the one that ticks, so it
    // may block to hold the loading at a chosen chunk. The store writes to cache_, which therefore
    // has to outlive it.
    std::unique_ptr<RecipeStore> MakeStore(TranslatorLink translator = {},
                                           std::function<void(std::int32_t)> hook = {}) {
        RecipeStoreSettings settings;
        settings.packageArchive = PackageArchive();
        settings.persistentFolder = Persistent();
        settings.unpackThreads = 2;
        settings.beforeChunkRead = std::move(hook);
        return std::make_unique<RecipeStore>(settings, cache_, std::move(translator));
    }

    // Ticks a frame of 1/60 s until the condition holds; false after ten seconds of real time.
    bool RunUntil(RecipeStore& store, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The condition is tested before the first tick, so one that already holds costs no frame.
        // The real sleep gives the workers time to get on; without it frame time would race far
        // ahead of them.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            now_ += 1.0 / 60.0;
            store.Tick(now_);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Waits for both flags, because IsLoadFinished can turn true while chunks are still being
    // read. Stopping on Failed too makes a broken load return false at once instead of after ten
    // seconds.
    bool LoadFully(RecipeStore& store) {
        store.Begin(now_);
        return RunUntil(store,
                        [&] {
                            return store.Status() == LoaderStatus::Failed ||
                                   (store.IsLoadFinished() && store.IsBackgroundComplete());
                        }) &&
               store.Status() == LoaderStatus::Loaded;
    }

    test::TempFolder temp_;
    test::MemoryCache cache_;
    // Frame time in seconds. It runs on from one store to the next within a test and is not reset.
    double now_ = 100;
};

TEST_F(StoreTest, FirstStartUnpacksLoadsEverythingAndCaches) {
    // The capture has to exist before the store, or the first lines would be missed.
    LogCapture log;
    auto store = MakeStore();
    EXPECT_FALSE(store->HasCachedData());
    store->Begin(now_);
    EXPECT_EQ(store->Status(), LoaderStatus::Copying);
    ASSERT_TRUE(RunUntil(*store, [&] { return store->IsCopyComplete(); }));
    // Follows the progress of a start that has to unpack, which climbs to 1; a cached start leaves
    // it at 0.
    float lastProgress = 0;
    ASSERT_TRUE(RunUntil(*store, [&] {
        EXPECT_GE(store->GetLoadProgress(), lastProgress);  // never goes back
        lastProgress = store->GetLoadProgress();
        return store->IsLoadFinished() && store->IsBackgroundComplete();
    }));
    EXPECT_FLOAT_EQ(store->GetLoadProgress(), 1.0f);
    EXPECT_TRUE(cache_.cached);
    EXPECT_FALSE(cache_.stamp.empty());
    EXPECT_TRUE(store->HasCachedData());

    const auto& index = store->IndexTable();
    ASSERT_EQ(index.Count(), 13u);
    EXPECT_EQ(index.At(0).key.Text(), "B");
    // "DI" is number 200 and so lies in chunk 2, which is why the store has chunks 0, 1 and 2 to
    // read.
    EXPECT_EQ(index.At(12).key.Text(), "DI");
    EXPECT_EQ(store->ReadOrder(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(store->ChunkTable()->Contains("chunk-2"));

    for (const char* line :
         {"Copying File...", "Copying File Complete", "Loading Index Complete: ", "Loading chunk complete: ",
          "Loading all complete: ", "Delete file data.7z complete!"}) {
        EXPECT_TRUE(log.Contains(line, LogLevel::Info)) << line;
    }
    // The copy of the archive is just a step on the way and is deleted in the end; the unpacked
    // files stay for the next start.
    EXPECT_FALSE(fs::exists(Persistent() / "data.7z"));
    EXPECT_TRUE(fs::exists(Persistent() / "data/chunks/chunk-1.json"));
}

TEST_F(StoreTest, LooksUpPairsTheWayTheBoardNeeds) {
    auto store = MakeStore();
    ASSERT_TRUE(LoadFully(*store));
    struct Case {
        const char* a;
        const char* b;
        PairStatus status;
        const char* result;
    };
    // The list of the first key is searched: "H" is number 7, in chunk 0, even though its result
    // "DI" is number 200, in chunk 2. "odt" would be in chunk 1657, which will never be read, so
    // the answer must be Miss; Pending would leave the caller waiting for good.
    const Case cases[] = {
        {"B", "C", PairStatus::Found, "G"},   // B with C is listed twice: the cheaper Steam wins
        {"C", "B", PairStatus::Found, "G"},   // the same from the other parent's list
        {"B", "E", PairStatus::Miss, ""},     // makes "Nothing": left out
        {"K", "B", PairStatus::Miss, ""},     // Dust is in no recipe: no member at all
        {"H", "B", PairStatus::Found, "DI"},  // a result in another chunk
        {"DI", "H", PairStatus::Miss, ""},    // an element whose value is ""
        {"B", "Q", PairStatus::Miss, ""},
        {"odt", "B", PairStatus::Miss, ""},  // a chunk the index does not reach
        {"B:1", "C", PairStatus::Miss, ""},
    };
    for (const auto& c : cases) {
        const auto got = store->Lookup(c.a, c.b);
        EXPECT_EQ(got.status, c.status) << c.a << " + " << c.b;
        EXPECT_EQ(got.result, c.result) << c.a << " + " << c.b;
    }
}

TEST_F(StoreTest, CachedStartSkipsTheUnpack) {
    {
        // The block ends the first store, and joins its workers, before the second one opens the
        // same folder.
        auto first = MakeStore();
        ASSERT_TRUE(LoadFully(*first));
    }
    LogCapture log;
    auto store = MakeStore();
    EXPECT_TRUE(store->HasCachedData());
    store->Begin(now_);
    // Begin goes straight to Loading, without Copying, because the record and the files of the
    // first start still fit the package.
    EXPECT_EQ(store->Status(), LoaderStatus::Loading);
    ASSERT_TRUE(RunUntil(*store, [&] {
        EXPECT_EQ(store->GetLoadProgress(), 0.0f);
        return store->IsLoadFinished() && store->IsBackgroundComplete();
    }));
    EXPECT_FALSE(log.Contains("Copying File..."));
    // The first start already deleted its copy of the archive, so this one finds none to remove.
    EXPECT_TRUE(log.Contains("File data.7z not exit!", LogLevel::Info));
    EXPECT_EQ(store->Lookup("B", "C").result, "G");
}

TEST_F(StoreTest, ANewerArchiveIsUnpackedAgain) {
    {
        auto first = MakeStore();
        ASSERT_TRUE(LoadFully(*first));
    }
    std::string index = test::ReadFile(test::FixtureDir() / "index.json");
    // "Ocean" is as long as "Water", so the index keeps its size and the change does not show in
    // that.
    index.replace(index.find("Water"), 5, "Ocean");
    test::WriteFixtureArchive(PackageArchive(), {{"data/index.json", index}});

    LogCapture log;
    auto store = MakeStore();
    // The record still says cached, but its stamp belongs to the old archive, and the store has to
    // notice this before Begin is called.
    EXPECT_FALSE(store->HasCachedData());
    ASSERT_TRUE(LoadFully(*store));
    EXPECT_TRUE(log.Contains("Copying File..."));
    EXPECT_EQ(store->IndexTable().Find("B")->name, "Ocean");
    EXPECT_TRUE(store->HasCachedData());
}

TEST_F(StoreTest, AddOrderJumpsTheQueueAndAPublishedChunkIsNotReadTwice) {
    // These locals come before the store so that they are destroyed after it: the hook uses them
    // on a store thread until the store has joined its workers.
    std::mutex mutex;
    std::condition_variable wake;
    bool holding = false;
    bool released = false;
    auto hook = [&](std::int32_t n) {
        if (n != 0)
            return;
        std::unique_lock lock(mutex);
        holding = true;
        wake.notify_all();
        // Waiting gives up the mutex, which lets the test read holding and later set released. The
        // condition guards against waking for no reason.
        wake.wait(lock, [&] { return released; });
    };
    auto store = MakeStore({}, hook);
    store->Begin(now_);
    // Polls through RunUntil instead of waiting on wake, because the store needs its ticks to get
    // as far as chunk 0.
    ASSERT_TRUE(RunUntil(*store, [&] {
        std::lock_guard lock(mutex);
        return holding;
    }));
    // The loop is inside chunk 0; chunks 1 and 2 are queued in that order.
    EXPECT_EQ(store->Lookup("B", "C").status, PairStatus::Pending);
    // With 1 and 2 queued, this puts 2 in front. Chunk 0 is asked for again but is published by
    // the time its turn comes, and 99 and -1 are dropped, so the order of reading ends as 0, 2, 1
    // with no second 0.
    store->AddOrder(2);
    store->AddOrder(0);   // being read now: when popped again it is already there
    store->AddOrder(99);  // not a chunk of this index
    store->AddOrder(-1);
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    wake.notify_all();
    ASSERT_TRUE(RunUntil(*store, [&] { return store->IsBackgroundComplete(); }));
    EXPECT_EQ(store->ReadOrder(), (std::vector<std::int32_t>{0, 2, 1}));
    // Asking for a chunk that is already there must not cause another read, so ReadOrder stays at
    // three entries.
    store->AddOrder(1);
    ASSERT_TRUE(RunUntil(*store, [&] { return store->Lookup("B", "C").status == PairStatus::Found; }));
    EXPECT_EQ(store->ReadOrder().size(), 3u);
}

TEST_F(StoreTest, APendingLookupAsksForItsChunkAndThenAnswers) {
    std::mutex mutex;
    std::condition_variable wake;
    bool holding = false;
    bool released = false;
    // Holds the loop at chunk 1, so that chunk 2, which holds "DI" (number 200), is certain to be
    // still unread.
    auto store = MakeStore({}, [&](std::int32_t n) {
        if (n != 1)
            return;
        std::unique_lock lock(mutex);
        holding = true;
        wake.notify_all();
        wake.wait(lock, [&] { return released; });
    });
    store->Begin(now_);
    ASSERT_TRUE(RunUntil(*store, [&] {
        std::lock_guard lock(mutex);
        return holding;
    }));
    // Chunk 2 is behind chunk 1 in the queue; asking for it puts it next.
    EXPECT_EQ(store->Lookup("DI", "B").status, PairStatus::Pending);
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    wake.notify_all();
    // AddOrder is not called in this test: the Pending look-up did the asking itself. The answer
    // is Miss because "DI" has no recipes; what matters is that it stops being Pending.
    ASSERT_TRUE(RunUntil(*store, [&] { return store->Lookup("DI", "B").status != PairStatus::Pending; }));
    EXPECT_EQ(store->Lookup("DI", "B").status, PairStatus::Miss);
    ASSERT_TRUE(RunUntil(*store, [&] { return store->IsBackgroundComplete(); }));
    EXPECT_EQ(store->ReadOrder(), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(StoreTest, LostChunksEndAsMissesAndTheRestStillLoads) {
    // Chunk 0 lacks its closing brace and chunk 1 is not in the archive. The two losses log
    // different lines but end in the same Failed state.
    test::WriteFixtureArchive(PackageArchive(), {{"data/chunks/chunk-0.json", "{\"B\":\"C:1G\""},
                                                 {"data/chunks/chunk-1.json", std::nullopt}});
    LogCapture log;
    auto store = MakeStore();
    // The store still ends as Loaded: a lost chunk costs its own recipes, while a lost index on a
    // first start stops the load.
    ASSERT_TRUE(LoadFully(*store));
    EXPECT_EQ(store->ChunkTable()->State(0), ChunkState::Failed);
    EXPECT_EQ(store->ChunkTable()->State(1), ChunkState::Failed);
    EXPECT_EQ(store->ChunkTable()->State(2), ChunkState::Published);
    EXPECT_TRUE(log.Contains("chunk-1 does not exist", LogLevel::Error));
    EXPECT_TRUE(log.Contains("chunk-0 is damaged", LogLevel::Error));
    // Just unpacked from the package: unpacking it again would only give the same bytes.
    EXPECT_FALSE(log.Contains("unpacking it again", LogLevel::Error));
    const auto lookup = store->Lookup("B", "C");
    EXPECT_EQ(lookup.status, PairStatus::Miss);  // not Pending for ever
}

TEST_F(StoreTest, FailuresEndInAnErrorStateAndRetryRecovers) {
    std::string badIndex = test::ReadFile(test::FixtureDir() / "index.json");
    badIndex.resize(badIndex.size() / 2);
    struct Case {
        const char* what;
        std::function<void()> damage;
        LoaderError error;
    };
    const Case cases[] = {
        {"no archive in the package", [&] { fs::remove(PackageArchive()); }, LoaderError::ArchiveMissing},
        {"truncated archive",
         [&] {
             // The bytes are read in full first, because opening the file with trunc empties it.
             const std::string bytes = test::ReadFile(PackageArchive());
             std::ofstream(PackageArchive(), std::ios::binary | std::ios::trunc)
                 << bytes.substr(0, bytes.size() - 40);
         },
         LoaderError::ArchiveDamaged},
        {"entry leaving the folder",
         [&] {
             // Joined to the persistent folder, this name would land directly in temp_, which is
             // where the check after the load looks for it.
             test::WriteFixtureArchive(PackageArchive(), {{"../escape.json", "{}"}});
         },
         LoaderError::ArchiveDamaged},
        {"archive without index",
         [&] {
             test::WriteFixtureArchive(PackageArchive(), {{"data/index.json", std::nullopt}});
         },
         LoaderError::ArchiveDamaged},
        {"damaged index",
         [&] {
             test::WriteFixtureArchive(PackageArchive(), {{"data/index.json", badIndex}});
         },
         LoaderError::ArchiveDamaged},
        {"data folder that cannot be written",
         [&] {
             // The loop has just removed this folder and ofstream does not create folders, so
             // without this line the blocking file would not come into being.
             fs::create_directories(Persistent());
             std::ofstream(Persistent() / "data") << "a file where the folder goes";
         },
         LoaderError::UnpackFailed},
    };
    for (const auto& c : cases) {
        // Clears what the case before left on disk and in the record, which makes every case a
        // first start. The package archive needs no reset here, since each round ends by writing a
        // good one.
        fs::remove_all(Persistent());
        cache_ = {};
        c.damage();
        // Made anew for each case, so that an error line from an earlier one cannot satisfy the
        // check.
        LogCapture log;
        SCOPED_TRACE(c.what);
        auto store = MakeStore();
        store->Begin(now_);
        ASSERT_TRUE(RunUntil(*store, [&] { return store->Status() == LoaderStatus::Failed; })) << c.what;
        EXPECT_EQ(store->Error(), c.error) << c.what;
        EXPECT_FALSE(store->IsLoadFinished()) << c.what;
        EXPECT_FALSE(cache_.cached) << c.what;
        EXPECT_FALSE(store->ErrorText().empty()) << c.what;
        EXPECT_TRUE(log.Contains(store->ErrorText(), LogLevel::Error)) << c.what;
        EXPECT_FALSE(fs::exists(temp_.Path() / "escape.json")) << c.what;

        test::WriteFixtureArchive(PackageArchive());
        // With an error code a remove that fails does not throw, and it does fail when "data" is a
        // folder with files in it.
        std::error_code ec;
        fs::remove(Persistent() / "data", ec);  // only when it is the file in the way (a folder is not empty)
        // Retry goes to the store that failed, not to a new one, so it has to leave the Failed
        // state and start over from the mended package.
        store->Retry(now_);
        ASSERT_TRUE(RunUntil(*store, [&] {
            return store->IsLoadFinished() && store->IsBackgroundComplete();
        })) << c.what;
        EXPECT_EQ(store->Status(), LoaderStatus::Loaded) << c.what;
        EXPECT_TRUE(cache_.cached) << c.what;
    }
}

TEST_F(StoreTest, AFullDiskIsReportedAsNoSpaceAndRetryRecovers) {
    LogCapture log;
    auto store = MakeStore();
    {
        // The limit ends with this block while the store lives on, so the Retry after it can write
        // the whole archive.
        test::FileSizeLimit full(256);  // the copy of the archive does not fit
        store->Begin(now_);
        ASSERT_TRUE(RunUntil(*store, [&] { return store->Status() == LoaderStatus::Failed; }));
    }
    EXPECT_EQ(store->Error(), LoaderError::NoSpace);
    EXPECT_TRUE(log.Contains("Error while copying file: ", LogLevel::Error));
    EXPECT_FALSE(cache_.cached);
    store->Retry(now_);
    ASSERT_TRUE(RunUntil(*store, [&] { return store->IsLoadFinished() && store->IsBackgroundComplete(); }));
    EXPECT_EQ(store->Status(), LoaderStatus::Loaded);
}

TEST_F(StoreTest, ADamagedIndexOnACachedStartIsUnpackedAgain) {
    {
        auto first = MakeStore();
        ASSERT_TRUE(LoadFully(*first));
    }
    // The record still says cached, so the next store starts as a cached one and meets the broken
    // index while reading. It then falls back to the package. On a first start the same kind of
    // damage ends as ArchiveDamaged, because there the data has just come from the package.
    std::ofstream(Persistent() / "data/index.json", std::ios::trunc) << "{\"B\":[";
    LogCapture log;
    auto store = MakeStore();
    ASSERT_TRUE(LoadFully(*store));
    EXPECT_TRUE(log.Contains("unpacking again", LogLevel::Error));
    EXPECT_EQ(store->IndexTable().Count(), 13u);
}

TEST_F(StoreTest, ADamagedCachedChunkIsUnpackedAgainOnce) {
    {
        auto first = MakeStore();
        ASSERT_TRUE(LoadFully(*first));
    }
    // Chunk 0 holds Water's recipes; the copy of the archive is gone by now.
    std::ofstream(Persistent() / "data/chunks/chunk-0.json", std::ios::trunc) << "{\"B\":\"C:1";
    // With the copy gone, a good chunk 0 has to come from the package archive. This is the
    // difference from a chunk that is damaged right after unpacking, which is not unpacked again.
    ASSERT_FALSE(fs::exists(Persistent() / "data.7z"));
    {
        LogCapture log;
        auto store = MakeStore();
        ASSERT_TRUE(LoadFully(*store));
        EXPECT_TRUE(log.Contains("unpacking it again", LogLevel::Error));
        EXPECT_EQ(store->ChunkTable()->State(0), ChunkState::Published);
        EXPECT_EQ(store->Lookup("B", "C").status, PairStatus::Found);
    }
    // Mended on disk: the next start reads it without a word.
    LogCapture log;
    // A third start on the same folder: had the mended chunk been kept in memory alone, its damage
    // would be reported again here.
    auto store = MakeStore();
    ASSERT_TRUE(LoadFully(*store));
    EXPECT_FALSE(log.Contains("chunk-0", LogLevel::Error));
    EXPECT_EQ(store->Lookup("B", "C").status, PairStatus::Found);
}

TEST_F(StoreTest, TranslatorHandOff) {
    struct Case {
        const char* what;
        bool exists;
        bool downloading;
        bool initAtOnce;
    };
    // The flags stay as they are for the whole case, so "downloading" shows that the store does
    // not wait for the download to end: it calls the third function after a delay, with the second
    // still answering true.
    const Case cases[] = {
        {"absent", false, false, false}, {"ready", true, false, true}, {"downloading", true, true, false}};
    for (const auto& c : cases) {
        fs::remove_all(Persistent());
        cache_ = {};
        int inits = 0;
        // The functions hold references to c and inits, so both have to outlive the store made in
        // this round.
        TranslatorLink link{[&] { return c.exists; }, [&] { return c.downloading; }, [&] { ++inits; }};
        auto store = MakeStore(link);
        store->Begin(now_);
        ASSERT_TRUE(RunUntil(*store, [&] { return store->IsLoadFinished(); })) << c.what;
        EXPECT_EQ(inits, c.initAtOnce ? 1 : 0) << c.what;
        if (c.downloading) {
            // Loading already counts as finished here, without the translator. The 2.9 s are frame
            // time: at 1/60 s a frame that is 174 ticks.
            const double loadedAt = now_;
            ASSERT_TRUE(RunUntil(*store, [&] { return inits == 1; })) << c.what;
            EXPECT_GE(now_ - loadedAt, 2.9) << c.what;
            EXPECT_TRUE(store->IsLoadFinished());
        }
    }
}

TEST_F(StoreTest, CraftingMap) {
    const std::string index =
        R"({"B":["💧","Water",1,"",""],"C":["🔥","Fire",null,"",""],"G":["♨️","Steam",2,"B","C"],)"
        R"("L":["☁️","Cloud",3,"G","G"],"M":["🌀","Loop",5,"N","B"],"N":["🌀","Pool",5,"M","B"]})";
    test::WriteFixtureArchive(PackageArchive(), {{"data/index.json", index}});
    auto store = MakeStore();
    store->Begin(now_);
    ASSERT_TRUE(RunUntil(*store, [&] { return store->IsLoadFinished(); }));
    using Rows = std::vector<CraftingElement>;
    // A row holds an element and its two parents, and the rows of the parents follow. Base parents
    // get no row, so "G" gives one row although it is made from "B" and "C". "L" uses "G" twice,
    // and so the row of "G" comes twice. A base element asked for directly gives itself with empty
    // parents, and an unknown key gives nothing.
    EXPECT_EQ(store->GetCraftingMap("B"), (Rows{{"B", "", ""}}));
    EXPECT_EQ(store->GetCraftingMap("C"), (Rows{{"C", "", ""}}));
    EXPECT_EQ(store->GetCraftingMap("G"), (Rows{{"G", "B", "C"}}));
    EXPECT_EQ(store->GetCraftingMap("L"), (Rows{{"L", "G", "G"}, {"G", "B", "C"}, {"G", "B", "C"}}));
    EXPECT_TRUE(store->GetCraftingMap("Q").empty());
    LogCapture log;
    // "M" needs "N" and "N" needs "M", so the walk has no end of its own. The limit stops it, and
    // the rows gathered so far are returned along with a warning.
    const auto loop = store->GetCraftingMap("M");  // parents that make each other: bounded
    EXPECT_EQ(loop.size(), RecipeStore::kCraftingMapLimit);
    EXPECT_TRUE(log.Contains("Crafting tree cut short", LogLevel::Warning));
}

TEST_F(StoreTest, StopsCleanlyInTheMiddleOfLoading) {
    // The counts put the stop at different points of the load, with 0 stopping right after Begin.
    for (int frames : {0, 1, 3, 10, 30}) {
        fs::remove_all(Persistent());
        cache_ = {};
        auto store = MakeStore();
        store->Begin(now_);
        for (int i = 0; i < frames; ++i) {
            now_ += 1.0 / 60;
            store->Tick(now_);
            std::this_thread::sleep_for(1ms);
        }
        const auto before = std::chrono::steady_clock::now();
        store.reset();  // joins every worker
        EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << frames;
        // Whatever was cut short, the next start finds a sound state and loads everything.
        EXPECT_FALSE(fs::exists(Persistent() / "data.7z.part")) << frames;
        // Neither the record nor the folder is cleared here: the next store has to cope with
        // whatever the stopped one left behind.
        auto next = MakeStore();
        ASSERT_TRUE(LoadFully(*next)) << frames;
        EXPECT_EQ(next->Lookup("B", "C").result, "G") << frames;
    }
}

TEST_F(StoreTest, LoadingTimeCountsFromTheUnpackedDataOn) {
    LogCapture log;
    auto store = MakeStore();
    store->Begin(now_);
    // Copying and unpacking take ten seconds a frame here; the figure must leave them out.
    ASSERT_TRUE(RunUntil(*store, [&] {
        // The condition moves the clock itself, by 10 s a frame for as long as the store is not
        // yet Loading. Returning before the addition keeps the jump out of the loading time, which
        // then grows by just 1/60 s a frame. Were the copy counted, a single such frame would
        // break the limit of 5.
        if (store->Status() == LoaderStatus::Loading)
            return true;
        now_ += 10;
        return false;
    }));
    ASSERT_TRUE(RunUntil(*store, [&] { return store->IsLoadFinished(); }));
    const std::string prefix = "Loading all complete: ";
    std::optional<double> seconds;
    // Searching backwards from position 0 matches the prefix at the start of a line and nowhere
    // else. stod then reads the number and stops at any text behind it. If several lines match,
    // the last one counts.
    for (const auto& line : log.Lines())
        if (line.text.rfind(prefix, 0) == 0)
            seconds = std::stod(line.text.substr(prefix.size()));
    ASSERT_TRUE(seconds);
    EXPECT_LT(*seconds, 5) << "the copy and the unpack are counted";
    EXPECT_GE(*seconds, 0);
}

TEST_F(StoreTest, OnlyChunksReadInFullAreReportedLoaded) {
    test::WriteFixtureArchive(PackageArchive(), {{"data/chunks/chunk-0.json", "{\"B\":\"C:1G\""},
                                                 {"data/chunks/chunk-1.json", std::nullopt}});
    auto store = MakeStore();
    store->Begin(now_);
    ASSERT_TRUE(RunUntil(*store, [&] { return store->IsLoadFinished(); }));
    // No more frames: the loop's lines stay queued, one per chunk it reports loaded.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // RunUntil cannot be used here because it ticks, and the count below needs the lines to stay
    // in the queue; this loop just sleeps until the workers are done.
    while (!store->IsBackgroundComplete() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(store->IsBackgroundComplete());
    EXPECT_EQ(store->ChunkTable()->State(2), ChunkState::Published);
    EXPECT_EQ(store->PendingLogLines(), 1u);  // chunk 2 only; 0 was damaged and 1 missing
}

TEST_F(StoreTest, RecipeCheckPrintsTheTreeFromTheBaseUp) {
    const std::string index =
        R"({"B":["💧","Water",1,"",""],"C":["🔥","Fire",null,"",""],"G":["♨️","Steam",2,"B","C"],)"
        R"("L":["☁️","Cloud",3,"G","G"]})";
    test::WriteFixtureArchive(PackageArchive(), {{"data/index.json", index}});
    auto store = MakeStore();
    store->Begin(now_);
    ASSERT_TRUE(RunUntil(*store, [&] { return store->IsLoadFinished(); }));
    LogCapture log;
    using Lines = std::vector<std::string>;
    // The order is the reverse of GetCraftingMap, which starts with "L": here both makings of "G"
    // come first, so each line uses things that are base elements or already made.
    EXPECT_EQ(store->TestRecipe("L"),
              (Lines{"B💧 + C🔥 = G♨️", "B💧 + C🔥 = G♨️", "G♨️ + G♨️ = L☁️"}));
    EXPECT_TRUE(log.Contains("G♨️ + G♨️ = L☁️", LogLevel::Info));
    EXPECT_TRUE(store->TestRecipe("B").empty());  // a base element has no parents to print
    EXPECT_TRUE(store->TestRecipe().empty());     // the default key "w" is not in this index
    // "Q" is not in the index, so there is no line to print for it and the result is nullopt.
    EXPECT_EQ(store->PrintCraft({"G", "B", "Q"}), std::nullopt);
}

}  // namespace
}  // namespace el
