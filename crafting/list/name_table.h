#pragma once
// The shown names of every element of the index, ranked in the culture's order and lowered for
// search. Built once per list and language on a worker (on a few threads for a whole index), so
// that sorting and filtering even a list of every element fits in a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/name_collator.h"

namespace el {

class NameTable {
public:
    // names: the shown name of each index element, in index order. Null when stopped early.
    static std::shared_ptr<const NameTable> Build(const std::vector<std::string>& names,
                                                  const NameCollator& collator, std::stop_token stop = {});
    // The same from nameAt(0) ... nameAt(count - 1), which several threads call at once (each view
    // read before the next call on its thread). threads: 0 for as many as pay off.
    static std::shared_ptr<const NameTable> Build(std::size_t count,
                                                  const std::function<std::string_view(std::size_t)>& nameAt,
                                                  const NameCollator& collator, std::stop_token stop = {},
                                                  unsigned threads = 0);

    std::size_t Count() const { return ranks_.size(); }
    // Equal names share a rank; a lower rank sorts first.
    std::uint32_t Rank(std::size_t position) const { return ranks_[position]; }
    std::uint32_t RankCount() const { return rankCount_; }
    std::string_view Lower(std::size_t position) const {
        return std::string_view(lower_).substr(lowerStart_[position],
                                               lowerStart_[position + 1] - lowerStart_[position]);
    }
    std::size_t MemoryBytes() const;

private:
    std::vector<std::uint32_t> ranks_;
    std::uint32_t rankCount_ = 0;
    std::string lower_;
    std::vector<std::uint32_t> lowerStart_;  // Count() + 1 offsets into lower_
};

}  // namespace el
