#pragma once
// Sizes its own rectangle to the minimum or preferred size its layout elements report (for
// example a scroll view's content with a vertical layout group, or a text that grows).
#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/layout_interfaces.h"
#include "platform/ui/rect_transform.h"

namespace el::ui {

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

    std::uint64_t Signature() const;
    std::uint64_t lastSignature = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
};

}  // namespace el::ui
