#pragma once
// Moves or stretches a panel once, on its first enable, by the banner's height plus the screen's
// safe-area inset, so that the panel clears the banner and the notch. The adjustment waits for the
// frame's late-update stage, when the canvas has its size, and never runs again for this object.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace el {

enum class PaddingType {
    AnchorPosBot = 0,
    AnchorPosTop = 1,
    StretchBot = 2,
    StretchTop = 3,
    StretchIncreaseBot = 4,
};

class AnchorElement : public Component {
public:
    // --- scene data
    // The canvas the panel lives in; found by walking up the parents when not set.
    Ref<ui::Canvas> _canvasRoot;
    PaddingType _paddingType = PaddingType::AnchorPosBot;
    float _padding = 0;  // density-independent units added to the banner height

    bool isSetUp() const { return _isSetUp; }

    // The canvas above the panel (and keeps it in _canvasRoot); nullptr when there is none.
    ui::Canvas* GetCanvasRoot();
    // One per padding type; `padding` is the offset in canvas units.
    void PaddingAnchorBot(float padding);
    void PaddingAnchorTop(float padding);
    void PaddingStretchBot(float padding);
    void PaddingStretchTop(float padding);
    void PaddingStretchIncreaseBot(float padding);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    ui::RectTransform& Panel();
    void Adjust();

    Ref<ui::RectTransform> rect_;
    bool _isSetUp = false;
    bool pending_ = false;  // set up, waiting for the late-update stage
};

}  // namespace el
