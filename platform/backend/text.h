#pragma once
// Text with colour emoji. Noto Sans draws text, a few Noto script fonts fill gaps, Noto Color
// Emoji draws emoji. Rendered blocks are cached (least recently used ones go first), so a text that
// does not change costs one texture copy per frame.
#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend/geometry.h"
#include "platform/backend/renderer.h"
#include "platform/backend/texture.h"

namespace el::backend {

struct TextStyle {
    int size = 32;  // pixels per em
    bool bold = false;
    bool italic = false;
    float lineSpacing = 1;  // multiple of the font's line height
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextMetrics {
    float width = 0;   // widest line
    float height = 0;  // all lines
    int lines = 0;
};

// A rendered block: its texture holds the text colour at full alpha; draw it with the colour's
// alpha as tint.
struct TextImage {
    Texture texture;
    float width = 0;
    float height = 0;
    int lines = 0;
};

struct FontOptions {
    std::filesystem::path regular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    std::filesystem::path bold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    std::filesystem::path italic = "/usr/share/fonts/truetype/noto/NotoSans-Italic.ttf";
    std::filesystem::path boldItalic = "/usr/share/fonts/truetype/noto/NotoSans-BoldItalic.ttf";
    // Tried in order for characters the text font lacks; missing files are skipped.
    std::vector<std::filesystem::path> fallbacks = DefaultFallbacks();
    std::filesystem::path emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::size_t cacheEntries = 1024;
    std::size_t cacheBytes = 64u << 20;

    static std::vector<std::filesystem::path> DefaultFallbacks();
};

struct TextStats {
    std::size_t rendered = 0;  // blocks rasterised (cache misses)
    std::size_t hits = 0;
    std::size_t cachedEntries = 0;
    std::size_t cachedBytes = 0;
};

namespace internal {
struct WindowState;
struct FontStore;
}  // namespace internal

class TextRenderer {
public:
    TextRenderer(std::shared_ptr<internal::WindowState> window, FontOptions options = {});
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False when the text font could not be opened (texts then draw nothing).
    bool ready() const;
    bool emojiReady() const;

    // `wrapWidth` <= 0: no wrapping, lines break only at newlines.
    TextMetrics Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0);
    std::vector<std::string> WrapLines(std::string_view text, const TextStyle& style, float wrapWidth);
    float LineHeight(const TextStyle& style);
    TextImage Render(std::string_view text, const TextStyle& style, Color color, float wrapWidth = 0,
                     TextAlign align = TextAlign::Left);
    // Renders (or reuses) the block and draws it aligned in `box`, wrapped to its width when
    // `wrap`; the colour's alpha fades it. Returns the block's metrics.
    TextMetrics Draw(Renderer& renderer, std::string_view text, const TextStyle& style, Color color,
                     const RectF& box, TextAlign align = TextAlign::Left,
                     TextVerticalAlign vertical = TextVerticalAlign::Top, bool wrap = true);

    const TextStats& stats() const;
    void ClearCache();

private:
    std::shared_ptr<internal::WindowState> window_;
    std::unique_ptr<internal::FontStore> fonts_;
};

}  // namespace el::backend
