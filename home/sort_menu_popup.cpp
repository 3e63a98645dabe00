/*
 * Opens and closes the sort menu with a scale and a fade, and passes the chosen order to the bound
 * list. isProcessing is set for the length of each animation and turns away another open or close
 * until it ends. A choice sorts the list, marks the button, raises onSorted and then closes the
 * menu.
 */
#include "home/sort_menu_popup.h"

#include "platform/kit/ui_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace el {

void PopupSort::Start() {
    ShowOrder(false);
}

void PopupSort::ShowOrder(bool byName) {
    if (ui::Button* name = _nameBtn.get())
        name->SetInteractable(!byName);
    if (ui::Button* time = _timeBtn.get())
        time->SetInteractable(byName);
}

void PopupSort::OpenPopup() {
    if (isProcessing)
        return;
    isOpening = true;
    isProcessing = true;
    ui::CanvasGroup* group = canvas.get();
    ui::RectTransform* panel = popup.get();
    if (group != nullptr) {
        // Input stays off until the fade ends, so no order can be tapped on a half-open menu.
        group->interactable = false;
        group->gameObject().SetActive(true);
    }
    if (panel != nullptr) {
        panel->SetLocalScale({0, 0, 0});
        DOScale(*panel, 1, duration).SetEase(openEase);
    }
    auto done = [self = SelfRef<PopupSort>()] {
        if (PopupSort* menu = self.get()) {
            menu->isProcessing = false;
            if (ui::CanvasGroup* g = menu->canvas.get())
                g->interactable = true;
        }
    };
    // Without a canvas group there is no fade to wait for; `done` runs at once, or isProcessing
    // would stay set and block later calls.
    if (group != nullptr)
        DOFade(*group, 1, duration).OnComplete(done);
    else
        done();
}

void PopupSort::ClosePopup() {
    if (isProcessing)
        return;
    isProcessing = true;
    ui::CanvasGroup* group = canvas.get();
    ui::RectTransform* panel = popup.get();
    if (group != nullptr)
        group->interactable = false;
    if (panel != nullptr)
        DOScale(*panel, 0, duration).SetEase(closeEase);
    // Listeners hear of the close as it starts, while the menu is still visible and isOpening is
    // still true.
    OnClosePopup.Invoke();
    auto done = [self = SelfRef<PopupSort>()] {
        if (PopupSort* menu = self.get()) {
            if (ui::CanvasGroup* g = menu->canvas.get()) {
                // The object is switched off only after the fade, otherwise the closing animation
                // would not be seen.
                g->gameObject().SetActive(false);
                g->interactable = true;
            }
            menu->isProcessing = false;
            menu->isOpening = false;
        }
    };
    if (group != nullptr)
        DOFade(*group, 0, duration).OnComplete(done);
    else
        done();
}

void PopupSort::SortByTime() {
    // With no list bound, the choice is still marked and raised, so a listener can act on it.
    if (ISortable* list = sortable())
        list->SortByTime();
    ShowOrder(false);
    onSorted.Invoke(false);
    ClosePopup();
}

void PopupSort::SortByName() {
    if (ISortable* list = sortable())
        list->SortByName();
    ShowOrder(true);
    onSorted.Invoke(true);
    ClosePopup();
}

}  // namespace el
