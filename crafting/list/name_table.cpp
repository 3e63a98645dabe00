/*
 * Turns a list of names into dense ranks in collation order plus one joined string of lowered
 * names, with several threads running the same steps side by side. Keys are made slice by slice, a
 * sample picks the bucket limits, the items are counted and scattered into buckets, each bucket is
 * sorted, and ranks are read off the result. A barrier closes each phase, and thread 0 does the
 * short serial parts while the others wait. Writes to shared arrays go to disjoint parts, so they
 * need no locks.
 */
#include "crafting/list/name_table.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>

namespace el {
namespace {

constexpr unsigned kMaxThreads = 8;
// Fewer names than this a thread are not worth starting it.
constexpr std::size_t kNamesPerThread = 8192;

// A key's first bytes as two numbers whose order is the keys' byte order, so most comparisons of
// the sort stay in the array being sorted.
struct Item {
    std::uint64_t high, low;
    std::uint32_t position;
};

// Short keys are padded with zero bytes: "ab" gives high 0x6162000000000000 and low 0, so it sorts
// before "abc". The first byte lands in the top bits, which makes number order match byte order.
Item ItemOf(std::string_view key, std::uint32_t position) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, key.data(), std::min<std::size_t>(key.size(), 16));
    Item item{0, 0, position};
    for (int i = 0; i < 8; ++i) {
        item.high = item.high << 8 | bytes[i];
        item.low = item.low << 8 | bytes[i + 8];
    }
    return item;
}

// By key, then by position.
struct ItemLess {
    const std::vector<std::string_view>* keys;
    bool operator()(const Item& a, const Item& b) const {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        // Reached when the first 16 bytes tie, padding included. Falling back to the position
        // makes the order total, so the result does not depend on how threads shared the work.
        const int c = (*keys)[a.position].compare((*keys)[b.position]);
        return c != 0 ? c < 0 : a.position < b.position;
    }
};

// A run of names: their keys and lower forms one after the other.
struct Slice {
    std::size_t begin = 0, end = 0;
    std::string keys, lower;
    std::vector<std::uint32_t> lowerEnd;
    bool stopped = false;
};

void BuildSlice(Slice& slice, std::vector<std::string_view>& keys, std::vector<Item>& order,
                const std::function<std::string_view(std::size_t)>& nameAt, const NameCollator& collator,
                const std::stop_token& stop) {
    const std::size_t n = slice.end - slice.begin;
    std::vector<std::uint32_t> keyEnd;
    keyEnd.reserve(n);
    slice.lowerEnd.reserve(n);
    for (std::size_t i = slice.begin; i < slice.end; ++i) {
        // Build cuts slices of at most 4096 names, so this polls once, at the start of a slice.
        if (((i - slice.begin) & 4095) == 0 && stop.stop_requested()) {
            slice.stopped = true;
            return;
        }
        collator.AppendKeyAndLower(nameAt(i), slice.keys, slice.lower);
        keyEnd.push_back(static_cast<std::uint32_t>(slice.keys.size()));
        slice.lowerEnd.push_back(static_cast<std::uint32_t>(slice.lower.size()));
    }
    // Views are taken only now because slice.keys may move while it grows; from here on neither
    // the string nor the slice changes.
    std::uint32_t from = 0;
    for (std::size_t i = slice.begin; i < slice.end; ++i) {
        const std::uint32_t to = keyEnd[i - slice.begin];
        keys[i] = std::string_view(slice.keys).substr(from, to - from);
        order[i] = ItemOf(keys[i], static_cast<std::uint32_t>(i));
        from = to;
    }
}

}  // namespace

std::shared_ptr<const NameTable> NameTable::Build(const std::vector<std::string>& names,
                                                  const NameCollator& collator, std::stop_token stop) {
    return Build(
        names.size(), [&names](std::size_t i) { return std::string_view(names[i]); }, collator,
        std::move(stop));
}

