// Sections, each marked "// == Name ==":
//   Font files; Layout pieces; Font store: opening and choosing faces; Layout: words, spaces and wrapping;
//   Emoji strikes; Composing a block; Text renderer.
#include "platform/backend/text.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/backend/internal/lru.h"
#include "platform/backend/internal/pixels.h"
#include "platform/backend/internal/state.h"
#include "platform/backend/text_clusters.h"
#include "platform/core/log.h"

namespace el::backend {

// == Font files ==
std::vector<std::filesystem::path> FontOptions::DefaultFallbacks() {
    // The order matters: ChooseFace walks the fallbacks in list order and takes the first face
    // that holds the character, so a font placed earlier wins whenever two cover the same one.
    static const char* kCandidates[] = {
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansBengali-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansArmenian-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansGeorgian-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansSymbols-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // The error_code overload makes a path that cannot be checked count as absent instead of
    // throwing. The result may be empty, and then just the four style faces and the emoji font
    // remain.
    for (const char* c : kCandidates)
        if (std::filesystem::exists(c, ec))
            found.emplace_back(c);
    return found;
}

namespace internal {
namespace {

// == Layout pieces ==
constexpr int kEmojiFace = -1;
// Noto Color Emoji has one bitmap strike; any size opens it (136x128 per emoji).
constexpr int kEmojiOpenSize = 109;

// Lets unique_ptr own a TTF_Font. SDL_ttf wants its fonts closed before TTF_Quit, so a FontStore
// has to be destroyed before the library is shut down.
struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

// A run of text drawn with one face. `face` indexes FontStore::faces, or is kEmojiFace for the
// emoji font; `width` is in final pixels, with emoji already scaled.
struct Piece {
    int face = 0;
    std::string text;
    float width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
};

// The result of Layout and the input of Compose, in pixels. `advance` is the step from one line's
// top to the next, `fontHeight` the height of a single line, `ascent` the distance from a line's
// top to its baseline. A default Block, with no lines, stands for "nothing to draw".
struct Block {
    std::vector<Line> lines;
    float width = 0;
    float height = 0;
    int advance = 0;
    int fontHeight = 0;
    int ascent = 0;
    float emojiScale = 1;
};

// Turns tabs into spaces and drops the other control characters except line breaks. That includes
// NUL, which would otherwise cut the text short where it is handed to SDL_ttf as a C string.
std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as
        // negative and be dropped, which would destroy non-Latin text.
        if (c == '\t')
            out.push_back(' ');
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\r')
            out.push_back(c);
    }
    return out;
}

}  // namespace

// == Font store: opening and choosing faces ==
struct FontStore {
    FontOptions options;
    std::vector<std::filesystem::path> faces;  // 0..3 the text font's styles, then fallbacks
    // Same indices as `faces`, null where the font did not open. Coverage does not depend on size,
    // so these serve at one size while `fonts` holds the sized ones used for measuring and
    // drawing.
    std::vector<FontPtr> probes;               // one open font per face to ask about coverage
    FontPtr emoji;
    // Height of the emoji font as opened, the divisor for emojiScale. It is kept at 1 or more so
    // that division stays defined.
    int emojiHeight = 128;
    // True once some font opened, even if that is just the emoji font. While it is false, Layout
    // returns an empty block.
    bool ready = false;
    // The face texts are measured and drawn with when their style's own face is missing: the
    // regular face, or the first of bold, italic, the script fonts and the emoji font that opens.
    int baseFace = 0;
    Lru<long long, FontPtr> fonts{48};  // key: face, size and synthesised style
    Lru<std::string, SurfacePtr> strikes{128};
    Lru<std::string, SurfacePtr> scaledEmoji{256};
    // Widths in unscaled strike pixels, so one entry serves text of different sizes.
    std::map<std::string, int> emojiWidths;
    Lru<std::string, TextImage> blocks;
    Lru<std::string, TextMetrics> metrics{4096};
    TextStats stats;

