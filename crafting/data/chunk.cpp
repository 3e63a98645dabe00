#include "crafting/data/chunk.h"

#include <algorithm>

namespace el {
namespace {

ElementKey KeyOrInvalid(std::string_view text) {
    const auto key = ElementKey::Parse(text);
    return key ? *key : ElementKey::FromCode(ElementKey::kInvalidCode);
}

}  // namespace

void Chunk::SplitValue(std::string_view value, std::vector<ChunkEntry>& out) {
    if (value.empty())
        return;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(value.find(":2", start), value.size());
        const std::string_view entry = value.substr(start, end - start);
        const std::size_t mark = entry.find(":1");
        if (mark == std::string_view::npos) {
            out.push_back({KeyOrInvalid(entry), ElementKey::FromCode(ElementKey::kInvalidCode)});
        } else {
            // Items after the second are never read by a look-up.
            const std::string_view rest = entry.substr(mark + 2);
            out.push_back(
                {KeyOrInvalid(entry.substr(0, mark)), KeyOrInvalid(rest.substr(0, rest.find(":1")))});
        }
        if (end == value.size())
            break;
        start = end + 2;
    }
}

std::optional<Chunk> Chunk::Parse(const json::PaddedText& text, json::Reader& reader, std::string* error) {
    Chunk chunk;
    std::string why;
    const bool ok = reader.Parse(text, [&](json::Value& root) {
        if (root.GetType() != json::Type::Object) {
            why = "not a JSON object";
            return false;
        }
        // Count first, so the tables are allocated once at their final size.
        std::size_t members = 0;
        std::size_t entries = 0;
        const bool counted = root.ForEachMember([&](std::string_view, json::Value& value) {
            const auto text = value.String();
            if (!text)
                return false;
            ++members;
            if (!text->empty()) {
                ++entries;
                for (std::size_t at = text->find(":2"); at != std::string_view::npos;
                     at = text->find(":2", at + 2)) {
                    ++entries;
                }
            }
            return true;
        });
        if (!counted) {
            why = "a value is not a text";
            return false;
        }
        chunk.members_.reserve(members);
        chunk.entries_.reserve(entries);
        return root.ForEachMember([&](std::string_view keyText, json::Value& value) {
            const auto text = value.String();
            const auto key = ElementKey::Parse(keyText);
            if (!text || !key)
                return true;  // no index key can ask for it
            const auto first = static_cast<std::uint32_t>(chunk.entries_.size());
            SplitValue(*text, chunk.entries_);
            chunk.members_.push_back(
                {*key, first, static_cast<std::uint32_t>(chunk.entries_.size() - first)});
            return true;
        });
    });
    if (!ok) {
        if (error)
            *error = why.empty() ? reader.Error() : why;
        return std::nullopt;
    }
    // A key given twice keeps its last value, as a map would.
    std::stable_sort(chunk.members_.begin(), chunk.members_.end(),
                     [](const Member& a, const Member& b) { return a.key < b.key; });
    auto last = std::unique(chunk.members_.rbegin(), chunk.members_.rend(),
                            [](const Member& a, const Member& b) { return a.key == b.key; });
    chunk.members_.erase(chunk.members_.begin(), last.base());
    return chunk;
}

std::optional<ChunkElement> Chunk::Find(ElementKey key) const {
    const auto it = std::lower_bound(members_.begin(), members_.end(), key,
                                     [](const Member& m, ElementKey k) { return m.key < k; });
    if (it == members_.end() || it->key != key)
        return std::nullopt;
    return ChunkElement{it->key, std::span<const ChunkEntry>(entries_.data() + it->first, it->count)};
}

std::optional<ElementKey> Chunk::Lookup(ElementKey item1, ElementKey item2) const {
    const auto element = Find(item1);
    if (!element)
        return std::nullopt;
    for (const ChunkEntry& entry : element->to) {
        if (entry.partner == item2) {
            if (!entry.result.Valid())
                return std::nullopt;
            return entry.result;
        }
    }
    return std::nullopt;
}

std::size_t Chunk::MemoryBytes() const {
    return sizeof(Chunk) + members_.capacity() * sizeof(Member) + entries_.capacity() * sizeof(ChunkEntry);
}

}  // namespace el
