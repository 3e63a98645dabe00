#include "platform/backend/text_clusters.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <climits>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace el::backend {
namespace {

constexpr char32_t kZwj = 0x200D;
constexpr char32_t kVs15 = 0xFE0E;
constexpr char32_t kVs16 = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

bool Has(char32_t cp, UProperty property) {
    return u_hasBinaryProperty(static_cast<UChar32>(cp), property) != 0;
}

bool IsTag(char32_t cp) {
    return cp >= 0xE0020 && cp <= 0xE007F;
}

// One iterator per thread: making one reads ICU's rule data, and an iterator is not shareable.
icu::BreakIterator* CharacterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            Log::Error(std::string("Character break rules could not be loaded: ") + u_errorName(status));
            made.reset();
        }
        return made;
    }();
    return iterator.get();
}

struct UTextCloser {
    void operator()(UText* t) const { utext_close(t); }
};

// Fills in what the text renderer needs to know of one cluster.
TextCluster Describe(std::string_view text, std::size_t offset, std::size_t length) {
    TextCluster c;
    c.offset = offset;
    c.length = length;
    const std::string_view part = text.substr(offset, length);
    std::size_t i = 0;
    c.first = utf8::Next(part, i);
    c.newline = c.first == '\n' || c.first == '\r';
    c.space = c.first == ' ' || c.first == '\t';
    bool sequence = false;  // VS16, keycap, skin tone, flag, tag or joined pictographs
    bool textStyle = false;
    bool afterZwj = false;
    int regional = Has(c.first, UCHAR_REGIONAL_INDICATOR) ? 1 : 0;
    while (i < part.size()) {
        const char32_t cp = utf8::Next(part, i);
        if (cp == kVs16 || cp == kKeycap || Has(cp, UCHAR_EMOJI_MODIFIER) || IsTag(cp))
            sequence = true;
        if (cp == kVs15)
            textStyle = true;
        if (afterZwj && Has(cp, UCHAR_EXTENDED_PICTOGRAPHIC))
            sequence = true;
        if (Has(cp, UCHAR_REGIONAL_INDICATOR) && ++regional >= 2)
            sequence = true;
        afterZwj = cp == kZwj;
    }
    c.emoji = !textStyle && (sequence || IsEmojiPresentation(c.first));
    return c;
}

// Without ICU's rules each code point stands alone: worse breaks, but every character still shows.
std::vector<TextCluster> SplitByCodePoint(std::string_view text) {
    std::vector<TextCluster> clusters;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp;
        const std::size_t n = utf8::DecodeOne(text.substr(pos), cp);
        clusters.push_back(Describe(text, pos, n));
        pos += n;
    }
    return clusters;
}

}  // namespace

bool IsEmojiPresentation(char32_t cp) {
    return Has(cp, UCHAR_EMOJI_PRESENTATION);
}

bool IsExtendedPictographic(char32_t cp) {
    return Has(cp, UCHAR_EXTENDED_PICTOGRAPHIC);
}

std::vector<TextCluster> SplitClusters(std::string_view text) {
    std::vector<TextCluster> clusters;
    if (text.empty())
        return clusters;
    icu::BreakIterator* iterator = CharacterIterator();
    if (!iterator || text.size() > static_cast<std::size_t>(INT32_MAX))
        return SplitByCodePoint(text);
    UErrorCode status = U_ZERO_ERROR;
    // A UTF-8 text: the iterator's positions are byte offsets into it.
    std::unique_ptr<UText, UTextCloser> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    if (U_SUCCESS(status))
        iterator->setText(utext.get(), status);
    if (U_FAILURE(status))
        return SplitByCodePoint(text);
    std::int32_t start = iterator->first();
    for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next())
        clusters.push_back(
            Describe(text, static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    // The iterator keeps a pointer to the text; leave it on an empty one.
    UText empty = UTEXT_INITIALIZER;
    utext_openUTF8(&empty, "", 0, &status);
    iterator->setText(&empty, status);
    utext_close(&empty);
    return clusters;
}

}  // namespace el::backend
