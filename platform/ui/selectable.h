#pragma once
// Interactive controls. A selectable tints its target graphic by state (normal, highlighted,
// pressed, disabled) and is interactable only when it and every canvas group above it allow it.
//  Button: onClick on a click.     Toggle: isOn with onValueChanged, optional ToggleGroup.
//  Slider: value between min and max, dragged or set, moving a fill and a handle.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

namespace el::ui {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::FromRgba8(245, 245, 245);
    Color pressedColor = Color::FromRgba8(200, 200, 200);
    Color selectedColor = Color::FromRgba8(245, 245, 245);
    Color disabledColor = Color::FromRgba8(200, 200, 200, 128);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on this object when not set

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Interactable itself and allowed by the canvas groups above.
    bool IsInteractable() const;
    State currentState() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool isPointerDown() const { return pointerDown_; }

private:
    Color TargetTint() const;
    void ApplyTint(bool instant);

    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeTime_ = 0;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& data) override;
};

class Toggle;

// Keeps at most one toggle of the group on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle& toggle);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the check mark, shown while on
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, t)); }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
};

}  // namespace el::ui
