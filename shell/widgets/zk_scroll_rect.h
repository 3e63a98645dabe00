#pragma once
// A scroll view inside a page of a paged view. A drag that starts mostly along the paging axis is
// handed to the outer view for the whole gesture (its scroll view and its paging); any other drag
// scrolls this view itself. The outer view's setup fills in the two outer references.
#include "platform/core/ref.h"
#include "platform/ui/scroll_rect.h"

namespace el {

class ZkScrollSnapBehaviour;

class ZkScrollRect : public ui::ScrollRect {
public:
    Ref<ui::ScrollRect> mOutterScroll;
    Ref<ZkScrollSnapBehaviour> mOutterScrollRect;
    // The current drag belongs to the outer view.
    bool draggingSide = false;

    void OnBeginDrag(ui::PointerEventData& data) override;
    void OnDrag(ui::PointerEventData& data) override;
    void OnEndDrag(ui::PointerEventData& data) override;

protected:
    void OnDisable() override;
};

}  // namespace el
