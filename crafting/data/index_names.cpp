/*
 * Copies the names into one string and builds an open-addressing hash table from each distinct
 * name to its first position. The constructor also records, for each position, where its name
 * first occurred, so that FirstWithSameName needs no hashing. FirstWithName repeats the
 * constructor's hash and probe sequence, and the two must stay in step.
 */
#include "crafting/data/index_names.h"

#include <algorithm>
#include <functional>

#include "crafting/data/index_table.h"

namespace el {
namespace {

std::uint32_t HashOf(std::string_view name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
}

}  // namespace

IndexNames::IndexNames(const IndexTable& index) {
    const std::size_t n = index.Count();
    std::size_t bytes = 0;
    for (std::size_t position = 0; position < n; ++position)
        bytes += index.NameAt(position).size();
    names_.reserve(bytes);
    nameEnd_.reserve(n);
    first_.reserve(n);
    // The size is a power of two so that a mask can replace the modulo, and at least half as large
    // again as n: 100 names need 150 slots and get 256. Some slots thus stay free, which is what
    // ends a probe for an unknown name.
    std::size_t slots = 16;
    while (slots < n + n / 2)
        slots *= 2;
    slots_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    // A few names at a time: their slots are asked for before they are needed, as the slots are
    // spread over more memory than the caches hold.
    constexpr std::size_t kAhead = 16;
    std::uint32_t hashes[kAhead];
    for (std::size_t block = 0; block < n; block += kAhead) {
        const std::size_t end = std::min(n, block + kAhead);
        for (std::size_t position = block; position < end; ++position) {
            hashes[position - block] = HashOf(index.NameAt(position));
            __builtin_prefetch(&slots_[hashes[position - block] & mask]);
        }
        for (std::size_t position = block; position < end; ++position) {
            const std::string_view name = index.NameAt(position);
            names_ += name;
            nameEnd_.push_back(static_cast<std::uint32_t>(names_.size()));
            const std::uint32_t hash = hashes[position - block];
            std::size_t slot = hash & mask;
            // Stops at a free slot or at the same name. The stored hash is compared first, so most
            // other names are passed over without reading their text.
            for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
                const auto other = static_cast<std::uint32_t>(slots_[slot]) - 1;
                if (slots_[slot] >> 32 == hash && At(other) == name)
                    break;
            }
            if (slots_[slot] == 0) {
                // Position 0 is stored as 1, since a slot of 0 means free.
                slots_[slot] = std::uint64_t{hash} << 32 | (position + 1);
                first_.push_back(static_cast<std::uint32_t>(position));
            } else {
                // A repeated name leaves the slot alone: "fire", "water", "fire" gives first_ 0,
                // 1, 0.
                first_.push_back(static_cast<std::uint32_t>(slots_[slot]) - 1);
            }
        }
    }
}

std::optional<std::size_t> IndexNames::FirstWithName(std::string_view name) const {
    const std::uint32_t hash = HashOf(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const auto position = static_cast<std::uint32_t>(slots_[slot]) - 1;
        if (slots_[slot] >> 32 == hash && At(position) == name)
            return position;
    }
    return std::nullopt;
}

}  // namespace el
