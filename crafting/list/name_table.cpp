#include "crafting/list/name_table.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace el {
namespace {

constexpr unsigned kMaxThreads = 4;
// Fewer names than this a thread are not worth starting it.
constexpr std::size_t kNamesPerThread = 8192;

// A key's first bytes as two numbers whose order is the keys' byte order, so most comparisons of
// the sort stay in the array being sorted.
struct Item {
    std::uint64_t high, low;
    std::uint32_t position;
};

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
        const int c = (*keys)[a.position].compare((*keys)[b.position]);
        return c != 0 ? c < 0 : a.position < b.position;
    }
};

// One thread's run of names: their keys and lower forms one after the other, and the run in order.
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
        if (((i - slice.begin) & 4095) == 0 && stop.stop_requested()) {
            slice.stopped = true;
            return;
        }
        collator.AppendKeyAndLower(nameAt(i), slice.keys, slice.lower);
        keyEnd.push_back(static_cast<std::uint32_t>(slice.keys.size()));
        slice.lowerEnd.push_back(static_cast<std::uint32_t>(slice.lower.size()));
    }
    std::uint32_t from = 0;
    for (std::size_t i = slice.begin; i < slice.end; ++i) {
        const std::uint32_t to = keyEnd[i - slice.begin];
        keys[i] = std::string_view(slice.keys).substr(from, to - from);
        order[i] = ItemOf(keys[i], static_cast<std::uint32_t>(i));
        from = to;
    }
    std::sort(order.begin() + static_cast<std::ptrdiff_t>(slice.begin),
              order.begin() + static_cast<std::ptrdiff_t>(slice.end), ItemLess{&keys});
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
    if (threads == 0)
        threads = static_cast<unsigned>(std::min<std::size_t>(
            std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads), n / kNamesPerThread + 1));
    threads = static_cast<unsigned>(std::clamp<std::size_t>(n, 1, threads));
    std::vector<Slice> slices(threads);
    for (unsigned t = 0; t < threads; ++t) {
        slices[t].begin = n * t / threads;
        slices[t].end = n * (t + 1) / threads;
    }
    std::vector<std::string_view> keys(n);
    std::vector<Item> order(n);
    {
        // One collator each: a collator serves one thread at a time.
        std::vector<std::unique_ptr<NameCollator>> clones;
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t) {
            clones.push_back(collator.Clone());
            helpers.emplace_back(
                [&, t, &own = *clones.back()] { BuildSlice(slices[t], keys, order, nameAt, own, stop); });
        }
        BuildSlice(slices[0], keys, order, nameAt, collator, stop);
    }
    for (const Slice& slice : slices)
        if (slice.stopped)
            return nullptr;

    // The sorted runs merged pairwise, the pairs of a round side by side.
    const ItemLess less{&keys};
    std::vector<std::size_t> runs;
    for (const Slice& slice : slices)
        runs.push_back(slice.begin);
    runs.push_back(n);
    std::vector<Item> merged(n);
    while (runs.size() > 2) {
        std::vector<std::size_t> next;
        std::vector<std::jthread> helpers;
        for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
            next.push_back(runs[r]);
            if (r + 2 >= runs.size()) {
                std::copy(order.begin() + static_cast<std::ptrdiff_t>(runs[r]), order.end(),
                          merged.begin() + static_cast<std::ptrdiff_t>(runs[r]));
                continue;
            }
            auto merge = [&, a = runs[r], b = runs[r + 1], c = runs[r + 2]] {
                const auto at = [&](std::size_t i) { return order.begin() + static_cast<std::ptrdiff_t>(i); };
                std::merge(at(a), at(b), at(b), at(c), merged.begin() + static_cast<std::ptrdiff_t>(a), less);
            };
            if (r == 0)
                merge();
            else
                helpers.emplace_back(merge);
        }
        helpers.clear();
        next.push_back(n);
        runs = std::move(next);
        order.swap(merged);
    }
    if (stop.stop_requested())
        return nullptr;

    auto table = std::make_shared<NameTable>();
    std::size_t lowerBytes = 0;
    for (const Slice& slice : slices)
        lowerBytes += slice.lower.size();
    table->lower_.reserve(lowerBytes);
    table->lowerStart_.assign(n + 1, 0);
    for (const Slice& slice : slices) {
        const auto base = static_cast<std::uint32_t>(table->lower_.size());
        table->lower_ += slice.lower;
        for (std::size_t i = slice.begin; i < slice.end; ++i)
            table->lowerStart_[i + 1] = base + slice.lowerEnd[i - slice.begin];
    }
    table->ranks_.assign(n, 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Item& item = order[i];
        if (i > 0 && (item.high != order[i - 1].high || item.low != order[i - 1].low ||
                      keys[item.position] != keys[order[i - 1].position]))
            ++rank;
        table->ranks_[item.position] = rank;
    }
    table->rankCount_ = n == 0 ? 0 : rank + 1;
    return table;
}

std::size_t NameTable::MemoryBytes() const {
    return sizeof(NameTable) + ranks_.capacity() * sizeof(std::uint32_t) + lower_.capacity() +
           lowerStart_.capacity() * sizeof(std::uint32_t);
}

}  // namespace el
