/*
 * Collects the canvas groups that apply to an object by climbing its parents, then folds them: a
 * logical and for interactable, a product for alpha.
 */
#include "platform/ui/canvas_group.h"

#include <vector>

namespace el::ui {
namespace {

// Groups from the object up to the first that ignores its parents, nearest first.
std::vector<const CanvasGroup*> GroupsAbove(const GameObject& object) {
    std::vector<const CanvasGroup*> out;
    for (const GameObject* node = &object; node; node = node->parent()) {
        bool stop = false;
        for (auto* g : node->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled())
                continue;
            out.push_back(g);
            // The climb ends only after the whole node is read, so other enabled groups on the
            // same object still count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return out;
}

}  // namespace

bool CanvasGroup::InteractableInHierarchy(const GameObject& object) {
    for (auto* g : GroupsAbove(object))
        if (!g->interactable)
            return false;
    return true;
}

// Alpha 0.5 under 0.5 gives 0.25; no groups gives 1.
float CanvasGroup::AlphaInHierarchy(const GameObject& object) {
    float a = 1;
    for (auto* g : GroupsAbove(object))
        a *= g->alpha;
    return a;
}

}  // namespace el::ui
