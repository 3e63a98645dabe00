#pragma once
// Small builders for the canvas trees the shell makes in code: boxes, images, labels, buttons, a
// progress bar and the frame every popup shares (a dimmed backdrop, a panel with a header).
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"

namespace el {

class UiArt;
namespace ui {
class Button;
class Canvas;
class CanvasGroup;
class Slider;
class Text;
}  // namespace ui

namespace palette {
inline constexpr ui::Color kInk = ui::Color::Hex(0x3B3561);      // titles
inline constexpr ui::Color kSoftInk = ui::Color::Hex(0x6A6591);  // body text
inline constexpr ui::Color kWhite = ui::Color::White();
inline constexpr ui::Color kBackdrop = ui::Color::Hex(0x1B1838B8, true);
}  // namespace palette

// A root canvas with a scaler for a 1080 x 1920 portrait layout.
ui::Canvas& BuildCanvas(GameObject& object, int sortingOrder);

// A box anchored at `anchor` (both corners), placed at `position` from it, of `size` canvas units.
ui::RectTransform& UiBox(GameObject& parent, std::string name, ui::Vector2 anchor, ui::Vector2 position,
                         ui::Vector2 size);
// A box over the whole parent, inset by `inset` on every side.
ui::RectTransform& UiFill(GameObject& parent, std::string name, float inset = 0);

// An image on the box's object; an empty sprite draws a plain rectangle of `color`.
ui::Image& UiImage(ui::RectTransform& box, const ui::Sprite& sprite, ui::Color color = ui::Color::White(),
                   ui::Image::Type type = ui::Image::Type::Simple);

struct LabelStyle {
    int size = 44;
    ui::Color color = palette::kInk;
    ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter;
    bool bold = false;
};
ui::Text& UiText(ui::RectTransform& box, std::string text, const LabelStyle& style);

// A sliced pill button ("button_green", "button_gray", ...) with a centred bold label.
ui::Button& UiButton(ui::RectTransform& box, UiArt& art, std::string_view spriteName, std::string label,
                     int labelSize = 48);

// A rounded progress bar (track, fill) driven by a slider from 0 to 1 that the player cannot drag.
ui::Slider& UiProgressBar(ui::RectTransform& box, UiArt& art);

// The frame of a popup under `parent` (an object of a canvas):
//   name            stretched over the parent; the popup component goes here
//     Canvas        the fading layer (CanvasGroup, hidden until opened)
//       Backdrop    dims and blocks what lies under the popup
//       Panel       the scaled panel, `panelSize` canvas units
//         Header    title strip with the title text
//         Body      the content area below the header
struct PopupFrame {
    GameObject* root = nullptr;
    ui::CanvasGroup* group = nullptr;
    ui::RectTransform* panel = nullptr;
    ui::Text* title = nullptr;
    ui::RectTransform* body = nullptr;
};
PopupFrame BuildPopupFrame(GameObject& parent, std::string name, UiArt& art, ui::Vector2 panelSize,
                           std::string title);

}  // namespace el
