/*
 * Builds the board's scene in code. BuildMainScene makes one canvas and fills it back to front:
 * background, board area, coin header, owned-element list and, above them all, the layer that
 * holds the loose tiles. Small helpers place the rectangles and add pictures and texts; a missing
 * sprite becomes a flat colour, so the scene can be built without art. MainSceneArt::Load is a
 * separate earlier step whose sprites arrive through the options. At the end the parts are linked
 * by Ref to MainGUI, the input handlers are attached, and GameController is added last with its
 * link to that GUI.
 */
#include "crafting/board/main_scene.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "crafting/board/coin_label.h"
#include "crafting/board/game_controller.h"
#include "crafting/list/main_gui.h"
#include "crafting/list/scroll_element.h"
#include "platform/backend/texture_cache.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/masks.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "shell/widgets/localization_text.h"
#include "shell/widgets/scale_screen_controller.h"

namespace el {
namespace {

using ui::Color;
using ui::RectTransform;
using ui::Vector2;

constexpr float kArtScale = 2;  // texels per canvas unit of the loaded art

const Color kInk = Color::Hex(0x2B3150);
const Color kMuted = Color::Hex(0x8A90A8);
const Color kBoardTint = Color::Hex(0xFFFFFF).WithAlpha(0.42f);
// kPlainBackground and kShine are stand-by colours, used only when the background or the shine has
// no valid sprite.
const Color kPlainBackground = Color::Hex(0xE9E7FB);
const Color kShine = Color::Hex(0xFFD54A);

// --- building blocks -------------------------------------------------------------------------------

RectTransform& Node(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 offsetMin, Vector2 offsetMax, Vector2 pivot = {0.5f, 0.5f}) {
    // Where the two anchors differ on an axis the box stretches with its parent and the offsets
    // are distances from the parent's edges; where they are equal the offsets alone give the size.
    // The max offsets are therefore usually negative: the search field's {28, -196} and {-150,
    // -96} under a top anchor make it 100 high and end it 150 short of the right edge.
    RectTransform& rect = ui::CreateUiObject(parent, std::move(name));
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return rect;
}

// The inset moves all four edges inwards, so it is added at the min corner and subtracted at the
// max corner: the list's viewport with inset 4 is 8 units narrower and lower than its parent.
RectTransform& Fill(GameObject& parent, std::string name, float inset = 0) {
    return Node(parent, std::move(name), {0, 0}, {1, 1}, {inset, inset}, {-inset, -inset});
}

// A box of a fixed size placed at `position` from the anchor point.
RectTransform& Fixed(GameObject& parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 position,
                     Vector2 size) {
    // Both anchors are the same point, so the size delta is the whole size and does not follow the
    // parent. The position is where the pivot lands relative to the anchor, with y pointing up:
    // the sort button at {-28, -96} with pivot {1, 1} has its right edge 28 units inside the panel
    // and its top 96 below the panel's top.
    RectTransform& rect = ui::CreateUiObject(parent, std::move(name));
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Sliced when the sprite has borders; a plain rectangle of the colour without a sprite.
ui::Image& Picture(GameObject& object, const ui::Sprite& sprite, Color color, bool raycast,
                   float borderScale = 1) {
    ui::Image& image = object.AddComponent<ui::Image>();
    if (sprite.valid())
        image.SetSprite(sprite);
    // One border above zero is enough to choose slicing. A sliced picture must stretch to fill its
    // box, so the aspect ratio is kept only for simple ones.
    const auto& b = sprite.border;
    image.type =
        (b.left + b.top + b.right + b.bottom) > 0 ? ui::Image::Type::Sliced : ui::Image::Type::Simple;
    image.preserveAspect = image.type == ui::Image::Type::Simple;
    // The multiplier is the inverse of the scale: 0.55 on a tile gives about 1.82, which draws the
    // corners smaller than the art has them. Zero or less falls back to 1 rather than dividing by
    // zero.
    image.pixelsPerUnitMultiplier = borderScale > 0 ? 1 / borderScale : 1;
    image.SetColor(color);
    image.raycastTarget = raycast;
    return image;
}

ui::Text& Label(GameObject& object, std::string text, int size, Color color, ui::TextAnchor alignment,
                bool bold = false) {
    ui::Text& label = object.AddComponent<ui::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetColor(color);
    label.alignment = alignment;
    if (bold)
        label.SetFontStyle(ui::FontStyle::Bold);
    // Texts do not take the pointer, so a press on a name or an emoji reaches the picture that
    // handles it.
    label.raycastTarget = false;
    return label;
}

// The list's own texts follow the UI-text library's language; the English text stays without one.
LocalizationText& Keyed(ui::Text& text, const char* key, Localization* library) {
    // The component is returned so that a caller can change the key later, as the sort button does
    // each time the order flips.
    auto& keyed = text.gameObject().AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = library;
    return keyed;
}

// --- art -------------------------------------------------------------------------------------------

std::map<std::string, backend::Insets> ReadSlices(const backend::TextureCache& textures) {
    std::map<std::string, backend::Insets> slices;
    std::ifstream file(textures.Resolve("art/slices.json"));
    nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    // Exceptions are turned off for the parse: a missing file or malformed text gives a discarded
    // value, which is not an object. The result is then an empty map, and sprites still load, only
    // without borders.
    if (!json.is_object()) {
        Log::Error("Nine-slice borders cannot be read, art is drawn stretched: art/slices.json");
        return slices;
    }
    // An entry that is not an array of four is passed over, and its sprite is treated like one
    // with no entry at all.
    for (auto& [name, value] : json.items())
        if (value.is_array() && value.size() == 4 && value[0].is_number())
            slices[name] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                            value[3].get<float>()};
    return slices;
}

// Width, height and borders are in canvas units, and all are multiplied by the same kArtScale as
// the pixels per unit. A 96 by 96 panel becomes a 192 by 192 texture at 200 pixels per unit, and a
// border of 20 becomes 40 texels. Scaling only some of them would put the slice lines in the wrong
// place or change the drawn size of the corners.
ui::Sprite LoadSprite(backend::TextureCache& textures, const std::map<std::string, backend::Insets>& slices,
                      const std::string& name, int width, int height) {
    backend::Texture texture = textures.LoadSvg("art/" + name + ".svg", static_cast<int>(width * kArtScale),
                                                static_cast<int>(height * kArtScale));
    backend::Insets border;
    if (auto it = slices.find(name); it != slices.end())
        border = {it->second.left * kArtScale, it->second.top * kArtScale, it->second.right * kArtScale,
                  it->second.bottom * kArtScale};
    return ui::Sprite::FromTexture(std::move(texture), border, 100 * kArtScale);
}

// --- templates -------------------------------------------------------------------------------------

DragElement& MakeTile(GameObject& parent, const MainSceneOptions& options) {
    // Children are created back to front, since later siblings draw over earlier ones: the shine
    // lies behind the card and the hit area in front of everything.
    const MainSceneArt& art = options.art;
    RectTransform& rect = ui::CreateUiObject(parent, "Tile");
    rect.SetSizeDelta({176, 164});
    GameObject& tileObject = rect.gameObject();

    RectTransform& shine = Fixed(tileObject, "Shine", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {330, 330});
    // White leaves the art's own colours as they are; the tint matters only without a sprite, when
    // it is the colour of the plain box. The other valid() checks in this scene work the same way.
    Picture(shine.gameObject(), art.shine, art.shine.valid() ? Color::White() : kShine.WithAlpha(0.5f),
            false);
    // The border is the card's base: the same shape a little lower, so the tile reads as a thick card.
    RectTransform& border = Node(tileObject, "Border", {0, 0}, {1, 1}, {0, -7}, {0, -7});
    ui::Image& borderImage = Picture(border.gameObject(), art.tile, kInk, false, 0.55f);
    RectTransform& frame = Fill(tileObject, "Frame");
    ui::Image& frameImage = Picture(frame.gameObject(), art.tile, Color::White(), false, 0.55f);
    RectTransform& emoji = Fixed(tileObject, "Emoji", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 22}, {150, 92});
    ui::Text& emojiText = Label(emoji.gameObject(), "", 70, Color::White(), ui::TextAnchor::MiddleCenter);
    // An emoji wider than its box runs over the edge instead of wrapping to a second line.
    emojiText.SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    RectTransform& name = Fixed(tileObject, "Name", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -46}, {160, 58});
    ui::Text& nameText = Label(name.gameObject(), "", 25, kInk, ui::TextAnchor::MiddleCenter, true);
    // Long names shrink from 25 down to 14 to fit the 160 by 58 box.
    nameText.SetResizeTextForBestFit(true);
    nameText.resizeTextMinSize = 14;
    nameText.resizeTextMaxSize = 25;
    nameText.SetLineSpacing(0.9f);
    // The only part of a tile that takes the pointer. It is fully transparent and exactly as big
    // as the card, so the 330-unit shine that sticks out around a 176 by 164 tile does not catch
    // presses.
    RectTransform& hit = Fill(tileObject, "HitArea");
    Picture(hit.gameObject(), {}, Color::Clear(), true);

