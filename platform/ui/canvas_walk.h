#pragma once
// The state that flows down a canvas tree while it is drawn or hit-tested: geometry, group alpha
// and flags, and the clip of rectangular masks.
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace el::ui {

struct WalkState {
    RectGeometry geometry;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen pixels, y up; valid when clipped
};

// Screen bounds of a geometry's rectangle.
Rect ScreenBoundsOf(const RectGeometry& g);

// Applies the node's canvas groups and rectangular mask to a state whose geometry is already the
// node's own.
void ApplyNode(WalkState& state, const GameObject& node);

// The full state of an object, computed from its root canvas down (for nested sorting canvases).
WalkState StateOf(const RectTransform& rect);

// The state a walk starts a sorting canvas with: its geometry and what it inherits from above
// (the canvas's own node is not applied yet).
WalkState StartStateFor(const Canvas& canvas);

// A canvas that is drawn as its own entry: a root, or a nested one with overrideSorting.
bool IsSortingCanvas(const Canvas& canvas);
// An active, enabled sorting canvas on this object (not counting the walk's own starting one).
Canvas* SortingCanvasOn(const GameObject& object);

// Calls visit(child, state) for each active child with a rectangle that is not a sorting canvas of its
// own (those are walked as their own entries), in sibling order, with the child's geometry.
template <class Visit>
void ForEachWalkedChild(const GameObject& node, const WalkState& state, Visit&& visit) {
    auto children = node.children();  // a visit may change the tree
    for (auto& child : children) {
        if (!child->activeSelf())
            continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect || SortingCanvasOn(*child))
            continue;
        WalkState next = state;
        next.geometry = ChildGeometry(*rect, state.geometry);
        visit(*child, next);
    }
}

}  // namespace el::ui
