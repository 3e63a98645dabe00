/*
 * Turns the JSON element index into a table of columns, with values that don't fit the compact
 * columns kept in side lists. Load and Parse cut the text into slices for a few threads, while
 * Read walks a JSON object as one slice. Either way a SliceReader writes the fixed-size columns in
 * place and gathers the rest in its Slice. Finish then joins the slices in file order and settles
 * how keys are found. After that, PositionOf turns a key into a row, and At reassembles the row as
 * a view.
 */
#include "crafting/data/index_table.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>
#include <unordered_map>

#include "crafting/data/index_names.h"
#include "platform/json/json_reader.h"

namespace el {
namespace {

// Small slices keep each thread's parser buffers small; a few threads are plenty for one file.
constexpr std::size_t kSliceBytes = std::size_t{64} << 10;
constexpr unsigned kMaxParseThreads = 4;

// Only ends are stored, as each piece begins where the one before it stopped: with ends 5 and 9,
// piece 1 is bytes 5 to 8.
std::string_view Piece(const std::string& text, const std::vector<std::uint32_t>& ends, std::size_t i) {
    const std::uint32_t begin = i ? ends[i - 1] : 0;
    return std::string_view(text).substr(begin, ends[i] - begin);
}

}  // namespace

ElementData ElementView::ToData() const {
    return ElementData{std::string(emoji), std::string(name), cost, r1.Text(), r2.Text()};
}

// What one slice of members leaves for the merge, besides the rows it wrote in place.
struct IndexTable::Slice {
    std::size_t firstRow = 0;
    std::size_t rows = 0;
    std::string names;
    std::vector<std::string> emojis;  // by the slice's own numbers
    // Table-wide row and cost, added in rising row order. At's binary search depends on that
    // order.
    std::vector<std::pair<std::uint32_t, std::int32_t>> bigCosts;
    std::vector<OddParents> oddParents;
    std::string error;
};

// Scratch columns for the whole table, dropped by the merge.
struct IndexScratch {
    std::vector<std::uint32_t> keyCodes;
    std::vector<std::uint32_t> emoji;  // slice-local numbers, then the table's
};

// Writes the rows of one slice straight into their place in the table.
class IndexTable::SliceReader {
public:
    SliceReader(IndexTable& table, Slice& slice, IndexScratch& scratch)
        : t_(table), s_(slice), scratch_(scratch), row_(slice.firstRow) {}

    bool Add(std::string_view keyText, json::Value& value) {
        // Rows past this slice's share belong to another slice, which another thread may be
        // writing at this moment.
        if (row_ >= s_.firstRow + s_.rows) {
            why_ = "the index's members were cut wrongly";
            return false;
        }
        const auto key = ElementKey::Parse(keyText);
        // Parse accepts an empty text, which is fine for a parent below but not for the element's
        // own key.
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
        // Keeps the slice's name offsets within 32 bits. Finish checks the sum over all slices
        // again.
        constexpr std::size_t kMaxText = std::numeric_limits<std::uint32_t>::max() / 2;
        if (s_.names.size() + fields->name.size() > kMaxText) {
            why_ = "element " + std::string(keyText) + ": text too long";
            return false;
        }
        // The row is claimed only after all checks have passed, so a refused member leaves the
        // columns untouched and the slice incomplete.
        const auto row = static_cast<std::uint32_t>(row_++);
        scratch_.keyCodes[row] = key->Code();
        s_.names.append(fields->name);
        // Counted from the start of this slice's names until Finish adds the length of the names
        // before it.
        t_.nameEnd_[row] = static_cast<std::uint32_t>(s_.names.size());

        // Each distinct emoji is kept once per slice, and the row stores its number. Slices number
        // independently, so the same emoji may have different numbers until Finish maps them to
        // the table's.
        auto [at, added] = local_.try_emplace(std::string(fields->emoji), s_.emojis.size());
        if (added)
            s_.emojis.emplace_back(fields->emoji);
        scratch_.emoji[row] = at->second;

        if (!fields->cost) {
            t_.cost_[row] = kNoCost;
        } else if (*fields->cost >= 0 && *fields->cost < kBigCost) {
            t_.cost_[row] = static_cast<std::uint8_t>(*fields->cost);
        } else {
            // The byte column holds 0 up to kBigCost - 1 directly. Larger and negative costs leave
            // this mark and go to the side list.
            t_.cost_[row] = kBigCost;
            s_.bigCosts.emplace_back(row, *fields->cost);
        }

        std::uint8_t* parents = t_.parents_.data() + std::size_t{row} * 6;
        const auto p1 = PackKey(*r1);
        const auto p2 = PackKey(*r2);
        // Both parents go to the side list when either does not pack, because At looks only at the
        // first three bytes to choose. With "AB" and "C", the "C" is moved as well. PackKey never
        // returns kPackedNone, so the mark can't be mistaken for a key.
        if (p1 && p2) {
            StorePacked(parents, *p1);
            StorePacked(parents + 3, *p2);
        } else {
            StorePacked(parents, kPackedNone);
            StorePacked(parents + 3, kPackedNone);
            s_.oddParents.push_back({row, *r1, *r2});
        }
        return true;
    }

