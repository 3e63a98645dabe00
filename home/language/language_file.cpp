#include "home/language/language_file.h"

#include <fstream>
#include <sstream>

#include "crafting/data/index_table.h"

namespace el {

std::vector<std::string_view> SplitLanguageLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool IsBareFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':')
            return false;
    return true;
}

std::shared_ptr<const LanguageTable> BuildLanguageTable(std::string_view text, const IndexTable& index) {
    const std::vector<std::string_view> lines = SplitLanguageLines(text);
    auto table = std::make_shared<LanguageTable>();
    const std::size_t count = std::min(lines.size(), index.Count());
    table->reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        table->try_emplace(std::string(index.At(i).name), lines[i]);
    return table;
}

std::string CheckLanguageFile(std::string_view text, std::size_t indexCount) {
    if (!IsValidUtf8(text))
        return "the file is not UTF-8 text";
    const std::size_t lines = SplitLanguageLines(text).size();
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

bool ReadWholeFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    out = std::move(text).str();
    return true;
}

}  // namespace el
