/*
 * Tints controls by pointer and interactable state, and builds clicks, on/off switches and range
 * input on that base. Pointer events only flip flags in Selectable; the state is derived from them
 * on demand, and ApplyTint and Update turn a changed target color into a timed fade. Toggle and
 * ToggleGroup call each other: a toggle changes its own flag first, then has the group switch the
 * others off. Slider passes input and range changes through Set, which clamps, redraws and then
 * notifies.
 */
#include "platform/ui/selectable.h"

#include <cmath>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace el::ui {
namespace {

Color Scaled(Color c, float k) {
    // Alpha is scaled too. A multiplier of 2 turns 0.4 into 0.8, while 0.7 stops at 1.
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k),
            std::min(1.0f, c.a * k)};
}

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

// --- Selectable ----------------------------------------------------------------------------------

void Selectable::Awake() {
    if (!targetGraphic)
        if (auto* g = GetComponent<Graphic>())
            targetGraphic = g->SelfRef<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint(true);
}

void Selectable::OnDisable() {
    // Without this, a control disabled under the pointer could come back pressed or highlighted.
    pointerDown_ = false;
    pointerInside_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->SetTint(Color::White());
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableInHierarchy(gameObject());
}

Selectable::State Selectable::currentState() const {
    // The order is the precedence. Sliding off with the button held shows Normal, and sliding back
    // shows Pressed again.
    if (!IsInteractable())
        return State::Disabled;
    if (pointerDown_ && pointerInside_)
        return State::Pressed;
    if (pointerInside_)
        return State::Highlighted;
    return State::Normal;
}

Color Selectable::TargetTint() const {
    switch (currentState()) {
        case State::Disabled:
            return Scaled(colors.disabledColor, colors.colorMultiplier);
        case State::Pressed:
            return Scaled(colors.pressedColor, colors.colorMultiplier);
        case State::Highlighted:
            return Scaled(colors.highlightedColor, colors.colorMultiplier);
        case State::Selected:
            return Scaled(colors.selectedColor, colors.colorMultiplier);
        case State::Normal:
            break;
    }
    return Scaled(colors.normalColor, colors.colorMultiplier);
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint)
        return;
    Color target = TargetTint();
    // A fade starts only when the target changes, and from the tint now shown, so repeated calls
    // do not restart it and an interrupted fade does not jump.
    if (!(target == fadeTo_)) {
        fadeFrom_ = g->tint();
        fadeTo_ = target;
        fadeTime_ = 0;
    }
    // Runs even when the target is unchanged: OnDisable turns the graphic white but leaves fadeTo_
    // alone, so enabling has to write the tint again.
    if (instant || colors.fadeDuration <= 0) {
        g->SetTint(fadeTo_);
        fadeTime_ = colors.fadeDuration;
    }
}

void Selectable::Update() {
    // Polled because SetInteractable does not update the tint itself.
    ApplyTint(false);
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint || g->tint() == fadeTo_)
        return;
    // With a duration of 0.1 s, 0.025 s gives t = 0.25. At 1 the exact target is written, so the
    // equality test above ends the fade.
    fadeTime_ += static_cast<float>(time().unscaledDeltaTime);
    float t = colors.fadeDuration > 0 ? Clamp01(fadeTime_ / colors.fadeDuration) : 1;
    g->SetTint(t >= 1 ? fadeTo_ : Mix(fadeFrom_, fadeTo_, t));
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != InputButton::Left || !IsInteractable())
        return;
    pointerDown_ = true;
    ApplyTint(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != InputButton::Left)
        return;
    // Not tied to IsInteractable, so a control disabled in mid-press still releases the flag.
    pointerDown_ = false;
    ApplyTint(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Tracked while disabled too, so a control enabled under a resting pointer becomes
    // Highlighted.
    pointerInside_ = true;
    ApplyTint(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint(false);
}

// --- Button --------------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

// --- Toggle and ToggleGroup ----------------------------------------------------------------------

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (auto& t : toggles_)
        if (t.get() == &toggle)
            return;
    toggles_.push_back(toggle.SelfRef<Toggle>());
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Also drops entries whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Works on a copy, because switching a toggle off raises its event and a listener may join or
    // leave the group, invalidating iterators into toggles_. The others are notified even if the
    // caller was set without notification.
    auto toggles = toggles_;
    for (auto& ref : toggles)
        if (Toggle* t = ref.get(); t && t != &toggle && t->isOn())
            t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& ref : toggles_)
        if (Toggle* t = ref.get(); t && t->isOn())
            return t;
    return nullptr;
}

void Toggle::SetGroup(ToggleGroup* group) {
    // The old group is left before the new one is joined. A toggle that arrives switched on wins,
    // and the new group's others go off.
    if (ToggleGroup* old = group_.get())
        old->UnregisterToggle(*this);
    group_ = group ? group->SelfRef<ToggleGroup>() : Ref<ToggleGroup>{};
    if (group) {
        group->RegisterToggle(*this);
        if (isOn_)
            group->NotifyToggleOn(*this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get())
        g->UnregisterToggle(*this);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on)
        return;
    // Must change before the group is asked. When B comes on, A is switched off through this same
    // method; A finds B already on and stays off.
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // In a group that must keep one toggle on, the one that is on cannot be switched off.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            // Switching off the last one on is undone here, and a notifying call then reports
            // true. Toggles switched off by the group raise their events before this one does.
            isOn_ = true;
            g->NotifyToggleOn(*this);
        }
    }
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get())
        g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!isOn_);
}

// --- Slider --------------------------------------------------------------------------------------

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    // Set redraws only if the clamped value changes, but a new range moves the handle regardless:
    // 5 in 0..10 sits at 0.5, and at 0.25 once max_ is 20.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // Sorted because std::clamp requires ordered limits, while min_ may exceed max_.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A reversed range works: min_ 10, max_ 0 and value 7.5 give 0.25.
    if (max_ == min_)
        return 0;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping, so pushing further past a limit raises no event.
    if (v == value_)
        return;
    value_ = v;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        auto* image = fill->GetComponent<Image>();
        Vector2 amin{0, 0}, amax{1, 1};
        // A filled image keeps full anchors and shows the value through fillAmount. Other fills
        // are stretched: at 0.3 they span 0 to 0.3, or 0.7 to 1 when reversed.
        if (image && image->type == Image::Type::Filled) {
            image->fillAmount = n;
        } else if (reversed()) {
            amin[a] = 1 - n;
        } else {
            amax[a] = n;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        // Equal anchors pin the handle to one point along the axis.
        amin[a] = amax[a] = reversed() ? 1 - n : n;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* area = nullptr;
    // The handle's parent serves as the track, then the fill's parent; with neither, dragging does
    // nothing.
    if (RectTransform* h = handleRect.get())
        area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get())
            area = f->parentRect();
    if (!area)
        return;
    Vector2 local;
    if (!area->ScreenPointToLocal(data.position, local))
        return;
    Rect r = area->rect();
    int a = axis();
    if (r.size()[a] <= 0)
        return;
    // With r.min() at -100, size 200 and local at -50, t is 0.25, or 0.75 when reversed. The flip
    // matches the one in UpdateVisuals, so the handle follows the pointer.
    float t = Clamp01((local[a] - r.min()[a]) / r.size()[a]);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // The base records the press and starts the tint; the value then jumps to the pressed point
    // without waiting for a drag.
    Selectable::OnPointerDown(data);
    if (data.button == InputButton::Left && IsInteractable())
        UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button == InputButton::Left && IsInteractable())
        UpdateDrag(data);
}

}  // namespace el::ui