    bool Complete() const { return row_ == s_.firstRow + s_.rows; }
    const std::string& Why() const { return why_; }

private:
    IndexTable& t_;
    Slice& s_;
    IndexScratch& scratch_;
    std::size_t row_;
    std::unordered_map<std::string, std::uint32_t> local_;
    std::string why_;
};

// The columns get their full size before parsing starts. Threads can then write different rows
// without a lock, as nothing is reallocated under them.
void IndexTable::Allocate(std::size_t rows) {
    nameEnd_.resize(rows);
    parents_.resize(rows * 6);
    cost_.resize(rows);
}

std::optional<IndexTable> IndexTable::Parse(const json::PaddedText& text, std::string* error) {
    return ParseText(text.View(), nullptr, error);
}

std::optional<IndexTable> IndexTable::Load(const std::filesystem::path& path, std::string* error) {
    const auto mapped = json::MappedText::Open(path);
    if (!mapped) {
        if (error)
            *error = "index.json could not be read";
        return std::nullopt;
    }
    return ParseText(mapped->View(), &*mapped, error);
}

std::optional<IndexTable> IndexTable::ParseText(std::string_view text, const json::MappedText* mapped,
                                                std::string* error) {
    std::vector<json::ObjectSlice> cuts;
    std::string why;
    if (!json::Reader::SliceObject(text, kSliceBytes, cuts, why, mapped)) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    std::vector<Slice> slices(cuts.size());
    std::size_t rows = 0;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        // A running sum gives each slice its own range of rows: slices of 3 and 2 members start at
        // rows 0 and 3.
        slices[i].firstRow = rows;
        slices[i].rows = cuts[i].members;
        rows += cuts[i].members;
    }
    IndexTable table;
    table.Allocate(rows);
    IndexScratch scratch{std::vector<std::uint32_t>(rows), std::vector<std::uint32_t>(rows)};

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        // One reader per thread, since the views a SliceReader is handed point into the reader's
        // buffers.
        json::Reader reader;
        for (;;) {
            if (failed.load(std::memory_order_relaxed))
                return;
            // The counter hands each slice to exactly one thread. Relaxed order is enough, because
            // the results are read only after the threads are joined.
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= slices.size())
                return;
            SliceReader slice(table, slices[i], scratch);
            const bool ok = reader.ParseMembers(text, cuts[i], [&](std::string_view key, json::Value& value) {
                return slice.Add(key, value);
            });
            // A parse can succeed and still deliver fewer members than were counted, which would
            // leave rows unfilled, so completeness is checked too.
            if (!ok || !slice.Complete()) {
                // The SliceReader's reason comes first because it names the element. The parser's
                // own message is used only when the members themselves raised no complaint.
                slices[i].error = !slice.Why().empty()      ? slice.Why()
                                  : !reader.Error().empty() ? reader.Error()
                                                            : "the index's members were cut wrongly";
                failed.store(true, std::memory_order_relaxed);
            }
            // Names, emoji and keys have been copied out by now, so nothing refers to this stretch
            // of the mapped text any more.
            if (mapped)
                mapped->Release(cuts[i].begin, cuts[i].end);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown. The calling thread works as
    // well, so one helper fewer than the total is started, and with no slices none at all.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto threads =
        static_cast<unsigned>(std::min<std::size_t>(std::min(cores, kMaxParseThreads), slices.size()));
    {
        // The end of this block joins the helpers. The slices' errors and columns must not be read
        // before that.
        std::vector<std::jthread> helpers;
        for (unsigned i = 1; i < threads; ++i)
            helpers.emplace_back(work);
        work();
    }
    // Slices before a failed one were all taken, so the first failure in file order is reported.
    for (const Slice& s : slices) {
        if (!s.error.empty()) {
            if (error)
                *error = s.error;
            return std::nullopt;
        }
    }
    if (!table.Finish(slices, scratch, error))
        return std::nullopt;
    return table;
}

