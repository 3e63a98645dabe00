#pragma once
// Handler interfaces a component implements to receive UI events. The event system sends each
// event to the nearest object, from the hit upwards, that has an active component with the
// interface, and calls every such component on that object.
#include <string>

#include "platform/ui/event_data.h"

namespace el::ui {

struct IEventHandler {
    virtual ~IEventHandler() = default;
};
struct IPointerEnterHandler : virtual IEventHandler {
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler : virtual IEventHandler {
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler : virtual IEventHandler {
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler : virtual IEventHandler {
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler : virtual IEventHandler {
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler : virtual IEventHandler {
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler : virtual IEventHandler {
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler : virtual IEventHandler {
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct IDropHandler : virtual IEventHandler {
    virtual void OnDrop(PointerEventData& data) = 0;
};
struct IScrollHandler : virtual IEventHandler {
    virtual void OnScroll(PointerEventData& data) = 0;
};
// Selection (keyboard focus), used by the text input field.
struct ISelectHandler : virtual IEventHandler {
    virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventHandler {
    virtual void OnDeselect() = 0;
};

enum class KeyCode;
// Typed text and editing keys, sent to the selected object.
struct ITextInputHandler : virtual IEventHandler {
    virtual void OnTextInput(const std::string& text) = 0;
    virtual void OnKeyInput(KeyCode key) = 0;
};

}  // namespace el::ui