    // `blocks` is built from `options`, so `options` has to stay declared before it: members are
    // initialised in declaration order, and `o` has been moved from by then.
    explicit FontStore(FontOptions o)
        : options(std::move(o)), blocks(std::max<std::size_t>(1, options.cacheEntries), options.cacheBytes) {
        faces = {options.regular, options.bold, options.italic, options.boldItalic};
        faces.insert(faces.end(), options.fallbacks.begin(), options.fallbacks.end());
        probes.resize(faces.size());
        // The regular face is opened without an existence check, so that a missing file leaves an
        // error text to report.
        probes[0].reset(TTF_OpenFont(options.regular.string().c_str(), 16));
        // Read the error now: the opens below can replace SDL's single last-error string.
        const std::string regularError = probes[0] ? "" : SdlError();
        for (std::size_t i = 1; i < faces.size(); ++i) {
            std::error_code ec;
            if (std::filesystem::exists(faces[i], ec))
                probes[i].reset(TTF_OpenFont(faces[i].string().c_str(), 16));
        }
        emoji.reset(TTF_OpenFont(options.emoji.string().c_str(), kEmojiOpenSize));
        if (emoji)
            emojiHeight = std::max(1, TTF_FontHeight(emoji.get()));
        else
            Log::Warning("Emoji font could not be opened, emoji draw as text: " + options.emoji.string());
        ChooseBaseFace(regularError);
    }

    // Without the regular face every text would vanish; any face that opened carries them instead.
    void ChooseBaseFace(const std::string& regularError) {
        ready = true;
        if (probes[0])
            return;
        const std::string missing =
            "Text font could not be opened: " + options.regular.string() + ": " + regularError;
        // Index order sets the preference: bold, italic, bold italic, then the fallbacks as
        // listed.
        for (std::size_t i = 1; i < probes.size(); ++i) {
            if (probes[i]) {
                baseFace = static_cast<int>(i);
                Log::Error(missing + "; texts use " + faces[i].string());
                return;
            }
        }
        if (emoji) {
            baseFace = kEmojiFace;
            Log::Error(missing + "; only the emoji font is left, texts show what it holds");
            return;
        }
        ready = false;
        Log::Error(missing + "; no other font opened either, texts draw nothing");
    }

    // False for kEmojiFace as well, since that is -1 and has no probe; callers test for the emoji
    // face separately.
    bool HasFace(int face) const {
        return face >= 0 && face < static_cast<int>(probes.size()) && probes[face] != nullptr;
    }

    // The face for a style, falling back to the base face (styled by FreeType) when missing.
    int StyleFace(const TextStyle& style) const {
        // The sum matches the order of `faces`: 0 regular, 1 bold, 2 italic, 3 bold italic. With
        // the bold italic file missing, the answer is baseFace, not the bold face, and Font then
        // adds the missing styles.
        int face = (style.bold ? 1 : 0) + (style.italic ? 2 : 0);
        return HasFace(face) ? face : baseFace;
    }

    // Returns the font at the style's size, opened on first use. The cache keeps ownership, so use
    // the pointer at once: a later call for another size or face may evict it. The emoji font
    // comes back as it is, whatever the size and style.
    TTF_Font* Font(int face, const TextStyle& style) {
        if (face == kEmojiFace)
            return emoji.get();
        int size = std::clamp(style.size, 1, 1000);
        // Faces without their own bold or italic file get them synthesised by FreeType.
        bool ownBold = face == 1 || face == 3, ownItalic = face == 2 || face == 3;
        int synth = (style.bold && !ownBold ? TTF_STYLE_BOLD : 0) |
                    (style.italic && !ownItalic ? TTF_STYLE_ITALIC : 0);
        // Each part has its own bits: synth (at most 3) fits in the low 4, and size (at most 1000)
        // in the 20 above. Face 1 at size 20 with synthesised italic (2) gives 16777216 + 320 + 2
        // = 16777538. Raising the size limit must keep size below 1 << 20.
        long long key = (static_cast<long long>(face) << 24) | (static_cast<long long>(size) << 4) | synth;
        if (FontPtr* f = fonts.Find(key))
            return f->get();
        // A failed open is not cached, so the next call tries again.
        FontPtr font(TTF_OpenFont(faces[face].string().c_str(), size));
        if (!font)
            return nullptr;
        TTF_SetFontStyle(font.get(), synth);
        TTF_Font* raw = font.get();
        fonts.Put(key, std::move(font));
        return raw;
    }

