#pragma once
// UTF-8 decoding and user-perceived characters (grapheme clusters). An emoji sequence such as a
// family joined by zero-width joiners, a flag, a keycap or a skin-toned hand is one cluster and
// must be drawn by one call into the emoji font, or it falls apart into pieces.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace el::backend {

struct TextCluster {
    std::size_t offset = 0;  // bytes into the text
    std::size_t length = 0;  // bytes
    char32_t first = 0;      // the cluster's first code point (the one fonts are asked about)
    bool emoji = false;      // wants the emoji font (emoji presentation or an emoji sequence)
    bool newline = false;    // LF, CR or CR LF
    bool space = false;      // a plain space or tab, where lines may wrap
};

// Decodes UTF-8; malformed bytes become U+FFFD one byte at a time, so nothing is dropped silently.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t cp);
// Length of the UTF-8 sequence at the start of `text` (1 for a malformed byte), and its code point.
std::size_t DecodeOne(std::string_view text, char32_t& cp);

std::vector<TextCluster> SplitClusters(std::string_view text);

bool IsEmojiPresentation(char32_t cp);
bool IsExtendedPictographic(char32_t cp);

}  // namespace el::backend
