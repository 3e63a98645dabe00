// Save store figures: one save of the player record (about a thousand owned elements), small
// saves, a checkpoint of the write-ahead log, and the start-up load of the record.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/store/save_store.h"

namespace {

// One entry of the player's theme list. The four letters are what a theme gets when its list is
// absent from the JSON.
struct Theme {
    std::string themeID;
    std::vector<std::string> unlockedElements{"A", "B", "C", "D"};
};
// Writes and reads the named fields only, so a new field has to be added here or it is not saved.
// A key absent from the JSON takes its value from a default-made object. The same holds for Player
// below.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Theme, themeID, unlockedElements)

struct Player {
    std::string userName = "Player";
    int userAge = 10;
    std::int64_t currentCoin = 0;
    std::int64_t currentTicket = 0;
    bool isFirstTimeOpen = true;
    int dailyElementCount = 0;
    int mergeCount = 0;
    bool isRated = false;
    std::string languageID = "01";
    std::vector<std::string> unlockedElements{"B", "C", "D", "E"};
    std::vector<Theme> unlockedExploreDatas;
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isVibrateOn = true;
    bool isDarkMode = false;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Player, userName, userAge, currentCoin, currentTicket,
                                                isFirstTimeOpen, dailyElementCount, mergeCount, isRated,
                                                languageID, unlockedElements, unlockedExploreDatas, isMusicOn,
                                                isSoundOn, isVibrateOn, isDarkMode)

Player SeasonedPlayer() {
    Player player;
    player.currentCoin = 12000;
    player.mergeCount = 3400;
    // Adds 1000 keys to the four defaults. 7919 and 165,000 share no factor, so no key repeats: i
    // = 20 gives 158,480 and i = 21 wraps round to 1399.
    for (int i = 0; i < 1000; ++i)
        player.unlockedElements.push_back(std::to_string(100 + (i * 7919) % 165000));
    for (int t = 0; t < 6; ++t) {
        // The empty braces replace the four default letters, so a theme holds just the 40 keys
        // added below. t stays under the step of 13, so no two themes share a key.
        Theme theme{"theme_" + std::to_string(t), {}};
        for (int i = 0; i < 40; ++i)
            theme.unlockedElements.push_back(std::to_string(i * 13 + t));
        player.unlockedExploreDatas.push_back(theme);
    }
    return player;
}

// A merge that finds a new element: one more key, coins and the merge count, saved whole.
void GainElement(Player& player, std::int64_t n) {
    // Overwrites the last key instead of appending, so the list stays at 1004 and the record
    // hardly grows however many iterations run. Keys from 200,001 up lie above every seeded one,
    // so each save has new content.
    player.unlockedElements.back() = std::to_string(200000 + n);
    player.currentCoin += 14;
    ++player.mergeCount;
}

// Owns one folder per benchmark. It is declared before the store in each of them, so the store is
// destroyed first and the files are removed after that.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the unique name over the six X characters, which is why it gets a
        // writable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "el-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder() {
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path File() const { return path_ / "save.db"; }

private:
    std::filesystem::path path_;
};

using Micros = std::chrono::duration<double, std::micro>;

// Adds percentiles to the benchmark's own average, in which a rare slow save would vanish. It
// sorts the caller's samples in place, so their time order is lost. With no samples it leaves
// early, before size() - 1 could wrap.
void ReportSpread(benchmark::State& state, std::vector<double>& samples) {
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        // Rounds the rank down and doesn't interpolate: of 4000 samples p50 is at index 1999, p99
        // at 3959 and p999 at 3995.
        return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = samples.back();
}

