/*
 * Measures, best-fits and draws a text label through the TextService. Layout reads the preferred
 * sizes and Draw renders; both build a TextRequest in pixels by multiplying canvas units by
 * CanvasScale(), then divide the results by the same scale. Two small caches, one for measures and
 * one for the fitted size, are looked up by strings built from the inputs, so a changed input
 * misses without being cleared by hand. The setters only store a value and mark the layout dirty.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace el::ui {
namespace {

std::string Key(const TextRequest& r) {
    // The text goes last because it may contain the separator itself. Colour and alignment are
    // left out, so this key suits measuring but not rendered pictures.
    return std::to_string(r.pixelSize) + "|" + std::to_string(r.wrapWidth) + "|" +
           std::to_string(static_cast<int>(r.style)) + "|" + std::to_string(r.lineSpacing) + "|" + r.text;
}

}  // namespace

void Text::SetText(std::string text) {
    // Assigning the same text again costs no layout rebuild; the other setters follow the same
    // rule.
    if (text == text_)
        return;
    text_ = std::move(text);
    SetLayoutDirty();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_)
        return;
    fontSize_ = size;
    SetLayoutDirty();
}

void Text::SetFontStyle(FontStyle style) {
    if (style == fontStyle_)
        return;
    fontStyle_ = style;
    SetLayoutDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == lineSpacing_)
        return;
    lineSpacing_ = spacing;
    SetLayoutDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == horizontalOverflow_)
        return;
    horizontalOverflow_ = mode;
    SetLayoutDirty();
}

void Text::SetResizeTextForBestFit(bool on) {
    if (on == bestFit_)
        return;
    bestFit_ = on;
    SetLayoutDirty();
}

TextService* Text::Service() const {
    auto* ui = UiSystem::Find(engine());
    return ui ? ui->textService() : nullptr;
}

float Text::CanvasScale() const {
    // Callers divide by this value, so a missing canvas or a factor of zero or less becomes 1.
    Canvas* c = canvas();
    float s = c ? c->rootCanvas()->scaleFactor() : 1;
    return s > 0 ? s : 1;
}

TextRequest Text::Request(int size, float scale, float wrapUnits) const {
    TextRequest r;
    r.text = text_;
    // Font sizes are whole pixels, at least 1: size 14 at scale 1.5 gives 21.
    r.pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
    // A wrap width of 0 means no wrapping, so a collapsed rectangle is held at 1 pixel to keep
    // wrapping on.
    r.wrapWidth = horizontalOverflow_ == HorizontalWrapMode::Wrap ? std::max(1.0f, wrapUnits * scale) : 0;
    r.style = fontStyle_;
    r.lineSpacing = lineSpacing_;
    return r;
}

TextLayout Text::Measure(const TextRequest& request) const {
    TextService* svc = Service();
    if (!svc || request.text.empty())
        return {};
    std::string key = Key(request);
    for (auto& m : measures_)
        if (m.key == key)
            return m.layout;
    // Two slots taken in turn let the unwrapped request for the width and the wrapped one for the
    // height stay cached side by side.
    auto& slot = measures_[nextMeasure_];
    nextMeasure_ = (nextMeasure_ + 1) % 2;
    slot.key = std::move(key);
    slot.layout = svc->Measure(request);
    return slot.layout;
}

float Text::preferredWidth() const {
    float scale = CanvasScale();
    TextRequest r = Request(fontSize_, scale, 0);
    // Request() would raise the zero width to 1 pixel in Wrap mode, so wrapping is switched off
    // here to get the natural line width.
    r.wrapWidth = 0;
    return Measure(r).width / scale;
}

float Text::preferredHeight() const {
    float scale = CanvasScale();
    // The height depends on the current rectangle width, so the width has to be set before this is
    // asked.
    return Measure(Request(fontSize_, scale, rectTransform().rect().width)).height / scale;
}

bool Text::Fits(int size, float scale, Vector2 box) const {
    // The half pixel absorbs rounding, so a box sized from the text's own preferred size still
    // fits it.
    TextLayout m = Measure(Request(size, scale, box.x));
    return m.width <= box.x * scale + 0.5f && m.height <= box.y * scale + 0.5f;
}

int Text::appliedFontSize() {
    if (!bestFit_)
        return fontSize_;
    float scale = CanvasScale();
    Vector2 box = rectTransform().rect().size();
    int lo = std::min(resizeTextMinSize, resizeTextMaxSize),
        hi = std::max(resizeTextMinSize, resizeTextMaxSize);
    // Size 0 is a fixed placeholder; the request adds text, style, spacing and wrap width to the
    // key.
    std::string key = std::to_string(box.x) + "|" + std::to_string(box.y) + "|" + std::to_string(scale) +
                      "|" + std::to_string(lo) + "|" + std::to_string(hi) + "|" +
                      Key(Request(0, scale, box.x));
    if (key == fitKey_)
        return fitSize_;
    // Larger texts never take less room, so the largest size that fits is found by bisection.
    int best = lo;
    // With 10 to 40 and 27 the largest that fits, the sizes tried are 25, 33, 29, 27 and 28, and
    // best ends at 27. If nothing fits, the minimum stays.
    int a = lo, b = hi;
    while (a <= b) {
        int mid = (a + b) / 2;
        if (Fits(mid, scale, box)) {
            best = mid;
            a = mid + 1;
        } else {
            b = mid - 1;
        }
    }
    fitKey_ = std::move(key);
    fitSize_ = best;
    return best;
}

void Text::Draw(const DrawContext& ctx) {
    TextService* svc = ctx.text ? ctx.text : Service();
    if (!svc || text_.empty())
        return;
    float scale = CanvasScale();
    const Rect& r = ctx.geometry.rect;
    // Value 5 gives column 2 and row 1: right edge, vertically centred.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    TextRequest req = Request(appliedFontSize(), scale, r.width);
    Color c = drawColor();
    // Alpha is kept out of the request and applied as a tint below, so fading does not change what
    // is rendered.
    req.color = c.WithAlpha(1);
    req.horizontalAlign = column;
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        auto lines = svc->WrapLines(req);
        float lineH = svc->LineHeight(req.pixelSize, req.style) * req.lineSpacing;
        // At 100 pixels of height and 33.4 per line, 100.5 / 33.4 gives 3 lines, where 100 alone
        // would give 2.
        int fit = lineH > 0 ? static_cast<int>(std::floor((r.height * scale + 0.5f) / lineH)) : 0;
        if (fit <= 0)
            return;
        if (static_cast<int>(lines.size()) > fit) {
            std::string kept;
            for (int i = 0; i < fit; ++i)
                kept += (i ? "\n" : "") + lines[i];
            req.text = std::move(kept);
        }
    }
    TextLayout layout = svc->Render(req);
    float blockW = layout.width / scale, blockH = layout.height / scale;
    float left = column == 0 ? r.xMin() : column == 1 ? r.center().x - blockW / 2 : r.xMax() - blockW;
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockH / 2 : r.yMin() + blockH;
    Color tint = Color::White().WithAlpha(c.a);
    for (const TextRun& run : layout.runs) {
        // Run boxes count y downwards from the block's top while the canvas counts upwards, hence
        // the subtraction.
        float x = left + run.box.x / scale, yTop = top - run.box.y / scale;
        float w = run.box.w / scale, h = run.box.h / scale;
        ctx.Quad(&run.texture, Rect{x, yTop - h, w, h}, 0, 0, 1, 1, tint);
    }
}

}  // namespace el::ui
