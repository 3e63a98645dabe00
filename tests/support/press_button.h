#pragma once
// Presses the button of the object at `path` as a click would, without the pointer; false when
// there is no such button.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/selectable.h"

namespace el::test {

inline bool PressButton(Engine& engine, const std::string& path) {
    GameObject* object = engine.Find(path);
    ui::Button* button = object ? object->GetComponent<ui::Button>() : nullptr;
    if (!button)
        return false;
    button->onClick.Invoke();
    return true;
}

}  // namespace el::test
