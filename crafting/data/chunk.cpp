/*
 * Turns the JSON text of a chunk into a compact byte array of partner and result keys, and answers
 * look-ups from it. Both parse entry points share ParseValues, which gathers members and a flat
 * entry list through SplitValue and hands them to Build. Build picks the entry width and one of
 * two key tables, and Find has to read whichever table was filled. Lookup scans the entries that
 * Find returns. The flat text parser at the end shares nothing with the chunk.
 */
#include "crafting/data/chunk.h"

#include <algorithm>
#include <cstring>

namespace el {
namespace {

// Bad text becomes an invalid key instead of an error, so one broken entry does not fail the
// chunk.
ElementKey KeyOrInvalid(std::string_view text) {
    const auto key = ElementKey::Parse(text);
    return key ? *key : ElementKey::FromCode(ElementKey::kInvalidCode);
}

// An invalid key packs as "no key": it never matches a partner and is no result.
std::optional<std::uint32_t> PackEntryKey(ElementKey key) {
    if (!key.Valid())
        return kPackedNone;
    // An empty result here means a valid key that does not fit three bytes, which is different
    // from kPackedNone and makes Build choose the wide layout.
    return PackKey(key);
}

}  // namespace

ChunkEntry ChunkEntries::operator[](std::size_t i) const {
    // Entries are plain bytes with no alignment promised, hence the memcpy. The index is not
    // checked and must be below size().
    if (wide_) {
        std::uint32_t codes[2];
        std::memcpy(codes, data_ + i * 8, sizeof codes);
        return {ElementKey::FromCode(codes[0]), ElementKey::FromCode(codes[1])};
    }
    const std::uint8_t* at = data_ + i * 6;
    return {UnpackKey(LoadPacked(at)), UnpackKey(LoadPacked(at + 3))};
}

// Appends to out without clearing it, as ParseValues collects all members in one list.
// "5:17:26:19" splits at ":2" into "5:17" and "6:19", giving the pairs (5, 7) and (6, 9).
void Chunk::SplitValue(std::string_view value, std::vector<ChunkEntry>& out) {
    if (value.empty())
        return;
    std::size_t start = 0;
    for (;;) {
        // The min turns "not found" into the end of the text, so the last entry goes through the
        // same path as the others.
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
    return ParseValues(text, reader, error, false);
}

std::optional<Chunk> Chunk::ParsePrefixed(const json::PaddedText& text, json::Reader& reader,
                                          std::string* error) {
    return ParseValues(text, reader, error, true);
}

std::optional<Chunk> Chunk::ParseValues(const json::PaddedText& text, json::Reader& reader,
                                        std::string* error, bool prefixed) {
    std::vector<Member> members;
    std::vector<ChunkEntry> entries;
    std::string why;
    const bool ok = reader.Parse(text, [&](json::Value& root) {
        if (root.GetType() != json::Type::Object) {
            why = "not a JSON object";
            return false;
        }
        if (const auto size = root.Size())
            members.reserve(*size);
        return root.ForEachMember([&](std::string_view keyText, json::Value& value) {
            // The type is tested before the key, so a value that is not a text fails the chunk
            // even under a key that would be skipped.
            auto text = value.String();
            if (!text) {
                why = "a value is not a text";
                return false;
            }
            if (prefixed) {
                const std::size_t mark = text->find(":3");
                if (mark == std::string_view::npos) {
                    why = "a value has no \":3\" prefix";
                    return false;
                }
                text = text->substr(mark + 2);
            }
            const auto key = ElementKey::Parse(keyText);
            if (!key)
                return true;  // no index key can ask for it
            // Taken before the split, so the growth of entries gives the count. An empty value
            // yields a member with count 0, which Find still reports as present.
            const auto first = static_cast<std::uint32_t>(entries.size());
            SplitValue(*text, entries);
            members.push_back({*key, first, static_cast<std::uint32_t>(entries.size() - first)});
            return true;
        });
    });
    if (!ok) {
        // A reason set by the callbacks wins; without one the failure came from the reader itself.
        if (error)
            *error = why.empty() ? reader.Error() : why;
        return std::nullopt;
    }
    Chunk chunk;
    chunk.Build(members, entries);
    return chunk;
}

// Lays the parsed members out at their final size: keys sorted, a repeated key keeping its last
// value as a map would, entries in member order and packed when every key packs.
void Chunk::Build(std::vector<Member>& members, const std::vector<ChunkEntry>& entries) {
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.key < b.key; });
    // The stable sort leaves equal keys in file order, and running unique backwards keeps the last
    // of them. Survivors gather at the back: 3a, 5b, 5c ends as 3a, 5c after the front is erased.
    auto last = std::unique(members.rbegin(), members.rend(),
                            [](const Member& a, const Member& b) { return a.key == b.key; });
    members.erase(members.begin(), last.base());
    // Stored separately because members_ stays empty when the slot table is used.
    elementCount_ = members.size();

