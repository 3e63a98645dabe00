/*
 * Reads, checks and stores element-name files, and turns one into a look-up table from English
 * names to translated ones. One line walker serves splitting, counting and table building, so all
 * three agree on what a line is. That agreement matters because a line's position is its only link
 * to an element of the index. The table keeps its text and shares the index's names, so a look-up
 * finds a position first and then cuts the line out of the text.
 */
#include "home/language/language_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "crafting/data/index_names.h"
#include "crafting/data/index_table.h"
#include "platform/core/utf8.h"

namespace el {

namespace {

// Calls line(view) for each line of the file, in order, until it returns false.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
    // Left in place, the mark would become part of the first name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const char* at = text.data();
    const char* const end = at + text.size();
    // The loop ends with the text, so "a\n" yields one line, while "a\n\nb" yields three, the
    // middle one empty. Empty lines must be reported, since dropping one would shift every later
    // name.
    while (at < end) {
        const char* stop = at;
        while (stop < end && *stop != '\n' && *stop != '\r')
            ++stop;
        if (!line(std::string_view(at, static_cast<std::size_t>(stop - at))))
            return;
        // Steps over the CR of a CR LF pair; otherwise the LF would count as a further, empty
        // line.
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n')
            ++stop;
        at = stop + 1;
    }
}

}  // namespace

// The views point into the caller's text and are valid only while it is neither changed nor freed.
std::vector<std::string_view> SplitLanguageLines(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::string_view line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

std::size_t CountLanguageLines(std::string_view text) {
    std::size_t count = 0;
    ForEachLine(text, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Plain ASCII goes eight bytes at a time.
        if (i + 8 <= n) {
            // The copy avoids an unaligned read. A non-zero result means at least one of the eight
            // bytes has its top bit set, so the code below handles a single character and then the
            // fast path is tried again.
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Two- and three-byte characters (most of a Cyrillic or CJK file) checked directly.
        if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= n || (s[i + 1] & 0xC0) != 0x80)
                return false;
            i += 2;
            continue;
        }
        if ((c & 0xF0) == 0xE0) {
            if (i + 2 >= n || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80)
                return false;
            // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 would spell the
            // surrogate U+D800.
            if ((c == 0xE0 && s[i + 1] < 0xA0) || (c == 0xED && s[i + 1] >= 0xA0))
                return false;  // overlong, or a surrogate
            i += 3;
            continue;
        }
        // The rest (four-byte characters, and every malformed form) goes to the one decoder: a
        // lead byte here that decodes as a single byte is not UTF-8.
        char32_t code = 0;
        const std::size_t length = utf8::DecodeOne(text.substr(i), code);
        // ASCII was handled above, so a length of one here can only mean a malformed sequence.
        if (length == 1)
            return false;
        i += length;
    }
    return true;
}

bool IsBareFileName(std::string_view name) {
    // The limit counts bytes, not characters. The colon refused below also rules out drive
    // prefixes such as "C:".
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':')
            return false;
    return true;
}

// Line bounds are kept as offsets rather than views because moving a short string can move its
// characters too. The walk runs over the member `text_`, as the parameter has already been moved
// from.
LanguageTable::LanguageTable(std::string text, const IndexTable& index)
    : names_(index.Names()), text_(std::move(text)) {
    const std::size_t count = names_->Count();
    lineStart_.reserve(count);
    lineEnd_.reserve(count);
    ForEachLine(text_, [&](std::string_view line) {
        if (lineStart_.size() == count)
            return false;
        lineStart_.push_back(static_cast<std::uint32_t>(line.data() - text_.data()));
        lineEnd_.push_back(static_cast<std::uint32_t>(line.data() + line.size() - text_.data()));
        return true;
    });
    // Counts a position only if it is the first to carry its name: three lines for the names A, B,
    // A give a size of 2.
    for (std::size_t position = 0; position < lineStart_.size(); ++position)
        size_ += names_->FirstWithSameName(position) == position ? 1 : 0;
}

// A position past the file's end gives nothing, whereas an empty line gives an empty view; callers
// can tell the two apart.
std::optional<std::string_view> LanguageTable::Line(std::size_t position) const {
    if (position >= lineStart_.size())
        return std::nullopt;
    return std::string_view(text_).substr(lineStart_[position], lineEnd_[position] - lineStart_[position]);
}

std::optional<std::string_view> LanguageTable::Find(std::string_view english) const {
    const std::optional<std::size_t> first = names_->FirstWithName(english);
    return first ? Line(*first) : std::nullopt;
}

// The position is only a hint, used when the index really has this name there. It is then mapped
// to the first element of the same name, so the answer equals that of the look-up by name.
std::optional<std::string_view> LanguageTable::FindAt(std::size_t position, std::string_view english) const {
    if (position < names_->Count() && names_->At(position) == english)
        return Line(names_->FirstWithSameName(position));
    return Find(english);
}

std::shared_ptr<const LanguageTable> BuildLanguageTable(std::string text, const IndexTable& index) {
    return std::make_shared<const LanguageTable>(std::move(text), index);
}

std::string CheckLanguageFile(std::string_view text, std::size_t indexCount) {
    if (!IsValidUtf8(text))
        return "the file is not UTF-8 text";
    const std::size_t lines = CountLanguageLines(text);
    // The count must match exactly: one missing line in the middle would give every later element
    // its neighbour's name.
    if (lines != indexCount)
        return "the file holds " + std::to_string(lines) + " names for " + std::to_string(indexCount) +
               " elements";
    return {};
}

std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    namespace fs = std::filesystem;
    fs::path part = target;
    part += ".part";
    {
        // The inner scope closes the stream before the rename. A file that could not be opened
        // also ends in the failed flush below, so both cases return the same error.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(part, ignored);
            return "the file could not be written";
        }
    }
    std::error_code error;
    fs::rename(part, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return "the file could not be moved into place";
    }
    return {};
}

// `out` is assigned only at the very end, so a failed read leaves the caller's string untouched.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out, std::size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > maxBytes)
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to what was really read, in case the file shrank after its size was taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew meanwhile: the rest as well, within the bound.
    if (in && in.peek() != std::char_traits<char>::eof()) {
        std::string more{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (text.size() + more.size() > maxBytes)
            return false;
        text += more;
    }
    if (in.bad())
        return false;
    out = std::move(text);
    return true;
}

}  // namespace el