    // Decides by the cluster's first code point, so a sequence of several stays in one face. The
    // order is emoji font for emoji, then the style's face, then the fallbacks, then the emoji
    // font for other characters. `primary` must come from StyleFace while `ready` is true, as its
    // probe is used without a null check.
    int ChooseFace(const TextCluster& c, int primary) {
        char32_t cp = c.first;
        // Spaces and line breaks stay in the primary face, so they do not split a run or pull in a
        // font for nothing.
        if (c.newline || c.space || cp < 0x20)
            return primary;
        if (c.emoji && emoji && TTF_GlyphIsProvided32(emoji.get(), cp))
            return kEmojiFace;
        if (primary == kEmojiFace)
            return primary;
        if (TTF_GlyphIsProvided32(probes[primary].get(), cp))
            return primary;
        // Fallbacks begin at 4, after the four style faces.
        for (std::size_t i = 4; i < probes.size(); ++i)
            if (probes[i] && TTF_GlyphIsProvided32(probes[i].get(), cp))
                return static_cast<int>(i);
        if (emoji && TTF_GlyphIsProvided32(emoji.get(), cp))
            return kEmojiFace;
        // No font holds the character, so the primary face shows whatever it has for a missing
        // glyph.
        return primary;
    }

    int EmojiWidth(const std::string& cluster) {
        auto it = emojiWidths.find(cluster);
        if (it != emojiWidths.end())
            return it->second;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(emoji.get(), cluster.c_str(), &w, &h) != 0)
            w = 0;
        // A plain bound on memory: the map is emptied whole and fills again as emoji are measured.
        if (emojiWidths.size() > 4096)
            emojiWidths.clear();
        emojiWidths.emplace(cluster, w);
        return w;
    }

    // Measures one run in one face, in pixels. A font that cannot be opened or measured gives 0,
    // so the run takes no room.
    float Width(int face, const std::string& text, const TextStyle& style, float emojiScale) {
        if (text.empty())
            return 0;
        if (face == kEmojiFace) {
            float w = 0;
            // Rounded per cluster, exactly as Compose steps from emoji to emoji, so the measured
            // width matches the drawn one. Two emoji 136 wide at scale 0.24 take 33 + 33 = 66, not
            // 65.
            for (const TextCluster& c : SplitClusters(text))
                w += std::round(EmojiWidth(text.substr(c.offset, c.length)) * emojiScale);
            return w;
        }
        int w = 0, h = 0;
        TTF_Font* f = Font(face, style);
        if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0)
            return 0;
        return static_cast<float>(w);
    }

    Block Layout(std::string_view raw, const TextStyle& style, float wrap);
    SurfacePtr Compose(const Block& block, const TextStyle& style, Color color, TextAlign align);
    SDL_Surface* Strike(const std::string& cluster);
    SDL_Surface* ScaledEmoji(const std::string& cluster, float scale);
};

