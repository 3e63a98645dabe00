// Sections, each marked "// == Name ==":
//   Helpers; Lifetime and state; Copy and unpack; Index load; Frame tick;
//   After the index: preload, hand-off, delete; Background loop and chunk reads; Look-ups and crafting tree.
#include "crafting/data/recipe_store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>

#include "platform/archive/archive_stamp.h"
#include "platform/archive/seven_zip_extractor.h"
#include "platform/core/log.h"
#include "platform/json/heap.h"

namespace el {
namespace fs = std::filesystem;

namespace {

// == Helpers ==
std::string Seconds(double seconds) {
    // A stream with default settings keeps six significant digits, so 12.345678 is logged as
    // 12.3457.
    std::ostringstream out;
    out << seconds;
    return out.str();
}

// Copies through a temporary name so a half-written copy is never taken for the archive.
bool CopyArchive(const fs::path& from, const fs::path& to, std::string& error, bool& noSpace) {
    // A folder that already exists is no error here. A failure leaves noSpace as the caller set
    // it, so it is reported as a plain copy failure.
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The temporary file sits beside the target, so the rename stays inside one folder and needs
    // no second copy. A leftover from a broken-off run is simply overwritten.
    const fs::path temporary = fs::path(to).concat(".part");
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(temporary, to, ec);
    if (ec) {
        error = ec.message();
        // A file too large for the file system and an exceeded quota count as lack of space too.
        // The quota code is compared by raw value because std::errc has no name for it.
        noSpace =
            ec == std::errc::no_space_on_device || ec == std::errc::file_too_large || ec.value() == EDQUOT;
        // This reuses ec, so the message and noSpace have to be taken from it before this line.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

// == Lifetime and state ==
RecipeStore::RecipeStore(RecipeStoreSettings settings, CacheRecord& cache, TranslatorLink translator)
    : settings_(std::move(settings)),
      cache_(cache),
      translator_(std::move(translator)),
      stamp_(ArchiveStamp(settings_.packageArchive)) {
    json::KeepHeapCompact();
}

RecipeStore::~RecipeStore() {
    Shutdown();
}

// The stop is requested first, so that the chunk loop leaves after the chunk in hand instead of
// working through the whole stack. The worker and the pool tasks use this object, so they must end
// before its members go.
void RecipeStore::Shutdown() {
    cts_.request_stop();
    JoinWorker();
    pool_.Shutdown();
}

// Does nothing when no worker was started or it is already joined. Otherwise it blocks the caller:
// unpacking is handed the stop token, but the copy ignores it, so a join during a copy waits for
// the whole file.
void RecipeStore::JoinWorker() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

// Cached data of an older archive counts as none: it is unpacked again.
bool RecipeStore::HasCachedData() const {
    // An empty stamp for the present archive never counts as a match, whatever the cache holds.
    return cache_.IsCachedData() && !stamp_.empty() && cache_.CachedStamp() == stamp_;
}

// The total stays 0 until the unpack worker has counted the archive's entries, and the check keeps
// that from being a division by zero. With 30 of 120 entries done the result is 0.25. A start from
// cached data unpacks nothing and stays at 0.
float RecipeStore::GetLoadProgress() const {
    const int total = fileTotal_.load(std::memory_order_acquire);
    if (total <= 0)
        return 0.0f;
    return static_cast<float>(fileProgress_.load(std::memory_order_relaxed)) / static_cast<float>(total);
}

// Complete means that no chunk is still waiting, not that all were read: a failed chunk counts as
// settled. Before Preload makes the table the answer is false; with a table of no chunks it is
// true.
bool RecipeStore::IsBackgroundComplete() const {
    if (!chunks_)
        return false;
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(chunks_->Count()); ++n) {
        if (chunks_->State(n) == ChunkState::Waiting)
            return false;
    }
    return true;
}

unsigned RecipeStore::DefaultUnpackThreads() {
    constexpr unsigned kMaxUnpackThreads = 8;
    // hardware_concurrency may return 0 when the count is unknown, and the lower bound turns that
    // into 1. A machine with 16 threads gets 8.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxUnpackThreads);
}

std::int32_t RecipeStore::GetChunk(std::string_view key) {
    // The el:: is needed: without it the name would find this member and call itself forever.
    return el::GetChunk(key);
}

void RecipeStore::Fail(LoaderError error, std::string text) {
    // Step::None makes Tick idle and lets Begin pass its guard again, while the Failed status is
    // what Retry and Lookup test. Join the worker before calling this if it may still be running.
    status_ = LoaderStatus::Failed;
    error_ = error;
    errorText_ = std::move(text);
    step_ = Step::None;
    Log::Error(errorText_);
}

void RecipeStore::Begin(double now) {
    // A second call during a load, or after a finished one, changes nothing.
    if (step_ != Step::None || loadingFinished_)
        return;
    fileProgress_.store(0);
    fileTotal_.store(0);
    error_ = LoaderError::None;
    errorText_.clear();
    // Unpacked data with a matching stamp skips both copy and unpack and goes straight to the
    // index.
    if (HasCachedData()) {
        cache_.SaveCached(true, stamp_);
        StartIndexLoad(now);
        return;
    }
    StartCopy();
}

void RecipeStore::Retry(double now) {
    if (status_ != LoaderStatus::Failed)
        return;
    // The old worker must be gone before the state it might write is set up anew.
    JoinWorker();
    reUnpackTried_ = false;
    // The stamp is read again because the package may have been replaced since the constructor
    // ran. The cleared cache mark then sends Begin through a full copy and unpack.
    stamp_ = ArchiveStamp(settings_.packageArchive);
    cache_.SaveCached(false, "");
    status_ = LoaderStatus::Idle;
    Begin(now);
}

// == Copy and unpack ==
void RecipeStore::StartCopy() {
    // The join comes before the flags are cleared; otherwise a worker still finishing could set
    // one of them again for the new copy.
    JoinWorker();
    status_ = LoaderStatus::Copying;
    step_ = Step::Copying;
    // This has two later effects: a bad index is not unpacked a second time, and AfterLoaded turns
    // off the repair of single chunks.
    unpackedThisStart_ = true;
    copyComplete_.store(false);
    copyFailed_.store(false);
    copyMissing_.store(false);
    copyNoSpace_.store(false);
    Log::Info("Copying File...");
    // The worker writes the plain copyError_ and the relaxed flags first and then sets copyFailed_
    // or copyComplete_ with release. Tick reads that last flag with acquire, which makes the
    // earlier writes visible to it. Keep this order.
    worker_ = std::jthread([this](std::stop_token) {
        std::string error;
        bool noSpace = false;
        if (!fs::is_regular_file(settings_.packageArchive)) {
            copyError_ = "no archive at " + settings_.packageArchive.string();
            copyMissing_.store(true, std::memory_order_relaxed);
            copyFailed_.store(true, std::memory_order_release);
        } else if (!CopyArchive(settings_.packageArchive, CopyPath(), error, noSpace)) {
            copyError_ = error;
            copyNoSpace_.store(noSpace, std::memory_order_relaxed);
            copyFailed_.store(true, std::memory_order_release);
        } else {
            copyComplete_.store(true, std::memory_order_release);
        }
    });
}

void RecipeStore::StartUnpack() {
    JoinWorker();
    Log::Info("Copying File Complete");
    Log::Info(settings_.persistentFolder.string());
    status_ = LoaderStatus::Unpacking;
    step_ = Step::Unpacking;
    unpackDone_.store(false);
    worker_ = std::jthread([this](std::stop_token stop) {
        // The total is stored before extraction starts, so GetLoadProgress has a divisor by the
        // time fileProgress_ moves.
        fileTotal_.store(CountArchiveEntries(CopyPath()), std::memory_order_release);
        ExtractOptions options;
        // A setting of 0 means the number of threads is chosen from the machine.
        options.threads = settings_.unpackThreads ? settings_.unpackThreads : DefaultUnpackThreads();
        options.stop = stop;
        const ExtractResult result =
            ExtractArchive(CopyPath(), settings_.persistentFolder, fileProgress_, options);
        if (result == ExtractResult::Ok)
            std::puts("Multithreaded 7z decompression: ok");
        // The result goes in before unpackDone_, whose release store is what lets Tick read it.
        unpackResult_.store(static_cast<int>(result), std::memory_order_relaxed);
        unpackDone_.store(true, std::memory_order_release);
    });
}

// == Index load ==
void RecipeStore::StartIndexLoad(double now) {
    // "Loading all complete" counts from here: the data is unpacked and marked cached.
    startTime_ = now;
    indexStartTime_ = now;
    status_ = LoaderStatus::Loading;
    step_ = Step::Loading;
    indexDone_.store(false);
    // The task hands over parsedIndex_ or indexError_, both without a lock. The frame side must
    // leave them alone until it has seen indexDone_.
    pool_.Submit([this](std::stop_token) {
        std::string error;
        if (auto table = IndexTable::Load(IndexPath(), &error)) {
            parsedIndex_ = std::make_unique<el::IndexTable>(std::move(*table));
        } else {
            indexError_ = error;
        }
        json::ReturnFreeMemory();  // the parsers' buffers
        indexDone_.store(true, std::memory_order_release);
    });
}

// == Frame tick ==
void RecipeStore::Tick(double now) {
    // The background loop's lines are taken off one a frame and go no further.
    logQueue_.TryDequeue();

    // Each call looks at the present step once and never waits for unfinished work; the flags set
    // by the workers move the load on. The usual path is Copying, Unpacking, Loading, perhaps
    // TranslatorWait, then Done.
    switch (step_) {
        case Step::Copying:
            if (copyFailed_.load(std::memory_order_acquire)) {
                JoinWorker();
                const LoaderError why =
                    copyMissing_.load(std::memory_order_relaxed)   ? LoaderError::ArchiveMissing
                    : copyNoSpace_.load(std::memory_order_relaxed) ? LoaderError::NoSpace
                                                                   : LoaderError::CopyFailed;
                Fail(why, "Error while copying file: " + copyError_);
            } else if (copyComplete_.load(std::memory_order_acquire)) {
                StartUnpack();
            }
            break;
        case Step::Unpacking:
            if (unpackDone_.load(std::memory_order_acquire)) {
                JoinWorker();
                const auto result = static_cast<ExtractResult>(unpackResult_.load());
                std::error_code ec;
                if (result != ExtractResult::Ok) {
                    // The folder may now hold a partly written set of files, so the mark is
                    // cleared and the next start unpacks again.
                    cache_.SaveCached(false, "");
                    // Only a failed write can be the disk's fault; the rest is the archive's.
                    const bool disk =
                        result == ExtractResult::WriteFailed || result == ExtractResult::Stopped;
                    Fail(result == ExtractResult::NoSpace ? LoaderError::NoSpace
                         : disk                           ? LoaderError::UnpackFailed
                                                          : LoaderError::ArchiveDamaged,
                         "Recipe archive could not be unpacked: " + std::string(ToString(result)));
                } else if (!fs::is_regular_file(IndexPath(), ec)) {
                    cache_.SaveCached(false, "");
                    Fail(LoaderError::ArchiveDamaged, "Recipe archive has no index: " + IndexPath().string());
                } else {
                    // The stamp is saved only after extraction succeeded and the index file is in
                    // place. Saving it earlier would let a run that was cut off pass its
                    // half-filled folder on as cached data.
                    cache_.SaveCached(true, stamp_);
                    StartIndexLoad(now);
                }
            }
            break;
        case Step::Loading:
            if (indexDone_.load(std::memory_order_acquire))
                FinishIndexLoad(now);
            break;
        case Step::TranslatorWait:
            // Only the clock ends this wait; whether the download is still running is not asked
            // again.
            if (now >= translatorWaitEnd_)
                AfterLoaded(now);
            break;
        case Step::None:
        case Step::Done:
            break;
    }
}

// == After the index: preload, hand-off, delete ==
void RecipeStore::FinishIndexLoad(double now) {
    // No table means the load failed and indexError_ holds the reason.
    if (!parsedIndex_) {
        const std::string why = indexError_;
        indexError_.clear();
        // Only files from an earlier run get the second unpack. StartCopy sets unpackedThisStart_,
        // so the new attempt cannot come back through here and loop.
        if (!unpackedThisStart_ && !reUnpackTried_) {
            // The unpacked files went bad since: unpack them once more from the package.
            reUnpackTried_ = true;
            Log::Error("Recipe index could not be loaded, unpacking again: " + why);
            cache_.SaveCached(false, "");
            StartCopy();
            return;
        }
        cache_.SaveCached(false, "");
        // Freshly unpacked and checked against the archive's checksums: the package's own index is
        // bad unless the file could not even be read back.
        std::error_code ec;
        const bool readable = fs::is_regular_file(IndexPath(), ec) && std::ifstream(IndexPath()).good();
        Fail(readable ? LoaderError::ArchiveDamaged : LoaderError::IndexFailed,
             "Recipe index could not be loaded: " + why);
        return;
    }
    // Preload reads the last chunk number from index_, so the move has to come first.
    index_ = std::move(parsedIndex_);
    Log::Info("Loading Index Complete: " + Seconds(now - indexStartTime_));
    Preload();
    // Set after Preload, because from here on Lookup uses chunks_ and asked_ without a null check.
    // During a translator wait look-ups already work, but chunks they ask for stay on the stack
    // until AfterLoaded starts the loop.
    loadingFinished_ = true;
    status_ = LoaderStatus::Loaded;
    if (translator_.exists && translator_.exists() && translator_.isDownloading &&
        translator_.isDownloading()) {
        step_ = Step::TranslatorWait;
        translatorWaitEnd_ = now + settings_.translatorWaitSeconds;
        return;
    }
    AfterLoaded(now);
}

void RecipeStore::Preload() {
    const auto started = std::chrono::steady_clock::now();
    // The highest number plus one: a last chunk of 1657 gives 1658 slots, and an empty index gives
    // -1 + 1 = 0.
    const std::size_t count = static_cast<std::size_t>(index_->LastChunk() + 1);
    chunks_ = std::make_unique<el::ChunkTable>(count);
    loadMarks_ = std::make_unique<std::atomic<bool>[]>(count);
    asked_.assign(count, false);
    // Pushed from the top down so that chunk 0 is popped first: with three chunks the pushes are
    // 2, 1, 0 and the reads 0, 1, 2. Testing before the decrement ends the loop at 0 although k is
    // unsigned.
    for (std::size_t k = count; k-- > 0;) {
        loadMarks_[k].store(false, std::memory_order_relaxed);
        loadOrderStack_.Push(static_cast<std::int32_t>(k));
    }
    Log::Info("Loading chunk complete: " +
              Seconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()));
}

void RecipeStore::AfterLoaded(double now) {
    step_ = Step::Done;
    if (translator_.exists && translator_.exists() && translator_.init)
        translator_.init();
    // Only the working copy goes. Chunk repairs read from the package archive, so they still work
    // afterwards.
    DeleteZipFile();
    // Must be set before the loop starts, since LoadChunk reads it to decide whether a bad file
    // may be unpacked again.
    repairFromPackage_.store(!unpackedThisStart_, std::memory_order_relaxed);
    StartBackgroundLoop();
    Log::Info("Loading all complete: " + Seconds(now - startTime_));
}

void RecipeStore::DeleteZipFile() {
    std::error_code ec;
    // A start from cached data made no copy, so finding none is normal.
    if (!fs::exists(CopyPath(), ec)) {
        Log::Info("File data.7z not exit!");
        return;
    }
    if (fs::remove(CopyPath(), ec) && !ec) {
        Log::Info("Delete file data.7z complete!");
    } else {
        Log::Info("Delete file data.7z failed: " + ec.message());
    }
}

// == Background loop and chunk reads ==
void RecipeStore::StartBackgroundLoop() {
    if (cts_.stop_requested())
        return;
    // Set before the task is submitted: the task clears it on leaving, and a quick finish could
    // otherwise be overwritten with true.
    loopRunning_.store(true);
    pool_.Submit([this](std::stop_token poolStop) { ChunkLoadingBackgroundMode(poolStop); });
}

void RecipeStore::ChunkLoadingBackgroundMode(std::stop_token poolStop) {
    json::Reader reader;
    const std::stop_token stop = cts_.get_token();
    // Two sources can end the loop, the store's own stop and the pool's. Both are looked at only
    // between chunks, so a read in progress is finished first.
    while (!stop.stop_requested() && !poolStop.stop_requested()) {
        // The newest entry comes off first, so a chunk asked for by Lookup overtakes the preload
        // order. Preload pushed every chunk, so an empty stack means each has been tried and the
        // loop can end.
        const auto k = loadOrderStack_.TryPop();
        if (!k)
            break;
        if (!chunks_->InRange(*k) ||
            loadMarks_[static_cast<std::size_t>(*k)].load(std::memory_order_relaxed)) {
            continue;
        }
        // A chunk that was moved ahead is still on the stack at its old place. When that entry
        // comes up, LoadChunk finds it published and returns at once.
        if (LoadChunk(*k, reader))
            logQueue_.Enqueue("Load background chunk success " + std::to_string(*k));
    }
    if (stop.stop_requested())
        std::puts("Chunk loading cancelled");
    json::ReturnFreeMemory();  // what reading 1,658 files left behind
    loopRunning_.store(false);
}

bool RecipeStore::LoadChunk(std::int32_t n, json::Reader& reader) {
    // Holds one place of the semaphore for the whole read and repair, and gives it back on every
    // return path. This limits how many chunks are read at the same time.
    struct Slot {
        std::counting_semaphore<2>& s;
        explicit Slot(std::counting_semaphore<2>& sem) : s(sem) { s.acquire(); }
        ~Slot() { s.release(); }
    } slot(semaphore_);

    // Tested after the semaphore is acquired, so a chunk published during the wait is not read
    // twice.
    if (chunks_->Find(n))
        return true;  // already published: costs nothing
    if (settings_.beforeChunkRead)
        settings_.beforeChunkRead(n);
    {
        // ReadOrder may copy the list from another thread. Attempts are recorded before the file
        // is opened, so failed ones appear too.
        std::lock_guard lock(readOrderMutex_);
        readOrder_.push_back(n);
    }
    const std::string name = ChunkTable::Name(n);
    // The same relative name serves as the path below the persistent folder and as the entry to
    // extract from the package.
    const std::string entry = "data/chunks/" + name + ".json";
    const fs::path path = settings_.persistentFolder / entry;
    std::string error;
    // At most two passes: the second runs only after a successful unpack, and repaired then stops
    // a third.
    for (bool repaired = false;; repaired = true) {
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            // Not every chunk number has a file: no recipe may fall into it.
            error = name + " does not exist";
            break;
        }
        if (const auto text = json::PaddedText::ReadFile(path); !text) {
            error = name + " could not be read";
        } else if (auto chunk = Chunk::Parse(*text, reader, &error)) {
            // The table takes ownership of the chunk, and look-ups can find it from here on.
            chunks_->Publish(n, std::make_unique<const Chunk>(std::move(*chunk)));
            if (repaired)
                Log::Info("Recipe chunk unpacked again: " + name);
            return true;
        } else {
            error = name + " is damaged: " + error;
        }
        // A cached file that went bad is unpacked once more from the package, like a damaged index;
        // one unpacked from the package this very start would only come out the same.
        if (repaired || !repairFromPackage_.load(std::memory_order_relaxed))
            break;
        Log::Error("Recipe chunk could not be loaded, unpacking it again: " + error);
        // Only this one entry is extracted, and from the package, because AfterLoaded has deleted
        // the copy.
        const ExtractResult result =
            ExtractEntries(settings_.packageArchive, settings_.persistentFolder, {entry});
        if (result != ExtractResult::Ok) {
            error = name + " could not be unpacked again: " + std::string(ToString(result));
            break;
        }
    }
    // A lost chunk costs only its own recipes: later chunks still load and its look-ups miss.
    chunks_->MarkFailed(n);
    Log::Error("Recipe chunk could not be loaded: " + error);
    return false;
}

// == Look-ups and crafting tree ==
void RecipeStore::AddOrder(std::int32_t chunk) {
    // Requests before Preload, or for numbers outside the table, are dropped without a message.
    if (!chunks_ || !chunks_->InRange(chunk))
        return;
    loadOrderStack_.Push(chunk);
}

PairLookup RecipeStore::Lookup(std::string_view item1, std::string_view item2) {
    if (!loadingFinished_)  // a store that failed cannot answer until a retry: a miss, not a wait
        return {status_ == LoaderStatus::Failed ? PairStatus::Miss : PairStatus::Pending, {}};
    const auto k1 = ElementKey::Parse(item1);
    const auto k2 = ElementKey::Parse(item2);
    // The first item alone picks the chunk, so the order of the two arguments matters here.
    const std::int32_t n = GetChunk(item1);
    if (!k1 || !k2 || !chunks_->InRange(n))
        return {PairStatus::Miss, {}};
    if (const Chunk* chunk = chunks_->Find(n)) {
        const auto result = chunk->Lookup(*k1, *k2);
        if (!result)
            return {PairStatus::Miss, {}};
        return {PairStatus::Found, result->Text()};
    }
    // Without this test a look-up into a lost chunk would stay Pending forever.
    if (chunks_->State(n) == ChunkState::Failed)
        return {PairStatus::Miss, {}};
    // A caller may repeat a pending look-up many times; the mark keeps each chunk to one push.
    // asked_ has no lock, so look-ups must not run on several threads at once.
    if (!asked_[static_cast<std::size_t>(n)]) {
        asked_[static_cast<std::size_t>(n)] = true;
        AddOrder(n);
    }
    // Nothing waits here: the caller asks again later and gets Found or Miss once the chunk is
    // published or has failed.
    return {PairStatus::Pending, {}};
}

std::vector<CraftingElement> RecipeStore::GetCraftingMap(std::string_view id) const {
    std::vector<CraftingElement> rows;
    if (!index_)
        return rows;
    const auto element = index_->Find(id);
    if (!element)
        return rows;
    // A base element has no recipe, so it gets a single row without ingredients.
    if (element->IsBase()) {
        rows.push_back({std::string(id), "", ""});
        return rows;
    }
    // True for elements that have a recipe of their own to list: a known cost of 2 or more. Base
    // elements, those without a cost and keys not in the index appear only as ingredients.
    auto expands = [&](ElementKey key) {
        const auto e = index_->Find(key);
        return e && e->cost && *e->cost >= 2;
    };
    // Shared ancestors are listed once per path; the limit keeps a deep tree from growing without end.
    std::deque<ElementKey> queue{element->key};
    // Breadth first, with the asked element in the first row. If it is made from a base element A
    // and a crafted element B, the rows are the element and then B; A gets none.
    while (!queue.empty()) {
        if (rows.size() >= kCraftingMapLimit) {
            Log::Warning("Crafting tree cut short at rows: " + std::to_string(rows.size()));
            break;
        }
        const ElementKey k = queue.front();
        queue.pop_front();
        const auto e = index_->Find(k);
        if (!e)
            continue;
        rows.push_back({k.Text(), e->r1.Text(), e->r2.Text()});
        if (expands(e->r1))
            queue.push_back(e->r1);
        if (expands(e->r2))
            queue.push_back(e->r2);
    }
    return rows;
}

std::optional<std::string> RecipeStore::PrintCraft(const CraftingElement& row) const {
    if (!index_)
        return std::nullopt;
    // All three keys must be in the index, or there is no line. Each key is followed directly by
    // its emoji, in the form "r1 + r2 = key".
    const auto element = index_->Find(row.key);
    const auto r1 = index_->Find(row.r1);
    const auto r2 = index_->Find(row.r2);
    if (!element || !r1 || !r2)
        return std::nullopt;
    return row.r1 + std::string(r1->emoji) + " + " + row.r2 + std::string(r2->emoji) + " = " + row.key +
           std::string(element->emoji);
}

std::vector<std::string> RecipeStore::TestRecipe(std::string_view key) const {
    std::vector<std::string> lines;
    std::vector<CraftingElement> rows = GetCraftingMap(key);
    if (rows.empty()) {
        // The view need not end in a zero byte, so its length is passed to printf, which takes it
        // as an int.
        std::printf("Recipe check: no element %.*s\n", static_cast<int>(key.size()), key.data());
        return lines;
    }
    // The map starts at the result. Reversed, the recipe of each crafted ingredient comes before
    // the row that uses it, as one would craft them; rows that cannot be printed are left out.
    std::reverse(rows.begin(), rows.end());
    for (const auto& row : rows) {
        if (auto line = PrintCraft(row)) {
            Log::Info(*line);
            lines.push_back(std::move(*line));
        }
    }
    return lines;
}

std::vector<std::int32_t> RecipeStore::ReadOrder() const {
    // The copy is made under the lock, so the caller's list does not change while chunks are still
    // being read.
    std::lock_guard lock(readOrderMutex_);
    return readOrder_;
}

}  // namespace el
