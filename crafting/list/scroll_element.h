#pragma once
// One row of the owned list: two entries side by side. Rows are recycled as the list scrolls.
#include "crafting/list/element_gui.h"
#include "platform/core/event.h"
#include "platform/kit/recycling_list_view.h"

namespace el {

class ScrollElement : public RecyclingCell {
public:
    Ref<ElementGUI> firstElement;
    Ref<ElementGUI> secondElement;

    // Both entries, tweened (the dark-mode switch while the row is shown).
    void EnableDarkMode(bool enable);
    void EnableSecondElement(bool enable);

protected:
    void Start() override;

private:
    Subscription darkMode_;
};

}  // namespace el
