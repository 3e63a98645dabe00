#pragma once
// Small builders for the canvas trees the game makes in code: canvases, boxes, images, labels,
// buttons, a progress bar and the frame every popup shares (a dimmed backdrop, a panel with a header),
// and the palette they are painted with.
#include <functional>
#include <string>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"

namespace el {

class UIElement;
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

// The board and its list, and what the plain look (no art) paints in place of the pictures.
inline constexpr ui::Color kBoardInk = ui::Color::Hex(0x2B3150);  // names, titles, the coin count
inline constexpr ui::Color kMuted = ui::Color::Hex(0x8A90A8);     // counts, hints, plain icons
inline constexpr ui::Color kField = ui::Color::Hex(0xF1F3FA);     // the search field, the sort button
inline constexpr ui::Color kListWell = ui::Color::Hex(0xEEECFB);  // behind the list's rows
inline constexpr ui::Color kMainBackground = ui::Color::Hex(0xE9E7FB);
inline constexpr ui::Color kShine = ui::Color::Hex(0xFFD54A);
inline constexpr ui::Color kCoin = ui::Color::Hex(0xF5B82E);
inline const ui::Color kBoardTint = ui::Color::White().WithAlpha(0.42f);
}  // namespace palette

// A root canvas with a scaler for a 1080 x 1920 portrait layout.
ui::Canvas& BuildCanvas(GameObject& object, int sortingOrder);
// The same drawn through an orthographic camera `worldHeight` world units high, for a scene that
// moves things in world units (the board's tiles).
ui::Canvas& BuildCameraCanvas(GameObject& object, float worldHeight);

// A box anchored at `anchor` (both corners), its `pivot` placed at `position` from it, of `size`
// canvas units.
ui::RectTransform& UiBox(GameObject& parent, std::string name, ui::Vector2 anchor, ui::Vector2 position,
                         ui::Vector2 size, ui::Vector2 pivot = {0.5f, 0.5f});
// A box over the whole parent, inset by `inset` on every side.
ui::RectTransform& UiFill(GameObject& parent, std::string name, float inset = 0);
// A box between two anchors of the parent, its corners `offsetMin` (lower left) and `offsetMax`
// (upper right) from them.
ui::RectTransform& UiNode(GameObject& parent, std::string name, ui::Vector2 anchorMin, ui::Vector2 anchorMax,
                          ui::Vector2 offsetMin, ui::Vector2 offsetMax);

// An image on the box's object; an empty sprite draws a plain rectangle of `color`.
ui::Image& UiImage(ui::RectTransform& box, const ui::Sprite& sprite, ui::Color color = ui::Color::White(),
                   ui::Image::Type type = ui::Image::Type::Simple);

// Art on the box's object, taking taps when `raycast`. Sliced art keeps its corners at `borderScale`
// times their size and stretches whole when it has no slices; a simple picture keeps its aspect.
struct PictureStyle {
    ui::Image::Type type = ui::Image::Type::Simple;
    bool raycast = false;
    float borderScale = 1;
};
ui::Image& UiPicture(ui::RectTransform& box, const ui::Sprite& sprite, ui::Color color,
                     const PictureStyle& style);

struct LabelStyle {
    int size = 44;
    ui::Color color = palette::kInk;
    ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter;
    bool bold = false;
};
ui::Text& UiText(ui::RectTransform& box, std::string text, const LabelStyle& style);

// A square picture of `size` canvas units; without art a plain square of `plain`.
ui::Image& UiIcon(GameObject& parent, std::string name, UiArt& art, std::string_view sprite,
                  ui::Vector2 anchor, ui::Vector2 position, float size, ui::Color plain,
                  ui::Vector2 pivot = {0.5f, 0.5f});
// A round close button at a panel's top right corner; `glyph` (when given) gets its cross.
ui::Button& UiCloseCorner(ui::RectTransform& panel, UiArt& art, ui::Image** glyph = nullptr);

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
// A popup of type P on a new frame, its fading layer and panel wired in, reported as "Popup_" + name.
template <class P>
P& BuildFramedPopup(GameObject& parent, const std::string& name, UiArt& art, ui::Vector2 panelSize,
                    std::string title, PopupFrame& frame) {
    frame = BuildPopupFrame(parent, name, art, panelSize, std::move(title));
    P& popup = frame.root->AddComponent<P>();
    popup.canvas = frame.group->SelfRef<ui::CanvasGroup>();
    popup.popup = frame.panel->SelfRef<ui::RectTransform>();
    popup.popupName = "Popup_" + name;
    return popup;
}

// An element card of a popup: a thick rounded tile with the emoji over the name, its texts empty
// until the caller shows an element.
UIElement& UiElementCard(GameObject& parent, std::string name, UiArt& art, ui::Vector2 anchor,
                         ui::Vector2 position, ui::Vector2 size, ui::Vector2 pivot = {0.5f, 1});
// The same card with the element component `make` adds (a view built on UIElement).
UIElement& UiElementCard(GameObject& parent, std::string name, UiArt& art, ui::Vector2 anchor,
                         ui::Vector2 position, ui::Vector2 size, ui::Vector2 pivot,
                         const std::function<UIElement&(GameObject&)>& make);

}  // namespace el
