#pragma once
// A scroll view: a content rectangle moved inside a viewport by drags, the mouse wheel and its own
// inertia, held inside the viewport elastically, clamped, or not at all.
//
// Positions are the content's anchored position in canvas units. Velocity is canvas units per
// second (unscaled time), and decays by decelerationRate per second after a release. In Elastic
// mode an overscroll is rubber-banded while dragging and springs back over about `elasticity`
// seconds after release. Every change of position raises onValueChanged with normalizedPosition
// (0,0 bottom-left ... 1,1 top-right of the scrollable range).
//
// Derived views (the recycling list, paged snapping) override the drag handlers and call the base,
// read and set velocity, and listen to onValueChanged. For a list inside a pager (vertical inside
// horizontal) set `parentScroll` on the inner view: a drag that starts mostly along an axis the inner
// view does not scroll is handed to the outer view for the whole gesture.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_transform.h"

namespace el::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // absent: this object's own rectangle is the viewport
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1;
    Ref<ScrollRect> parentScroll;  // see the header comment

    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    RectTransform& viewRect() const;
    // The content's and the viewport's bounds in the viewport's own space (as of the last update).
    Rect viewBounds() const { return viewBounds_; }
    Rect contentBounds() const { return contentBounds_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    // Rubber band: how far content moves when dragged `overStretching` past its bound.
    static float RubberDelta(float overStretching, float viewSize);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    virtual void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void EnsureLayoutHasRebuilt();

private:
    Rect ContentBoundsInView() const;
    bool HandOff(PointerEventData& data);
    void UpdatePrevData();

    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Rect viewBounds_, contentBounds_;
    Rect prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

// Critically damped approach of `current` to `target`, as springs and elastic bounds use.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace el::ui
