// The first-start pipeline on the full shipped archive: unpack (next to `7zz x` on the same
// archive), index parse, every chunk in memory, look-ups of chunks not yet loaded, peak memory.
//   el_first_start_bench [ARCHIVE]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "crafting/data/recipe_store.h"
#include "platform/archive/archive_stamp.h"
#include "platform/archive/seven_zip_extractor.h"
#include "platform/core/log.h"
#include "platform/json/heap.h"
#include "tests/crafting/data/memory_cache.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A memory figure of /proc/self/status ("VmHWM" peak, "VmRSS" now), in MB (Linux).
double StatusMb(const char* field) {
    // Gives 0 when the status file cannot be opened, as on systems without /proc, and also when no
    // line carries the field, so a 0 in the report means "not known".
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        // The prefix test alone would accept a longer field name. The colon that sscanf demands
        // directly after the prefix rules that out, and the blank in the format skips the padding
        // before the number. A line with 204800 kB ends up as 200 MB.
        if (std::strncmp(line, field, n) == 0 && std::sscanf(line + n, ": %lf kB", &kb) == 1)
            break;
    }
    std::fclose(f);
    return kb / 1024.0;
}
// A high-water mark: it does not fall when memory is released, so each reading covers everything
// the process did before it.
double PeakMb() {
    return StatusMb("VmHWM");
}
// The current figure, which can fall between two phases. Read beside PeakMb it shows how much of a
// peak was only passing.
double ResidentMb() {
    return StatusMb("VmRSS");
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy, so the caller's samples keep their order. The vector must not be empty. With
// the five unpack times it picks index 2, with the nine parse times index 4.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Takes index p * size, rounded down and held to the last element. For 50 samples, p = 0.5 picks
// index 25 and p = 0.99 gives 49.5, so index 49, the largest value.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

using el::test::MemoryCache;

// Travels from the child process to the parent as raw bytes through a pipe, so it must stay a
// plain block of numbers. A string, vector or pointer in here would arrive as an address that
// means nothing in the parent. The zeros also matter: RunFirstStart reads 0 in unpackMs and
// untilLoadedMs as "not recorded yet".
struct PipelineFigures {
    double untilLoadedMs = 0;
    double untilAllChunksMs = 0;
    double unpackMs = 0;
    std::size_t indexBytes = 0;
    std::size_t chunkBytes = 0;
    std::size_t published = 0;
    double peakAfterUnpackMb = 0;
    double peakAfterIndexMb = 0;
    double residentAfterUnpackMb = 0;
    double residentAfterIndexMb = 0;
    double residentAtEndMb = 0;
    double residentAtStartMb = 0;
};

// One first start, as the game runs it: frames of 1/60 s on this thread, workers behind.
PipelineFigures RunFirstStart(const fs::path& archive, const fs::path& folder) {
    MemoryCache cache;
    el::RecipeStoreSettings settings;
    settings.packageArchive = archive;
    settings.persistentFolder = folder;
    el::RecipeStore store(settings, cache);
    PipelineFigures f;
    // Read after the store is constructed but before Begin, so the later figures can be compared
    // with a process that has not loaded anything.
    f.residentAtStartMb = ResidentMb();
    const auto start = Clock::now();
    // Game time, kept apart from the wall clock: it moves 1/60 s per turn however long the turn
    // really took. The loop sleeps only 200 microseconds, so it polls far more often than a 60 Hz
    // game would. The reported times come from Clock alone.
    double now = 0;
    store.Begin(now);
    bool sawUnpack = false;
    // Both conditions are needed: the load counts as finished once the store says so, while chunks
    // may still be arriving in the background.
    while (!store.IsLoadFinished() || !store.IsBackgroundComplete()) {
        // Ends the whole child process. The parent notices through the missing figures and the
        // exit status.
        if (store.Status() == el::LoaderStatus::Failed) {
            std::fprintf(stderr, "Pipeline failed: %s\n", store.ErrorText().c_str());
            std::exit(1);
        }
        if (store.Status() == el::LoaderStatus::Unpacking)
            sawUnpack = true;
        // The unpack has ended when Loading is seen after Unpacking. Without sawUnpack, a start
        // that goes to Loading with no unpack would be given a false unpack time. The test for 0
        // keeps the first such turn and ignores the later ones.
        if (sawUnpack && f.unpackMs == 0 && store.Status() == el::LoaderStatus::Loading) {
            f.unpackMs = Ms(Clock::now() - start);
            f.peakAfterUnpackMb = PeakMb();
            f.residentAfterUnpackMb = ResidentMb();
        }
        if (store.IsLoadFinished() && f.untilLoadedMs == 0) {
            f.untilLoadedMs = Ms(Clock::now() - start);
            f.peakAfterIndexMb = PeakMb();
            f.residentAfterIndexMb = ResidentMb();
        }
        now += 1.0 / 60.0;
        store.Tick(now);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    f.untilAllChunksMs = Ms(Clock::now() - start);
    f.residentAtEndMb = ResidentMb();
    f.indexBytes = store.IndexTable().MemoryBytes();
    f.chunkBytes = store.ChunkTable()->MemoryBytes();
    f.published = store.ChunkTable()->PublishedCount();
    return f;
}

// Look-ups of chunks that are not loaded yet, on cached starts while the background loop runs:
// time from the first ask (which pushes the chunk on top) to the answer.
std::vector<double> MeasureColdLookups(const fs::path& archive, const fs::path& folder, int starts) {
    // One list over all the starts. Its length varies from run to run, because each start yields
    // samples only for as long as its background loop is still busy.
    std::vector<double> samples;
    // The fixed seed repeats the same sequence of draws on every run. Which of them become samples
    // still depends on how far the background loop has got.
    std::mt19937 rng(42);
    for (int s = 0; s < starts; ++s) {
        // The cache claims an earlier start with this very archive, so `folder` must be the one
        // that a finished RunFirstStart has filled. Cache and store are new in every round, so
        // chunks held by the last store do not carry over.
        MemoryCache cache;
        cache.cached = true;
        cache.stamp = el::ArchiveStamp(archive);
        el::RecipeStoreSettings settings;
        settings.packageArchive = archive;
        settings.persistentFolder = folder;
        el::RecipeStore store(settings, cache);
        double now = 0;
        store.Begin(now);
        while (!store.IsLoadFinished()) {
            now += 1.0 / 60.0;
            store.Tick(now);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto& index = store.IndexTable();
        while (!store.IsBackgroundComplete()) {
            // A pair from the far end of the index, whose chunk comes last in the queue.
            const std::size_t at = index.Count() - 1 - rng() % (index.Count() / 4);
            // The position is drawn from the last quarter: with 1000 entries it lies between 750
            // and 999. The index needs at least four entries, since Count() / 4 is the divisor.
            const auto element = index.At(at);
            const std::int32_t chunk = element.key.Chunk();
            // A chunk already in memory would answer at once and pull the figures down, so another
            // entry is drawn.
            if (store.ChunkTable()->Find(chunk))
                continue;
            const std::string a = element.key.Text();
            // An entry with an empty r1 is paired with itself. Whether the pair has a result does
            // not matter here: the wait below ends on any status other than Pending.
            const std::string b = element.r1.Text().empty() ? a : element.r1.Text();
            const auto asked = Clock::now();
            // Tick is not called while waiting, so the sample holds the time of the background
            // work and not of a frame. The poll interval makes each wait at least 50 microseconds
            // long.
            while (store.Lookup(a, b).status == el::PairStatus::Pending) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            samples.push_back(Ms(Clock::now() - asked));
            now += 1.0 / 60.0;
            store.Tick(now);
        }
    }
    return samples;
}

// Adds up the file lengths, not the disk blocks they take, through all subfolders. The folder must
// exist, as the iterator throws otherwise; main calls this only once the child has succeeded.
std::size_t FolderBytes(const fs::path& folder) {
    std::size_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file())
            total += static_cast<std::size_t>(e.file_size());
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path archive = argc > 1 ? fs::path(argv[1]) : fs::path(EL_PACKAGE_DIR) / "data" / "data.7z";
    if (!fs::is_regular_file(archive)) {
        std::fprintf(stderr, "No recipe archive at %s (build with EL_BUILD_DATA=ON)\n", archive.c_str());
        return 1;
    }
    // Set before the fork, so the child inherits it and its log lines stay out of the report too.
    el::Log::SetConsoleEnabled(false);
    el::json::KeepHeapCompact();  // as the recipe store sets it, so the parse runs as in the game
    // The process id in the name keeps two benches running at the same time out of each other's
    // files.
    const fs::path work = fs::temp_directory_path() / ("el-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::printf("Archive: %s (%.1f MB), %d entries, %u cores\n", archive.c_str(),
                static_cast<double>(fs::file_size(archive)) / 1e6, el::CountArchiveEntries(archive),
                std::thread::hardware_concurrency());

    // 1. The whole first start in a child process of its own, so its peak memory is its own.
    int pipe_[2];
    if (pipe(pipe_) != 0)
        return 1;
    // Forked before the measurements further down, so their memory is not part of what the child
    // starts with. A fork carries over only the calling thread, which is why the store and its
    // workers are created inside the child.
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_[0]);
        const PipelineFigures f = RunFirstStart(archive, work / "first");
        // The struct is far smaller than a pipe's buffer, so the write completes in one piece even
        // while the parent is not reading yet.
        if (write(pipe_[1], &f, sizeof f) != sizeof f)
            _exit(1);
        // Unlike exit, _exit does not flush the stdio buffers copied from the parent. Otherwise
        // the archive line printed above could appear twice when the output goes to a file.
        _exit(0);
    }
    // The parent must give up its own write end before reading. A read reports end of file only
    // when every write end is closed, so a child that died early would leave the parent waiting
    // forever.
    close(pipe_[1]);
    PipelineFigures first;
    const bool got = read(pipe_[0], &first, sizeof first) == sizeof first;
    close(pipe_[0]);
    int status = 0;
    rusage usage{};
    // Reaps the child and returns the resource use of that one process, which getrusage on the
    // parent would not show.
    wait4(child, &status, 0, &usage);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "First-start run failed\n");
        return 1;
    }
    const std::size_t jsonBytes = FolderBytes(work / "first" / "data");
    // Linux reports ru_maxrss in kB, so this is MB in the same unit as StatusMb.
    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;

    // 2. Unpack alone, against `7zz x` on the same archive (best of five each), on as many threads
    // as the first start uses.
    const unsigned unpackThreads = el::RecipeStore::DefaultUnpackThreads();
    std::vector<double> ours;
    std::vector<double> theirs;
    // The two extractors take turns, so a change in machine load or in the file cache during the
    // run touches both.
    for (int i = 0; i < 5; ++i) {
        // Deleted before the clock starts: each round writes into an absent folder, and the
        // removal is not counted.
        fs::remove_all(work / "unpack");
        std::atomic<int> progress{0};
        const auto t0 = Clock::now();
        const auto result =
            el::ExtractArchive(archive, work / "unpack", progress, {.threads = unpackThreads});
        ours.push_back(Ms(Clock::now() - t0));
        if (result != el::ExtractResult::Ok)
            return 1;

        fs::remove_all(work / "7zz");
        // The switches answer every question with yes and silence the output and progress. The
        // time below includes starting the shell and the process, as std::system runs both.
        const std::string command =
            "7zz x -y -bso0 -bsp0 -o'" + (work / "7zz").string() + "' '" + archive.string() + "'";
        const auto t1 = Clock::now();
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "7zz failed (is Debian's 7zip installed?)\n");
            return 1;
        }
        theirs.push_back(Ms(Clock::now() - t1));
    }
    std::atomic<int> progressOne{0};
    fs::remove_all(work / "one");
    // Run once, so this figure is printed as it is, without a best or a median.
    const auto t2 = Clock::now();
    el::ExtractArchive(archive, work / "one", progressOne, {.threads = 1});
    const double oneThread = Ms(Clock::now() - t2);

    // 3. Index parse: read and parse the 165,741 entries as the loader does (median of nine).
    std::vector<double> parses;
    std::size_t count = 0;
    for (int i = 0; i < 9; ++i) {
        const auto t0 = Clock::now();
        // Reads what the last round of the unpack loop left behind, so this step has to follow it.
        // The table is destroyed after its time is taken, which keeps the release out of the
        // figure.
        const auto table = el::IndexTable::Load(work / "unpack/data/index.json");
        parses.push_back(Ms(Clock::now() - t0));
        count = table ? table->Count() : 0;
    }

    // 4. Look-ups of chunks not yet loaded while the background loop runs.
    const auto samples = MeasureColdLookups(archive, work / "first", 8);

    const double best = *std::min_element(ours.begin(), ours.end());
    const double bestTheirs = *std::min_element(theirs.begin(), theirs.end());
    std::printf("Unpack (libarchive, %u threads): best %.1f ms, median %.1f ms; one thread %.1f ms\n",
                unpackThreads, best, Median(ours), oneThread);
    std::printf("Unpack (7zz x):                  best %.1f ms, median %.1f ms\n", bestTheirs,
                Median(theirs));
    // Below 1 the extractor here is the faster one: 300 ms against 400 ms prints 0.75.
    std::printf("Unpack ratio ours/7zz (best):    %.2f (target <= 1.0)\n", best / bestTheirs);
    std::printf("Index parse, %zu elements:   median %.1f ms, best %.1f ms (target < 50 ms)\n", count,
                Median(parses), *std::min_element(parses.begin(), parses.end()));
    std::printf(
        "First start: unpacked after %.0f ms, loaded after %.0f ms, all %zu chunks in memory after %.0f ms\n",
        first.unpackMs, first.untilLoadedMs, first.published, first.untilAllChunksMs);
    std::printf(
        "Cold chunk look-up (%zu samples): p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 < 16 ms)\n",
        samples.size(), Percentile(samples, 0.5), Percentile(samples, 0.99),
        samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end()));
    // Peak and JSON size are both in units of 1048576 bytes, so the ratio compares like with like:
    // a 150 MB peak over 200 MB of JSON gives 0.75.
    std::printf(
        "Memory: peak RSS %.1f MB for unpacked JSON of %.1f MB (ratio %.2f, target <= 1.0); "
        "tables hold %.1f MB (index %.1f, chunks %.1f)\n",
        peakMb, static_cast<double>(jsonBytes) / 1048576.0,
        peakMb / (static_cast<double>(jsonBytes) / 1048576.0),
        static_cast<double>(first.indexBytes + first.chunkBytes) / 1048576.0,
        static_cast<double>(first.indexBytes) / 1048576.0, static_cast<double>(first.chunkBytes) / 1048576.0);
    // The first two are readings the child took on its way; the last is the kernel's figure for
    // the child's whole life.
    std::printf(
        "Peak memory by phase: %.1f MB after the unpack, %.1f MB once the index is in, %.1f MB at the end\n",
        first.peakAfterUnpackMb, first.peakAfterIndexMb, peakMb);
    std::printf(
        "Resident memory by phase: %.1f MB at the start, %.1f MB after the unpack, %.1f MB once the index is "
        "in, %.1f MB at the "
        "end\n",
        first.residentAtStartMb, first.residentAfterUnpackMb, first.residentAfterIndexMb,
        first.residentAtEndMb);
    fs::remove_all(work);
    return 0;
}
