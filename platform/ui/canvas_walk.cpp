/*
 * Rebuilds the state that a canvas walk carries from parent to child. StateOf climbs to the
 * topmost canvas and comes back down, alternating ChildGeometry and ApplyNode; geometry must come
 * first, because a mask takes its clip from it. StartStateFor uses the parent's full state for a
 * nested canvas and leaves the canvas's own groups and mask to the caller.
 */
#include "platform/ui/canvas_walk.h"

#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/masks.h"

namespace el::ui {

Rect ScreenBoundsOf(const RectGeometry& g) {
    // All four corners are mapped because under rotation any of them can become an extreme: a unit
    // square turned 45 degrees has bounds about 1.41 wide.
    const Rect& r = g.rect;
    Vector2 c[4] = {g.toScreen.Apply({r.xMin(), r.yMin()}), g.toScreen.Apply({r.xMin(), r.yMax()}),
                    g.toScreen.Apply({r.xMax(), r.yMax()}), g.toScreen.Apply({r.xMax(), r.yMin()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

void ApplyNode(WalkState& state, const GameObject& node) {
    for (auto& c : node.components()) {
        if (!c->isActiveAndEnabled())
            continue;
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
            // An ignoring group overwrites what was inherited instead of combining with it. The
            // clip is left alone, so masks further up still cut this subtree.
            if (g->ignoreParentGroups) {
                state.alpha = g->alpha;
                state.interactable = g->interactable;
                state.blocksRaycasts = g->blocksRaycasts;
            } else {
                state.alpha *= g->alpha;
                state.interactable = state.interactable && g->interactable;
                state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            }
        } else if (dynamic_cast<const RectMask2D*>(c.get())) {
            Rect bounds = ScreenBoundsOf(state.geometry);
            // The first mask sets the clip outright, since the clip holds no meaningful area until
            // clipped is true.
            state.clip = state.clipped ? state.clip.Intersect(bounds) : bounds;
            state.clipped = true;
        }
    }
}

WalkState StateOf(const RectTransform& rect) {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* node = &rect; node; node = node->parentRect())
        chain.push_back(node);
    WalkState state;
    int top = static_cast<int>(chain.size()) - 1;
    int start = top;
    // The chain runs from the object upwards, so scanning from its end finds the topmost canvas.
    // Without one, the walk starts at the topmost rectangle with an empty parent geometry.
    for (int i = top; i >= 0; --i)
        if (chain[i]->GetComponent<Canvas>()) {
            start = i;
            break;
        }
    const RectTransform* first = chain[start];
    auto* canvas = first->GetComponent<Canvas>();
    state.geometry = canvas ? canvas->RootGeometry() : ChildGeometry(*first, RectGeometry{});
    ApplyNode(state, first->gameObject());
    for (int i = start - 1; i >= 0; --i) {
        state.geometry = ChildGeometry(*chain[i], state.geometry);
        ApplyNode(state, chain[i]->gameObject());
    }
    return state;
}

WalkState StartStateFor(const Canvas& canvas) {
    WalkState start;
    if (canvas.isRootCanvas()) {
        start.geometry = canvas.RootGeometry();
        return start;
    }
    RectTransform& rect = RectOf(canvas.gameObject());
    if (auto* parent = rect.parentRect()) {
        start = StateOf(*parent);
        // Only the geometry moves on to the canvas's own node; alpha, flags and clip stay the
        // parent's.
        start.geometry = ChildGeometry(rect, start.geometry);
    } else {
        start.geometry = rect.Geometry();
    }
    return start;
}

bool IsSortingCanvas(const Canvas& canvas) {
    return canvas.isRootCanvas() || canvas.overrideSorting;
}

Canvas* SortingCanvasOn(const GameObject& object) {
    for (auto* c : object.GetComponents<Canvas>())
        if (c->isActiveAndEnabled() && IsSortingCanvas(*c))
            return c;
    return nullptr;
}

}  // namespace el::ui
