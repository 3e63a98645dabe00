#pragma once
// Reads just enough of a 7z archive's directory to tell how many file streams each solid block
// holds, so blocks can be unpacked by separate threads. Archives whose directory is itself
// compressed give no layout; they are unpacked by one thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace el::sevenzip {

struct BlockLayout {
    std::vector<std::uint64_t> streamsPerBlock;  // in block order
    std::vector<std::uint64_t> unpackedPerBlock;
};

std::optional<BlockLayout> ReadBlockLayout(const std::filesystem::path& archive);

// 7z's variable-length number, shared by the reader above and the writer.
void AppendNumber(std::vector<std::uint8_t>& out, std::uint64_t value);

}  // namespace el::sevenzip
