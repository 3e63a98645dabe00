#pragma once
// User-perceived characters (grapheme clusters), as ICU's character break iterator finds them.
// An emoji sequence such as a family joined by zero-width joiners, a flag, a keycap or a
// skin-toned hand is one cluster and must be drawn by one call into the emoji font, or it falls
// apart into pieces; a Hangul, Indic, Thai or Khmer syllable is one cluster and a backspace takes
// it whole.
#include <cstddef>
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

// Malformed UTF-8 splits like U+FFFD; offsets always point into `text` as given.
std::vector<TextCluster> SplitClusters(std::string_view text);

bool IsEmojiPresentation(char32_t cp);
bool IsExtendedPictographic(char32_t cp);

}  // namespace el::backend
