#pragma once
// The element-name files: UTF-8 text, one translated name a line in the element index's order, no
// header. A byte-order mark is skipped; LF, CR LF and CR each end a line, and a break after the last
// line adds none. Also the checks a file passes before it is kept.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace el {

class IndexNames;
class IndexTable;

// The file's lines, viewing into `text`.
std::vector<std::string_view> SplitLanguageLines(std::string_view text);
std::size_t CountLanguageLines(std::string_view text);
bool IsValidUtf8(std::string_view text);
// A plain name of a file in one folder: no folder parts, no "." or "..", nothing absolute.
bool IsBareFileName(std::string_view name);

// English name to shown name, over one file's whole text: the names are views into it and the
// English names' look-up is the index's own, so a table is a few blocks made in one pass.
class LanguageTable {
public:
    // Line i under the English name of the index's element i; elements past the file's end get no
    // entry, extra lines are ignored, and a name two elements share keeps its first line.
    LanguageTable(std::string text, const IndexTable& index);

    // The shown name of an English name; nothing when the file has none.
    std::optional<std::string_view> Find(std::string_view english) const;
    // Find(english) for the index's element at `position`, named `english`, without a look-up.
    std::optional<std::string_view> FindAt(std::size_t position, std::string_view english) const;
    // English names with a shown name.
    std::size_t size() const { return size_; }

private:
    std::optional<std::string_view> Line(std::size_t position) const;

    std::shared_ptr<const IndexNames> names_;
    std::string text_;
    std::vector<std::uint32_t> lineStart_, lineEnd_;  // into text_, for each line the index uses
    std::size_t size_ = 0;
};

std::shared_ptr<const LanguageTable> BuildLanguageTable(std::string text, const IndexTable& index);

// Why a received file may not be kept ("" when it may): its text must be UTF-8 and hold one line
// per element of the index.
std::string CheckLanguageFile(std::string_view text, std::size_t indexCount);

// Writes `bytes` next to `target` and renames them onto it, so a reader never sees half a file.
// "" on success, else why not (nothing is left behind).
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole file; false when it cannot be read, is no plain file or holds more than maxBytes.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out, std::size_t maxBytes);

}  // namespace el
