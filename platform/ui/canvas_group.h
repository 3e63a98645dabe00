#pragma once
// Fades, locks and hides a whole subtree from pointer hits. Values multiply down the tree unless a
// group ignores its parents.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace el::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The group state an object inherits (its own groups included).
    static bool InteractableInHierarchy(const GameObject& object);
    static float AlphaInHierarchy(const GameObject& object);
};

}  // namespace el::ui
