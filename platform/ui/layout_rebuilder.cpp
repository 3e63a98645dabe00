/*
 * Runs the layout pass over a subtree and finds the object such a pass has to start from.
 * Calculate and Control are recursive walks in opposite directions, each run once per axis: the
 * first lets elements gather sizes, the second lets controllers write rectangles from them.
 * Marking lays nothing out; it climbs to the layout root and hands that to the UI system.
 */
#include "platform/ui/layout_rebuilder.h"

#include <vector>

#include "platform/ui/layout_interfaces.h"
#include "platform/ui/ui_system.h"

namespace el::ui::LayoutRebuilder {
namespace {

// Copies the matches into a list, so callbacks made on them later do not run while components() is
// being iterated. The object still owns the components.
template <class I>
std::vector<I*> Active(const GameObject& object) {
    std::vector<I*> out;
    for (auto& c : object.components())
        if (c->isActiveAndEnabled())
            if (auto* i = dynamic_cast<I*>(c.get()))
                out.push_back(i);
    return out;
}

template <class I>
bool HasActive(const GameObject& object) {
    for (auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            return true;
    return false;
}

// Bottom-up: children report before their parents. A subtree without layout elements or groups is
// skipped; its own controllers are roots of their own.
void Calculate(RectTransform& rect, bool horizontal) {
    GameObject& object = rect.gameObject();
    auto elements = Active<ILayoutElement>(object);
    // A group that is not itself an element still lets the walk through to its children.
    if (elements.empty() && !HasActive<ILayoutGroup>(object))
        return;
    auto children = object.children();
    for (auto& child : children)
        if (child->activeInHierarchy())
            if (auto* r = child->GetComponent<RectTransform>())
                Calculate(*r, horizontal);
    for (auto* e : elements) {
        if (horizontal)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// Top-down: an object sizes itself first, then its groups place the children, then the children go.
void Control(RectTransform& rect, bool horizontal) {
    GameObject& object = rect.gameObject();
    auto controllers = Active<ILayoutController>(object);
    if (controllers.empty())
        return;
    auto apply = [horizontal](ILayoutController* c) {
        if (horizontal)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    };
    // A group divides up its own rectangle, so self-sizing has to come first; otherwise the
    // children would be placed for the old size.
    for (auto* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c))
            apply(c);
    for (auto* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c))
            apply(c);
    auto children = object.children();
    for (auto& child : children)
        if (child->activeInHierarchy())
            if (auto* r = child->GetComponent<RectTransform>())
                Control(*r, horizontal);
}

}  // namespace

// Climbs only while each direct parent has an active group. For an item in a column in a grid in a
// plain panel the root is the grid, even if another group stands above the panel. With no group
// directly above, the rectangle is its own root if it has an active controller.
RectTransform* LayoutRootOf(RectTransform& rect) {
    RectTransform* root = &rect;
    for (RectTransform* parent = rect.parentRect(); parent; parent = parent->parentRect()) {
        if (!HasActive<ILayoutGroup>(parent->gameObject()))
            break;
        root = parent;
    }
    if (root == &rect && !HasActive<ILayoutController>(rect.gameObject()))
        return nullptr;
    return root;
}

void MarkLayoutForRebuild(RectTransform& rect) {
    auto* ui = UiSystem::Find(rect.engine());
    if (!ui)
        return;
    if (RectTransform* root = LayoutRootOf(rect))
        ui->MarkLayoutRootForRebuild(*root);
}

// The second Calculate must follow the first Control, so that elements whose height depends on
// their width can read the width just set.
void ForceRebuildLayoutImmediate(RectTransform& root) {
    Calculate(root, true);
    Control(root, true);
    Calculate(root, false);
    Control(root, false);
}

}  // namespace el::ui::LayoutRebuilder
