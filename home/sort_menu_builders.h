#pragma once
// The sort menu as "Main" shows it: a small panel over a dimmed screen with the two orders.
#include <string>

#include "home/dark_mode_controller.h"

namespace el {

class GameObject;
class PopupSort;
class UiArt;

// Under `parent`; its frames and texts are added to `dark` for the dark mode.
PopupSort& BuildSortMenu(GameObject& parent, std::string name, UiArt& art, DarkModeController& dark);

}  // namespace el