    DragElement& tile = tileObject.AddComponent<DragElement>();
    tile._nameText = nameText.SelfRef<ui::Text>();
    tile._emojiField = emojiText.SelfRef<ui::Text>();
    tile.frame = frameImage.SelfRef<ui::Image>();
    tile.border = borderImage.SelfRef<ui::Image>();
    tile._interactiveArea = hit.gameObject().ref();
    tile._shineFX = shine.gameObject().ref();
    tile.darkColor = kInk;
    tile.lightColor = Color::White();
    tile.localization = options.localization;
    // Each tile starts without its shine; the tile keeps a Ref to it in _shineFX, so it can still
    // be reached while inactive.
    shine.gameObject().SetActive(false);
    return tile;
}

// Two entries share a row, each anchored to its half. In a row 1040 wide the left one runs from 10
// to 515 and the right one from 525 to 1030: both 505 wide with a gap of 10. Unlike a tile, an
// entry has no separate hit area; its frame takes the pointer.
ElementGUI& MakeEntry(GameObject& parent, std::string name, bool leftHalf, const MainSceneOptions& options) {
    const MainSceneArt& art = options.art;
    RectTransform& rect = leftHalf ? Node(parent, std::move(name), {0, 0}, {0.5f, 1}, {10, 5}, {-5, -5})
                                   : Node(parent, std::move(name), {0.5f, 0}, {1, 1}, {5, 5}, {-10, -5});
    GameObject& entryObject = rect.gameObject();
    RectTransform& border = Node(entryObject, "Border", {0, 0}, {1, 1}, {0, -5}, {0, -5});
    ui::Image& borderImage = Picture(border.gameObject(), art.row, kInk, false, 0.7f);
    RectTransform& frame = Fill(entryObject, "Frame");
    ui::Image& frameImage = Picture(frame.gameObject(), art.row, Color::White(), true, 0.7f);
    RectTransform& emoji = Node(entryObject, "Emoji", {0, 0}, {0, 1}, {8, 2}, {78, -2});
    ui::Text& emojiText = Label(emoji.gameObject(), "", 44, Color::White(), ui::TextAnchor::MiddleCenter);
    emojiText.SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    RectTransform& label = Node(entryObject, "Name", {0, 0}, {1, 1}, {86, 4}, {-14, -4});
    ui::Text& nameText = Label(label.gameObject(), "", 30, kInk, ui::TextAnchor::MiddleLeft, true);
    nameText.SetResizeTextForBestFit(true);
    nameText.resizeTextMinSize = 16;
    nameText.resizeTextMaxSize = 30;

    ElementGUI& entry = entryObject.AddComponent<ElementGUI>();
    entry.nameText = nameText.SelfRef<ui::Text>();
    entry.emojiField = emojiText.SelfRef<ui::Text>();
    entry.frame = frameImage.SelfRef<ui::Image>();
    entry.border = borderImage.SelfRef<ui::Image>();
    entry.darkColor = kInk;
    entry.lightColor = Color::White();
    entry.localization = options.localization;
    return entry;
}

