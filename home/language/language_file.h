#pragma once
// The element-name files: UTF-8 text, one translated name a line in the element index's order, no
// header. A byte-order mark is skipped; LF, CR LF and CR each end a line, and a break after the last
// line adds none. Also the checks a file passes before it is kept.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace el {

class IndexTable;

// The file's lines, viewing into `text`.
std::vector<std::string_view> SplitLanguageLines(std::string_view text);
bool IsValidUtf8(std::string_view text);
// A plain name of a file in one folder: no folder parts, no "." or "..", nothing absolute.
bool IsBareFileName(std::string_view name);

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// English name to shown name.
using LanguageTable = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// Line i under the English name of the index's element i; elements past the file's end get no
// entry, extra lines are ignored, and a name two elements share keeps its first line.
std::shared_ptr<const LanguageTable> BuildLanguageTable(std::string_view text, const IndexTable& index);

// Why a received file may not be kept ("" when it may): its text must be UTF-8 and hold one line
// per element of the index.
std::string CheckLanguageFile(std::string_view text, std::size_t indexCount);

// Writes `bytes` next to `target` and renames them onto it, so a reader never sees half a file.
// "" on success, else why not (nothing is left behind).
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole file; false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out);

}  // namespace el
