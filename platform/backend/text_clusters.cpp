#include "platform/backend/text_clusters.h"

#include <algorithm>
#include <array>
#include <utility>

namespace el::backend {
namespace {

using Range = std::pair<char32_t, char32_t>;

// Code points that show as emoji by default (Emoji_Presentation).
constexpr std::array kEmojiPresentation = std::to_array<Range>({
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C},
    {0x1FA80, 0x1FA88}, {0x1FA90, 0x1FABD}, {0x1FABF, 0x1FAC5}, {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8},
    {0x1FAF0, 0x1FAF8},
});

// Pictographs that may be joined into a sequence (Extended_Pictographic), coarse but covering.
constexpr std::array kPictographic = std::to_array<Range>({
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},   {0x231A, 0x231B}, {0x2328, 0x2328},
    {0x2388, 0x2388},   {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA}, {0x24C2, 0x24C2},
    {0x25AA, 0x25AB},   {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE}, {0x2600, 0x27BF},
    {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299}, {0x1F000, 0x1F1E5},
    {0x1F200, 0x1F3FA}, {0x1F400, 0x1FAFF}, {0x1FC00, 0x1FFFD},
});

// Marks that never start a cluster: combining marks, variation selectors, skin tones, tags.
constexpr std::array kExtend = std::to_array<Range>({
    {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5},   {0x05C7, 0x05C7},   {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC},   {0x06DF, 0x06E4},   {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0903},
    {0x093A, 0x093C},   {0x093E, 0x094F},   {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0981, 0x0983},
    {0x09BC, 0x09BC},   {0x09BE, 0x09CD},   {0x09D7, 0x09D7}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A},
    {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF}, {0x200C, 0x200C}, {0x20D0, 0x20FF},
    {0x302A, 0x302F},   {0x3099, 0x309A},   {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF},
    {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
});

template <std::size_t N>
bool InRanges(const std::array<Range, N>& ranges, char32_t cp) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), cp,
                               [](char32_t v, const Range& r) { return v < r.first; });
    return it != ranges.begin() && cp <= std::prev(it)->second;
}

constexpr char32_t kZwj = 0x200D;
constexpr char32_t kVs15 = 0xFE0E;
constexpr char32_t kVs16 = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

bool IsRegionalIndicator(char32_t cp) {
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}
bool IsSkinTone(char32_t cp) {
    return cp >= 0x1F3FB && cp <= 0x1F3FF;
}
bool IsTag(char32_t cp) {
    return cp >= 0xE0020 && cp <= 0xE007F;
}
bool IsExtend(char32_t cp) {
    return InRanges(kExtend, cp);
}

}  // namespace

bool IsEmojiPresentation(char32_t cp) {
    return InRanges(kEmojiPresentation, cp);
}
bool IsExtendedPictographic(char32_t cp) {
    return InRanges(kPictographic, cp);
}

std::size_t DecodeOne(std::string_view text, char32_t& cp) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(0);
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 1) {
        cp = b0;
        return 1;
    }
    if (len == 0 || len > text.size()) {
        cp = 0xFFFD;
        return 1;
    }
    char32_t value = b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kMin[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        cp = 0xFFFD;
        return 1;
    }
    cp = value;
    return len;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t cp;
        std::size_t n = DecodeOne(text, cp);
        out.push_back(cp);
        text.remove_prefix(n);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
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

std::vector<TextCluster> SplitClusters(std::string_view text) {
    std::vector<TextCluster> clusters;
    // State of the cluster being built.
    bool pictographic = false;  // it holds an extended pictographic (a ZWJ may join the next one)
    bool afterZwj = false;      // its last code point is a ZWJ following a pictographic
    int regionalCount = 0;      // regional indicators in it
    bool sawVs15 = false;
    bool emojiSequence = false;  // VS16, keycap, skin tone, flag, tag or joined pictographs

    auto finish = [&]() {
        if (clusters.empty())
            return;
        TextCluster& c = clusters.back();
        c.emoji = !sawVs15 && (emojiSequence || IsEmojiPresentation(c.first));
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp;
        std::size_t n = DecodeOne(text.substr(pos), cp);
        bool join = false;
        if (!clusters.empty()) {
            TextCluster& cur = clusters.back();
            if (cur.first == '\r' && cur.length == 1 && cp == '\n')
                join = true;
            else if (cur.newline)
                join = false;
            else if (IsExtend(cp) || cp == kZwj || cp == kKeycap)
                join = true;
            else if (afterZwj && IsExtendedPictographic(cp))
                join = true;
            else if (IsRegionalIndicator(cp) && regionalCount % 2 == 1 && IsRegionalIndicator(cur.first))
                join = true;
        }
        if (join) {
            TextCluster& cur = clusters.back();
            cur.length += n;
            if (cp == kVs16 || cp == kKeycap || IsSkinTone(cp) || IsTag(cp))
                emojiSequence = true;
            if (cp == kVs15)
                sawVs15 = true;
            if (afterZwj && IsExtendedPictographic(cp))
                emojiSequence = true;
            if (IsRegionalIndicator(cp)) {
                ++regionalCount;
                emojiSequence = true;
            }
            afterZwj = cp == kZwj && pictographic;
            if (IsExtendedPictographic(cp))
                pictographic = true;
        } else {
            finish();
            TextCluster c;
            c.offset = pos;
            c.length = n;
            c.first = cp;
            c.newline = cp == '\n' || cp == '\r';
            c.space = cp == ' ' || cp == '\t';
            clusters.push_back(c);
            pictographic = IsExtendedPictographic(cp);
            afterZwj = false;
            regionalCount = IsRegionalIndicator(cp) ? 1 : 0;
            sawVs15 = false;
            emojiSequence = false;
        }
        pos += n;
    }
    finish();
    return clusters;
}

}  // namespace el::backend
