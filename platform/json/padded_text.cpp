/*
 * Fills a buffer that is kPadding bytes longer than its text, from memory or from a whole file;
 * the size it keeps is that of the text alone.
 */
#include "platform/json/padded_text.h"

#include <cstdio>
#include <cstring>

namespace el::json {

// make_unique zeroes the whole array, and the code below writes only the first size bytes, so the
// padding stays zero.
PaddedText::PaddedText(std::size_t size) : data_(std::make_unique<char[]>(size + kPadding)), size_(size) {}

PaddedText PaddedText::Copy(std::string_view text) {
    PaddedText padded(text.size());
    if (!text.empty()) {
        std::memcpy(padded.data_.get(), text.data(), text.size());
    }
    return padded;
}

std::optional<PaddedText> PaddedText::ReadFile(const std::filesystem::path& path) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        return std::nullopt;
    }
    const long end = std::ftell(file.get());
    if (end < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    PaddedText padded(static_cast<std::size_t>(end));
    // A short read fails the whole call, so a partly filled text is never returned.
    if (padded.size_ > 0 && std::fread(padded.data_.get(), 1, padded.size_, file.get()) != padded.size_) {
        return std::nullopt;
    }
    return padded;
}

}  // namespace el::json
