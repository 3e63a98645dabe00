#pragma once
// The library and the recipe path popups as "Main" shows them, each with its dark-mode colours: the
// library a tall panel with the count, the search field, the sort button and the rows of three
// tiles; the recipe popup the element's picture and name over its rows. With empty art (headless
// logic tests) they draw in plain colours.
#include "home/dark_mode_controller.h"

namespace el {

class GameObject;
class LibraryPopupUpdate;
class Localization;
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

// Keys of the library's own texts in the UI-text sheets (assets/i18n/library.json).
inline constexpr const char* kLibraryTitleKey = "Library.Title";
inline constexpr const char* kLibrarySearchHintKey = "Library.Search.Hint";
inline constexpr const char* kLibraryNotFoundKey = "Library.NotFound";
inline constexpr const char* kLibraryNewKey = "Library.New";
inline constexpr const char* kRecipeTitleKey = "Recipe.Title";

// Under `canvas`: the library, its sort menu and the recipe popup above them. Their texts follow
// `texts` (the UI-text library) when there is one and stay in English without.
LibraryScreen BuildLibraryScreen(GameObject& canvas, UiArt& art, DarkModeController& dark,
                                 Localization* texts = nullptr);

}  // namespace el
