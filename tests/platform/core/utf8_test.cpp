/*
 * Checks that decoding replaces malformed bytes one by one, that Next and Decode agree, and that
 * well-formed text survives a round trip through Append.
 */
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

namespace el::utf8 {
namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string decoded;
};

TEST(Utf8, MalformedBytesBecomeOneReplacementEach) {
    // Explicit lengths state how many bytes are meant. Some literals are split because a hex
    // escape would otherwise take the following A as another digit.
    const DecodeCase cases[] = {
        {"stray continuation", std::string("a\x80z", 3), {U'a', kReplacement, U'z'}},
        {"truncated at the end", std::string("b\xE2\x82", 3), {U'b', kReplacement, kReplacement}},
        // The following letter is not swallowed as a continuation byte.
        {"letter after a lead byte",
         std::string("\xC3"
                     "A",
                     2),
         {kReplacement, U'A'}},
        {"letter inside a 3-byte form",
         std::string("\xE2\x82"
                     "A",
                     3),
         {kReplacement, kReplacement, U'A'}},
        {"overlong slash", std::string("\xC0\xAF", 2), {kReplacement, kReplacement}},
        {"surrogate", std::string("\xED\xA0\x80", 3), {kReplacement, kReplacement, kReplacement}},
        {"past U+10FFFF",
         std::string("\xF4\x90\x80\x80", 4),
         {kReplacement, kReplacement, kReplacement, kReplacement}},
        {"well formed", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x94\xA5", {U'A', 0xE9, 0x20AC, 0x1F525}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.decoded) << c.what;
}

TEST(Utf8, NextWalksTheSameWayAsDecode) {
    const std::string text("x\xF0\x9F\x94\xA5\xFFy", 7);
    std::u32string walked;
    // Next moves i forward itself, so the loop has no increment; it must advance on bad bytes too,
    // or the loop would not end.
    for (std::size_t i = 0; i < text.size();)
        walked.push_back(Next(text, i));
    EXPECT_EQ(walked, Decode(text));
}

TEST(Utf8, EncodesWhatItDecodes) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9";
    std::string round;
    for (char32_t cp : Decode(text))
        Append(round, cp);
    EXPECT_EQ(round, text);
    std::string bad;
    // A surrogate and a value past the Unicode range must each be written as one replacement.
    // Encoded as raw 3- and 4-byte forms, they would decode to seven replacements instead of two.
    Append(bad, 0xD800);
    Append(bad, 0x110000);
    EXPECT_EQ(Decode(bad), (std::u32string{kReplacement, kReplacement}));
}

}  // namespace
}  // namespace el::utf8
