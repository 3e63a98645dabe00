#pragma once
// A file mapped read-only for one pass over it: pieces already read can be handed back, so a big
// file never has to be resident as a whole.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace el::json {

class MappedText {
public:
    // Nothing when the file cannot be opened or mapped. An empty file maps to an empty text.
    static std::optional<MappedText> Open(const std::filesystem::path& path);
    MappedText(MappedText&& other) noexcept;
    MappedText& operator=(MappedText&& other) noexcept;
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;
    ~MappedText();

    std::string_view View() const { return {data_, size_}; }
    // Drops the whole pages inside [begin, end) from memory; reading them again brings them back.
    void Release(std::size_t begin, std::size_t end) const;

private:
    MappedText(const char* data, std::size_t size) : data_(data), size_(size) {}

    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace el::json