// No size is set for the row here. Both entries are anchored to its edges and its middle, so they
// follow whatever size it is given.
ScrollElement& MakeRow(GameObject& content, const MainSceneOptions& options) {
    RectTransform& rect = ui::CreateUiObject(content, "Row");
    GameObject& rowObject = rect.gameObject();
    ElementGUI& first = MakeEntry(rowObject, "First", true, options);
    ElementGUI& second = MakeEntry(rowObject, "Second", false, options);
    ScrollElement& row = rowObject.AddComponent<ScrollElement>();
    row.firstElement = first.SelfRef<ElementGUI>();
    row.secondElement = second.SelfRef<ElementGUI>();
    return row;
}

// --- the scene -------------------------------------------------------------------------------------

void BuildHeader(GameObject& canvas, const MainSceneArt& art) {
    // The pill spans 30 to 130 units below the top of the canvas, the same strip as the title. The
    // title's box starts at 330, clear of the pill's right edge at 298.
    RectTransform& pill = Fixed(canvas, "CoinPill", {0, 1}, {0, 1}, {28, -30}, {270, 100});
    pill.SetPivot({0, 1});
    Picture(pill.gameObject(), art.panel, Color::White(), true);
    RectTransform& icon = Fixed(pill.gameObject(), "CoinIcon", {0, 0.5f}, {0, 0.5f}, {18, 0}, {68, 68});
    icon.SetPivot({0, 0.5f});
    Picture(icon.gameObject(), art.coin, art.coin.valid() ? Color::White() : Color::Hex(0xF5B82E), false);
    RectTransform& amount = Node(pill.gameObject(), "Amount", {0, 0}, {1, 1}, {98, 6}, {-18, -6});
    ui::Text& amountText = Label(amount.gameObject(), "0", 46, kInk, ui::TextAnchor::MiddleLeft, true);
    RectTransform& title = Node(canvas, "Title", {0, 1}, {1, 1}, {330, -130}, {-36, -30});
    Label(title.gameObject(), "Elementaria", 54, kInk, ui::TextAnchor::MiddleRight, true);
    // The coin label sits on the pill and reaches its two parts by Ref: the text for the amount
    // and the icon as punch target.
    BoardCoinLabel& coins = pill.gameObject().AddComponent<BoardCoinLabel>();
    coins.amount = amountText.SelfRef<ui::Text>();
    coins.punchTarget = icon.SelfRef<RectTransform>();
}

}  // namespace

