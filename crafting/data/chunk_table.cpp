/*
 * Holds each chunk in parallel arrays indexed by its number: owned_ keeps the object alive, slots_
 * carries the pointer that readers load, and states_ tells how far it has come. Publish fills them
 * in that order, and its release stores pair with the acquire loads in Find and State, so a reader
 * that sees a pointer also sees the finished chunk. Looking up by name only works out the number
 * and then takes the numeric path.
 */
#include "crafting/data/chunk_table.h"

#include <charconv>

namespace el {

ChunkTable::ChunkTable(std::size_t count) : slots_(count), states_(count), owned_(count) {
    for (auto& s : slots_)
        s.store(nullptr, std::memory_order_relaxed);
    for (auto& s : states_)
        s.store(ChunkState::Waiting, std::memory_order_relaxed);
}

const Chunk* ChunkTable::Find(std::int32_t number) const {
    if (!InRange(number))
        return nullptr;
    return slots_[static_cast<std::size_t>(number)].load(std::memory_order_acquire);
}

const Chunk* ChunkTable::Find(std::string_view name) const {
    constexpr std::string_view kPrefix = "chunk-";
    if (!name.starts_with(kPrefix) || name.size() == kPrefix.size())
        return nullptr;
    name.remove_prefix(kPrefix.size());
    if (name.size() > 1 && name.front() == '0')
        return nullptr;  // "chunk-07" is no chunk's name
    std::int32_t number = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // from_chars stops at the first character it can't use: "chunk-7x" yields 7 but ends before
    // the "x", so it is turned away here.
    if (ec != std::errc() || end != name.data() + name.size())
        return nullptr;
    return Find(number);
}

ChunkState ChunkTable::State(std::int32_t number) const {
    if (!InRange(number))
        return ChunkState::Failed;
    return states_[static_cast<std::size_t>(number)].load(std::memory_order_acquire);
}

bool ChunkTable::Publish(std::int32_t number, std::unique_ptr<const Chunk> chunk) {
    if (!InRange(number) || !chunk)
        return false;
    const auto at = static_cast<std::size_t>(number);
    if (owned_[at])
        return false;
    owned_[at] = std::move(chunk);
    // Ownership is settled before the pointer becomes visible, and the state follows last, so
    // whoever reads Published also finds the pointer.
    slots_[at].store(owned_[at].get(), std::memory_order_release);
    states_[at].store(ChunkState::Published, std::memory_order_release);
    published_.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

void ChunkTable::MarkFailed(std::int32_t number) {
    if (!InRange(number))
        return;
    const auto at = static_cast<std::size_t>(number);
    // A published chunk keeps its state. A failed number can still be published later, as Publish
    // looks only at owned_.
    if (!owned_[at])
        states_[at].store(ChunkState::Failed, std::memory_order_release);
}

std::size_t ChunkTable::MemoryBytes() const {
    std::size_t bytes = slots_.capacity() * (sizeof(void*) * 2 + 1);
    for (const auto& chunk : owned_) {
        if (chunk)
            bytes += chunk->MemoryBytes();
    }
    return bytes;
}

}  // namespace el
