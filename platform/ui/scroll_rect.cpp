/*
 * Moves a content rectangle under a viewport in response to drags, the wheel, inertia and direct
 * position calls. Drags, wheel input and LateUpdate share one sequence: UpdateBounds caches both
 * rectangles in viewport space, CalculateOffset measures the correction needed at the edges, and
 * SetContentAnchoredPosition writes the result and refreshes the cache. LateUpdate also advances
 * springs and coasting, measures drag velocity and raises onValueChanged by comparison with the
 * previous snapshot. CalculateOffset trusts the cached bounds, so UpdateBounds has to run before
 * it whenever layout or position may have changed.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "platform/ui/execute_events.h"
#include "platform/ui/ui_system.h"

namespace el::ui {

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without a call to exp. With smoothTime 0.1 and deltaTime 0.02, omega is
    // 20, x is 0.4 and the result is about 0.670; starting at rest from 0 towards 100, that step
    // returns about 6.2 and leaves a velocity of about 536.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Shortening the distance caps the speed. target then moves to match, which is why the real
    // one is kept in originalTo; the infinite maxSpeed passed by LateUpdate changes neither.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
    }
    return output;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0;
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    // Grows ever more slowly and approaches viewSize. In a 500 unit view, 100 units of overstretch
    // give (1 - 1/1.11) * 500, about 49.55.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

void ScrollRect::Awake() {
    RectOf(gameObject());
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate take a fresh snapshot without raising onValueChanged.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    // A drag cut short by disabling does not resume later: OnDrag ignores events until OnBeginDrag
    // sets the flag again.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get())
        return *v;
    return RectOf(gameObject());
}

// Bounds read while layout is pending would describe old sizes, so callers run this ahead of
// UpdateBounds.
void ScrollRect::EnsureLayoutHasRebuilt() {
    if (auto* ui = UiSystem::Find(engine()))
        ui->RunPendingLayout();
}

Rect ScrollRect::ContentBoundsInView() const {
    RectTransform* c = content.get();
    if (!c)
        return {};
    RectGeometry cg = c->Geometry();
    RectGeometry vg = viewRect().Geometry();
    if (!vg.toScreen.Invertible())
        return {};
    // Applied right to left: content to screen, then screen to viewport. All four corners are
    // mapped because under rotation two opposite ones no longer give the extremes.
    Affine m = vg.toScreen.Inverse() * cg.toScreen;
    const Rect& r = cg.rect;
    Vector2 p[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
                    m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

namespace {

// Content smaller than the view behaves as if it were as large as the view, placed by its pivot.
void AdjustBounds(const Rect& view, Vector2 pivot, Vector2& size, Vector2& center) {
    // A 100 wide view, 60 wide content and pivot.x 0 give an excess of 40: the center moves right
    // by 20, so the left edge stays put and the padding lands on the right. Pivot 0.5 splits it
    // evenly.
    Vector2 excess = view.size() - size;
    if (excess.x > 0) {
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.width;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.height;
    }
}

Rect FromCenter(Vector2 center, Vector2 size) {
    return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

}  // namespace

void ScrollRect::UpdateBounds() {
    viewBounds_ = viewRect().rect();
    RectTransform* c = content.get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    Rect raw = ContentBoundsInView();
    Vector2 size = raw.size(), center = raw.center(), pivot = c->pivot();
    // From here the content bounds are at least as large as the view on both axes, which
    // CalculateOffset relies on.
    AdjustBounds(viewBounds_, pivot, size, center);
    contentBounds_ = FromCenter(center, size);

    // Content that shrank while clamped is pulled back in at once instead of bouncing.
    if (movementType == MovementType::Clamped) {
        Vector2 delta;
        if (viewBounds_.xMax() > contentBounds_.xMax())
            delta.x = std::min(viewBounds_.xMin() - contentBounds_.xMin(),
                               viewBounds_.xMax() - contentBounds_.xMax());
        else if (viewBounds_.xMin() < contentBounds_.xMin())
            delta.x = std::max(viewBounds_.xMin() - contentBounds_.xMin(),
                               viewBounds_.xMax() - contentBounds_.xMax());
        if (viewBounds_.yMax() > contentBounds_.yMax())
            delta.y = std::min(viewBounds_.yMin() - contentBounds_.yMin(),
                               viewBounds_.yMax() - contentBounds_.yMax());
        else if (viewBounds_.yMin() < contentBounds_.yMin())
            delta.y = std::max(viewBounds_.yMin() - contentBounds_.yMin(),
                               viewBounds_.yMax() - contentBounds_.yMax());
        if (delta.SqrMagnitude() > std::numeric_limits<float>::epsilon()) {
            Vector2 pos = c->anchoredPosition() + delta;
            if (!horizontal)
                pos.x = c->anchoredPosition().x;
            if (!vertical)
                pos.y = c->anchoredPosition().y;
            Vector2 moved = pos - c->anchoredPosition();
            center += moved;
            size = raw.size();
            AdjustBounds(viewBounds_, pivot, size, center);
            contentBounds_ = FromCenter(center, size);
        }
    }
}

// Returns the extra shift that closes the gap at a view edge if the content moved by delta. With
// the view at 0..100, content at -50..150 and delta.x 80, the left edge would land at 30, so
// offset.x is -30 and the net move is 50.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted)
        return offset;
    Vector2 min = contentBounds_.min(), max = contentBounds_.max();
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = viewBounds_.xMax() - max.x;
        float minOffset = viewBounds_.xMin() - min.x;
        // The tolerance keeps rounding noise from counting as overscroll.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = viewBounds_.yMax() - max.y;
        float minOffset = viewBounds_.yMin() - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Drag, wheel and LateUpdate movement ends here, so an axis that is switched off keeps its
// coordinate whatever the caller computed. An override sees those moves, but not the ones made by
// SetNormalizedPosition.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c)
        return;
    if (!horizontal)
        position.x = c->anchoredPosition().x;
    if (!vertical)
        position.y = c->anchoredPosition().y;
    if (position != c->anchoredPosition()) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != InputButton::Left)
        return;
    // A press stops coasting content even when no drag follows.
    velocity_ = {};
}

bool ScrollRect::HandOff(PointerEventData& data) {
    ScrollRect* outer = parentScroll.get();
    if (!outer || outer == this)
        return false;
    // Measured from the press point. A move of (30, 10) leaves a vertical-only list for an outer
    // view that scrolls horizontally, while (10, 30) stays; a tie counts as vertical.
    Vector2 moved = data.position - data.pressPosition;
    bool mostlyHorizontal = std::fabs(moved.x) > std::fabs(moved.y);
    bool handOff = mostlyHorizontal ? (!horizontal && outer->horizontal) : (!vertical && outer->vertical);
    if (!handOff)
        return false;
    // The outer view's object takes the rest of the gesture: every drag handler on it hears it.
    GameObject* target = &outer->gameObject();
    ExecuteEvents::Execute<IBeginDragHandler, PointerEventData&>(target, &IBeginDragHandler::OnBeginDrag,
                                                                 data);
    data.pointerDrag = target->ref();
    // The caller then returns before setting dragging_, so this view ignores later drag events.
    return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != InputButton::Left || !isActiveAndEnabled() || !content)
        return;
    if (HandOff(data))
        return;
    UpdateBounds();
    // OnDrag works from these two starting points instead of adding up steps, so rounding does not
    // build up and content held back at an edge meets the pointer again on the way back.
    pointerStartLocalCursor_ = {};
    viewRect().ScreenPointToLocal(data.position, pointerStartLocalCursor_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != InputButton::Left || !isActiveAndEnabled() || !content)
        return;
    Vector2 local;
    if (!viewRect().ScreenPointToLocal(data.position, local))
        return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // The delta is taken from the current position, not the drag start, because the cached bounds
    // belong to the current position.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // The full offset puts the content exactly at its bound, and Elastic then gives back a damped
    // part. Pulled 100 units too far in a 500 unit view, offset is -100 and the content rests
    // about 49.55 past the bound.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != InputButton::Left)
        return;
    // velocity_ is kept, so LateUpdate carries on from the speed measured during the drag.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content)
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // Wheel up (positive) shows what lies above: the content moves down.
    delta.y *= -1;
    // With a single scrolling axis the larger wheel component drives it: for a vertical view (3,
    // -1) becomes (0, 3).
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0;
    }
    // LateUpdate triples the spring time while this is set, then clears it.
    if (data.IsScrolling())
        scrolling_ = true;
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c)
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float dt = static_cast<float>(time().unscaledDeltaTime);
    Vector2 offset = CalculateOffset({});
    // A zero frame time skips movement and the division by dt, yet changes are still reported
    // below.
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // Each axis picks its own branch, so one can spring back while the other coasts.
                if (movementType == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity_[axis];
                    float smoothTime = scrolling_ ? elasticity * 3 : elasticity;
                    position[axis] =
                        SmoothDamp(c->anchoredPosition()[axis], c->anchoredPosition()[axis] + offset[axis],
                                   speed, smoothTime, std::numeric_limits<float>::infinity(), dt);
                    if (std::fabs(speed) < 1)
                        speed = 0;
                    velocity_[axis] = speed;
                } else if (inertia) {
                    // The power of dt makes the decay independent of frame rate. At 0.135 and 60
                    // frames per second a frame keeps about 0.967 of the speed, which leaves 0.135
                    // of it after one second. Speeds under 1 are then cut to 0, as decay alone
                    // would only creep towards it.
                    velocity_[axis] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity_[axis]) < 1)
                        velocity_[axis] = 0;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // Measured again because inertia has changed the planned position since the first
                // offset.
                offset = CalculateOffset(position - c->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            // Must run before UpdatePrevData, while prevPosition_ still holds the earlier
            // position. The blend weight is about 0.17 at 60 frames per second and reaches 1 at
            // 0.1 s, so holding the pointer still before release bleeds the velocity away.
            Vector2 measured = (c->anchoredPosition() - prevPosition_) / dt;
            velocity_ = Vector2::Lerp(velocity_, measured, std::min(1.0f, dt * 10));
        }
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        bool first = !hasPrev_;
        // Taken before the event, so a move made by a listener differs from the snapshot and is
        // reported by the next LateUpdate.
        UpdatePrevData();
        if (!first)
            onValueChanged.Invoke(normalizedPosition());
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content ? content->anchoredPosition() : Vector2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    // With nothing to scroll the ratio would divide by roughly zero, so the result is just 0 or 1.
    if (contentBounds_.width <= viewBounds_.width ||
        std::fabs(contentBounds_.width - viewBounds_.width) < 1e-4f)
        return viewBounds_.xMin() > contentBounds_.xMin() ? 1.0f : 0.0f;
    // A view at 0..100 over content at -50..150 gives 50 / 100 = 0.5. Nothing clamps this, so
    // overscroll reads below 0 or above 1.
    return (viewBounds_.xMin() - contentBounds_.xMin()) / (contentBounds_.width - viewBounds_.width);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    if (contentBounds_.height <= viewBounds_.height ||
        std::fabs(contentBounds_.height - viewBounds_.height) < 1e-4f)
        return viewBounds_.yMin() > contentBounds_.yMin() ? 1.0f : 0.0f;
    // Measured from the bottom: a list showing its top end reads 1.
    return (viewBounds_.yMin() - contentBounds_.yMin()) / (contentBounds_.height - viewBounds_.height);
}

Vector2 ScrollRect::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c)
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Inverse of the getters. With the view at 0..100, content at -50..150 and value 0.25, hidden
    // is 100, targetMin is -25 and delta is 25.
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    float targetMin = viewBounds_.min()[axis] - value * hidden;
    float delta = targetMin - contentBounds_.min()[axis];
    if (std::fabs(delta) > 0.01f) {
        Vector2 p = c->anchoredPosition();
        p[axis] += delta;
        // Written directly, so an axis switched off for scrolling can still be positioned. Zeroing
        // the velocity stops old inertia from carrying the content on; the event follows in
        // LateUpdate.
        c->SetAnchoredPosition(p);
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

}  // namespace el::ui
