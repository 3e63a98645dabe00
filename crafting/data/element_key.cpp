/*
 * Converts between key texts, their numbers, the 32-bit code and the 3-byte packed form. The digit
 * table built at compile time serves both the lenient KeyNumber, which takes any text, and the
 * strict Parse, which refuses foreign characters and long keys. PackKey gives up the length, so it
 * accepts only keys whose length UnpackKey can work out again from the number.
 */
#include "crafting/data/element_key.h"

#include <array>
#include <cmath>

namespace el {
namespace {

constexpr std::array<std::int8_t, 256> MakeDigits() {
    std::array<std::int8_t, 256> digits{};
    for (auto& d : digits)
        d = -1;
    for (std::size_t i = 0; i < kKeyAlphabet.size(); ++i) {
        digits[static_cast<unsigned char>(kKeyAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return digits;
}
constexpr auto kDigits = MakeDigits();

}  // namespace

int KeyDigit(char c) {
    return kDigits[static_cast<unsigned char>(c)];
}

std::int32_t KeyNumber(std::string_view key) {
    std::uint32_t n = 0;
    for (const char c : key)
        n = n * 64u + static_cast<std::uint32_t>(KeyDigit(c));
    return static_cast<std::int32_t>(n);
}

std::int32_t GetChunk(std::string_view key) {
    const float n = static_cast<float>(KeyNumber(key));
    // The floor matters for negative numbers: -1 goes to chunk -1, where integer division would
    // give 0.
    return static_cast<std::int32_t>(std::floor(n / 100.0f));
}

std::string KeyFromNumber(std::uint32_t number) {
    std::string key;
    // The body runs at least once, so 0 gives "A" and not an empty text.
    do {
        key.insert(key.begin(), kKeyAlphabet[number % 64]);
        number /= 64;
    } while (number > 0);
    return key;
}

std::optional<ElementKey> ElementKey::Parse(std::string_view text) {
    if (text.size() > kMaxKeyLength)
        return std::nullopt;
    std::uint32_t n = 0;
    for (const char c : text) {
        const int d = KeyDigit(c);
        if (d < 0)
            return std::nullopt;
        n = n * 64u + static_cast<std::uint32_t>(d);
    }
    // Four digits of six bits fill exactly the low 24 bits, leaving the top byte for the length:
    // "BA" becomes 0x02000040.
    return ElementKey(static_cast<std::uint32_t>(text.size()) << 24 | n);
}

namespace {
std::uint32_t ShortestLength(std::uint32_t number) {
    std::uint32_t length = 1;
    while (number >= 64u) {
        number /= 64u;
        ++length;
    }
    return length;
}
}  // namespace

std::optional<std::uint32_t> PackKey(ElementKey key) {
    if (key.Empty())
        return kPackedEmpty;
    // "AB" has number 1 but length 2, so it is refused: unpacking 1 would give "B".
    if (!key.Valid() || key.Number() >= kPackedEmpty || key.Length() != ShortestLength(key.Number()))
        return std::nullopt;
    return key.Number();
}

ElementKey UnpackKey(std::uint32_t packed) {
    if (packed == kPackedEmpty)
        return ElementKey();
    if (packed >= kPackedNone)
        return ElementKey::FromCode(ElementKey::kInvalidCode);
    return ElementKey::FromCode(ShortestLength(packed) << 24 | packed);
}

std::string ElementKey::Text() const {
    if (!Valid())
        return {};
    std::string key(Length(), 'A');
    std::uint32_t n = Number();
    for (std::size_t i = key.size(); i-- > 0;) {
        key[i] = kKeyAlphabet[n % 64];
        n /= 64;
    }
    return key;
}

}  // namespace el
