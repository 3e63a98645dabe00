/*
 * Decides at the start of a drag whether it belongs to this list or to the outer paged view, and
 * sends the rest of the drag the same way. The draggingSide flag carries that decision from begin
 * to end.
 */
#include "shell/widgets/zk_scroll_rect.h"

#include <cmath>

#include "shell/widgets/zk_scroll_snap_behaviour.h"

namespace el {

void ZkScrollRect::OnBeginDrag(ui::PointerEventData& data) {
    ui::ScrollRect* outer = mOutterScroll.get();
    ZkScrollSnapBehaviour* paging = mOutterScrollRect.get();
    if (outer != nullptr && paging != nullptr) {
        bool outerHorizontal = paging->IsHorizontal();
        float dx = std::fabs(data.delta.x), dy = std::fabs(data.delta.y);
        // A horizontal pager takes a first movement of (8, 3); (5, 5) is a tie and stays with this
        // list.
        if (outerHorizontal ? dx > dy : dy > dx) {
            data.delta = outerHorizontal ? ui::Vector2{data.delta.x, 0} : ui::Vector2{0, data.delta.y};
            outer->OnBeginDrag(data);
            paging->OnBeginDrag(data);
            draggingSide = true;
            return;
        }
    }
    ui::ScrollRect::OnBeginDrag(data);
}

void ZkScrollRect::OnDrag(ui::PointerEventData& data) {
    if (!draggingSide) {
        ui::ScrollRect::OnDrag(data);
        return;
    }
    ui::ScrollRect* outer = mOutterScroll.get();
    ZkScrollSnapBehaviour* paging = mOutterScrollRect.get();
    // The outer references may have emptied since the drag began; without a pager the drag counts
    // as horizontal.
    bool outerHorizontal = paging == nullptr || paging->IsHorizontal();
    (outerHorizontal ? data.delta.y : data.delta.x) = 0;
    if (outer != nullptr)
        outer->OnDrag(data);
    if (paging != nullptr)
        paging->OnDrag(data);
}

void ZkScrollRect::OnEndDrag(ui::PointerEventData& data) {
    if (!draggingSide) {
        ui::ScrollRect::OnEndDrag(data);
        return;
    }
    // Cleared before forwarding, so the next drag is decided afresh even if both outer references
    // are empty.
    draggingSide = false;
    if (ui::ScrollRect* outer = mOutterScroll.get())
        outer->OnEndDrag(data);
    if (ZkScrollSnapBehaviour* paging = mOutterScrollRect.get())
        paging->OnEndDrag(data);
}

void ZkScrollRect::OnDisable() {
    draggingSide = false;
    ui::ScrollRect::OnDisable();
}

}  // namespace el
