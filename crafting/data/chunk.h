#pragma once
// One loaded chunk file: for each element of the chunk, its combinations in file order. Built
// whole, then published; never changed afterwards, so readers on any thread need no lock.
#include <cstdint>
#include <map>
#include <optional>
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
    friend bool operator==(const ChunkEntry&, const ChunkEntry&) = default;
};

// One element's entries as the chunk stores them (3-byte keys where they fit), read by value.
class ChunkEntries {
public:
    ChunkEntries() = default;
    ChunkEntries(const std::uint8_t* data, std::size_t count, bool wide)
        : data_(data), count_(count), wide_(wide) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    ChunkEntry operator[](std::size_t i) const;

    class Iterator {
    public:
        Iterator(const ChunkEntries* entries, std::size_t at) : entries_(entries), at_(at) {}
        ChunkEntry operator*() const { return (*entries_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const ChunkEntries* entries_;
        std::size_t at_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t count_ = 0;
    bool wide_ = false;
};

struct ChunkElement {
    ElementKey key;
    ChunkEntries to;
};

class Chunk {
public:
    // Parses a chunk file: a JSON object whose values are texts. Fails on anything else.
    static std::optional<Chunk> Parse(const json::PaddedText& text, json::Reader& reader,
                                      std::string* error = nullptr);
    // An older layout that the game does not read: every value carries a prefix ending in ":3",
    // and only the text after the first ":3" is the value. A value without ":3" fails the chunk.
    static std::optional<Chunk> ParsePrefixed(const json::PaddedText& text, json::Reader& reader,
                                              std::string* error = nullptr);

    std::size_t ElementCount() const { return elementCount_; }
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
    static constexpr std::uint32_t kPresent = 0x80000000u;

    static std::optional<Chunk> ParseValues(const json::PaddedText& text, json::Reader& reader,
                                            std::string* error, bool prefixed);
    void Build(std::vector<Member>& members, const std::vector<ChunkEntry>& entries);
    ChunkEntries EntriesOf(std::uint32_t first, std::uint32_t count) const {
        return ChunkEntries(entries_.data() + std::size_t{first} * (wide_ ? 8 : 6), count, wide_);
    }

    // Keys in one run (the shipped chunks): slot i is the element base_ + i, holding its first
    // entry with kPresent set; the next slot's first ends it. Other chunks keep a sorted list.
    std::uint32_t base_ = 0;
    std::vector<std::uint32_t> slots_;
    std::vector<Member> members_;
    std::vector<std::uint8_t> entries_;  // 6 bytes an entry, or 8 when a key does not pack
    std::size_t elementCount_ = 0;
    bool wide_ = false;
};

// A flat JSON object of texts read by hand, as an older tool did, and not used by the game: the
// braces are trimmed from both ends, the rest split at every "," and each piece at its first ":";
// pieces without a ":" are dropped and every double quote is removed from key and value. Texts
// holding "," or quotes do not survive it; a later key replaces an earlier one.
std::map<std::string, std::string, std::less<>> ParseFlatTextObject(std::string_view text);

}  // namespace el
