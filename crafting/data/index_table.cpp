#include "crafting/data/index_table.h"

#include <algorithm>
#include <limits>

#include "platform/json/json_reader.h"

namespace el {

ElementData ElementView::ToData() const {
    return ElementData{std::string(emoji), std::string(name), cost, r1.Text(), r2.Text()};
}

std::optional<IndexTable> IndexTable::Parse(const json::PaddedText& text, std::string* error) {
    std::optional<IndexTable> table;
    json::Reader reader;
    std::string why;
    const bool ok = reader.Parse(text, [&](json::Value& root) {
        table = Read(root, &why);
        return table.has_value();
    });
    if (!ok) {
        if (error)
            *error = why.empty() ? reader.Error() : why;
        return std::nullopt;
    }
    return table;
}

std::optional<IndexTable> IndexTable::Read(json::Value& object, std::string* error) {
    IndexTable table;
    std::string why;
    if (object.GetType() != json::Type::Object) {
        if (error)
            *error = "the index is not a JSON object";
        return std::nullopt;
    }
    const std::size_t count = object.Size().value_or(0);
    table.rows_.reserve(count);
    table.text_.reserve(count * 24);
    const bool ok = object.ForEachMember([&](std::string_view keyText, json::Value& value) {
        const auto key = ElementKey::Parse(keyText);
        if (!key || key->Empty()) {
            why = "bad element key \"" + std::string(keyText) + "\"";
            return false;
        }
        std::string fieldError;
        const auto fields = ElementDataConverter::Read(value, &fieldError);
        if (!fields) {
            why = "element " + std::string(keyText) + ": " + fieldError;
            return false;
        }
        const auto r1 = ElementKey::Parse(fields->r1);
        const auto r2 = ElementKey::Parse(fields->r2);
        if (!r1 || !r2) {
            why = "element " + std::string(keyText) + ": a parent is not an element key";
            return false;
        }
        constexpr std::size_t kMaxText = std::numeric_limits<std::uint16_t>::max();
        if (fields->emoji.size() > kMaxText || fields->name.size() > kMaxText ||
            table.text_.size() + kMaxText * 2 > std::numeric_limits<std::uint32_t>::max()) {
            why = "element " + std::string(keyText) + ": text too long";
            return false;
        }
        table.rows_.push_back(Row{*key, *r1, *r2, fields->cost.value_or(0),
                                  static_cast<std::uint32_t>(table.text_.size()),
                                  static_cast<std::uint16_t>(fields->emoji.size()),
                                  static_cast<std::uint16_t>(fields->name.size()), fields->cost.has_value()});
        table.text_.append(fields->emoji);
        table.text_.append(fields->name);
        table.lastChunk_ = std::max(table.lastChunk_, key->Chunk());
        return true;
    });
    if (!ok) {
        if (error)
            *error = why.empty() ? "the index is damaged" : why;
        return std::nullopt;
    }
    table.text_.shrink_to_fit();
    table.byKey_.resize(table.rows_.size());
    for (std::uint32_t i = 0; i < table.byKey_.size(); ++i)
        table.byKey_[i] = i;
    std::sort(table.byKey_.begin(), table.byKey_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return table.rows_[a].key < table.rows_[b].key; });
    const auto duplicate = std::adjacent_find(table.byKey_.begin(), table.byKey_.end(), [&](auto a, auto b) {
        return table.rows_[a].key == table.rows_[b].key;
    });
    if (duplicate != table.byKey_.end()) {
        if (error)
            *error = "duplicate element key " + table.rows_[*duplicate].key.Text();
        return std::nullopt;
    }
    return table;
}

ElementView IndexTable::At(std::size_t position) const {
    const Row& row = rows_[position];
    const std::string_view all(text_);
    return ElementView{row.key,
                       all.substr(row.textOffset, row.emojiSize),
                       all.substr(row.textOffset + row.emojiSize, row.nameSize),
                       row.hasCost ? std::optional<std::int32_t>(row.cost) : std::nullopt,
                       row.r1,
                       row.r2};
}

std::optional<std::size_t> IndexTable::PositionOf(ElementKey key) const {
    const auto it = std::lower_bound(byKey_.begin(), byKey_.end(), key,
                                     [&](std::uint32_t row, ElementKey k) { return rows_[row].key < k; });
    if (it == byKey_.end() || rows_[*it].key != key)
        return std::nullopt;
    return *it;
}

std::optional<std::size_t> IndexTable::PositionOf(std::string_view key) const {
    const auto parsed = ElementKey::Parse(key);
    if (!parsed)
        return std::nullopt;
    return PositionOf(*parsed);
}

std::optional<ElementView> IndexTable::Find(ElementKey key) const {
    const auto at = PositionOf(key);
    if (!at)
        return std::nullopt;
    return At(*at);
}

std::optional<ElementView> IndexTable::Find(std::string_view key) const {
    const auto at = PositionOf(key);
    if (!at)
        return std::nullopt;
    return At(*at);
}

std::optional<ElementData> IndexTable::Get(std::string_view key) const {
    const auto view = Find(key);
    if (!view)
        return std::nullopt;
    return view->ToData();
}

std::size_t IndexTable::MemoryBytes() const {
    return rows_.capacity() * sizeof(Row) + text_.capacity() + byKey_.capacity() * sizeof(std::uint32_t);
}

}  // namespace el
