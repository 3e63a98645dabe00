/*
 * Converts between UTF-8 bytes and code points. Next and Decode step through DecodeOne, which
 * consumes at least one byte even on malformed input, so both keep advancing; Append encodes the
 * other way.
 */
#include "platform/core/utf8.h"

namespace el::utf8 {

std::size_t DecodeOne(std::string_view text, char32_t& cp) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(0);
    // The lead byte's top bits give the length; 0 marks a continuation byte or 0xF8 and above.
    const std::size_t len = b0 < 0x80           ? 1
                            : (b0 >> 5) == 0x6  ? 2
                            : (b0 >> 4) == 0xE  ? 3
                            : (b0 >> 3) == 0x1E ? 4
                                                : 0;
    if (len == 1) {
        cp = b0;
        return 1;
    }
    if (len == 0 || len > text.size()) {
        cp = kReplacement;
        return 1;
    }
    // The mask keeps the lead byte's payload. E2 82 AC: 0xE2 & 0x0F is 2, then 0x82, then 0x20AC.
    char32_t value = b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            cp = kReplacement;
            return 1;
        }
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Smallest value each length may carry: C0 80 gives 0, below 0x80, so it is rejected as
    // overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kMin[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        cp = kReplacement;
        return 1;
    }
    cp = value;
    return len;
}

// `i` must be below text.size(), as DecodeOne reads a first byte unconditionally.
char32_t Next(std::string_view text, std::size_t& i) {
    char32_t cp = kReplacement;
    i += DecodeOne(text.substr(i), cp);
    return cp;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t cp;
        text.remove_prefix(DecodeOne(text, cp));
        out.push_back(cp);
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    // Six bits go in each continuation byte: 0xE9 becomes C3 A9.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace el::utf8
