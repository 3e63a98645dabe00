#pragma once
// The element index: key to ElementData, in the order of the index file. Held compactly since it
// has 165,741 entries and stays for the whole run: about 13 bytes a row beside the names, no key
// column when the keys run in order, 3-byte parents, one copy of each emoji.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crafting/data/element_data.h"
#include "crafting/data/element_key.h"
#include "platform/json/json_reader.h"
#include "platform/json/mapped_text.h"
#include "platform/json/padded_text.h"

namespace el {

class IndexNames;

// One element as stored; the texts point into the table.
struct ElementView {
    ElementKey key;
    std::string_view emoji;
    std::string_view name;
    std::optional<std::int32_t> cost;
    ElementKey r1;
    ElementKey r2;

    bool IsBase() const { return !cost || *cost == 1; }
    ElementData ToData() const;
};

class IndexTable {
public:
    // Parses an index file, in slices on a few threads. Any bad entry fails the whole load (there
    // is no partial index).
    static std::optional<IndexTable> Parse(const json::PaddedText& text, std::string* error = nullptr);
    // Reads and parses the index file at path; the file is mapped, and the pieces already parsed
    // leave memory as the parse goes.
    static std::optional<IndexTable> Load(const std::filesystem::path& path, std::string* error = nullptr);
    // The same from an object inside another document (the raw recipe list's "index").
    static std::optional<IndexTable> Read(json::Value& object, std::string* error = nullptr);

    std::size_t Count() const { return nameEnd_.size(); }
    bool Empty() const { return nameEnd_.empty(); }

    // In index order.
    ElementView At(std::size_t position) const;
    std::string_view NameAt(std::size_t position) const;
    // The names with their look-up, made on the first call (from any thread) and kept.
    std::shared_ptr<const IndexNames> Names() const;
    std::optional<std::size_t> PositionOf(ElementKey key) const;
    std::optional<std::size_t> PositionOf(std::string_view key) const;

    bool Contains(std::string_view key) const { return PositionOf(key).has_value(); }
    std::optional<ElementView> Find(ElementKey key) const;
    std::optional<ElementView> Find(std::string_view key) const;
    // The record with owned texts, for callers that keep it.
    std::optional<ElementData> Get(std::string_view key) const;

    // Largest chunk number of any key, -1 when empty.
    std::int32_t LastChunk() const { return lastChunk_; }
    // Bytes held, for the memory figures.
    std::size_t MemoryBytes() const;

    class Iterator {
    public:
        Iterator(const IndexTable* table, std::size_t at) : table_(table), at_(at) {}
        ElementView operator*() const { return table_->At(at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const IndexTable* table_;
        std::size_t at_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, Count()}; }

private:
    struct Slice;
    class SliceReader;
    friend class SliceReader;

    static constexpr std::uint8_t kNoCost = 0xFF;
    static constexpr std::uint8_t kBigCost = 0xFE;  // the cost is in bigCosts_

    static std::optional<IndexTable> ParseText(std::string_view text, const json::MappedText* mapped,
                                               std::string* error);
    void Allocate(std::size_t rows);
    bool Finish(std::vector<Slice>& slices, struct IndexScratch& scratch, std::string* error);
    ElementKey KeyAt(std::size_t position) const;

    std::vector<std::uint32_t> nameEnd_;  // row i's name ends here in names_ and starts at row i-1's end
    std::string names_;
    std::vector<std::uint8_t> parents_;  // r1 and r2 packed, 6 bytes a row; kPackedNone: see oddParents_
    std::vector<std::uint8_t> cost_;     // 0 to 253, or kNoCost, or kBigCost
    std::vector<std::uint16_t> emoji_;   // into emojiEnd_; emojiWide_ instead past 65,535 emoji
    std::vector<std::uint32_t> emojiWide_;
    std::string emojiText_;
    std::vector<std::uint32_t> emojiEnd_;
    std::vector<std::pair<std::uint32_t, std::int32_t>> bigCosts_;  // by row
    struct OddParents {
        std::uint32_t row;
        ElementKey r1;
        ElementKey r2;
    };
    std::vector<OddParents> oddParents_;  // by row: parents that do not pack
    // Keys that run on from keyBase_ in file order need no column; others are kept with a sorted
    // look-up.
    std::uint32_t keyBase_ = 0;
    std::vector<ElementKey> keys_;
    std::vector<std::uint32_t> byKey_;
    std::int32_t lastChunk_ = -1;
    // Behind a pointer, so the table stays movable.
    struct NamesOnce {
        std::once_flag once;
        std::shared_ptr<const IndexNames> names;
    };
    std::shared_ptr<NamesOnce> namesOnce_ = std::make_shared<NamesOnce>();
};

}  // namespace el
