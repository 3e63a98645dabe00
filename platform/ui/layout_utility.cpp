/*
 * Settles on one size per query from the active layout elements on an object. The public functions
 * differ in the getter they pass to the shared Property template, and the preferred size is also
 * held to at least the minimum. Nothing is calculated or cached here, so the elements must have
 * gathered their sizes beforehand.
 */
#include "platform/ui/layout_utility.h"

#include <climits>

#include "platform/ui/layout_interfaces.h"

namespace el::ui::LayoutUtility {
namespace {

// Highest priority wins, and equal priorities take the larger value. Answers of 50 and 80 at
// priority 0 give 80; adding 30 at priority 1 gives 30.
template <class Selector>
float Property(const RectTransform& rect, Selector select, float fallback) {
    float value = fallback;
    int best = INT_MIN;
    for (auto& c : rect.gameObject().components()) {
        if (!c->isActiveAndEnabled())
            continue;
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e)
            continue;
        int priority = e->layoutPriority();
        if (priority < best)
            continue;
        float v = select(*e);
        // Skipped before best is raised, so a high-priority element without an opinion does not
        // block lower ones.
        if (v < 0)
            continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    float pref = axis == 0 ? Property(
                                 rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                           : Property(
                                 rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // With minimum 120 and preferred 80 the result is 120, so callers can rely on preferred not
    // being below minimum.
    return std::max(GetMinSize(rect, axis), pref);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace el::ui::LayoutUtility
