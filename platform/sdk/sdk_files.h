#pragma once
// Small file helpers the stand-ins share: JSON state files written atomically, JSON-lines logs, and
// UTC time stamps in one text form.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace el {

// The file's JSON value; nothing when it does not exist. A damaged file is moved aside (error line)
// and also reads as nothing, so the caller starts fresh without losing the old bytes.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file);
// Writes through a temporary file renamed over the target; false (and an error line) on failure.
bool WriteJsonFile(const std::filesystem::path& file, const nlohmann::json& value);
// Appends one compact JSON value and a newline; false (and an error line) on failure.
bool AppendJsonLine(const std::filesystem::path& file, const nlohmann::json& value);

// "2026-05-01T14:03:09.250Z"
std::string UtcText(std::chrono::system_clock::time_point time);
std::optional<std::chrono::system_clock::time_point> ParseUtcText(std::string_view text);

}  // namespace el
