#pragma once
// The element index's names with a look-up from a name to the first element that has it (names
// repeat). Made once from an index and shared by what keeps it, so the look-up is not rebuilt for
// each language, and it holds its own copy of the names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace el {

class IndexTable;

class IndexNames {
public:
    explicit IndexNames(const IndexTable& index);

    std::size_t Count() const { return first_.size(); }
    std::string_view At(std::size_t position) const {
        const std::uint32_t begin = position ? nameEnd_[position - 1] : 0;
        return std::string_view(names_).substr(begin, nameEnd_[position] - begin);
    }
    // The first position whose element is named `name`.
    std::optional<std::size_t> FirstWithName(std::string_view name) const;
    // FirstWithName(At(position)), without a look-up.
    std::size_t FirstWithSameName(std::size_t position) const { return first_[position]; }

private:
    std::string names_;
    std::vector<std::uint32_t> nameEnd_;
    std::vector<std::uint32_t> first_;
    std::vector<std::uint64_t> slots_;  // the name's hash above its first position + 1; 0 when free
};

}  // namespace el
