#pragma once
// Builders for the owned list and the board's tiles, as the scene "Main" shows them: a board tile,
// a row of two list entries, the list's panel (title, count, search, sort and the scrolling rows)
// and the view that ties list and board together. With empty sprites (headless tests) everything
// is drawn in plain colours.
#include "platform/ui/sprite.h"

namespace el {

class DragElement;
class GameObject;
class Localization;
class LocalizationText;
class GameScroll;
class MainGUI;
class Scene;
class ScrollElement;
namespace ui {
class Button;
class InputField;
class RectTransform;
class Text;
}  // namespace ui

// The art of tiles and list entries.
struct ElementArt {
    ui::Sprite tile;   // sliced
    ui::Sprite shine;  // behind a new element's tile
    ui::Sprite row;    // sliced, one entry of a row
};

// The art of the list's panel.
struct OwnedListArt {
    ui::Sprite panel;        // sliced
    ui::Sprite searchField;  // sliced, also the sort button and the rows' well
    ui::Sprite search;
    ui::Sprite sort;
    ui::Sprite close;
};

// Keys of the list's own texts in the UI-text sheets (assets/i18n/common.json).
inline constexpr const char* kListTitleKey = "List.Title";
inline constexpr const char* kListSearchHintKey = "List.Search.Hint";
inline constexpr const char* kListNotFoundKey = "List.NotFound";
inline constexpr const char* kListSortTimeKey = "List.Sort.Time";
inline constexpr const char* kListSortNameKey = "List.Sort.Name";

// A board tile, 176 x 164 canvas units: its thick card, the emoji over the name, the shine.
DragElement& BuildTile(GameObject& parent, const ElementArt& art);
// A row of the owned list under `content`: two entries side by side.
ScrollElement& BuildListRow(GameObject& content, const ElementArt& art);

// The parts of the list's panel that the view wires.
struct OwnedListPanel {
    ui::RectTransform* panel = nullptr;
    ui::Text* count = nullptr;
    ui::InputField* search = nullptr;
    ui::Button* closeSearch = nullptr;
    ui::Button* sort = nullptr;
    ui::Text* sortMode = nullptr;  // "New" or "A-Z" under the sort icon
    LocalizationText* sortModeKey = nullptr;
    GameScroll* scroll = nullptr;
    ui::RectTransform* viewport = nullptr;
    GameObject* notFound = nullptr;
};
// The panel "List" along the bottom of the canvas, 826 units high. Its own texts are keyed: they
// follow `texts` (the UI-text library) when there is one and stay in English without.
OwnedListPanel BuildOwnedListPanel(GameObject& canvas, const OwnedListArt& art,
                                   Localization* texts = nullptr);

// The view of list and board (MainGUI on an object "GameGUI" of the scene): the panel's rows, the
// board's tiles on a layer "Tiles" over everything else on the canvas (so a tile pulled out of the
// list shows above it), the tile template, and search and sort wired to the panel's controls.
MainGUI& BuildMainGUI(Scene& scene, GameObject& canvas, ui::RectTransform& board, const OwnedListPanel& list,
                      const ElementArt& art);

}  // namespace el
