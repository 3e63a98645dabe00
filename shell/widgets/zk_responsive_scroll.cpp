/*
 * Compares the rectangle's size with the one from the previous late update and has the paged view
 * set itself up again when they differ.
 */
#include "shell/widgets/zk_responsive_scroll.h"

#include "platform/ui/rect_transform.h"
#include "shell/widgets/zk_scroll_snap_behaviour.h"

namespace el {

void ZkResponsiveScroll::Awake() {
    if (auto* view = GetComponent<ZkScrollSnapBehaviour>())
        ssb = view->SelfRef<ZkScrollSnapBehaviour>();
}

void ZkResponsiveScroll::LateUpdate() {
    ui::Vector2 size = ui::RectOf(gameObject()).rect().size();
    // The first pass only records a size and never causes a rebuild.
    bool changed = measured_ && size != lastSize_;
    lastSize_ = size;
    measured_ = true;
    if (!changed)
        return;
    if (!ssb)
        Awake();
    if (ZkScrollSnapBehaviour* view = ssb.get())
        view->Setup();
}

}  // namespace el
