#pragma once
// The sort menu as "Main" shows it: a small panel over a dimmed screen with the two orders.
#include <string>

#include "home/dark_mode_controller.h"

namespace el {

class GameObject;
class Localization;
class PopupSort;
class UiArt;

// Keys of the menu's texts in the UI-text sheets (assets/i18n/library.json).
inline constexpr const char* kSortTitleKey = "Sort.Title";
inline constexpr const char* kSortTimeKey = "Sort.Time";
inline constexpr const char* kSortNameKey = "Sort.Name";

// Under `parent`; its frames and texts are added to `dark` for the dark mode. Its texts follow
// `texts` (the UI-text library) when there is one and stay in English without.
PopupSort& BuildSortMenu(GameObject& parent, std::string name, UiArt& art, DarkModeController& dark,
                         Localization* texts = nullptr);

}  // namespace el
