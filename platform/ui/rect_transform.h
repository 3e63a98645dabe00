#pragma once
// The rectangle of a UI object, placed inside its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta, then rotated and scaled about the pivot. Every derived value
// (the rectangle, the corners, the world position) is computed on demand from the current fields
// of the object and its parents, so it is never stale.
#include <array>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_types.h"

namespace el::ui {

class Canvas;

// Everything the canvas knows about one rectangle at one moment.
struct RectGeometry {
    Rect rect;        // in the object's own space (origin at its pivot)
    Affine toParent;  // own space -> parent's own space
    Affine toCanvas;  // own space -> the root canvas's own space
    Affine toScreen;  // own space -> screen pixels (y up)
};

class RectTransform : public Component {
public:
    // --- placement (parent-relative)
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector3 localScale() const { return localScale_; }
    float rotation() const { return rotation_; }  // degrees, counter-clockwise

    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min, anchorMax_ = max; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    void SetLocalScale(Vector3 v) { localScale_ = v; }
    void SetRotation(float degrees) { rotation_ = degrees; }

    // Edges relative to the anchors: offsetMin = lower-left corner minus the lower-left anchor.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches over the whole parent with the given insets (left, bottom) and (right, top).
    void Stretch(Vector2 insetMin = {}, Vector2 insetMax = {});
    // Sets the size along an axis (0 x, 1 y) keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors to one parent edge: inset from that edge and size along the edge's axis.
    enum class Edge { Left, Right, Top, Bottom };
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // --- derived values
    Rect rect() const { return Geometry().rect; }
    RectGeometry Geometry() const;
    // The pivot's position in the parent's own space (z is carried, not used for drawing).
    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    // World position of the pivot: screen pixels for an overlay canvas, camera units otherwise.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    // Corners in order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    std::array<Vector2, 4> GetScreenCorners() const;
    // Axis-aligned bounds of the rectangle on the screen, and in the root canvas's own space.
    Rect ScreenBounds() const;
    Rect CanvasBounds() const;
    // Converts a screen point into this rectangle's own space; false when the map is degenerate.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // World <-> own space.
    Vector2 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformPoint(Vector2 local) const;

    // The parent's rectangle, the nearest canvas above (or on) this object, and the root canvas.
    RectTransform* parentRect() const;
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Values are computed on demand; kept for code written against engines that cache them.
    void ForceUpdateRectTransforms() {}

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    Vector3 localScale_{1, 1, 1};
    float rotation_ = 0;
    float localZ_ = 0;
};

// Placement of a child inside a parent rectangle, without touching the scene tree.
RectGeometry ChildGeometry(const RectTransform& child, const RectGeometry& parent);

// The RectTransform of an object, added when missing.
RectTransform& RectOf(GameObject& object);
// A new child object with a RectTransform (the usual way to build UI in code).
RectTransform& CreateUiObject(GameObject& parent, std::string name);

}  // namespace el::ui
