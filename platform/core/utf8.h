#pragma once
// The one UTF-8 decoder of the tree. It validates every sequence: a byte that does not start a
// well-formed sequence (a stray or missing continuation byte, an overlong form, a surrogate, a value
// past U+10FFFF) decodes as U+FFFD and advances one byte, so nothing is dropped or swallowed.
#include <cstddef>
#include <string>
#include <string_view>

namespace el::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence at the start of `text` (1 for a malformed byte), and its code point.
// `text` must not be empty.
std::size_t DecodeOne(std::string_view text, char32_t& cp);

// The code point at `i`, moving `i` past it.
char32_t Next(std::string_view text, std::size_t& i);

std::u32string Decode(std::string_view text);

void Append(std::string& out, char32_t cp);

}  // namespace el::utf8
