#pragma once
// Element keys: an element's number in base 64 over the alphabet below, most significant digit
// first ("A" is 0, "B" is 1, "BA" is 64). Keys are compared as exact texts; inside the data they
// are held as a 32-bit code (length and number) so that "B" and "AB" stay different.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace el {

inline constexpr std::string_view kKeyAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-=";
inline constexpr int kElementsPerChunk = 100;
inline constexpr std::size_t kMaxKeyLength = 4;

// Position of a character in the alphabet, -1 when it is not in it.
int KeyDigit(char c);

// The element's number; a character outside the alphabet counts as -1. Wraps like 32-bit
// arithmetic for keys too long to matter (five digits or more never occur).
std::int32_t KeyNumber(std::string_view key);

// The chunk an element's recipes live in: the key's number divided by 100, rounded down, in
// single precision (exact for every key of up to four digits). Callable from any thread.
std::int32_t GetChunk(std::string_view key);

// The canonical key of a number ("B" for 1, "BA" for 64).
std::string KeyFromNumber(std::uint32_t number);

class ElementKey {
public:
    static constexpr std::uint32_t kInvalidCode = 0xFFFFFFFFu;

    constexpr ElementKey() = default;  // the empty key
    // A key of up to four alphabet characters; anything else has no code.
    static std::optional<ElementKey> Parse(std::string_view text);
    static constexpr ElementKey FromCode(std::uint32_t code) { return ElementKey(code); }

    std::string Text() const;
    std::uint32_t Code() const { return code_; }
    std::uint32_t Number() const { return code_ & 0xFFFFFFu; }
    std::size_t Length() const { return code_ >> 24; }
    bool Empty() const { return code_ == 0; }
    bool Valid() const { return code_ != kInvalidCode; }
    std::int32_t Chunk() const { return static_cast<std::int32_t>(Number() / kElementsPerChunk); }

    friend constexpr auto operator<=>(ElementKey, ElementKey) = default;

private:
    explicit constexpr ElementKey(std::uint32_t code) : code_(code) {}
    std::uint32_t code_ = 0;
};

// The tables' 3-byte form of a key: the number of a key written the shortest way ("B", not "AB"),
// with two codes kept for the empty key and for "no key". Other keys do not pack.
inline constexpr std::uint32_t kPackedEmpty = 0xFFFFFEu;
inline constexpr std::uint32_t kPackedNone = 0xFFFFFFu;
std::optional<std::uint32_t> PackKey(ElementKey key);
// kPackedNone gives the invalid key.
ElementKey UnpackKey(std::uint32_t packed);

inline void StorePacked(std::uint8_t* at, std::uint32_t packed) {
    at[0] = static_cast<std::uint8_t>(packed);
    at[1] = static_cast<std::uint8_t>(packed >> 8);
    at[2] = static_cast<std::uint8_t>(packed >> 16);
}
inline std::uint32_t LoadPacked(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16;
}

}  // namespace el
