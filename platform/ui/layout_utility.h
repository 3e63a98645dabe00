#pragma once
// Reads the layout sizes of a rectangle from all its layout elements (axis 0 width, 1 height).
#include "platform/ui/rect_transform.h"

namespace el::ui::LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);

inline float GetMinWidth(const RectTransform& r) {
    return GetMinSize(r, 0);
}
inline float GetPreferredWidth(const RectTransform& r) {
    return GetPreferredSize(r, 0);
}
inline float GetFlexibleWidth(const RectTransform& r) {
    return GetFlexibleSize(r, 0);
}
inline float GetMinHeight(const RectTransform& r) {
    return GetMinSize(r, 1);
}
inline float GetPreferredHeight(const RectTransform& r) {
    return GetPreferredSize(r, 1);
}
inline float GetFlexibleHeight(const RectTransform& r) {
    return GetFlexibleSize(r, 1);
}

}  // namespace el::ui::LayoutUtility
