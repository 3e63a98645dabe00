#pragma once
// The sort menu of an element list (the owned list or the library): by unlock order or by name. The
// button of the order in force cannot be pressed. It opens and closes with the popup animation but is
// no popup of the registry: it plays no sound, touches no native ad and leaves the pause flag as it
// is, so a popup under it (the library) still counts as open.
#include "crafting/list/list_interfaces.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "shell/popups/popup_base.h"

namespace el {

class PopupSort : public PopupBase {
public:
    // --- scene data
    Ref<Component> _UISort;  // carries the bound list's ISortable
    Ref<ui::Button> _nameBtn;
    Ref<ui::Button> _timeBtn;

    // Raised after a choice, with true for the name order.
    Event<bool> onSorted;

    void OpenPopup() override;
    void ClosePopup() override;
    void SortByTime();
    void SortByName();
    // Marks the order in force (a list that starts sorted by name).
    void ShowOrder(bool byName);
    ISortable* sortable() const { return dynamic_cast<ISortable*>(_UISort.get()); }

protected:
    void Start() override;
};

}  // namespace el