    std::size_t total = 0;
    bool packs = true;
    // False for an empty chunk, since front() and back() are read below when it holds.
    bool run = !members.empty();
    for (const Member& m : members) {
        total += m.count;
        run = run && !m.key.Empty() && PackKey(m.key);
        for (std::uint32_t i = 0; packs && i < m.count; ++i) {
            const ChunkEntry& e = entries[m.first + i];
            packs = PackEntryKey(e.partner) && PackEntryKey(e.result);
        }
    }
    // A single key that does not pack widens every entry, because one stride serves the whole
    // chunk.
    wide_ = !packs;
    const std::size_t stride = wide_ ? 8 : 6;
    entries_.resize(total * stride);
    std::uint8_t* out = entries_.data();
    for (Member& m : members) {
        // Here first changes from a position in the parsed list to one in entries_, so the old
        // value is saved before it is overwritten. Entries of dropped duplicates are not copied.
        const std::uint32_t from = m.first;
        m.first = static_cast<std::uint32_t>((out - entries_.data()) / stride);
        for (std::uint32_t i = 0; i < m.count; ++i, out += stride) {
            const ChunkEntry& e = entries[from + i];
            if (wide_) {
                const std::uint32_t codes[2] = {e.partner.Code(), e.result.Code()};
                std::memcpy(out, codes, sizeof codes);
            } else {
                StorePacked(out, *PackEntryKey(e.partner));
                StorePacked(out + 3, *PackEntryKey(e.result));
            }
        }
    }

    // A run of keys with few gaps is found by position instead of a search.
    if (run) {
        const std::uint32_t low = members.front().key.Number();
        const std::uint32_t span = members.back().key.Number() - low + 1;
        // Keys 10, 11 and 13 span 4, within the limit of 3 * 2 + 8 = 14. With 2, 1 and 3 entries
        // the slots hold 0, 2, 3, 3 and 6, and all but the third and the last carry kPresent.
        if (span <= members.size() * 2 + 8) {
            base_ = low;
            slots_.assign(std::size_t{span} + 1, 0);
            std::size_t next = 0;
            std::uint32_t start = 0;
            for (std::uint32_t slot = 0; slot < span; ++slot) {
                if (next < members.size() && members[next].key.Number() == low + slot) {
                    start = members[next].first;
                    slots_[slot] = start | kPresent;
                    start += members[next].count;
                    ++next;
                } else {
                    // A gap repeats the running start, so the element before it still finds its
                    // end in the next slot.
                    slots_[slot] = start;
                }
            }
            // The extra slot closes the last element's range.
            slots_[span] = start;
            return;
        }
    }
    members_ = std::move(members);
    members_.shrink_to_fit();
}

std::optional<ChunkElement> Chunk::Find(ElementKey key) const {
    if (!slots_.empty()) {
        const auto packed = PackKey(key);
        // The + 1 keeps the closing slot from being taken for an element: with base 10 and 5
        // slots, 13 passes and 14 is rejected.
        if (!packed || *packed < base_ || *packed - base_ + 1 >= slots_.size())
            return std::nullopt;
        const std::uint32_t slot = slots_[*packed - base_];
        if (!(slot & kPresent))
            return std::nullopt;
        const std::uint32_t first = slot & ~kPresent;
        // The next slot may carry the flag too, so it is masked off before the subtraction.
        const std::uint32_t end = slots_[*packed - base_ + 1] & ~kPresent;
        // The entries are a view into entries_, so the chunk must outlive the result.
        return ChunkElement{key, EntriesOf(first, end - first)};
    }
    const auto it = std::lower_bound(members_.begin(), members_.end(), key,
                                     [](const Member& m, ElementKey k) { return m.key < k; });
    if (it == members_.end() || it->key != key)
        return std::nullopt;
    return ChunkElement{it->key, EntriesOf(it->first, it->count)};
}

std::optional<ElementKey> Chunk::Lookup(ElementKey item1, ElementKey item2) const {
    const auto element = Find(item1);
    if (!element)
        return std::nullopt;
    // Only item1's list is searched, not the swapped pair. The first matching partner decides, so
    // an invalid result there is a miss even if a later entry would match.
    for (const ChunkEntry entry : element->to) {
        if (entry.partner == item2) {
            if (!entry.result.Valid())
                return std::nullopt;
            return entry.result;
        }
    }
    return std::nullopt;
}

std::size_t Chunk::MemoryBytes() const {
    // Counts reserved capacity, not just the used part.
    return sizeof(Chunk) + slots_.capacity() * sizeof(std::uint32_t) + members_.capacity() * sizeof(Member) +
           entries_.capacity();
}

std::map<std::string, std::string, std::less<>> ParseFlatTextObject(std::string_view text) {
    std::map<std::string, std::string, std::less<>> out;
    const std::size_t first = text.find_first_not_of("{}");
    if (first == std::string_view::npos)
        return out;
    text = text.substr(first, text.find_last_not_of("{}") - first + 1);
    auto unquoted = [](std::string_view piece) {
        std::string s;
        for (char c : piece)
            if (c != '"')
                s += c;
        return s;
    };
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        // Only the first ":" splits, so "a":"b:c" gives a the value b:c. Spaces are kept as part
        // of the key or value.
        if (const std::size_t colon = piece.find(':'); colon != std::string_view::npos)
            out[unquoted(piece.substr(0, colon))] = unquoted(piece.substr(colon + 1));
        if (end == text.size())
            break;
        start = end + 1;
    }
    return out;
}

}  // namespace el
