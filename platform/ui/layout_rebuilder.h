#pragma once
// The layout pass. A change marks the layout root above it (the topmost of an unbroken chain of
// layout groups); the UI system rebuilds marked roots in the frame's layout phase: sizes are
// gathered bottom-up and rectangles set top-down, widths first, then heights.
#include "platform/ui/rect_transform.h"

namespace el::ui::LayoutRebuilder {

// Marks the layout root of `rect` for the next layout phase (no-op without a UI system).
void MarkLayoutForRebuild(RectTransform& rect);
// Lays out `root` and everything under it now.
void ForceRebuildLayoutImmediate(RectTransform& root);
// The layout root `rect` belongs to, or nullptr when nothing there controls layout.
RectTransform* LayoutRootOf(RectTransform& rect);

}  // namespace el::ui::LayoutRebuilder