// == Layout: words, spaces and wrapping ==
Block FontStore::Layout(std::string_view raw, const TextStyle& style, float wrap) {
    Block block;
    const int primary = StyleFace(style);
    TTF_Font* font = ready ? Font(primary, style) : nullptr;
    std::string text = Sanitize(raw);
    if (!font || text.empty())
        return block;
    if (primary == kEmojiFace) {
        // The emoji font has one fixed strike: lines take the text size, as the text font would give.
        const int size = std::clamp(style.size, 1, 1000);
        // With size 20 and an emoji height of 128: 20 * 128 / 109 = 23.49, so a line is 23 high
        // and its ascent is 23 * 4 / 5 = 18.
        block.fontHeight =
            std::max(1, static_cast<int>(std::lround(size * emojiHeight / double(kEmojiOpenSize))));
        block.ascent = block.fontHeight * 4 / 5;
        block.advance = std::max(1, static_cast<int>(std::lround(block.fontHeight * style.lineSpacing)));
    } else {
        block.fontHeight = TTF_FontHeight(font);
        block.ascent = TTF_FontAscent(font);
        block.advance =
            std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing)));
    }
    // Makes emoji as tall as a text line: a line height of 32 over an emoji height of 128 gives
    // 0.25.
    block.emojiScale = static_cast<float>(block.fontHeight) / emojiHeight;
    const float spaceWidth = Width(primary, " ", style, 1);

    std::vector<TextCluster> clusters = SplitClusters(text);
    std::vector<int> face(clusters.size());
    for (std::size_t i = 0; i < clusters.size(); ++i)
        face[i] = ChooseFace(clusters[i], primary);
    auto clusterText = [&](std::size_t i) { return text.substr(clusters[i].offset, clusters[i].length); };

    // Pieces of consecutive clusters [begin, end) sharing a face.
    auto piecesOf = [&](std::size_t begin, std::size_t end) {
        std::vector<Piece> out;
        for (std::size_t i = begin; i < end; ++i) {
            // A change of face starts a new piece: two letters, an emoji and a letter become three
            // pieces.
            if (out.empty() || out.back().face != face[i])
                out.push_back({face[i], {}, 0});
            out.back().text += clusterText(i);
        }
        for (Piece& p : out)
            p.width = Width(p.face, p.text, style, block.emojiScale);
        return out;
    };

    Line line;
    // Spaces seen since the last word and not yet placed. They enter the line when another word
    // follows on it and are dropped when the line ends, so trailing spaces add no width.
    int pendingSpaces = 0;
    // Also runs for an empty line, which is stored without pieces and still counts towards the
    // height.
    auto finishLine = [&]() {
        // Merge neighbours of one face and measure them whole, so kerning inside a run counts.
        Line merged;
        for (Piece& p : line.pieces) {
            if (!merged.pieces.empty() && merged.pieces.back().face == p.face)
                merged.pieces.back().text += p.text;
            else
                merged.pieces.push_back(std::move(p));
        }
        for (Piece& p : merged.pieces) {
            // The wrapping test summed separately measured words; this measurement replaces that
            // sum and is what alignment uses.
            p.width = Width(p.face, p.text, style, block.emojiScale);
            merged.width += p.width;
        }
        block.width = std::max(block.width, merged.width);
        block.lines.push_back(std::move(merged));
        line = {};
        pendingSpaces = 0;
    };
    auto append = [&](std::vector<Piece> pieces, float width) {
        if (!line.pieces.empty() && pendingSpaces > 0) {
            line.pieces.push_back({primary, std::string(pendingSpaces, ' '), pendingSpaces * spaceWidth});
            line.width += pendingSpaces * spaceWidth;
        }
        // The gap is spent on this word; the next one starts its own count.
        pendingSpaces = 0;
        for (Piece& p : pieces)
            line.pieces.push_back(std::move(p));
        line.width += width;
    };

    std::size_t i = 0;
    // Runs one step past the last cluster so that the final line is closed too. A text ending in a
    // newline therefore gets an empty last line: "a" and a newline make two lines.
    while (i <= clusters.size()) {
        if (i == clusters.size() || clusters[i].newline) {
            finishLine();
            ++i;
            if (i > clusters.size())
                break;
            continue;
        }
        if (clusters[i].space) {
            // Spaces at the start of a paragraph are kept; elsewhere they separate words.
            std::size_t j = i;
            while (j < clusters.size() && clusters[j].space)
                ++j;
            int n = static_cast<int>(j - i);
            // Leading spaces become a real piece, which keeps an indent.
            if (line.pieces.empty() && (i == 0 || clusters[i - 1].newline)) {
                line.pieces.push_back({primary, std::string(n, ' '), n * spaceWidth});
                line.width += n * spaceWidth;
            } else {
                pendingSpaces += n;
            }
            i = j;
            continue;
        }
        std::size_t j = i;
        while (j < clusters.size() && !clusters[j].space && !clusters[j].newline)
            ++j;
        std::vector<Piece> word = piecesOf(i, j);
        float width = 0;
        for (const Piece& p : word)
            width += p.width;
        // At the start of a line there is no gap to count.
        float gap = line.pieces.empty() ? 0 : pendingSpaces * spaceWidth;
        // With a line of 40, a gap of 8 and a word of 50, the total of 98 exceeds a wrap of 90, so
        // the word opens a new line and the gap vanishes. An empty line is not closed here, or a
        // word that is too wide would leave a blank line before it.
        if (wrap > 0 && !line.pieces.empty() && line.width + gap + width > wrap)
            finishLine();
        if (wrap > 0 && width > wrap) {
            // A word wider than the box breaks between characters.
            for (std::size_t k = i; k < j; ++k) {
                // One cluster gives exactly one piece, so front() is valid. The pieces are rebuilt
                // because a cluster, such as an emoji sequence, must not be cut inside.
                std::vector<Piece> one = piecesOf(k, k + 1);
                float w = one.front().width;
                // The first cluster on a line is placed even if it alone is wider than `wrap`, so
                // the loop moves on however narrow the box.
                if (!line.pieces.empty() && line.width + w > wrap)
                    finishLine();
                append(std::move(one), w);
            }
        } else {
            append(std::move(word), width);
        }
        i = j;
    }
    // The last line adds its font height rather than a full advance: three lines with advance 24
    // and font height 20 give 2 * 24 + 20 = 68.
    block.height = block.lines.empty()
                       ? 0
                       : static_cast<float>((static_cast<int>(block.lines.size()) - 1) * block.advance +
                                            block.fontHeight);
    // Compose cuts the width to an int, so a fraction has to be rounded up first.
    block.width = std::ceil(block.width);
    return block;
}

