#pragma once
// Keeps a damaged file next to where it was, under a new name, so a fresh one can take its place
// without losing what the player had.
#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace el {

// ".damaged-20260102-030405" (UTC), the suffix every kept-aside copy gets.
std::string DamagedSuffix(std::chrono::system_clock::time_point now);

// Renames file to file + DamagedSuffix (plus "-2", "-3"... when taken) and moves each existing
// companion (file + companion suffix, e.g. "-wal") along with it. Returns the new path of file, or
// nothing when it could not be moved (then everything stays where it was).
std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                   std::span<const std::string_view> companions = {});

}  // namespace el
