#pragma once
// Draws elements the player does not own yet, in index order terms: with 200 or more candidates one
// of the 101st to 200th not-owned keys, with fewer any of them. The owned keys are kept as one bit
// per index position, updated as the model grows, so a draw costs a scan of a few thousand words
// instead of a list of 165,741 keys minus the owned ones.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace el {

class GameModel;
class IndexTable;

class NotOwnedPicker {
public:
    static constexpr std::size_t kWindowStart = 100;
    static constexpr std::size_t kWindowEnd = 200;

    // Uniform in [lo, hi).
    using Random = std::function<int(int lo, int hi)>;

    // `count` keys, never one twice unless no candidate is left (then the index's first key, with
    // one log line). The mission key ("" for none) is left out.
    std::vector<std::string> PickBatch(const IndexTable& index, const GameModel& model, int count,
                                       std::string_view missionKey, const Random& random);
    // One key; the mission key may come out.
    std::string PickOne(const IndexTable& index, const GameModel& model, const Random& random);
    // Candidates there are now: index keys not in the model (and not the excluded key).
    std::size_t CandidateCount(const IndexTable& index, const GameModel& model,
                               std::string_view excluded = "");

private:
    void Sync(const IndexTable& index, const GameModel& model);
    static void Set(std::vector<std::uint64_t>& bits, std::size_t position) {
        bits[position >> 6] |= std::uint64_t{1} << (position & 63);
    }
    static bool Test(const std::vector<std::uint64_t>& bits, std::size_t position) {
        return (bits[position >> 6] >> (position & 63)) & 1u;
    }
    // The position of the n-th (from 0) clear bit below `size`.
    static std::size_t NthClear(const std::vector<std::uint64_t>& bits, std::size_t size, std::size_t n);
    std::string PickFrom(const IndexTable& index, std::vector<std::uint64_t>& taken, std::size_t& candidates,
                         const Random& random);

    const IndexTable* index_ = nullptr;
    std::size_t size_ = 0;
    std::vector<std::uint64_t> owned_;
    std::size_t ownedCount_ = 0;  // set bits
    std::size_t synced_ = 0;      // model keys applied so far
};

}  // namespace el
