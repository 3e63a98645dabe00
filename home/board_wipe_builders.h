#pragma once
// The board wipe as "Main" shows it: the sweeping fill over the board and the clean button in the
// board's lower right corner, both on `layer` (above the board's tiles) over the board's rectangle.
namespace el {

class GameController;
class GameObject;
class UiArt;
class ViewBoardClear;
namespace ui {
class RectTransform;
}

ViewBoardClear& BuildBoardWipe(GameObject& layer, const ui::RectTransform& board, GameController& controller,
                               UiArt& art);

}  // namespace el
