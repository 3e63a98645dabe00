#pragma once
// The owned list's scroll view. A drag that begins more sideways than half-upright is left to the
// entry under the finger (it pulls a tile out); any other drag scrolls the list. The choice is made
// from the movement since the press, and until the scroll view has been told of the drag the same
// rule answers IsScrolling(), so an upright scroll never spawns a tile whatever the drag threshold of
// the event system is.
#include <cmath>

#include "platform/ui/scroll_rect.h"

namespace el {

class GameScroll : public ui::ScrollRect {
public:
    bool isScrolling = false;   // an upright drag is scrolling the list
    bool draggingSide = false;  // the current drag began sideways

    // The rule: is a movement more sideways than half-upright?
    static bool IsSideways(ui::Vector2 movement) {
        return std::fabs(0.5f * movement.y) < std::fabs(movement.x);
    }

    // isScrolling, or a press on the list not yet handed over as a drag that is moving upright.
    bool IsScrolling() const;

    void OnInitializePotentialDrag(ui::PointerEventData& data) override;
    void OnBeginDrag(ui::PointerEventData& data) override;
    void OnDrag(ui::PointerEventData& data) override;
    void OnEndDrag(ui::PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    bool pressPending_ = false;
    int pressPointer_ = -1;
    ui::Vector2 pressPosition_;
};

}  // namespace el
