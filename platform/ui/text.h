#pragma once
// A text label: size, colour, alignment in its rectangle, wrapping, and best fit (the largest size
// between a minimum and a maximum at which the text fits). Colour emoji draw in their own colours.
// Text is rendered at the canvas's pixel density; scaling the object scales the rendered block.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/layout_interfaces.h"
#include "platform/ui/text_service.h"

namespace el::ui {

class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    // Truncate drops whole lines that do not fit the rectangle's height.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    TextAnchor alignment = TextAnchor::UpperLeft;

    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on);
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // The size in force: fontSize, or the best fit for the current rectangle.
    int appliedFontSize();

    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;

    void Draw(const DrawContext& context) override;

private:
    TextService* Service() const;
    float CanvasScale() const;
    TextRequest Request(int size, float scale, float wrapUnits) const;
    bool Fits(int size, float scale, Vector2 box) const;

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    bool bestFit_ = false;

    TextLayout Measure(const TextRequest& request) const;

    // The last measures and best fit, keyed by everything they depend on.
    struct MeasureCache {
        std::string key;
        TextLayout layout;
    };
    mutable MeasureCache measures_[2];
    mutable int nextMeasure_ = 0;
    std::string fitKey_;
    int fitSize_ = 0;
};

}  // namespace el::ui
