#pragma once
// The element index: key to ElementData, in the order of the index file. Held compactly (keys as
// codes, all texts in one buffer) since it has 165,741 entries and stays for the whole run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crafting/data/element_data.h"
#include "crafting/data/element_key.h"
#include "platform/json/json_reader.h"
#include "platform/json/padded_text.h"

namespace el {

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
    // Parses an index file. Any bad entry fails the whole load (there is no partial index).
    static std::optional<IndexTable> Parse(const json::PaddedText& text, std::string* error = nullptr);
    // The same from an object inside another document (the raw recipe list's "index").
    static std::optional<IndexTable> Read(json::Value& object, std::string* error = nullptr);

    std::size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }

    // In index order.
    ElementView At(std::size_t position) const;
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
    Iterator end() const { return {this, rows_.size()}; }

private:
    class Builder;
    struct Row {
        ElementKey key;
        ElementKey r1;
        ElementKey r2;
        std::int32_t cost;
        std::uint32_t textOffset;  // emoji, then name
        std::uint16_t emojiSize;
        std::uint16_t nameSize;
        bool hasCost;
    };

    std::vector<Row> rows_;
    std::string text_;
    std::vector<std::uint32_t> byKey_;  // row numbers sorted by key code
    std::int32_t lastChunk_ = -1;
};

}  // namespace el
