#pragma once
// One loaded chunk file: for each element of the chunk, its combinations in file order. Built
// whole, then published; never changed afterwards, so readers on any thread need no lock.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "crafting/data/element_key.h"
#include "platform/json/json_reader.h"
#include "platform/json/padded_text.h"

namespace el {

// One entry "partner:1result". An entry that did not split into two items keeps what it had;
// a missing result reads as invalid, and so does a text that is not a key, so it never matches.
struct ChunkEntry {
    ElementKey partner;
    ElementKey result;
};

struct ChunkElement {
    ElementKey key;
    std::span<const ChunkEntry> to;
};

class Chunk {
public:
    // Parses a chunk file: a JSON object whose values are texts. Fails on anything else.
    static std::optional<Chunk> Parse(const json::PaddedText& text, json::Reader& reader,
                                      std::string* error = nullptr);

    std::size_t ElementCount() const { return members_.size(); }
    std::optional<ChunkElement> Find(ElementKey key) const;
    // The first entry of item1 whose partner is item2 gives the result; nothing when item1 has no
    // member or no such entry (a miss).
    std::optional<ElementKey> Lookup(ElementKey item1, ElementKey item2) const;
    std::size_t MemoryBytes() const;

    // Splits one chunk value the way the file format says: entries at ":2", items at ":1".
    static void SplitValue(std::string_view value, std::vector<ChunkEntry>& out);

private:
    struct Member {
        ElementKey key;
        std::uint32_t first;
        std::uint32_t count;
    };
    std::vector<Member> members_;  // sorted by key
    std::vector<ChunkEntry> entries_;
};

}  // namespace el
