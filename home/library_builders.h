#pragma once
// The library and the recipe path popups as "Main" shows them, each with its dark-mode colours: the
// library a tall panel with the count, the search field, the sort button and the rows of three
// tiles; the recipe popup the element's picture and name over its rows. With empty art (headless
// logic tests) they draw in plain colours.
#include "home/dark_mode_controller.h"

namespace el {

class GameObject;
class LibraryPopupUpdate;
class PopupSort;
class RecipePopup;
class UiArt;
namespace ui {
class Button;
class InputField;
}  // namespace ui

struct LibraryScreen {
    LibraryPopupUpdate* library = nullptr;
    RecipePopup* recipe = nullptr;
    PopupSort* sortMenu = nullptr;  // bound to the library
    ui::InputField* search = nullptr;
    ui::Button* sortButton = nullptr;
};

// Under `canvas`: the library, its sort menu and the recipe popup above them.
LibraryScreen BuildLibraryScreen(GameObject& canvas, UiArt& art, DarkModeController& dark);

}  // namespace el