MainSceneArt MainSceneArt::Load(backend::TextureCache& textures) {
    auto slices = ReadSlices(textures);
    MainSceneArt art;
    art.background = LoadSprite(textures, slices, "bg_main", 540, 960);
    // With its borders cleared the background is drawn as one whole picture, even if the slice
    // file lists it.
    art.background.border = {};
    // Board and panel come from the same art but stay separate fields, so either can be replaced
    // alone. The scene draws the board at 0.42 opacity, letting the background show through, and
    // the panel solid.
    art.board = LoadSprite(textures, slices, "panel", 96, 96);
    art.panel = LoadSprite(textures, slices, "panel", 96, 96);
    art.tile = LoadSprite(textures, slices, "tile", 128, 128);
    art.row = LoadSprite(textures, slices, "list_row", 96, 96);
    art.searchField = LoadSprite(textures, slices, "search_field", 96, 96);
    art.coin = LoadSprite(textures, slices, "icon_coin", 64, 64);
    art.search = LoadSprite(textures, slices, "icon_search", 64, 64);
    art.sort = LoadSprite(textures, slices, "icon_sort", 64, 64);
    art.close = LoadSprite(textures, slices, "icon_close", 64, 64);
    art.shine = LoadSprite(textures, slices, "shine", 128, 128);
    return art;
}

void BuildMainScene(Scene& scene) {
    BuildMainScene(scene, MainSceneOptions{});
}

