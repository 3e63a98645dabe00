/*
 * Builds canvas trees in code, from bare boxes up to whole popup frames and element cards. UiBox,
 * UiFill and UiNode create and place an object; UiImage, UiPicture and UiText put a graphic on it;
 * the larger builders are put together from these. Siblings are made back to front, such as
 * backdrop before panel and border before frame. The returned references and pointers belong to
 * the tree, while components that point at one another hold SelfRef references.
 */
#include "shell/helpers/ui_build.h"

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/widgets/scale_screen_controller.h"
#include "shell/widgets/ui_element.h"

namespace el {

ui::Canvas& BuildCanvas(GameObject& object, int sortingOrder) {
    ui::RectOf(object);
    auto& canvas = object.AddComponent<ui::Canvas>();
    canvas.sortingOrder = sortingOrder;
    auto& scaler = object.AddComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 0.5f;
    // Phones taller than 16:9 fit the width, tablets and wide windows the height.
    object.AddComponent<ScaleScreenController>();
    return canvas;
}

ui::Canvas& BuildCameraCanvas(GameObject& object, float worldHeight) {
    ui::Canvas& canvas = BuildCanvas(object, 0);
    canvas.renderMode = ui::RenderMode::ScreenSpaceCamera;
    // The orthographic size is half the view's height: a world height of 10 gives 5.
    canvas.camera.orthographicSize = worldHeight / 2;
    return canvas;
}

ui::RectTransform& UiBox(GameObject& parent, std::string name, ui::Vector2 anchor, ui::Vector2 position,
                         ui::Vector2 size, ui::Vector2 pivot) {
    ui::RectTransform& box = ui::CreateUiObject(parent, std::move(name));
    // With both anchors on one point the size delta is the box's whole size, independent of the
    // parent's.
    box.SetAnchors(anchor, anchor);
    box.SetPivot(pivot);
    box.SetAnchoredPosition(position);
    box.SetSizeDelta(size);
    return box;
}

ui::RectTransform& UiFill(GameObject& parent, std::string name, float inset) {
    ui::RectTransform& box = ui::CreateUiObject(parent, std::move(name));
    box.Stretch({inset, inset}, {inset, inset});
    return box;
}

ui::RectTransform& UiNode(GameObject& parent, std::string name, ui::Vector2 anchorMin, ui::Vector2 anchorMax,
                          ui::Vector2 offsetMin, ui::Vector2 offsetMax) {
    ui::RectTransform& box = ui::CreateUiObject(parent, std::move(name));
    box.SetAnchors(anchorMin, anchorMax);
    box.SetOffsetMin(offsetMin);
    box.SetOffsetMax(offsetMax);
    return box;
}

// Leaves raycastTarget at the component's default. The popup backdrop relies on that to take taps,
// while the progress bar turns it off for itself.
ui::Image& UiImage(ui::RectTransform& box, const ui::Sprite& sprite, ui::Color color, ui::Image::Type type) {
    auto& image = box.gameObject().AddComponent<ui::Image>();
    if (sprite)
        image.SetSprite(sprite);
    image.SetColor(color);
    image.type = type;
    return image;
}

ui::Image& UiPicture(ui::RectTransform& box, const ui::Sprite& sprite, ui::Color color,
                     const PictureStyle& style) {
    auto& image = UiImage(box, sprite, color, style.type);
    image.preserveAspect = style.type == ui::Image::Type::Simple;
    // The multiplier works inversely: a borderScale of 0.55 gives about 1.82 times the pixels per
    // unit, so corners shrink to 0.55 of their size. Zero or less falls back to 1, which also
    // avoids the division by zero.
    image.pixelsPerUnitMultiplier = style.borderScale > 0 ? 1 / style.borderScale : 1;
    image.raycastTarget = style.raycast;
    return image;
}

ui::Text& UiText(ui::RectTransform& box, std::string text, const LabelStyle& style) {
    auto& label = box.gameObject().AddComponent<ui::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(style.size);
    label.SetColor(style.color);
    label.alignment = style.alignment;
    label.SetFontStyle(style.bold ? ui::FontStyle::Bold : ui::FontStyle::Normal);
    // Labels let taps through to the graphic behind them, such as a button's plate.
    label.raycastTarget = false;
    return label;
}

ui::Button& UiButton(ui::RectTransform& box, UiArt& art, std::string_view spriteName, std::string label,
                     int labelSize) {
    auto& image = UiImage(box, art.Sliced(spriteName, 1.0f), ui::Color::White(), ui::Image::Type::Sliced);
    auto& button = box.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = image.SelfRef<ui::Graphic>();
    // The pill's darker base is its lower 8 units: the label sits on the face above it.
    auto& face = UiFill(box.gameObject(), "Label");
    // 10 units are kept free below and 2 above, so the centred text sits 4 units higher than the
    // middle of the button.
    face.SetOffsetMin({12, 10});
    face.SetOffsetMax({-12, -2});
    UiText(face, std::move(label), {labelSize, palette::kWhite, ui::TextAnchor::MiddleCenter, true});
    return button;
}

ui::Image& UiIcon(GameObject& parent, std::string name, UiArt& art, std::string_view sprite,
                  ui::Vector2 anchor, ui::Vector2 position, float size, ui::Color plain, ui::Vector2 pivot) {
    ui::RectTransform& box = UiBox(parent, std::move(name), anchor, position, {size, size}, pivot);
    ui::Sprite s = art.Sized(sprite, {size, size});
    // White leaves the art's own colours untouched; the plain colour is used only when there is no
    // sprite to tint.
    return UiPicture(box, s, s.valid() ? ui::Color::White() : plain, {});
}

ui::Button& UiCloseCorner(ui::RectTransform& panel, UiArt& art, ui::Image** glyph) {
    // Anchor and pivot are both the top right corner, so the button's own corner lies 30 units
    // left of and 40 below the panel's. The plate takes the taps; the cross on it does not.
    ui::RectTransform& box = UiBox(panel.gameObject(), "Close", {1, 1}, {-30, -40}, {96, 96}, {1, 1});
    ui::Image& plate = UiPicture(box, art.Sized("panel", {96, 96}), ui::Color::White(),
                                 {.type = ui::Image::Type::Sliced, .raycast = true});
    ui::Button& button = box.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = plate.SelfRef<ui::Graphic>();
    ui::Image& cross =
        UiIcon(box.gameObject(), "Icon", art, "icon_close", {0.5f, 0.5f}, {0, 0}, 52, palette::kMuted);
    if (glyph)
        *glyph = &cross;
    return button;
}

ui::Slider& UiProgressBar(ui::RectTransform& box, UiArt& art) {
    auto& track = UiImage(box, art.Sliced("bar_track", 2.0f), ui::Color::White(), ui::Image::Type::Sliced);
    track.raycastTarget = false;
    auto& area = UiFill(box.gameObject(), "Fill Area", 0);
    auto& fill = UiFill(area.gameObject(), "Fill", 0);
    auto& fillImage =
        UiImage(fill, art.Sliced("bar_fill", 2.0f), ui::Color::White(), ui::Image::Type::Sliced);
    fillImage.raycastTarget = false;
    auto& slider = box.gameObject().AddComponent<ui::Slider>();
    // The slider is used for display only. Without a transition, being non-interactable does not
    // tint the bar as disabled.
    slider.transition = ui::Selectable::Transition::None;
    slider.SetInteractable(false);
    // The slider moves this rectangle's anchors within Fill Area to show its value, so the fill
    // has to stay a child of that area.
    slider.fillRect = fill.SelfRef<ui::RectTransform>();
    slider.SetValueWithoutNotify(0);
    return slider;
}

// Returns the frame closed: the layer is inactive and transparent, and the panel has zero scale.
// Whatever opens the popup must undo all three. The root itself stays active, so a component
// placed there is not switched off with the layer.
PopupFrame BuildPopupFrame(GameObject& parent, std::string name, UiArt& art, ui::Vector2 panelSize,
                           std::string title) {
    PopupFrame frame;
    auto& root = UiFill(parent, std::move(name));
    frame.root = &root.gameObject();

    auto& layer = UiFill(root.gameObject(), "Canvas");
    auto& group = layer.gameObject().AddComponent<ui::CanvasGroup>();
    group.alpha = 0;
    frame.group = &group;

    // Takes the taps that miss the panel, so nothing under the popup reacts.
    auto& backdrop = UiFill(layer.gameObject(), "Backdrop");
    UiImage(backdrop, {}, palette::kBackdrop);

    auto& panel = UiBox(layer.gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, panelSize);
    UiImage(panel, art.Sliced("panel"), ui::Color::White(), ui::Image::Type::Sliced);
    panel.SetLocalScale({0, 0, 0});
    frame.panel = &panel;

    // Centred 78 below the panel's top and 132 high, the header covers 12 to 144 units from the
    // top. The body starts at 168, which leaves a gap of 24; a panel of 900 x 1200 gets a body of
    // 788 x 984.
    auto& header = UiBox(panel.gameObject(), "Header", {0.5f, 1}, {0, -78}, {panelSize.x - 48, 132});
    UiImage(header, art.Sliced("popup_header"), ui::Color::White(), ui::Image::Type::Sliced);
    auto& titleBox = UiFill(header.gameObject(), "Title", 8);
    frame.title =
        &UiText(titleBox, std::move(title), {56, palette::kWhite, ui::TextAnchor::MiddleCenter, true});

    auto& body = UiFill(panel.gameObject(), "Body");
    body.SetOffsetMin({56, 48});
    body.SetOffsetMax({-56, -168});
    frame.body = &body;

    layer.gameObject().SetActive(false);
    return frame;
}

UIElement& UiElementCard(GameObject& parent, std::string name, UiArt& art, ui::Vector2 anchor,
                         ui::Vector2 position, ui::Vector2 size, ui::Vector2 pivot) {
    return UiElementCard(parent, std::move(name), art, anchor, position, size, pivot,
                         [](GameObject& object) -> UIElement& { return object.AddComponent<UIElement>(); });
}

// Builds all the children first, then lets `make` add the component and links them to it. `make`
// should add it to the object it is given, since that object holds the card.
UIElement& UiElementCard(GameObject& parent, std::string name, UiArt& art, ui::Vector2 anchor,
                         ui::Vector2 position, ui::Vector2 size, ui::Vector2 pivot,
                         const std::function<UIElement&(GameObject&)>& make) {
    ui::RectTransform& box = UiBox(parent, std::move(name), anchor, position, size, pivot);
    GameObject& object = box.gameObject();
    // Drawn at one fixed size whatever the card measures; slicing stretches the middle to fit, and
    // border and frame share the sprite.
    const ui::Sprite tile = art.Sized("tile", {128, 128});
    constexpr PictureStyle card{.type = ui::Image::Type::Sliced, .borderScale = 0.55f};
    // Equal offsets on both corners move the box down 9 units without resizing it, so the dark
    // tile shows as a thick lower edge under the frame.
    ui::RectTransform& border = UiNode(object, "Border", {0, 0}, {1, 1}, {0, -9}, {0, -9});
    ui::Image& borderImage = UiPicture(border, tile, palette::kBoardInk, card);
    ui::RectTransform& frame = UiFill(object, "Frame");
    ui::Image& frameImage = UiPicture(frame, tile, ui::Color::White(), card);
    // The boxes scale with the card: at a height of 200 the emoji spans from 30 below the centre
    // to 82 above it, and the name from 88 to 28 below.
    ui::RectTransform& emoji =
        UiBox(object, "Emoji", {0.5f, 0.5f}, {0, size.y * 0.13f}, {size.x * 0.9f, size.y * 0.56f});
    ui::Text& emojiText = UiText(
        emoji, "", {static_cast<int>(size.y * 0.4f), ui::Color::White(), ui::TextAnchor::MiddleCenter});
    // An emoji wider than its box runs over the sides instead of wrapping onto a second line.
    emojiText.SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    ui::RectTransform& label =
        UiBox(object, "Name", {0.5f, 0.5f}, {0, -size.y * 0.29f}, {size.x * 0.9f, size.y * 0.3f});
    ui::Text& nameText =
        UiText(label, "",
               {static_cast<int>(size.y * 0.15f), palette::kBoardInk, ui::TextAnchor::MiddleCenter, true});
    // Long names shrink to fit, down to size 14; a card 200 high starts from 30.
    nameText.SetResizeTextForBestFit(true);
    nameText.resizeTextMinSize = 14;
    nameText.resizeTextMaxSize = static_cast<int>(size.y * 0.15f);
    UIElement& element = make(object);
    // Set only after `make` returns, so code that runs while the component is being added cannot
    // count on these links.
    element._nameText = nameText.SelfRef<ui::Text>();
    element._emojiField = emojiText.SelfRef<ui::Text>();
    element.frame = frameImage.SelfRef<ui::Image>();
    element.border = borderImage.SelfRef<ui::Image>();
    element.darkColor = palette::kBoardInk;
    element.lightColor = ui::Color::White();
    return element;
}

}  // namespace el
