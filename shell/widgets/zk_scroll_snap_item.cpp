/*
 * Feeds a page's distance from its resting position into its animator: the paged view calls Setup
 * once per layout, then OnScrollHandler on each scroll event.
 */
#include "shell/widgets/zk_scroll_snap_item.h"

#include <algorithm>

namespace el {

void ZkScrollSnapItem::Awake() {
    if (auto* animator = GetComponent<ui::Animator>())
        _animator = animator->SelfRef<ui::Animator>();
}

// The parameter starts at 0 because OnScrollHandler leaves pages beyond a neighbour untouched.
void ZkScrollSnapItem::Setup(const ZkScrollSnapItemSettings& settings) {
    _horizontal = settings.IsHorisontal;
    _anchoredPosition = settings.Position;
    _difference = settings.Difference;
    if (ui::Animator* animator = _animator.get())
        animator->SetFloat(animatorParam, 0);
}

void ZkScrollSnapItem::SetSelected() {
    if (!hasAnimations)
        return;
    if (ui::Animator* animator = _animator.get())
        animator->SetFloat(animatorParam, 1);
}

void ZkScrollSnapItem::OnScrollHandler(ui::Vector2 position) {
    ui::Animator* animator = _animator.get();
    if (animator == nullptr)
        return;
    const float p = _horizontal ? position.x : position.y;
    const float P = _anchoredPosition;
    if (p == P) {
        animator->SetFloat(animatorParam, 1);
        return;
    }
    // The fade ends at the neighbour on the side the content is on. With P = -600 and a distance
    // of 600, p = -450 gives edge 0 and -450 / -600 = 0.75.
    const float edge = p < P ? P - _difference : P + _difference;
    if (edge == P) {  // no neighbour distance: nothing to fall over
        animator->SetFloat(animatorParam, 0);
        return;
    }
    if ((p < P && p < edge) || (p > P && p > edge))
        return;  // beyond the neighbouring page: keep the last value
    animator->SetFloat(animatorParam, std::clamp((p - edge) / (P - edge), 0.0f, 1.0f));
}

}  // namespace el
