/*
 * Turns anchors, pivot, offsets, rotation and scale into rectangles and transforms, and converts
 * points between own, screen and world space. Derived values come from Geometry, which climbs to
 * the root canvas and then composes ChildGeometry back down to the object. Setters write only the
 * placement fields, some after reading the current geometry to work out a difference. Each
 * Geometry call repeats the whole walk, so code that needs several values should fetch it once.
 * World coordinates go through the root canvas, or equal screen pixels when there is none.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/ui/canvas.h"

namespace el::ui {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The root canvas (highest canvas on the chain) and the chain of rectangles below it, leaf first.
struct Chain {
    std::vector<const RectTransform*> nodes;  // nodes[0] is the leaf
    int rootIndex = -1;                       // index of the root canvas's rectangle, or -1
};

Chain Collect(const RectTransform& leaf) {
    Chain chain;
    chain.nodes.reserve(16);
    for (const RectTransform* node = &leaf; node; node = node->parentRect()) {
        chain.nodes.push_back(node);
        // Overwritten at each canvas found on the way up, so the highest one remains and nested
        // canvases count as ordinary rectangles.
        if (node->GetComponent<Canvas>())
            chain.rootIndex = static_cast<int>(chain.nodes.size()) - 1;
    }
    return chain;
}

}  // namespace

// The anchors span a box in the parent, and sizeDelta is added to that box's size. In a 200x100
// parent with a centred pivot, anchors (0,0) to (1,1) and sizeDelta (-20,-10) give a 180x90 child;
// with its own pivot centred and no anchored position, its rect starts at (-90,-45). When both
// anchors coincide, the size is sizeDelta itself.
RectGeometry ChildGeometry(const RectTransform& child, const RectGeometry& parent) {
    const Rect& pr = parent.rect;
    Vector2 pmin = pr.min(), psize = pr.size();
    Vector2 amin = pmin + Mul(psize, child.anchorMin());
    Vector2 amax = pmin + Mul(psize, child.anchorMax());
    Vector2 size = (amax - amin) + child.sizeDelta();
    Vector2 pivot = child.pivot();
    Vector2 pivotPos = amin + Mul(amax - amin, pivot) + child.anchoredPosition();
    RectGeometry g;
    g.rect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Vector3 s = child.localScale();
    // The rightmost factor applies first: scale, then rotate, then move. Own space has its origin
    // at the pivot, so scaling and rotation leave the pivot in place.
    g.toParent = Affine::Translate(pivotPos) * Affine::Rotate(child.rotation()) * Affine::Scale({s.x, s.y});
    g.toCanvas = parent.toCanvas * g.toParent;
    g.toScreen = parent.toScreen * g.toParent;
    return g;
}

RectGeometry RectTransform::Geometry() const {
    Chain chain = Collect(*this);
    int top = static_cast<int>(chain.nodes.size()) - 1;
    RectGeometry g;
    int start;
    if (chain.rootIndex >= 0) {
        g = chain.nodes[chain.rootIndex]->GetComponent<Canvas>()->RootGeometry();
        // If the object is the root canvas itself, start is -1, the loop below does not run and
        // the canvas geometry is returned as is.
        start = chain.rootIndex - 1;
    } else {
        // Outside any canvas: the top rectangle sits in a zero-sized parent at the screen origin.
        g = ChildGeometry(*chain.nodes[top], RectGeometry{});
        start = top - 1;
    }
    for (int i = start; i >= 0; --i)
        g = ChildGeometry(*chain.nodes[i], g);
    return g;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (GameObject* node = &gameObject(); node; node = node->parent())
        if (auto* c = node->GetComponent<Canvas>())
            found = c;
    return found;
}

// With anchored position 10, size delta 100 and pivot 0.5 along an axis, offsetMin is -40 and
// offsetMax is 60.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Mul(sizeDelta_, Vector2::One() - pivot_);
}

// Moves the lower-left edges and keeps the upper-right ones. From offsets -40 and 60 with pivot
// 0.5, setting -20 shrinks the size delta from 100 to 80 and moves the position from 10 to 20, so
// offsetMax is still 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // Weighted by the pivot, not by its complement as in SetOffsetMin, because here the lower-left
    // edges must stay put.
    anchoredPosition_ += Mul(offset, pivot_);
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    SetOffsetMin(insetMin);
    // Negated because insets point inwards while offsets point up and right. Insets of 10 and 20
    // in a parent 300 wide leave a width of 270.
    SetOffsetMax(-insetMax);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parentSize{};
    if (auto* p = parentRect())
        parentSize = p->rect().size();
    // Subtracts what the anchors already span. In a parent 400 wide with anchors 0 to 0.5, a size
    // of 250 stores 50; without a parent rectangle the size is stored unchanged.
    sizeDelta_[axis] = size - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // The position refers to the pivot, so the pivot's distance from the edge is added to the
    // inset. For the right edge with inset 10, size 100 and pivot 0.25 it is -10 - 75 = -85, which
    // puts the right side at -10.
    anchoredPosition_[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
}

Vector3 RectTransform::localPosition() const {
    RectGeometry g = Geometry();
    return {g.toParent.tx, g.toParent.ty, localZ_};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    Vector3 now = localPosition();
    // Anchored position enters the local position as a plain sum, so adding the difference lands
    // exactly on the target without touching anchors or size.
    anchoredPosition_ += Vector2{p.x - now.x, p.y - now.y};
    localZ_ = p.z;
}

Vector3 RectTransform::position() const {
    RectGeometry g = Geometry();
    Vector2 screen = g.toScreen.Apply({0, 0});
    Canvas* c = rootCanvas();
    Vector2 world = c ? c->ScreenToWorld(screen) : screen;
    return {world.x, world.y, localZ_};
}

void RectTransform::SetPosition(Vector3 world) {
    Canvas* c = rootCanvas();
    Vector2 screen = c ? c->WorldToScreen(world.xy()) : world.xy();
    Affine parentToScreen;
    if (auto* p = parentRect())
        parentToScreen = p->Geometry().toScreen;
    // A parent flattened by a zero scale has no inverse; the object then keeps its old position, z
    // included.
    if (!parentToScreen.Invertible())
        return;
    Vector2 local = parentToScreen.Inverse().Apply(screen);
    SetLocalPosition({local.x, local.y, world.z});
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    RectGeometry g = Geometry();
    const Rect& r = g.rect;
    return {g.toScreen.Apply({r.xMin(), r.yMin()}), g.toScreen.Apply({r.xMin(), r.yMax()}),
            g.toScreen.Apply({r.xMax(), r.yMax()}), g.toScreen.Apply({r.xMax(), r.yMin()})};
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetScreenCorners();
    if (Canvas* c = rootCanvas())
        for (auto& p : corners)
            p = c->ScreenToWorld(p);
    return corners;
}

// Takes the extremes of all four corners, because under rotation two opposite ones are not enough:
// a 100x100 square turned 45 degrees has bounds about 141 wide.
Rect RectTransform::ScreenBounds() const {
    auto c = GetScreenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

Rect RectTransform::CanvasBounds() const {
    RectGeometry g = Geometry();
    const Rect& r = g.rect;
    Vector2 c[4] = {g.toCanvas.Apply({r.xMin(), r.yMin()}), g.toCanvas.Apply({r.xMin(), r.yMax()}),
                    g.toCanvas.Apply({r.xMax(), r.yMax()}), g.toCanvas.Apply({r.xMax(), r.yMin()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// On false, local is left as the caller passed it, so check the result before using it.
bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Affine m = Geometry().toScreen;
    if (!m.Invertible())
        return false;
    local = m.Inverse().Apply(screen);
    return true;
}

// Tests in own space, so a rotated rectangle is hit by its true shape and not by its wider screen
// bounds. A degenerate one contains no point.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    RectGeometry g = Geometry();
    if (!g.toScreen.Invertible())
        return false;
    return g.rect.Contains(g.toScreen.Inverse().Apply(screen));
}

Vector2 RectTransform::InverseTransformPoint(Vector3 world) const {
    Canvas* c = rootCanvas();
    Vector2 screen = c ? c->WorldToScreen(world.xy()) : world.xy();
    Vector2 local;
    ScreenPointToLocal(screen, local);
    return local;
}

Vector3 RectTransform::TransformPoint(Vector2 local) const {
    Vector2 screen = Geometry().toScreen.Apply(local);
    Canvas* c = rootCanvas();
    Vector2 world = c ? c->ScreenToWorld(screen) : screen;
    // The z is 0 here, whereas position() carries the stored one.
    return {world.x, world.y, 0};
}

RectTransform& RectOf(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>())
        return *existing;
    return object.AddComponent<RectTransform>();
}

// Only the child is given a rectangle. If the parent has none, parentRect() is null and the child
// is placed as the top of its own chain.
RectTransform& CreateUiObject(GameObject& parent, std::string name) {
    return RectOf(parent.CreateChild(std::move(name)));
}

}  // namespace el::ui
