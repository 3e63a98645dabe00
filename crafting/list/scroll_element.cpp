/*
 * Passes dark-mode changes to a row's two entries from the moment the row starts, and shows or
 * hides the second entry; an entry whose reference is empty is skipped.
 */
#include "crafting/list/scroll_element.h"

#include "crafting/list/dark_mode_signal.h"

namespace el {

void ScrollElement::Start() {
    darkMode_ = DarkModeSignal::OnEnableDarkMode.Subscribe([this](bool enable) { EnableDarkMode(enable); });
}

void ScrollElement::EnableDarkMode(bool enable) {
    if (ElementGUI* first = firstElement.get())
        first->DarkMode(enable, true);
    if (ElementGUI* second = secondElement.get())
        second->DarkMode(enable, true);
}

void ScrollElement::EnableSecondElement(bool enable) {
    if (ElementGUI* second = secondElement.get())
        second->gameObject().SetActive(enable);
}

}  // namespace el
