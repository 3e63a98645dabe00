/*
 * Makes the two objects the board needs in a scene: the panel its tiles lie on and the controller,
 * already linked to its list view.
 */
#include "crafting/board/board_builders.h"

#include "crafting/board/game_controller.h"
#include "crafting/list/main_gui.h"
#include "platform/core/scene.h"
#include "shell/helpers/ui_build.h"

namespace el {

ui::RectTransform& BuildBoardArea(GameObject& canvas, const ui::Sprite& art) {
    ui::RectTransform& board = UiNode(canvas, "Board", {0, 0}, {1, 1}, {20, 840}, {-20, -156});
    UiPicture(board, art, palette::kBoardTint, {.type = ui::Image::Type::Sliced, .raycast = true});
    return board;
}

GameController& BuildGameController(Scene& scene, MainGUI& view) {
    GameController& controller = scene.CreateObject("GameController").AddComponent<GameController>();
    // The controller's Start fills the list and subscribes to its picks through this link, so it
    // must be set before then.
    controller._gameGUI = view.SelfRef<MainGUI>();
    return controller;
}

}  // namespace el
