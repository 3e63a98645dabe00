#pragma once
// The shown names of every element of the index, ranked in the culture's order and lowered for
// search. Built once per list and language on a worker (a few hundred milliseconds for the whole
// game), so that sorting and filtering even a list of every element fits in a frame.
#include <cstdint>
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
