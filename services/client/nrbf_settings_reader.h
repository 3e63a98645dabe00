#pragma once
// A strict reader of the one binary object stream the settings file may hold: a header, libraries,
// one class record "Quorvan.QuorGameConfig" with the string members notificationTitle and
// notificationDesc and the boolean isInternetConnectionRequired (by name, in any order), their
// values (strings, references to strings read before, nulls) and the end record. It builds no
// other type: a stream whose root is anything else is another kind of record, and anything it does
// not know, a truncation or a file over the size cap is broken. Every read is bounds-checked and
// nothing recurses.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "services/client/quor_game_config.h"

namespace el {

struct NrbfSettingsRead {
    enum class Kind { Ok, OtherType, Broken };
    Kind kind = Kind::Broken;
    QuorGameConfig config;  // Ok only; a null string reads as ""
    std::string error;      // why, for the log (OtherType and Broken)
};

inline constexpr std::size_t kNrbfSettingsMaxBytes = 64 * 1024;

NrbfSettingsRead ReadNrbfSettings(std::span<const std::uint8_t> bytes);
// The stream a default writer of the format makes for the record (root 1, library 2, strings 3, 4).
std::vector<std::uint8_t> WriteNrbfSettings(const QuorGameConfig& config);

}  // namespace el