std::optional<IndexTable> IndexTable::Read(json::Value& object, std::string* error) {
    if (object.GetType() != json::Type::Object) {
        if (error)
            *error = "the index is not a JSON object";
        return std::nullopt;
    }
    // If the size can't be had, no rows are set aside, and the first member then fails the row
    // check in Add.
    const std::size_t rows = object.Size().value_or(0);
    IndexTable table;
    table.Allocate(rows);
    IndexScratch scratch{std::vector<std::uint32_t>(rows), std::vector<std::uint32_t>(rows)};
    std::vector<Slice> slices(1);
    slices[0].rows = rows;
    SliceReader slice(table, slices[0], scratch);
    if (!object.ForEachMember(
            [&](std::string_view key, json::Value& value) { return slice.Add(key, value); }) ||
        !slice.Complete()) {
        if (error)
            *error = slice.Why().empty() ? "the index is damaged" : slice.Why();
        return std::nullopt;
    }
    if (!table.Finish(slices, scratch, error))
        return std::nullopt;
    return table;
}

// Joins the slices' names, numbers the emoji for the whole table and settles the key look-up.
bool IndexTable::Finish(std::vector<Slice>& slices, IndexScratch& scratch, std::string* error) {
    const std::size_t rows = Count();
    std::size_t total = 0;
    for (const Slice& s : slices)
        total += s.names.size();
    // nameEnd_ holds 32-bit offsets into the joined names, so their total length must fit as well.
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        if (error)
            *error = "the index's names are too long";
        return false;
    }
    names_.reserve(total);
    std::unordered_map<std::string, std::uint32_t> emojiIds;
    for (Slice& s : slices) {
        // Taken before this slice's names are appended: if 10 bytes are already there, a local end
        // of 4 becomes 14.
        const auto base = static_cast<std::uint32_t>(names_.size());
        std::vector<std::uint32_t> ids(s.emojis.size());
        for (std::size_t i = 0; i < s.emojis.size(); ++i) {
            // The next free number is the count of emoji so far. One already seen in an earlier
            // slice keeps the number it got there.
            auto [at, added] =
                emojiIds.try_emplace(s.emojis[i], static_cast<std::uint32_t>(emojiEnd_.size()));
            if (added) {
                emojiText_ += s.emojis[i];
                emojiEnd_.push_back(static_cast<std::uint32_t>(emojiText_.size()));
            }
            ids[i] = at->second;
        }
        for (std::size_t r = s.firstRow; r < s.firstRow + s.rows; ++r) {
            nameEnd_[r] += base;
            scratch.emoji[r] = ids[scratch.emoji[r]];
        }
        names_ += s.names;
        // Swapping with an empty string gives the memory back at once, so the names are not all
        // held twice while the slices are joined.
        std::string().swap(s.names);
        // Appending slice by slice keeps both side lists sorted by row across the whole table.
        bigCosts_.insert(bigCosts_.end(), s.bigCosts.begin(), s.bigCosts.end());
        oddParents_.insert(oddParents_.end(), s.oddParents.begin(), s.oddParents.end());
    }
    emojiText_.shrink_to_fit();
    emojiEnd_.shrink_to_fit();
    // Up to 65,536 distinct emoji can be numbered 0 to 65,535 in 16 bits. Beyond that the 32-bit
    // column is kept, and At tells the two cases apart by whether emojiWide_ is empty.
    if (emojiEnd_.size() <= std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1) {
        emoji_.resize(rows);
        for (std::size_t r = 0; r < rows; ++r)
            emoji_[r] = static_cast<std::uint16_t>(scratch.emoji[r]);
    } else {
        emojiWide_ = std::move(scratch.emoji);
    }
    std::vector<std::uint32_t>().swap(scratch.emoji);

    // The shipped index runs "B", "C", ... in file order: then a key is its own row number.
    const auto& codes = scratch.keyCodes;
    bool run = rows > 0;
    std::uint32_t base = 0;
    if (run) {
        const auto first = PackKey(ElementKey::FromCode(codes[0]));
        // The whole run must stay below the two reserved packed codes. An unpackable first key,
        // such as "AB", rules the run out.
        run = first && *first != kPackedEmpty && *first + rows <= kPackedEmpty;
        base = run ? *first : 0;
    }
    // A key that does not pack compares unequal to any number, so it ends the run too.
    for (std::size_t r = 0; run && r < rows; ++r)
        run = PackKey(ElementKey::FromCode(codes[r])) == base + r;
    if (run) {
        // keys_ stays empty in this case, which is how KeyAt and PositionOf know to compute keys
        // from keyBase_. Consecutive numbers can't repeat, so the duplicate check is not needed.
        keyBase_ = base;
        // With base 1 and 250 rows the last number is 250, in chunk 2.
        lastChunk_ = static_cast<std::int32_t>((base + rows - 1) / kElementsPerChunk);
        return true;
    }
    keys_.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        keys_[r] = ElementKey::FromCode(codes[r]);
        lastChunk_ = std::max(lastChunk_, keys_[r].Chunk());
    }
    // Rows keep their file order, and byKey_ lists them sorted by key. Codes compare by length
    // before number, so "Z" comes before "BA".
    byKey_.resize(rows);
    for (std::uint32_t i = 0; i < byKey_.size(); ++i)
        byKey_[i] = i;
    std::sort(byKey_.begin(), byKey_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return keys_[a] < keys_[b]; });
    // Sorting has put equal keys side by side, so comparing neighbours finds any repeat.
    const auto duplicate = std::adjacent_find(byKey_.begin(), byKey_.end(),
                                              [&](auto a, auto b) { return keys_[a] == keys_[b]; });
    if (duplicate != byKey_.end()) {
        if (error)
            *error = "duplicate element key " + keys_[*duplicate].Text();
        return false;
    }
    return true;
}