// == Emoji strikes ==
SDL_Surface* FontStore::Strike(const std::string& cluster) {
    if (SurfacePtr* s = strikes.Find(cluster))
        return s->get();
    // Colour needs blended rendering; the whole cluster goes in one call so sequences stay one glyph.
    SurfacePtr rendered(TTF_RenderUTF8_Blended(emoji.get(), cluster.c_str(), SDL_Color{255, 255, 255, 255}));
    SurfacePtr argb = ToArgb(rendered.get());
    SDL_Surface* raw = argb.get();
    strikes.Put(cluster, std::move(argb));
    return raw;
}

SDL_Surface* FontStore::ScaledEmoji(const std::string& cluster, float scale) {
    int h = std::max(1, static_cast<int>(std::lround(emojiHeight * scale)));
    // Keyed by pixel height, so text sizes that lead to the same emoji height share one picture.
    std::string key = std::to_string(h) + '|' + cluster;
    if (SurfacePtr* s = scaledEmoji.Find(key))
        return s->get();
    SDL_Surface* strike = Strike(cluster);
    if (!strike)
        return nullptr;
    int w = std::max(1, static_cast<int>(std::lround(EmojiWidth(cluster) * scale)));
    // Taken from the strike's own height, which need not equal the font height used in the key.
    int sh = std::max(1, static_cast<int>(std::lround(strike->h * scale)));
    SurfacePtr scaled = Resample(strike, w, sh);
    SDL_Surface* raw = scaled.get();
    scaledEmoji.Put(key, std::move(scaled));
    return raw;
}

