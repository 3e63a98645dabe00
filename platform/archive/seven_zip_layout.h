#pragma once
// Reads just enough of a 7z archive's directory to tell how many file streams each solid block
// holds, so blocks can be unpacked by separate threads. Archives whose directory is itself
// compressed give no layout; they are unpacked by one thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace el::sevenzip {

// The property ids of the 7z header, shared by the reader of block layouts and the writer.
namespace id {
enum Id : std::uint8_t {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnpackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCRC = 0x0A,
    kFolder = 0x0B,
    kCodersUnpackSize = 0x0C,
    kNumUnpackStream = 0x0D,
    kEmptyStream = 0x0E,
    kEmptyFile = 0x0F,
    kName = 0x11,
    kAttributes = 0x15,
};
}  // namespace id

struct BlockLayout {
    std::vector<std::uint64_t> streamsPerBlock;  // in block order
    std::vector<std::uint64_t> unpackedPerBlock;
};

std::optional<BlockLayout> ReadBlockLayout(const std::filesystem::path& archive);
// The same from a whole archive in memory.
std::optional<BlockLayout> ParseBlockLayout(std::span<const std::uint8_t> archive);

// 7z's variable-length number, shared by the reader above and the writer.
void AppendNumber(std::vector<std::uint8_t>& out, std::uint64_t value);

}  // namespace el::sevenzip