ElementKey IndexTable::KeyAt(std::size_t position) const {
    if (keys_.empty())
        return UnpackKey(keyBase_ + static_cast<std::uint32_t>(position));
    return keys_[position];
}

// The position must be below Count(), as it is not checked here. The emoji and name in the result
// are views into the table's own strings.
ElementView IndexTable::At(std::size_t position) const {
    ElementView view;
    view.key = KeyAt(position);
    const std::uint32_t emoji = emojiWide_.empty() ? emoji_[position] : emojiWide_[position];
    view.emoji = Piece(emojiText_, emojiEnd_, emoji);
    view.name = Piece(names_, nameEnd_, position);
    const auto row = static_cast<std::uint32_t>(position);
    const std::uint8_t cost = cost_[position];
    if (cost == kBigCost) {
        const auto it = std::lower_bound(bigCosts_.begin(), bigCosts_.end(), row,
                                         [](const auto& big, std::uint32_t r) { return big.first < r; });
        // The entry is there whenever the mark is, since Add writes the two together.
        view.cost = it->second;
    } else if (cost != kNoCost) {
        view.cost = cost;
    }
    const std::uint8_t* parents = parents_.data() + position * 6;
    const std::uint32_t p1 = LoadPacked(parents);
    if (p1 == kPackedNone) {
        const auto it = std::lower_bound(oddParents_.begin(), oddParents_.end(), row,
                                         [](const OddParents& odd, std::uint32_t r) { return odd.row < r; });
        view.r1 = it->r1;
        view.r2 = it->r2;
    } else {
        view.r1 = UnpackKey(p1);
        view.r2 = UnpackKey(LoadPacked(parents + 3));
    }
    return view;
}

std::string_view IndexTable::NameAt(std::size_t position) const {
    return Piece(names_, nameEnd_, position);
}

std::shared_ptr<const IndexNames> IndexTable::Names() const {
    // Built on the first call, with simultaneous callers waiting for the one that builds. The
    // result has its own copy of the names, so a holder may keep it after the table is gone.
    std::call_once(namesOnce_->once,
                   [this] { namesOnce_->names = std::make_shared<const IndexNames>(*this); });
    return namesOnce_->names;
}

std::optional<std::size_t> IndexTable::PositionOf(ElementKey key) const {
    if (keys_.empty()) {
        const auto packed = PackKey(key);
        // The comparison with keyBase_ comes before the subtraction, which would otherwise wrap
        // round. With base 1, "A" packs to 0 and is refused, while "BA" packs to 64 and gives row
        // 63.
        if (!packed || *packed == kPackedEmpty || *packed < keyBase_ || *packed - keyBase_ >= Count())
            return std::nullopt;
        return *packed - keyBase_;
    }
    // Must use the same key order as the sort in Finish. The search returns the first row not
    // below the key, so equality is still tested afterwards.
    const auto it = std::lower_bound(byKey_.begin(), byKey_.end(), key,
                                     [&](std::uint32_t row, ElementKey k) { return keys_[row] < k; });
    if (it == byKey_.end() || keys_[*it] != key)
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
    // The copy owns its texts, unlike the view that Find returns.
    return view->ToData();
}

std::size_t IndexTable::MemoryBytes() const {
    // Counts reserved capacity, not just the part in use. The look-up made by Names() is not
    // included.
    return nameEnd_.capacity() * sizeof(std::uint32_t) + names_.capacity() + parents_.capacity() +
           cost_.capacity() + emoji_.capacity() * sizeof(std::uint16_t) +
           emojiWide_.capacity() * sizeof(std::uint32_t) + emojiText_.capacity() +
           emojiEnd_.capacity() * sizeof(std::uint32_t) + bigCosts_.capacity() * sizeof(bigCosts_[0]) +
           oddParents_.capacity() * sizeof(OddParents) + keys_.capacity() * sizeof(ElementKey) +
           byKey_.capacity() * sizeof(std::uint32_t);
}

}  // namespace el