// == Composing a block ==
SurfacePtr FontStore::Compose(const Block& block, const TextStyle& style, Color color, TextAlign align) {
    // SDL needs a real area, so both sides are at least 1.
    int width = std::max(1, static_cast<int>(block.width));
    int height = std::max(1, static_cast<int>(std::ceil(block.height)));
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out)
        return nullptr;
    SDL_FillRect(out.get(), nullptr, 0);
    Rgba8 c = color.ToRgba8();
    // Ink is opaque whatever the colour's alpha: Draw applies alpha as a tint, so a fading text
    // reuses one cached picture.
    SDL_Color ink{c.r, c.g, c.b, 255};
    for (std::size_t li = 0; li < block.lines.size(); ++li) {
        const Line& line = block.lines[li];
        // In a block 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre or right.
        float x = align == TextAlign::Left     ? 0
                  : align == TextAlign::Center ? (width - line.width) / 2
                                               : width - line.width;
        int top = static_cast<int>(li) * block.advance;
        for (const Piece& p : line.pieces) {
            int px = static_cast<int>(std::lround(x));
            if (p.face == kEmojiFace) {
                float ex = x;
                for (const TextCluster& cl : SplitClusters(p.text)) {
                    std::string cluster = p.text.substr(cl.offset, cl.length);
                    if (SDL_Surface* e = ScaledEmoji(cluster, block.emojiScale))
                        BlendOver(out.get(), e, static_cast<int>(std::lround(ex)),
                                  top + (block.fontHeight - e->h) / 2);
                    ex += std::round(EmojiWidth(cluster) * block.emojiScale);
                }
            } else if (TTF_Font* f = Font(p.face, style)) {
                SurfacePtr glyphs(TTF_RenderUTF8_Blended(f, p.text.c_str(), ink));
                SurfacePtr argb = ToArgb(glyphs.get());
                // Fallback faces sit on the text font's baseline.
                BlendOver(out.get(), argb.get(), px, top + block.ascent - TTF_FontAscent(f));
            }
            // Advances by the width from Layout even if the piece could not be drawn, which keeps
            // later pieces in place.
            x += p.width;
        }
    }
    return out;
}

}  // namespace internal

// == Text renderer ==
TextRenderer::TextRenderer(std::shared_ptr<internal::WindowState> window, FontOptions options)
    : window_(std::move(window)), fonts_(std::make_unique<internal::FontStore>(std::move(options))) {}

// Defined here because destroying fonts_ needs the complete FontStore type.
TextRenderer::~TextRenderer() = default;

// Stays true when a substitute font stands in for the regular one.
bool TextRenderer::ready() const {
    return fonts_->ready;
}
bool TextRenderer::emojiReady() const {
    return fonts_->emoji != nullptr;
}

namespace {

// Holds what Layout's result depends on besides the fonts. Line spacing goes in as thousandths, so
// 1.25 becomes 1250. The text comes last, so a '|' inside it cannot be taken for a separator.
std::string MetricsKey(std::string_view text, const TextStyle& style, float wrap) {
    std::string key = std::to_string(style.size) + (style.bold ? "b" : "") + (style.italic ? "i" : "") + '|' +
                      std::to_string(std::lround(style.lineSpacing * 1000)) + '|' +
                      std::to_string(wrap > 0 ? std::lround(wrap) : 0) + '|';
    key.append(text);
    return key;
}

}  // namespace

// Lays the text out without drawing it. Empty text, or no usable font, gives zero size and zero
// lines.
TextMetrics TextRenderer::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
    std::string key = MetricsKey(text, style, wrapWidth);
    if (TextMetrics* m = fonts_->metrics.Find(key))
        return *m;
    internal::Block block = fonts_->Layout(text, style, wrapWidth);
    TextMetrics m{block.width, block.height, static_cast<int>(block.lines.size())};
    fonts_->metrics.Put(std::move(key), m);
    return m;
}

// Runs Layout afresh on each call. Spaces dropped at wraps are missing from the result, so joining
// the lines does not restore the input.
std::vector<std::string> TextRenderer::WrapLines(std::string_view text, const TextStyle& style,
                                                 float wrapWidth) {
    std::vector<std::string> out;
    // The loop's reference to `.lines` keeps the temporary Block alive until the loop ends.
    for (const auto& line : fonts_->Layout(text, style, wrapWidth).lines) {
        std::string s;
        for (const auto& p : line.pieces)
            s += p.text;
        out.push_back(std::move(s));
    }
    return out;
}

// Height of a single line, without the style's line spacing.
float TextRenderer::LineHeight(const TextStyle& style) {
    if (!fonts_->ready)
        return 0;
    // For the emoji font the line height is worked out in Layout, so one letter is laid out to get
    // it.
    if (fonts_->StyleFace(style) == internal::kEmojiFace)
        return static_cast<float>(fonts_->Layout("M", style, 0).fontHeight);
    TTF_Font* f = fonts_->Font(fonts_->StyleFace(style), style);
    return f ? static_cast<float>(TTF_FontHeight(f)) : 0;
}

