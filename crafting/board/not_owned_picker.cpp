/*
 * Draws random index keys that the model does not hold yet. Each public call first runs Sync,
 * which brings a bitmap of owned index positions up to date with the model's unlock list. Draws
 * then mark a copy of that bitmap, so a picked key stays out of later draws in the same call but
 * not out of the next call. Even the count query updates the shared bitmap, so calls on one picker
 * must not overlap.
 */
#include "crafting/board/not_owned_picker.h"

#include <bit>

#include "crafting/board/game_model.h"
#include "crafting/data/index_table.h"
#include "platform/core/log.h"

namespace el {

void NotOwnedPicker::Sync(const IndexTable& index, const GameModel& model) {
    // The bitmap only ever gains bits, so another index, a changed size or a model that shrank
    // forces a rebuild from the first key.
    if (index_ != &index || size_ != index.Count() || synced_ > model.Count()) {
        index_ = &index;
        size_ = index.Count();
        owned_.assign((size_ + 63) / 64, 0);
        ownedCount_ = 0;
        synced_ = 0;
    }
    const auto& keys = model.unlockItems();
    // Unknown and repeated keys are skipped, which keeps ownedCount_ equal to the number of set
    // bits.
    for (; synced_ < keys.size(); ++synced_)
        if (auto position = index.PositionOf(keys[synced_]); position && !Test(owned_, *position)) {
            Set(owned_, *position);
            ++ownedCount_;
        }
}

std::size_t NotOwnedPicker::NthClear(const std::vector<std::uint64_t>& bits, std::size_t size,
                                     std::size_t n) {
    for (std::size_t word = 0; word < bits.size(); ++word) {
        std::uint64_t clear = ~bits[word];
        const std::size_t base = word * 64;
        // Bits past size in the last word are zero and would count as free positions without this
        // mask.
        if (base + 64 > size)
            clear &= (std::uint64_t{1} << (size - base)) - 1;
        const auto free = static_cast<std::size_t>(std::popcount(clear));
        if (n >= free) {
            n -= free;
            continue;
        }
        // Each step drops the lowest set bit: with clear = 10110 in binary and n = 2, bits 1 and 2
        // go and bit 4 is the answer.
        for (; n > 0; --n)
            clear &= clear - 1;
        return base + static_cast<std::size_t>(std::countr_zero(clear));
    }
    return size;
}

std::string NotOwnedPicker::PickFrom(const IndexTable& index, std::vector<std::uint64_t>& taken,
                                     std::size_t& candidates, const Random& random) {
    if (candidates == 0) {
        Log::Info("All elements are already owned.");
        return index.Empty() ? std::string() : index.At(0).key.Text();
    }
    // With 200 candidates the first draw takes an offset from 100 to 199; 199 are then left, so
    // the next draws from 0 to 198.
    std::size_t n =
        candidates >= kWindowEnd
            ? static_cast<std::size_t>(random(static_cast<int>(kWindowStart), static_cast<int>(kWindowEnd)))
            : static_cast<std::size_t>(random(0, static_cast<int>(candidates)));
    std::size_t position = NthClear(taken, size_, n);
    if (position >= size_)
        return index.At(0).key.Text();
    // The bit and the count must change together, since n is drawn below candidates and has to
    // name a clear bit.
    Set(taken, position);
    --candidates;
    return index.At(position).key.Text();
}

std::vector<std::string> NotOwnedPicker::PickBatch(const IndexTable& index, const GameModel& model, int count,
                                                   std::string_view missionKey, const Random& random) {
    Sync(index, model);
    std::vector<std::uint64_t> taken = owned_;
    std::size_t candidates = size_ - ownedCount_;
    if (!missionKey.empty())
        if (auto position = index.PositionOf(missionKey); position && !Test(taken, *position)) {
            Set(taken, *position);
            --candidates;
        }
    std::vector<std::string> picks;
    for (int i = 0; i < count; ++i)
        picks.push_back(PickFrom(index, taken, candidates, random));
    return picks;
}

std::string NotOwnedPicker::PickOne(const IndexTable& index, const GameModel& model, const Random& random) {
    Sync(index, model);
    std::vector<std::uint64_t> taken = owned_;
    std::size_t candidates = size_ - ownedCount_;
    return PickFrom(index, taken, candidates, random);
}

std::size_t NotOwnedPicker::CandidateCount(const IndexTable& index, const GameModel& model,
                                           std::string_view excluded) {
    Sync(index, model);
    std::size_t candidates = size_ - ownedCount_;
    // An excluded key that is owned or not in the index was never counted, so it is not
    // subtracted.
    if (!excluded.empty())
        if (auto position = index.PositionOf(excluded); position && !Test(owned_, *position))
            --candidates;
    return candidates;
}

}  // namespace el