std::shared_ptr<const NameTable> NameTable::Build(std::size_t n,
                                                  const std::function<std::string_view(std::size_t)>& nameAt,
                                                  const NameCollator& collator, std::stop_token stop,
                                                  unsigned threads) {
    // One core is left to the main thread, whose frames go on meanwhile.
    if (threads == 0)
        threads = static_cast<unsigned>(
            std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 2u, kMaxThreads + 1) - 1,
                                  n / kNamesPerThread + 1));
    // No more threads than names, and one for an empty list, so the divisions below never meet a
    // zero.
    threads = static_cast<unsigned>(std::clamp<std::size_t>(n, 1, threads));
    // Names are taken a chunk at a time by whichever thread is free, so one the system holds back
    // does not hold up the others.
    const std::size_t chunk = std::clamp<std::size_t>(n / (std::size_t{threads} * 8), 1, 4096);
    // Rounded up so the tail gets its own slice: 165,741 names on 7 threads give chunks of 2,959
    // and 57 slices, the last holding 37 names.
    std::vector<Slice> slices((n + chunk - 1) / chunk);
    for (std::size_t c = 0; c < slices.size(); ++c) {
        slices[c].begin = c * chunk;
        slices[c].end = std::min(n, (c + 1) * chunk);
    }
    std::vector<std::string_view> keys(n);
    std::vector<Item> items(n), sorted(n);
    const ItemLess less{&keys};
    auto table = std::make_shared<NameTable>();
    table->lowerStart_.assign(n + 1, 0);
    table->ranks_.assign(n, 0);

    // The keys first; then the items are cut into as many buckets as threads by a sample of them,
    // each thread sorts one bucket, and the buckets in turn are the whole order: no merging after.
    std::atomic<std::size_t> nextKeys{0}, nextCount{0}, nextPlace{0};
    std::atomic<bool> stopped{false};
    std::vector<Item> splitters;
    // place[c][b] first counts the items of slice c in bucket b, then becomes the index in sorted
    // where the next of them goes.
    std::vector<std::vector<std::size_t>> place(slices.size(), std::vector<std::size_t>(threads, 0));
    std::vector<std::size_t> bucketStart(threads + 1, 0), lowerBase(slices.size(), 0), rankBase(threads, 0);
    std::barrier sync(static_cast<std::ptrdiff_t>(threads));
    auto bucketOf = [&](const Item& item) {
        return static_cast<std::size_t>(std::upper_bound(splitters.begin(), splitters.end(), item, less) -
                                        splitters.begin());
    };
    auto differs = [&](std::size_t i) {
        const Item& a = sorted[i];
        const Item& b = sorted[i - 1];
        return a.high != b.high || a.low != b.low || keys[a.position] != keys[b.position];
    };
    auto run = [&](unsigned t, const NameCollator& own) {
        for (std::size_t c; !stopped.load(std::memory_order_relaxed) && (c = nextKeys++) < slices.size();) {
            BuildSlice(slices[c], keys, items, nameAt, own, stop);
            if (slices[c].stopped)
                stopped = true;
        }
        sync.arrive_and_wait();
        if (t == 0 && !stopped) {
            // Aims at about 64 samples a bucket: 165,741 names on 7 threads give a step of 369 and
            // 450 samples, of which 6 become splitters.
            const std::size_t step = std::max<std::size_t>(1, n / (std::size_t{threads} * 64));
            std::vector<Item> sample;
            for (std::size_t i = 0; i < n; i += step)
                sample.push_back(items[i]);
            std::sort(sample.begin(), sample.end(), less);
            for (unsigned b = 1; b < threads && !sample.empty(); ++b)
                splitters.push_back(sample[sample.size() * b / threads]);
        }
        sync.arrive_and_wait();
        // The flag is settled before the first barrier opens, so all threads leave here together
        // and none waits at a later barrier for one that has gone.
        if (stopped)
            return;
        for (std::size_t c; (c = nextCount++) < slices.size();)
            for (std::size_t i = slices[c].begin; i < slices[c].end; ++i)
                ++place[c][bucketOf(items[i])];
        sync.arrive_and_wait();
        if (t == 0) {
            std::size_t at = 0;
            // Turns counts into start positions, bucket by bucket and slice by slice within it.
            // With counts {3, 1} and {2, 4} for two slices, bucket 0 starts at 0 and 3, bucket 1
            // at 5 and 6, and bucketStart becomes 0, 5, 10.
            for (unsigned b = 0; b < threads; ++b) {
                bucketStart[b] = at;
                for (std::vector<std::size_t>& counts : place)
                    at += std::exchange(counts[b], at);
            }
            bucketStart[threads] = at;
            std::size_t lowerBytes = 0;
            for (std::size_t c = 0; c < slices.size(); ++c) {
                lowerBase[c] = lowerBytes;
                lowerBytes += slices[c].lower.size();
            }
            table->lower_.resize(lowerBytes);
        }
        sync.arrive_and_wait();
        for (std::size_t c; (c = nextPlace++) < slices.size();) {
            const Slice& slice = slices[c];
            for (std::size_t i = slice.begin; i < slice.end; ++i)
                sorted[place[c][bucketOf(items[i])]++] = items[i];
            const auto base = static_cast<std::uint32_t>(lowerBase[c]);
            std::copy(slice.lower.begin(), slice.lower.end(), table->lower_.begin() + base);
            for (std::size_t i = slice.begin; i < slice.end; ++i)
                table->lowerStart_[i + 1] = base + slice.lowerEnd[i - slice.begin];
        }
        sync.arrive_and_wait();
        const std::size_t from = bucketStart[t], to = bucketStart[t + 1];
        std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(from),
                  sorted.begin() + static_cast<std::ptrdiff_t>(to), less);
        // differs(from) reads the last item of the bucket before, so that bucket must be sorted
        // too. Equal names can straddle two buckets, since ties are split by position.
        sync.arrive_and_wait();
        std::size_t starts = 0;
        for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
            starts += differs(i) ? 1 : 0;
        rankBase[t] = starts;
        sync.arrive_and_wait();
        // Each thread's count of new names becomes the rank in force just before its bucket. For a
        // a | a b the counts 0 and 1 become bases 0 and 0, the second bucket gets ranks 0 and 1,
        // and rankCount_ is 2.
        if (t == 0) {
            std::size_t total = 0;
            for (std::size_t& b : rankBase)
                total += std::exchange(b, total);
            table->rankCount_ = n == 0 ? 0 : static_cast<std::uint32_t>(total + 1);
        }
        sync.arrive_and_wait();
        auto rank = static_cast<std::uint32_t>(rankBase[t]);
        for (std::size_t i = from; i < to; ++i) {
            if (i > 0 && differs(i))
                ++rank;
            table->ranks_[sorted[i].position] = rank;
        }
    };
    bool fewerThreads = false;
    {
        // One collator each: a collator serves one thread at a time.
        std::vector<std::unique_ptr<NameCollator>> clones;
        // Declared after the clones, so leaving the block joins the threads before their collators
        // are destroyed.
        std::vector<std::jthread> helpers;
        unsigned started = 1;
        try {
            for (; started < threads; ++started) {
                clones.push_back(collator.Clone());
                helpers.emplace_back([&run, t = started, &own = *clones.back()] { run(t, own); });
            }
        } catch (const std::exception&) {
            // Threads the system would not give: the ones that started stop at the first meeting,
            // and one thread does the whole.
            fewerThreads = true;
            // Set before the drops, because the last drop may let the started threads through the
            // first barrier and they must then see the flag. Without the drops that barrier would
            // wait forever for threads that do not exist.
            stopped = true;
            for (unsigned t = started; t < threads; ++t)
                sync.arrive_and_drop();
        }
        run(0, collator);
    }
    // The retry uses one thread and so starts no helpers, which means it cannot end up here again.
    if (fewerThreads && !stop.stop_requested())
        return Build(n, nameAt, collator, stop, 1);
    if (stopped || stop.stop_requested())
        return nullptr;
    return table;
}

std::size_t NameTable::MemoryBytes() const {
    return sizeof(NameTable) + ranks_.capacity() * sizeof(std::uint32_t) + lower_.capacity() +
           lowerStart_.capacity() * sizeof(std::uint32_t);
}

}  // namespace el
