/*
 * Builds the wipe's objects over the board's rectangle and wires them together: a hidden fill, a
 * button with plate and icon, and the component that joins controller, fill and click. Fill and
 * button are siblings under one object, so when Clear moves the fill to the end it is drawn over
 * the button as well.
 */
#include "home/board_wipe_builders.h"

#include "crafting/board/game_controller.h"
#include "home/board_wipe.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"

namespace el {

ViewBoardClear& BuildBoardWipe(GameObject& layer, const ui::RectTransform& board, GameController& controller,
                               UiArt& art) {
    // The copied anchors and offsets give the board's rectangle only while `layer` has the same
    // rectangle as the board's parent.
    ui::RectTransform& area = UiNode(layer, "BoardWipe", board.anchorMin(), board.anchorMax(),
                                     board.offsetMin(), board.offsetMax());
    GameObject& boardObject = area.gameObject();
    ui::RectTransform& fill = UiFill(boardObject, "Wipe");
    ui::Image& fillImage = UiPicture(fill, {}, ui::Color::Hex(0x8E7CF0).WithAlpha(0.92f), {});
    // In this mode fillAmount is the covered share of the width, from 0 to 1, which is the value
    // the wipe animates.
    fillImage.type = ui::Image::Type::Filled;
    fillImage.fillMethod = ui::Image::FillMethod::Horizontal;
    fillImage.fillAmount = 0;
    fill.gameObject().SetActive(false);

    ui::RectTransform& button = UiBox(boardObject, "Clean", {0, 0}, {24, 24}, {116, 116}, {0, 0});
    ui::Image& plate = UiPicture(button, art.Sized("search_field", {116, 116}), palette::kField,
                                 {.type = ui::Image::Type::Sliced, .raycast = true});
    ui::Button& clean = button.gameObject().AddComponent<ui::Button>();
    clean.targetGraphic = plate.SelfRef<ui::Graphic>();
    // An inset of 26 on each side leaves 116 - 2 * 26 = 64 units, the size the icon art is asked
    // for.
    ui::RectTransform& icon = UiFill(button.gameObject(), "Icon", 26);
    const ui::Sprite trash = art.Sized("icon_trash", {64, 64});
    UiPicture(icon, trash, trash.valid() ? ui::Color::White() : palette::kMuted, {});

    ViewBoardClear& wipe = boardObject.AddComponent<ViewBoardClear>();
    wipe.gameController = controller.SelfRef<GameController>();
    wipe._fillImage = fillImage.SelfRef<ui::Image>();
    Ref<ViewBoardClear> ref = wipe.SelfRef<ViewBoardClear>();
    // The click holds a Ref and looks the wipe up on each press, so a press after the wipe is gone
    // does nothing.
    clean.onClick.Add([ref] {
        if (ViewBoardClear* w = ref.get())
            w->Clear();
    });
    return wipe;
}

}  // namespace el
