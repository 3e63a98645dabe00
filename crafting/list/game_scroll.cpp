/*
 * Decides for each drag on the list whether it scrolls, and keeps that choice until the drag ends.
 * The press stores its pointer and position, the start of the drag sets one of two flags, and the
 * later steps reach the base scroll view only for a drag that is not sideways. Disabling the view
 * drops this state.
 */
#include "crafting/list/game_scroll.h"

#include "crafting/list/element_gui.h"
#include "platform/ui/ui_system.h"

namespace el {

bool GameScroll::IsScrolling() const {
    if (isScrolling)
        return true;
    if (draggingSide || !pressPending_)
        return false;
    const ui::UiSystem* ui = ui::UiSystem::Find(engine());
    const ui::PointerEventData* pointer = ui ? ui->pointerData(pressPointer_) : nullptr;
    if (!pointer || !ui->pointerHeld())
        return false;
    ui::Vector2 moved = pointer->position - pressPosition_;
    // A press at (100, 100) with the finger now at (110, 140) moved (10, 40): half of 40 is not
    // below 10, so this is an upright move.
    return moved.Magnitude() > ElementGUI::kDragOutDistance && !IsSideways(moved);
}

void GameScroll::OnInitializePotentialDrag(ui::PointerEventData& data) {
    ui::ScrollRect::OnInitializePotentialDrag(data);
    pressPending_ = true;
    pressPointer_ = data.pointerId;
    pressPosition_ = data.pressPosition;
}

void GameScroll::OnBeginDrag(ui::PointerEventData& data) {
    pressPending_ = false;
    // The first step of the drag is the movement since the press: a single frame's last few pixels
    // say little about where the finger is going.
    if (IsSideways(data.position - data.pressPosition)) {
        draggingSide = true;
        return;
    }
    isScrolling = true;
    ui::ScrollRect::OnBeginDrag(data);
}

void GameScroll::OnDrag(ui::PointerEventData& data) {
    if (draggingSide)
        return;
    ui::ScrollRect::OnDrag(data);
}

void GameScroll::OnEndDrag(ui::PointerEventData& data) {
    pressPending_ = false;
    if (draggingSide) {
        draggingSide = false;
        return;
    }
    isScrolling = false;
    ui::ScrollRect::OnEndDrag(data);
}

void GameScroll::OnDisable() {
    isScrolling = false;
    draggingSide = false;
    pressPending_ = false;
    ui::ScrollRect::OnDisable();
}

}  // namespace el
