#pragma once
// What a UI event handler is told about a pointer: where it is, where it was pressed, what it hit
// and which objects took the press and the drag.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_types.h"

namespace el::ui {

class Graphic;

// One hit of the UI raycast.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;  // of the canvas the graphic draws in
    int depth = 0;         // draw position within all canvases; higher is drawn later (on top)
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
    GameObject* object() const { return gameObject.get(); }
};

enum class InputButton { Left, Right, Middle };

class PointerEventData {
public:
    // The mouse is pointer -1; touches count from 0 in the order fingers went down.
    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;       // screen pixels, y up
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where the current press began
    Vector2 scrollDelta;    // wheel movement in canvas-friendly units (see UiSystem::wheelStep)
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // unscaled time of the last click

    RaycastResult pointerCurrentRaycast;  // the top hit under the pointer now
    RaycastResult pointerPressRaycast;    // the top hit when the press began

    // The object that took the press (a pointer-down handler, or else a click handler), the one
    // under the pointer when it went down, the one that receives drag events, and the one hovered.
    // A begin-drag handler may set pointerDrag to another object (an outer scroll view) to hand it
    // the rest of the drag.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerClick;  // the click handler found at the press

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0; }

private:
    bool used_ = false;
};

}  // namespace el::ui
