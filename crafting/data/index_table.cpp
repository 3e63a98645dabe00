#include "crafting/data/index_table.h"

#include <algorithm>
#include <limits>

#include "platform/json/json_reader.h"

namespace el {

ElementData ElementView::ToData() const {
    return ElementData{std::string(emoji), std::string(name), cost, r1.Text(), r2.Text()};
}

// Fills a table member by member; Finish sorts the key look-up and checks for duplicates.
class IndexTable::Builder {
public:
    explicit Builder(std::size_t expected) {
        table_.rows_.reserve(expected);
        table_.text_.reserve(expected * 24);
    }

    bool Add(std::string_view keyText, json::Value& value) {
        const auto key = ElementKey::Parse(keyText);
        if (!key || key->Empty()) {
            why_ = "bad element key \"" + std::string(keyText) + "\"";
            return false;
        }
        std::string fieldError;
        const auto fields = ElementDataConverter::Read(value, &fieldError);
        if (!fields) {
            why_ = "element " + std::string(keyText) + ": " + fieldError;
            return false;
        }
        const auto r1 = ElementKey::Parse(fields->r1);
        const auto r2 = ElementKey::Parse(fields->r2);
        if (!r1 || !r2) {
            why_ = "element " + std::string(keyText) + ": a parent is not an element key";
            return false;
        }
        constexpr std::size_t kMaxText = std::numeric_limits<std::uint16_t>::max();
        if (fields->emoji.size() > kMaxText || fields->name.size() > kMaxText ||
            table_.text_.size() + kMaxText * 2 > std::numeric_limits<std::uint32_t>::max()) {
            why_ = "element " + std::string(keyText) + ": text too long";
            return false;
        }
        table_.rows_.push_back(
            Row{*key, *r1, *r2, fields->cost.value_or(0), static_cast<std::uint32_t>(table_.text_.size()),
                static_cast<std::uint16_t>(fields->emoji.size()),
                static_cast<std::uint16_t>(fields->name.size()), fields->cost.has_value()});
        table_.text_.append(fields->emoji);
        table_.text_.append(fields->name);
        table_.lastChunk_ = std::max(table_.lastChunk_, key->Chunk());
        return true;
    }

    std::optional<IndexTable> Finish(std::string* error) {
        IndexTable& t = table_;
        t.rows_.shrink_to_fit();
        t.text_.shrink_to_fit();
        t.byKey_.resize(t.rows_.size());
        for (std::uint32_t i = 0; i < t.byKey_.size(); ++i)
            t.byKey_[i] = i;
        // The shipped index lists its keys in ascending order already.
        const auto byKey = [&](std::uint32_t a, std::uint32_t b) { return t.rows_[a].key < t.rows_[b].key; };
        if (!std::is_sorted(t.byKey_.begin(), t.byKey_.end(), byKey)) {
            std::sort(t.byKey_.begin(), t.byKey_.end(), byKey);
        }
        const auto duplicate = std::adjacent_find(t.byKey_.begin(), t.byKey_.end(), [&](auto a, auto b) {
            return t.rows_[a].key == t.rows_[b].key;
        });
        if (duplicate != t.byKey_.end()) {
            if (error)
                *error = "duplicate element key " + t.rows_[*duplicate].key.Text();
            return std::nullopt;
        }
        return std::move(table_);
    }

    const std::string& Why() const { return why_; }

private:
    IndexTable table_;
    std::string why_;
};

std::optional<IndexTable> IndexTable::Parse(const json::PaddedText& text, std::string* error) {
    // About 47 bytes of file per element in the shipped index.
    Builder builder(text.Size() / 40 + 16);
    json::Reader reader;
    const bool ok = reader.ParseObjectInSlices(
        text, [&](std::string_view key, json::Value& value) { return builder.Add(key, value); });
    if (!ok) {
        if (error)
            *error = builder.Why().empty() ? reader.Error() : builder.Why();
        return std::nullopt;
    }
    return builder.Finish(error);
}

std::optional<IndexTable> IndexTable::Read(json::Value& object, std::string* error) {
    if (object.GetType() != json::Type::Object) {
        if (error)
            *error = "the index is not a JSON object";
        return std::nullopt;
    }
    Builder builder(object.Size().value_or(0));
    if (!object.ForEachMember(
            [&](std::string_view key, json::Value& value) { return builder.Add(key, value); })) {
        if (error)
            *error = builder.Why().empty() ? "the index is damaged" : builder.Why();
        return std::nullopt;
    }
    return builder.Finish(error);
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