void BuildMainScene(Scene& scene, const MainSceneOptions& options) {
    const MainSceneArt& art = options.art;
    ui::UiSystem::Install(scene.engine());

    GameObject& canvasObject = scene.CreateObject("Canvas");
    RectTransform& canvasRect = ui::RectOf(canvasObject);
    ui::Canvas& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.renderMode = ui::RenderMode::ScreenSpaceCamera;
    canvas.camera.orthographicSize = 10;  // the screen is 20 world units high
    ui::CanvasScaler& scaler = canvasObject.AddComponent<ui::CanvasScaler>();
    // The offsets below are laid out for this 1080 by 1920 canvas; a match of 0.5 weighs width and
    // height equally when the screen has another shape.
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 0.5f;
    canvasObject.AddComponent<ScaleScreenController>();

    RectTransform& background = Fill(canvasObject, "Background");
    Picture(background.gameObject(), art.background,
            art.background.valid() ? Color::White() : kPlainBackground, false);

    // The board: everything between the header and the list.
    RectTransform& board = Node(canvasObject, "Board", {0, 0}, {1, 1}, {20, 840}, {-20, -156});
    // On a canvas of 1080 by 1920 the board is 1040 by 924. It starts at 840, 14 above the list's
    // top at 826, and ends 156 below the top, 26 under the header. Changing the height of the list
    // or the header means changing these offsets too.
    Picture(board.gameObject(), art.board, kBoardTint, true);

    BuildHeader(canvasObject, art);

    // The owned list.
    RectTransform& panel = Node(canvasObject, "List", {0, 0}, {1, 0}, {0, 0}, {0, 826});
    // The list is anchored to the bottom with a fixed height of 826, so extra canvas height goes
    // to the board.
    Picture(panel.gameObject(), art.panel, Color::White(), true);
    GameObject& panelObject = panel.gameObject();
    RectTransform& title = Node(panelObject, "Title", {0, 1}, {1, 1}, {40, -84}, {-40, -18});
    Keyed(Label(title.gameObject(), "My elements", 36, kInk, ui::TextAnchor::MiddleLeft, true), kListTitleKey,
          options.localization);
    // The count uses the same box as the title; opposite alignments keep the two texts apart.
    RectTransform& count = Node(panelObject, "Count", {0, 1}, {1, 1}, {40, -84}, {-40, -18});
    ui::Text& countText = Label(count.gameObject(), "", 32, kMuted, ui::TextAnchor::MiddleRight, true);

    // The field ends 150 from the panel's right edge and the sort button begins at 128, which
    // leaves 22 between them.
    RectTransform& field = Node(panelObject, "Search", {0, 1}, {1, 1}, {28, -196}, {-150, -96});
    ui::Image& fieldImage = Picture(field.gameObject(), art.searchField, Color::Hex(0xF1F3FA), true);
    RectTransform& searchIcon = Fixed(field.gameObject(), "Icon", {0, 0.5f}, {0, 0.5f}, {22, 0}, {50, 50});
    searchIcon.SetPivot({0, 0.5f});
    Picture(searchIcon.gameObject(), art.search, art.search.valid() ? Color::White() : kMuted, false);
    RectTransform& typed = Node(field.gameObject(), "Text", {0, 0}, {1, 1}, {86, 8}, {-84, -8});
    ui::Text& typedText = Label(typed.gameObject(), "", 34, kInk, ui::TextAnchor::MiddleLeft);
    // Same box as the typed text, so the hint stands exactly where typing begins. The 84 on the
    // right keeps both clear of the close button, which takes up 14 + 64 = 78.
    RectTransform& placeholder = Node(field.gameObject(), "Placeholder", {0, 0}, {1, 1}, {86, 8}, {-84, -8});
    ui::Text& placeholderText =
        Label(placeholder.gameObject(), "Search elements", 34, kMuted, ui::TextAnchor::MiddleLeft);
    Keyed(placeholderText, kListSearchHintKey, options.localization);
    RectTransform& caret = Fixed(field.gameObject(), "Caret", {0, 0.5f}, {0, 0.5f}, {90, 0}, {4, 46});
    ui::Image& caretImage = Picture(caret.gameObject(), {}, kInk, false);
    caret.gameObject().SetActive(false);
    ui::InputField& input = field.gameObject().AddComponent<ui::InputField>();
    input.targetGraphic = fieldImage.SelfRef<ui::Graphic>();
    input.textComponent = typedText.SelfRef<ui::Text>();
    input.placeholder = placeholderText.SelfRef<ui::Graphic>();
    input.caret = caretImage.SelfRef<ui::Graphic>();
    input.characterLimit = 40;
    RectTransform& close = Fixed(field.gameObject(), "Close", {1, 0.5f}, {1, 0.5f}, {-14, 0}, {64, 64});
    close.SetPivot({1, 0.5f});
    ui::Image& closeImage =
        Picture(close.gameObject(), art.close, art.close.valid() ? Color::White() : kMuted, true);
    ui::Button& closeButton = close.gameObject().AddComponent<ui::Button>();
    closeButton.targetGraphic = closeImage.SelfRef<ui::Graphic>();
    // Starts hidden, like the caret and the not-found text; MainGUI receives it below as
    // _closeSearchBtn.
    close.gameObject().SetActive(false);

    RectTransform& sort = Fixed(panelObject, "Sort", {1, 1}, {1, 1}, {-28, -96}, {100, 100});
    sort.SetPivot({1, 1});
    ui::Image& sortImage = Picture(sort.gameObject(), art.searchField, Color::Hex(0xF1F3FA), true);
    ui::Button& sortButton = sort.gameObject().AddComponent<ui::Button>();
    sortButton.targetGraphic = sortImage.SelfRef<ui::Graphic>();
    RectTransform& sortIcon = Fixed(sort.gameObject(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8}, {50, 50});
    Picture(sortIcon.gameObject(), art.sort, art.sort.valid() ? Color::White() : kMuted, false);
    RectTransform& sortLabel = Node(sort.gameObject(), "Mode", {0, 0}, {1, 0}, {0, 6}, {0, 34});
    ui::Text& sortText = Label(sortLabel.gameObject(), "New", 20, kMuted, ui::TextAnchor::MiddleCenter, true);
    LocalizationText& sortKeyed = Keyed(sortText, kListSortTimeKey, options.localization);

    // The top inset of 210 puts the list 14 below the search field, whose lower edge is at 196.
    RectTransform& scrollRect = Node(panelObject, "Scroll", {0, 0}, {1, 1}, {16, 16}, {-16, -210});
    GameObject& scrollObject = scrollRect.gameObject();
    Picture(scrollObject, art.searchField, Color::Hex(0xEEECFB), true, 0.8f);
    RectTransform& viewport = Fill(scrollObject, "Viewport", 4);
    // Clips the rows to the viewport, so one that is partly scrolled out does not draw over the
    // search field.
    viewport.gameObject().AddComponent<ui::RectMask2D>();
    Picture(viewport.gameObject(), {}, Color::Clear(), true);  // drags between rows scroll too
    GameScroll& scroll = scrollObject.AddComponent<GameScroll>();
    scroll.viewport = viewport.SelfRef<RectTransform>();
    scroll.horizontal = false;
    scroll.movementType = ui::ScrollRect::MovementType::Elastic;
    RecyclingListView& list = scrollObject.AddComponent<RecyclingListView>();
    list.paddingBefore = 4;
    list.paddingAfter = 16;
    // Created after the scroll area, so it shows on top of it. Being a label, it does not take the
    // pointer from the list below.
    RectTransform& notFound = Node(panelObject, "NotFound", {0, 0}, {1, 1}, {40, 200}, {-40, -260});
    Keyed(Label(notFound.gameObject(), "No element found", 34, kMuted, ui::TextAnchor::MiddleCenter, true),
          kListNotFoundKey, options.localization);
    notFound.gameObject().SetActive(false);

    // Tiles draw over everything, so one dragged out of the list shows above it.
    RectTransform& tiles = Fill(canvasObject, "Tiles");

    GameObject& templates = canvasObject.CreateChild("Templates");
    // Switched off before the template tile is made beneath it, so the template is not active in
    // the scene at any moment.
    templates.SetActive(false);
    ui::RectOf(templates);
    DragElement& tileTemplate = MakeTile(templates, options);

    GameObject& guiObject = scene.CreateObject("GameGUI");
    MainGUI& gui = guiObject.AddComponent<MainGUI>();
    gui.canvasRect = canvasRect.SelfRef<RectTransform>();
    gui.viewRect = board.SelfRef<RectTransform>();
    // Two different holders: list entries belong to the clipped viewport, while dragged tiles
    // belong to the unclipped top layer and can leave the list.
    gui._elementGUIHolder = viewport.SelfRef<RectTransform>();
    gui._elementDragHolder = tiles.SelfRef<RectTransform>();
    gui._elementScroll = scroll.SelfRef<GameScroll>();
    gui._closeSearchBtn = close.gameObject().ref();
    gui._notFoundText = notFound.gameObject().ref();
    gui.dragElementTemplate = tileTemplate.SelfRef<DragElement>();
    // The factories live on in MainGUI after this function returns, and `options` may be a
    // temporary, as in the overload above. They therefore capture a copy; capturing the reference
    // would leave it dangling.
    MainSceneOptions copy = options;
    gui.makeDragElement = [copy](GameObject& parent) -> DragElement& { return MakeTile(parent, copy); };
    gui._scrollCellTemplate = [copy](GameObject& content) -> ScrollElement& {
        return MakeRow(content, copy);
    };
    gui.countText = countText.SelfRef<ui::Text>();
    gui.localization = options.localization;

    // The handlers below hold Refs rather than plain references and test each one when they run,
    // so an event that arrives after its target is destroyed does nothing.
    Ref<MainGUI> guiRef = gui.SelfRef<MainGUI>();
    Ref<ui::InputField> inputRef = input.SelfRef<ui::InputField>();
    Ref<ui::Text> sortTextRef = sortText.SelfRef<ui::Text>();
    Ref<LocalizationText> sortKeyRef = sortKeyed.SelfRef<LocalizationText>();
    input.onValueChanged.Add([guiRef](const std::string& text) {
        if (MainGUI* g = guiRef.get())
            g->Search(text);
    });
    closeButton.onClick.Add([guiRef, inputRef] {
        if (ui::InputField* f = inputRef.get()) {
            // Clearing without notification keeps the handler above from starting a search for
            // empty text; CloseSearch alone then ends the search, with the field already empty and
            // inactive.
            f->SetTextWithoutNotify("");
            f->DeactivateInputField();
        }
        if (MainGUI* g = guiRef.get())
            g->CloseSearch();
    });
    sortButton.onClick.Add([guiRef, sortTextRef, sortKeyRef] {
        MainGUI* g = guiRef.get();
        // The order cannot be changed during a search; the tap is ignored and the label stays as
        // it is.
        if (!g || g->isSearching())
            return;
        if (g->sortingByName)
            g->SortByTime();
        else
            g->SortByName();
        // The flag is read again after the sort call, so the label names the order now in force.
        // From "New", a tap calls SortByName, and once that has set the flag the label reads
        // "A-Z".
        if (ui::Text* t = sortTextRef.get())
            t->SetText(g->sortingByName ? "A-Z" : "New");
        // The key is installed after the English text, so a translation is not overwritten by it.
        if (LocalizationText* keyed = sortKeyRef.get())
            keyed->InstallKey(g->sortingByName ? kListSortNameKey : kListSortTimeKey);
    });

    GameObject& controllerObject = scene.CreateObject("GameController");
    GameController& controller = controllerObject.AddComponent<GameController>();
    // The link is set once AddComponent has returned, so code that runs during that call finds no
    // GUI yet. By this point the GUI has all its parts.
    controller._gameGUI = guiRef;
}

}  // namespace el