// Arg 0: log pages that wake a checkpoint; arg 1: 1 = background thread, 0 = inline in the save.
void BM_SaveRecord(benchmark::State& state) {
    TempFolder dir;
    auto store = el::SaveStore::Open(dir.File(), {.checkpointPages = static_cast<int>(state.range(0)),
                                                  .backgroundCheckpoint = state.range(1) != 0});
    auto player = SeasonedPlayer();
    // The first save comes before the loop, so the timed ones all replace an existing record.
    store->Save("UserData", player);
    std::vector<double> samples;
    std::int64_t n = 0;
    for (auto _ : state) {
        GainElement(player, ++n);
        // Only the save lies between the two clock reads. The benchmark's own time also includes
        // GainElement and storing the sample.
        auto start = std::chrono::steady_clock::now();
        bool ok = store->Save("UserData", player);
        samples.push_back(Micros(std::chrono::steady_clock::now() - start).count());
        if (!ok)
            state.SkipWithError("save failed");
    }
    state.counters["checkpoints"] = static_cast<double>(store->BackgroundCheckpoints());
    std::error_code ec;
    auto wal = dir.File();
    // SQLite keeps its log beside the database as save.db-wal, so the suffix is appended with +=
    // and not joined as a path. The size is read while the store is open, as SQLite normally
    // deletes the log when the last connection closes.
    wal += "-wal";
    state.counters["wal_kb"] = static_cast<double>(std::filesystem::file_size(wal, ec)) / 1024.0;
    state.counters["record_bytes"] = static_cast<double>(nlohmann::json(player).dump().size());
    ReportSpread(state, samples);
}
BENCHMARK(BM_SaveRecord)
    ->ArgNames({"ckpt_pages", "background"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({16, 1})
    ->Args({16, 0})
    ->Unit(benchmark::kMicrosecond);

// As in play: a save now and then (arg 1 ms apart), so a background checkpoint has time to finish
// between saves and the log starts over. Arg 0: 1 = background checkpoints, 0 = inline.
void BM_SaveRecordPaced(benchmark::State& state) {
    TempFolder dir;
    auto store = el::SaveStore::Open(dir.File(), {.backgroundCheckpoint = state.range(0) != 0});
    auto player = SeasonedPlayer();
    store->Save("UserData", player);
    std::vector<double> samples;
    std::int64_t n = 0;
    for (auto _ : state) {
        // The sleep and the change to the record are kept out of the benchmark's time. The samples
        // have their own clock around the save.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(1)));
        GainElement(player, ++n);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        store->Save("UserData", player);
        samples.push_back(Micros(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["checkpoints"] = static_cast<double>(store->BackgroundCheckpoints());
    std::error_code ec;
    auto wal = dir.File();
    wal += "-wal";
    state.counters["wal_kb"] = static_cast<double>(std::filesystem::file_size(wal, ec)) / 1024.0;
    ReportSpread(state, samples);
}
// The count is fixed because the paused sleep doesn't count towards the time the library tries to
// fill, and it would ask for far more rounds. 4000 gaps of 2 ms already take at least 8 seconds
// for each variant.
BENCHMARK(BM_SaveRecordPaced)
    ->ArgNames({"background", "gap_ms"})
    ->Args({1, 2})
    ->Args({0, 2})
    ->Iterations(4000)
    ->Unit(benchmark::kMicrosecond);

// The part of a record save that is JSON, not SQLite.
void BM_EncodeRecord(benchmark::State& state) {
    auto player = SeasonedPlayer();
    for (auto _ : state) {
        auto cell = el::SaveCodec<Player>::Encode(player);
        benchmark::DoNotOptimize(cell);
    }
}
BENCHMARK(BM_EncodeRecord)->Unit(benchmark::kMicrosecond);

void BM_SaveBool(benchmark::State& state) {
    TempFolder dir;
    auto store = el::SaveStore::Open(dir.File());
    std::vector<double> samples;
    bool value = false;
    for (auto _ : state) {
        // Flipped each time, so no save repeats the value stored before it.
        value = !value;
        auto start = std::chrono::steady_clock::now();
        store->Save("FirstTrigger", value);
        samples.push_back(Micros(std::chrono::steady_clock::now() - start).count());
    }
    ReportSpread(state, samples);
}
BENCHMARK(BM_SaveBool)->Unit(benchmark::kMicrosecond);

// One passive checkpoint after arg record saves piled up in the log (nothing else checkpoints).
void BM_Checkpoint(benchmark::State& state) {
    TempFolder dir;
    // A threshold of 2^30 pages is out of reach here, so the log grows until the explicit call
    // below.
    auto store = el::SaveStore::Open(dir.File(), {.checkpointPages = 1 << 30, .backgroundCheckpoint = false});
    auto player = SeasonedPlayer();
    std::int64_t n = 0;
    for (auto _ : state) {
        // Each step makes two saves, so Arg(500) puts 1000 into the log. n runs on across
        // iterations, which keeps the content changing.
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            GainElement(player, ++n);
            store->Save("UserData", player);
            store->Save("CountOpenGame", static_cast<int>(n));
        }
        auto start = std::chrono::steady_clock::now();
        bool done = store->Checkpoint();
        // Reports the checkpoint alone as the iteration's time. It works together with
        // UseManualTime below, without which the saves that fill the log would be counted.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!done)
            state.SkipWithError("checkpoint did not finish");
    }
}
BENCHMARK(BM_Checkpoint)->Arg(1)->Arg(100)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The store stays open across the loop, so this is the load by itself, to be set against
// BM_OpenAndLoad.
void BM_LoadRecord(benchmark::State& state) {
    TempFolder dir;
    auto store = el::SaveStore::Open(dir.File());
    store->Save("UserData", SeasonedPlayer());
    for (auto _ : state) {
        auto player = store->Load("UserData", Player());
        benchmark::DoNotOptimize(player);
    }
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMicrosecond);

// Start-up: open (with its integrity check) and the first load of the record.
void BM_OpenAndLoad(benchmark::State& state) {
    TempFolder dir;
    {
        // The inner scope closes this store before the loop, so the timed opens find a finished
        // file. The 200 small values give it 201 entries instead of one.
        auto store = el::SaveStore::Open(dir.File());
        store->Save("UserData", SeasonedPlayer());
        for (int i = 0; i < 200; ++i)
            store->Save("LibraryNew" + std::to_string(i), true);
    }
    for (auto _ : state) {
        // The store goes out of scope at the end of each pass, so closing it is part of the
        // figure.
        auto store = el::SaveStore::Open(dir.File());
        auto player = store->Load("UserData", Player());
        benchmark::DoNotOptimize(player);
    }
}
BENCHMARK(BM_OpenAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
