#pragma once
// The recipe database behind DataLoader, without the engine: it copies and unpacks the shipped
// archive on the first start, reads the element index, then reads every chunk file in the
// background while the game runs. Tick() on the main thread once a frame moves it along.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "crafting/data/chunk_table.h"
#include "crafting/data/concurrent_containers.h"
#include "crafting/data/index_table.h"
#include "platform/core/thread_pool.h"

namespace el {

// "IsCachedData" and the stamp of the archive that was unpacked, kept by the save store.
class CacheRecord {
public:
    virtual ~CacheRecord() = default;
    virtual bool IsCachedData() = 0;
    virtual std::string CachedStamp() = 0;
    virtual void SaveCached(bool cached, const std::string& stamp) = 0;
};

// The element-name translator, when the game has one; each call tests that it still exists.
struct TranslatorLink {
    std::function<bool()> exists;
    std::function<bool()> isDownloading;
    std::function<void()> init;
};

struct RecipeStoreSettings {
    std::filesystem::path packageArchive;    // data.7z in the app package
    std::filesystem::path persistentFolder;  // the copy, "data/index.json" and "data/chunks/" go here
    unsigned unpackThreads = 0;              // 0: DefaultUnpackThreads()
    double translatorWaitSeconds = 3.0;
    // Called on the loader's thread before each chunk read (tests hold the loop with it).
    std::function<void(std::int32_t)> beforeChunkRead;
};

enum class LoaderStatus { Idle, Copying, Unpacking, Loading, Loaded, Failed };
// What stopped the load, by cause: the player is told to free space only where space can be the
// cause, and to reinstall where the package's own archive is missing or damaged.
enum class LoaderError {
    None,
    ArchiveMissing,  // the package has no archive
    ArchiveDamaged,  // the package's archive is damaged or hostile, or its index is unreadable
    NoSpace,         // the copy or the unpacked files did not fit on the disk
    CopyFailed,      // the copy could not be written
    UnpackFailed,    // the unpacked files could not be written
    IndexFailed,     // the unpacked index could not be read
};

// A pair's result: found, no result (also when its chunk could not be read), or not yet known
// because its chunk is still on the way (ask again next frame).
enum class PairStatus { Found, Miss, Pending };
struct PairLookup {
    PairStatus status = PairStatus::Miss;
    std::string result;
};

// One row of an element's crafting tree; a base element's row has no parents.
struct CraftingElement {
    std::string key;
    std::string r1;
    std::string r2;
    friend bool operator==(const CraftingElement&, const CraftingElement&) = default;
};

class RecipeStore {
public:
    static constexpr std::size_t kCraftingMapLimit = 4096;

    RecipeStore(RecipeStoreSettings settings, CacheRecord& cache, TranslatorLink translator = {});
    ~RecipeStore();
    RecipeStore(const RecipeStore&) = delete;
    RecipeStore& operator=(const RecipeStore&) = delete;

    // Starts loading (InitializeData); now is the unscaled time in seconds.
    void Begin(double now);
    // Once a frame on the main thread.
    void Tick(double now);
    // After a failure: starts again from the top, unpacking afresh.
    void Retry(double now);
    // Stops every worker and waits for them. Also done by the destructor.
    void Shutdown();

    LoaderStatus Status() const { return status_; }
    LoaderError Error() const { return error_; }
    const std::string& ErrorText() const { return errorText_; }
    bool IsLoadFinished() const { return loadingFinished_; }
    bool IsCopyComplete() const { return copyComplete_.load(std::memory_order_acquire); }
    bool HasCachedData() const;
    // Share of the archive's entries unpacked so far; 0 on a start that does not unpack.
    float GetLoadProgress() const;
    // True once every chunk is published or failed.
    bool IsBackgroundComplete() const;

    // Valid once IsLoadFinished().
    const el::IndexTable& IndexTable() const { return *index_; }
    const el::ChunkTable* ChunkTable() const { return chunks_.get(); }

