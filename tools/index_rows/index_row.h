#pragma once
// One row of the element index as the data files write it: "key":[emoji,name,cost,r1,r2], compact.
// The recipe maker, the packer and the tools' tests all write rows through this one function so
// the files they make cannot drift apart.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace el::tools {

struct IndexRow {
    std::string_view key;
    std::string_view emoji;
    std::string_view name;
    std::optional<std::int32_t> cost;  // written as null when absent
    std::string_view r1;
    std::string_view r2;
};

// Appends the row; a comma goes first unless `out` ends with the object's opening brace.
void AppendIndexRow(std::string& out, const IndexRow& row);

}  // namespace el::tools
