#pragma once
// Text shaping and rasterising as the canvas needs it: the size a text takes, how it wraps, and the
// pictures that draw it. Everything is in pixels at the requested size, y down from the top of the
// block. The window adapts the backend's text renderer to it.
#include <string>
#include <vector>

#include "platform/backend/geometry.h"
#include "platform/backend/texture.h"
#include "platform/ui/ui_types.h"

namespace el::ui {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

struct TextRequest {
    std::string text;
    int pixelSize = 32;
    float wrapWidth = 0;  // pixels; 0 or less: lines break only at newlines
    FontStyle style = FontStyle::Normal;
    float lineSpacing = 1;         // multiple of the font's line height
    int horizontalAlign = 0;       // lines within the block: 0 left, 1 centre, 2 right
    Color color = Color::White();  // opaque; the text's alpha is applied when drawing
};

// One picture of the laid-out text, already in the requested colour (emoji in their own colours);
// drawing applies only the text's alpha.
struct TextRun {
    el::backend::Texture texture;
    el::backend::RectF box;  // pixels from the block's top-left corner
};

struct TextLayout {
    float width = 0;   // widest line, pixels
    float height = 0;  // all lines, pixels
    int lineCount = 0;
    std::vector<TextRun> runs;  // empty when only measuring
};

class TextService {
public:
    virtual ~TextService() = default;
    // Size only: cheap, used by layout and best fit.
    virtual TextLayout Measure(const TextRequest& request) = 0;
    // Size and pictures; implementations cache, so calling this every frame is fine.
    virtual TextLayout Render(const TextRequest& request) = 0;
    // The lines the text wraps into (the request's colour and alignment do not matter).
    virtual std::vector<std::string> WrapLines(const TextRequest& request) = 0;
    virtual float LineHeight(int pixelSize, FontStyle style) = 0;
};

}  // namespace el::ui