    static std::int32_t GetChunk(std::string_view key);
    // One per core up to 8: each decoder holds a block's dictionary, and more threads add memory
    // faster than speed.
    static unsigned DefaultUnpackThreads();
    // Puts a chunk number on top of the read queue. Numbers outside the index's chunks are ignored.
    void AddOrder(std::int32_t chunk);
    // What item1 with item2 makes. Asks for the chunk once when it is not there yet.
    PairLookup Lookup(std::string_view item1, std::string_view item2);
    std::vector<CraftingElement> GetCraftingMap(std::string_view id) const;
    // Developer check, never run by the game: the crafting tree of `key` from the base elements up,
    // one logged line per row whose parents are both in the index ("B💧 + C🔥 = G♨️"). The lines
    // are returned too.
    std::vector<std::string> TestRecipe(std::string_view key = "w") const;
    // One row as "r1 and its emoji + r2 and its emoji = key and its emoji"; none when a parent (or
    // the element) is not in the index.
    std::optional<std::string> PrintCraft(const CraftingElement& row) const;

    // How often each chunk file was read, and in what order (tests and the bench).
    std::vector<std::int32_t> ReadOrder() const;
    std::size_t PendingLogLines() const { return logQueue_.Size(); }

private:
    enum class Step { None, Copying, Unpacking, Loading, TranslatorWait, Done };

    void StartCopy();
    void StartUnpack();
    void StartIndexLoad(double now);
    void FinishIndexLoad(double now);
    void Preload();
    void AfterLoaded(double now);
    void DeleteZipFile();
    void StartBackgroundLoop();
    void ChunkLoadingBackgroundMode(std::stop_token poolStop);
    // False when the chunk could not be read (it is marked failed).
    bool LoadChunk(std::int32_t n, json::Reader& reader);
    void Fail(LoaderError error, std::string text);
    void JoinWorker();

    std::filesystem::path CopyPath() const { return settings_.persistentFolder / "data.7z"; }
    std::filesystem::path IndexPath() const { return settings_.persistentFolder / "data" / "index.json"; }

    RecipeStoreSettings settings_;
    CacheRecord& cache_;
    TranslatorLink translator_;
    std::string stamp_;  // of the package's archive

    // Main thread only.
    LoaderStatus status_ = LoaderStatus::Idle;
    LoaderError error_ = LoaderError::None;
    std::string errorText_;
    Step step_ = Step::None;
    bool loadingFinished_ = false;
    bool unpackedThisStart_ = false;
    bool reUnpackTried_ = false;
    double startTime_ = 0;
    double indexStartTime_ = 0;
    double translatorWaitEnd_ = 0;
    std::vector<bool> asked_;  // chunks AddOrder'ed by a look-up

    // Written by the copy and unpack thread.
    std::jthread worker_;
    std::atomic<bool> copyComplete_{false};
    std::atomic<bool> copyFailed_{false};
    std::atomic<bool> copyMissing_{false};
    std::atomic<bool> copyNoSpace_{false};
    std::string copyError_;
    std::atomic<int> fileProgress_{0};
    std::atomic<int> fileTotal_{0};
    std::atomic<bool> unpackDone_{false};
    std::atomic<int> unpackResult_{0};

    // Index parse on the pool; handed over through indexDone_.
    std::atomic<bool> indexDone_{false};
    std::unique_ptr<el::IndexTable> parsedIndex_;
    std::string indexError_;
    std::unique_ptr<el::IndexTable> index_;

    // Background loop.
    std::unique_ptr<el::ChunkTable> chunks_;
    ConcurrentStack<std::int32_t> loadOrderStack_;
    std::unique_ptr<std::atomic<bool>[]> loadMarks_;
    std::counting_semaphore<2> semaphore_{2};
    ConcurrentQueue<std::string> logQueue_;
    std::stop_source cts_;
    std::atomic<bool> loopRunning_{false};
    std::atomic<bool> repairFromPackage_{false};  // the chunk files came from an earlier start
    mutable std::mutex readOrderMutex_;
    std::vector<std::int32_t> readOrder_;

    ThreadPool pool_{2};
};

}  // namespace el
