#pragma once
// Text followed by the zeroed padding the JSON reader needs past the end, so files can be parsed
// without another copy.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace el::json {

class PaddedText {
public:
    static constexpr std::size_t kPadding = 64;

    PaddedText() = default;
    static PaddedText Copy(std::string_view text);
    // Whole file, or nothing when it cannot be opened or read.
    static std::optional<PaddedText> ReadFile(const std::filesystem::path& path);

    std::string_view View() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }

private:
    explicit PaddedText(std::size_t size);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

}  // namespace el::json
