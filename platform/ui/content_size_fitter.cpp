/*
 * Fits an object's rectangle to its minimum or preferred layout size, one axis at a time, and
 * marks the layout for rebuild on enabling and disabling.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/ui/digest.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/layout_utility.h"

namespace el::ui {

void ContentSizeFitter::Awake() {
    RectOf(gameObject());
}

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::MarkLayoutForRebuild(RectOf(gameObject()));
}

void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(RectOf(gameObject()));
}

// Covers the fit modes, size and anchors. Position is not hashed, so a move alone leaves the value
// unchanged.
std::uint64_t ContentSizeFitter::Signature() const {
    Digest d;
    RectTransform& rect = RectOf(gameObject());
    d.Add(static_cast<int>(horizontalFit)).Add(static_cast<int>(verticalFit));
    d.Add(rect.rect().size()).Add(rect.anchorMin()).Add(rect.anchorMax());
    return d.value();
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    // An unconstrained axis keeps its current size.
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform& rect = RectOf(gameObject());
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                          : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace el::ui
