#pragma once
// Builders for the board of the scene "Main": the area its tiles lie on and the controller that
// plays it. The list and the tiles come from the list's builders (crafting/list/list_builders.h);
// the app composes the scene from both.
#include "platform/ui/sprite.h"

namespace el {

class GameController;
class GameObject;
class MainGUI;
class Scene;
namespace ui {
class RectTransform;
}

// The area "Board" between the header and the list (the canvas's top 156 and bottom 840 units are
// theirs), a sliced tinted panel that takes taps. Tiles must lie wholly inside it.
ui::RectTransform& BuildBoardArea(GameObject& canvas, const ui::Sprite& art);
// The controller "GameController" of the scene, playing the board through `view`.
GameController& BuildGameController(Scene& scene, MainGUI& view);

}  // namespace el
