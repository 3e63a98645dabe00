#pragma once
// The published chunks, by chunk number ("chunk-17" is number 17). A chunk goes in once, whole,
// and is never replaced, so readers on any thread take it without a lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crafting/data/chunk.h"

namespace el {

enum class ChunkState : std::uint8_t { Waiting, Published, Failed };

class ChunkTable {
public:
    explicit ChunkTable(std::size_t count);
    ChunkTable(const ChunkTable&) = delete;
    ChunkTable& operator=(const ChunkTable&) = delete;

    std::size_t Count() const { return slots_.size(); }
    bool InRange(std::int32_t number) const {
        return number >= 0 && static_cast<std::size_t>(number) < Count();
    }

    const Chunk* Find(std::int32_t number) const;
    // By the table's text key, "chunk-{n}".
    const Chunk* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    ChunkState State(std::int32_t number) const;
    std::size_t PublishedCount() const { return published_.load(std::memory_order_acquire); }

    // One publisher (the background loop). False, and the chunk dropped, when the number already
    // holds a chunk or is out of range.
    bool Publish(std::int32_t number, std::unique_ptr<const Chunk> chunk);
    void MarkFailed(std::int32_t number);

    static std::string Name(std::int32_t number) { return "chunk-" + std::to_string(number); }
    std::size_t MemoryBytes() const;

private:
    std::vector<std::atomic<const Chunk*>> slots_;
    std::vector<std::atomic<ChunkState>> states_;
    std::vector<std::unique_ptr<const Chunk>> owned_;  // written by the publisher only
    std::atomic<std::size_t> published_{0};
};

}  // namespace el
