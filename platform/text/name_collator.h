#pragma once
// Culture-aware order and lower case of element names: the list sorts by the order of the player's
// culture and searches case-insensitively by that culture's lower case (a Turkish "I" lowers to a
// dotless "ı"). One collator per thread: Clone() gives a copy for a worker.
#include <memory>
#include <string>
#include <string_view>

namespace el {

class NameCollator {
public:
    // "fr-FR", "tr", "de"...; "" is the language-neutral order every culture starts from.
    explicit NameCollator(std::string culture);
    ~NameCollator();
    NameCollator(NameCollator&&) noexcept;
    NameCollator& operator=(NameCollator&&) noexcept;
    NameCollator(const NameCollator&) = delete;
    NameCollator& operator=(const NameCollator&) = delete;

    // The culture of the environment (the device's user-interface culture); "" when it names none.
    static std::string DefaultCulture();

    const std::string& culture() const { return culture_; }
    // Bytes whose plain byte order is the culture's order of the names.
    std::string SortKey(std::string_view name) const;
    // < 0, 0 or > 0 as a sorts before, with or after b.
    int Compare(std::string_view a, std::string_view b) const;
    std::string Lower(std::string_view text) const;
    // SortKey(name) appended to `keys` and Lower(name) to `lower`, with one conversion of the text
    // for both: the way to go through many names.
    void AppendKeyAndLower(std::string_view name, std::string& keys, std::string& lower) const;
    std::unique_ptr<NameCollator> Clone() const;

private:
    struct Impl;
    NameCollator(std::string culture, std::unique_ptr<Impl> impl);

    std::string culture_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace el