TextImage TextRenderer::Render(std::string_view text, const TextStyle& style, Color color, float wrapWidth,
                               TextAlign align) {
    Rgba8 c = color.ToRgba8();
    // Colour is part of the key because it is baked into the picture: tinting a white picture
    // instead would also recolour the emoji. Alpha is left out, as Draw supplies it.
    std::string key = std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + ',' +
                      std::to_string(static_cast<int>(align)) + '|' + MetricsKey(text, style, wrapWidth);
    if (TextImage* hit = fonts_->blocks.Find(key)) {
        ++fonts_->stats.hits;
        return *hit;
    }
    internal::Block block = fonts_->Layout(text, style, wrapWidth);
    TextImage image;
    image.lines = static_cast<int>(block.lines.size());
    // Text made up of newlines has lines but no width. It gets no texture, yet keeps its height so
    // that layouts leave room for it.
    if (!block.lines.empty() && block.width > 0) {
        internal::SurfacePtr surface = fonts_->Compose(block, style, color, align);
        image.texture = internal::MakeTexture(window_->token, surface.get());
        if (!image.texture)
            Log::Warning(
                "Text block could not become a texture: " + std::to_string(static_cast<int>(block.width)) +
                "x" + std::to_string(static_cast<int>(block.height)) + " " + internal::SdlError());
        image.width = static_cast<float>(image.texture.width());
        image.height = static_cast<float>(image.texture.height());
    } else {
        image.height = block.height;
    }
    ++fonts_->stats.rendered;
    // Cost counted against cacheBytes: four bytes per pixel plus the key, so a 100x20 block costs
    // 8000 and its key length. It is computed before the key is moved away.
    std::size_t bytes =
        static_cast<std::size_t>(image.texture.width()) * image.texture.height() * 4 + key.size();
    fonts_->blocks.Put(std::move(key), image, bytes);
    return image;
}

// Renders through the cache and places the picture in `box`. The size comes back even when nothing
// is drawn, for instance at zero alpha. The box does not clip: a picture larger than it extends
// past the edges.
TextMetrics TextRenderer::Draw(Renderer& renderer, std::string_view text, const TextStyle& style, Color color,
                               const RectF& box, TextAlign align, TextVerticalAlign vertical, bool wrap) {
    TextImage image = Render(text, style, color, wrap ? box.w : 0, align);
    TextMetrics m{image.width, image.height, image.lines};
    if (!image.texture || color.a <= 0)
        return m;
    float x = align == TextAlign::Left     ? box.x
              : align == TextAlign::Center ? box.x + (box.w - image.width) / 2
                                           : box.Right() - image.width;
    float y = vertical == TextVerticalAlign::Top      ? box.y
              : vertical == TextVerticalAlign::Middle ? box.y + (box.h - image.height) / 2
                                                      : box.Bottom() - image.height;
    DrawOptions options;
    // White leaves the baked colours as they are; alpha alone changes.
    options.tint = Color{1, 1, 1, color.a};
    // Whole pixels keep glyph edges sharp. A picture 41 wide centred in a box of 100 at x 10 lands
    // on 39.5 and is drawn at 40.
    renderer.DrawTexture(image.texture, {std::round(x), std::round(y), image.width, image.height}, options);
    return m;
}

const TextStats& TextRenderer::stats() const {
    // The cache figures are refreshed on each call. The returned reference points at the live
    // counters, so copy it to compare two moments.
    fonts_->stats.cachedEntries = fonts_->blocks.size();
    fonts_->stats.cachedBytes = fonts_->blocks.cost();
    return fonts_->stats;
}

// Drops pictures and measurements. Open fonts, emoji widths and the hit and render counts stay.
void TextRenderer::ClearCache() {
    fonts_->blocks.Clear();
    fonts_->metrics.Clear();
    fonts_->strikes.Clear();
    fonts_->scaledEmoji.Clear();
}

}  // namespace el::backend
