/*
 * Builds the UI objects of the owned list and the board's tiles in code and wires them to a
 * MainGUI. The panel is built first and hands out its parts as bare pointers in OwnedListPanel.
 * BuildMainGUI turns those into Refs, adds the tile layer and an inactive tile template, and gives
 * the view functions that build further tiles and rows on demand. The controls then drive the view
 * through callbacks that check their Refs first.
 */
#include "crafting/list/list_builders.h"

#include "crafting/list/drag_element.h"
#include "crafting/list/element_gui.h"
#include "crafting/list/game_scroll.h"
#include "crafting/list/main_gui.h"
#include "crafting/list/scroll_element.h"
#include "platform/core/scene.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/masks.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

using ui::Color;
using ui::Image;
using ui::RectTransform;
using ui::TextAnchor;

constexpr PictureStyle kPlainPicture{};
constexpr PictureStyle kTapPicture{.raycast = true};
constexpr PictureStyle kSlicedPanel{.type = Image::Type::Sliced, .raycast = true};

// The list's own texts follow the UI-text library's language; the English text stays without one.
LocalizationText& Keyed(ui::Text& text, const char* key, Localization* library) {
    auto& keyed = text.gameObject().AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = library;
    return keyed;
}

// Plain art shows `plain` in its place; loaded art shows as drawn.
Color ArtColour(const ui::Sprite& art, Color plain) {
    return art.valid() ? Color::White() : plain;
}

// Builds one half of a row. The four pairs after the name are the lower and upper anchors and the
// offsets from them, so the left entry ends 5 units before the middle and the right one starts 5
// after it, which leaves a gap of 10.
ElementGUI& BuildListEntry(GameObject& parent, std::string name, bool leftHalf, const ElementArt& art) {
    RectTransform& rect = leftHalf ? UiNode(parent, std::move(name), {0, 0}, {0.5f, 1}, {10, 5}, {-5, -5})
                                   : UiNode(parent, std::move(name), {0.5f, 0}, {1, 1}, {5, 5}, {-10, -5});
    GameObject& entryObject = rect.gameObject();
    // The border has the frame's size but lies 5 units lower, so it shows as an edge under the
    // frame, which is built after it and covers the rest.
    RectTransform& border = UiNode(entryObject, "Border", {0, 0}, {1, 1}, {0, -5}, {0, -5});
    Image& borderImage =
        UiPicture(border, art.row, palette::kBoardInk, {.type = Image::Type::Sliced, .borderScale = 0.7f});
    RectTransform& frame = UiFill(entryObject, "Frame");
    Image& frameImage = UiPicture(frame, art.row, Color::White(),
                                  {.type = Image::Type::Sliced, .raycast = true, .borderScale = 0.7f});
    RectTransform& emoji = UiNode(entryObject, "Emoji", {0, 0}, {0, 1}, {8, 2}, {78, -2});
    ui::Text& emojiText = UiText(emoji, "", {44, Color::White(), TextAnchor::MiddleCenter});
    emojiText.SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    RectTransform& label = UiNode(entryObject, "Name", {0, 0}, {1, 1}, {86, 4}, {-14, -4});
    ui::Text& nameText = UiText(label, "", {30, palette::kBoardInk, TextAnchor::MiddleLeft, true});
    // A long name shrinks from size 30 down to 16 to fit beside the emoji. The label starts at 86,
    // 8 units after the emoji's box.
    nameText.SetResizeTextForBestFit(true);
    nameText.resizeTextMinSize = 16;
    nameText.resizeTextMaxSize = 30;

    // The component comes last because it takes Refs to the parts built above.
    // MainGUI::RegisterItem later fills them with an element through Create.
    ElementGUI& entry = entryObject.AddComponent<ElementGUI>();
    entry.nameText = nameText.SelfRef<ui::Text>();
    entry.emojiField = emojiText.SelfRef<ui::Text>();
    entry.frame = frameImage.SelfRef<Image>();
    entry.border = borderImage.SelfRef<Image>();
    entry.darkColor = palette::kBoardInk;
    entry.lightColor = Color::White();
    return entry;
}

// The search field: typed text over a placeholder, a caret, and a close button that ends a search.
void BuildSearchField(GameObject& panel, const OwnedListArt& art, OwnedListPanel& out, Localization* texts) {
    // The field ends 150 units short of the panel's right edge. The sort button, 100 wide and set
    // 28 in from that edge, starts at 128, so 22 units lie between them.
    RectTransform& field = UiNode(panel, "Search", {0, 1}, {1, 1}, {28, -196}, {-150, -96});
    Image& fieldImage = UiPicture(field, art.searchField, palette::kField, kSlicedPanel);
    RectTransform& icon = UiBox(field.gameObject(), "Icon", {0, 0.5f}, {22, 0}, {50, 50}, {0, 0.5f});
    UiPicture(icon, art.search, ArtColour(art.search, palette::kMuted), kPlainPicture);
    // Text and placeholder share one rectangle, so the hint stands where typing begins. Its insets
    // keep it clear of the icon on the left (22 to 72) and the close button on the right (14 to
    // 78).
    RectTransform& typed = UiNode(field.gameObject(), "Text", {0, 0}, {1, 1}, {86, 8}, {-84, -8});
    ui::Text& typedText = UiText(typed, "", {34, palette::kBoardInk, TextAnchor::MiddleLeft});
    RectTransform& placeholder =
        UiNode(field.gameObject(), "Placeholder", {0, 0}, {1, 1}, {86, 8}, {-84, -8});
    ui::Text& placeholderText =
        UiText(placeholder, "Search elements", {34, palette::kMuted, TextAnchor::MiddleLeft});
    Keyed(placeholderText, kListSearchHintKey, texts);
    RectTransform& caret = UiBox(field.gameObject(), "Caret", {0, 0.5f}, {90, 0}, {4, 46}, {0, 0.5f});
    Image& caretImage = UiPicture(caret, {}, palette::kBoardInk, kPlainPicture);
    caret.gameObject().SetActive(false);
    ui::InputField& input = field.gameObject().AddComponent<ui::InputField>();
    input.targetGraphic = fieldImage.SelfRef<ui::Graphic>();
    input.textComponent = typedText.SelfRef<ui::Text>();
    input.placeholder = placeholderText.SelfRef<ui::Graphic>();
    input.caret = caretImage.SelfRef<ui::Graphic>();
    input.characterLimit = 40;
    RectTransform& close = UiBox(field.gameObject(), "Close", {1, 0.5f}, {-14, 0}, {64, 64}, {1, 0.5f});
    Image& closeImage = UiPicture(close, art.close, ArtColour(art.close, palette::kMuted), kTapPicture);
    ui::Button& closeButton = close.gameObject().AddComponent<ui::Button>();
    closeButton.targetGraphic = closeImage.SelfRef<ui::Graphic>();
    // Hidden until MainGUI::Search turns it on; CloseSearch hides it again.
    close.gameObject().SetActive(false);
    out.search = &input;
    out.closeSearch = &closeButton;
}

void BuildSortButton(GameObject& panel, const OwnedListArt& art, OwnedListPanel& out, Localization* texts) {
    RectTransform& sort = UiBox(panel, "Sort", {1, 1}, {-28, -96}, {100, 100}, {1, 1});
    Image& sortImage = UiPicture(sort, art.searchField, palette::kField, kSlicedPanel);
    ui::Button& sortButton = sort.gameObject().AddComponent<ui::Button>();
    sortButton.targetGraphic = sortImage.SelfRef<ui::Graphic>();
    RectTransform& icon = UiBox(sort.gameObject(), "Icon", {0.5f, 0.5f}, {0, 8}, {50, 50});
    UiPicture(icon, art.sort, ArtColour(art.sort, palette::kMuted), kPlainPicture);
    RectTransform& mode = UiNode(sort.gameObject(), "Mode", {0, 0}, {1, 0}, {0, 6}, {0, 34});
    out.sort = &sortButton;
    // "New" matches GameGUI's starting state, sortingByName false. The click handler in
    // BuildMainGUI changes the label only after a toggle, so the two have to agree from the start.
    out.sortMode = &UiText(mode, "New", {20, palette::kMuted, TextAnchor::MiddleCenter, true});
    out.sortModeKey = &Keyed(*out.sortMode, kListSortTimeKey, texts);
}

// The rows: a recycling list in a masked viewport; drags between rows scroll too.
void BuildRows(GameObject& panel, const OwnedListArt& art, OwnedListPanel& out) {
    // The top inset of 210 leaves 14 units under the search field, whose lower edge is at 196.
    RectTransform& scrollRect = UiNode(panel, "Scroll", {0, 0}, {1, 1}, {16, 16}, {-16, -210});
    UiPicture(scrollRect, art.searchField, palette::kListWell,
              {.type = Image::Type::Sliced, .raycast = true, .borderScale = 0.8f});
    RectTransform& viewport = UiFill(scrollRect.gameObject(), "Viewport", 4);
    viewport.gameObject().AddComponent<ui::RectMask2D>();
    UiPicture(viewport, {}, Color::Clear(), kTapPicture);
    GameScroll& scroll = scrollRect.gameObject().AddComponent<GameScroll>();
    scroll.viewport = viewport.SelfRef<RectTransform>();
    scroll.horizontal = false;
    scroll.movementType = ui::ScrollRect::MovementType::Elastic;
    // The recycling list has to sit on the same object as the scroll view: MainGUI::Awake finds it
    // by asking the GameScroll for that component.
    RecyclingListView& list = scrollRect.gameObject().AddComponent<RecyclingListView>();
    list.paddingBefore = 4;
    list.paddingAfter = 16;
    out.scroll = &scroll;
    out.viewport = &viewport;
}

}  // namespace

// Builds the template and also serves the view as makeDragElement, so a change here reaches both
// the template and the tiles made later.
DragElement& BuildTile(GameObject& parent, const ElementArt& art) {
    RectTransform& rect = ui::CreateUiObject(parent, "Tile");
    rect.SetSizeDelta({176, 164});
    GameObject& tileObject = rect.gameObject();

    RectTransform& shine = UiBox(tileObject, "Shine", {0.5f, 0.5f}, {0, 0}, {330, 330});
    UiPicture(shine, art.shine, ArtColour(art.shine, palette::kShine.WithAlpha(0.5f)), kPlainPicture);
    // The border is the card's base: the same shape a little lower, so the tile reads as a thick card.
    constexpr PictureStyle card{.type = Image::Type::Sliced, .borderScale = 0.55f};
    RectTransform& border = UiNode(tileObject, "Border", {0, 0}, {1, 1}, {0, -7}, {0, -7});
    Image& borderImage = UiPicture(border, art.tile, palette::kBoardInk, card);
    RectTransform& frame = UiFill(tileObject, "Frame");
    Image& frameImage = UiPicture(frame, art.tile, Color::White(), card);
    RectTransform& emoji = UiBox(tileObject, "Emoji", {0.5f, 0.5f}, {0, 22}, {150, 92});
    ui::Text& emojiText = UiText(emoji, "", {70, Color::White(), TextAnchor::MiddleCenter});
    emojiText.SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    RectTransform& name = UiBox(tileObject, "Name", {0.5f, 0.5f}, {0, -46}, {160, 58});
    ui::Text& nameText = UiText(name, "", {25, palette::kBoardInk, TextAnchor::MiddleCenter, true});
    nameText.SetResizeTextForBestFit(true);
    nameText.resizeTextMinSize = 14;
    nameText.resizeTextMaxSize = 25;
    nameText.SetLineSpacing(0.9f);
    // The clear hit area is built last, so it lies over the whole card, and it is the tile's only
    // picture made as a raycast target. The tile keeps a handle to it in _interactiveArea.
    RectTransform& hit = UiFill(tileObject, "HitArea");
    UiPicture(hit, {}, Color::Clear(), kTapPicture);

    DragElement& tile = tileObject.AddComponent<DragElement>();
    tile._nameText = nameText.SelfRef<ui::Text>();
    tile._emojiField = emojiText.SelfRef<ui::Text>();
    tile.frame = frameImage.SelfRef<Image>();
    tile.border = borderImage.SelfRef<Image>();
    tile._interactiveArea = hit.gameObject().ref();
    tile._shineFX = shine.gameObject().ref();
    tile.darkColor = palette::kBoardInk;
    tile.lightColor = Color::White();
    // The shine starts off. At 330 units square it reaches 77 units past each side of the 176-wide
    // card when it is on.
    shine.gameObject().SetActive(false);
    return tile;
}

// Both halves are built even for a row that will show one element. MainGUI::GetCellView hides or
// shows the second through EnableSecondElement, so a reused row can serve an odd or an even count.
ScrollElement& BuildListRow(GameObject& content, const ElementArt& art) {
    RectTransform& rect = ui::CreateUiObject(content, "Row");
    GameObject& rowObject = rect.gameObject();
    ElementGUI& first = BuildListEntry(rowObject, "First", true, art);
    ElementGUI& second = BuildListEntry(rowObject, "Second", false, art);
    ScrollElement& row = rowObject.AddComponent<ScrollElement>();
    row.firstElement = first.SelfRef<ElementGUI>();
    row.secondElement = second.SelfRef<ElementGUI>();
    return row;
}

// Builds the panel and reports its parts. The pointers in the result own nothing and are good only
// while the panel's objects live, so turn them into Refs before keeping them.
OwnedListPanel BuildOwnedListPanel(GameObject& canvas, const OwnedListArt& art, Localization* texts) {
    OwnedListPanel out;
    RectTransform& panel = UiNode(canvas, "List", {0, 0}, {1, 0}, {0, 0}, {0, 826});
    UiPicture(panel, art.panel, Color::White(), kSlicedPanel);
    GameObject& panelObject = panel.gameObject();
    RectTransform& title = UiNode(panelObject, "Title", {0, 1}, {1, 1}, {40, -84}, {-40, -18});
    Keyed(UiText(title, "My elements", {36, palette::kBoardInk, TextAnchor::MiddleLeft, true}), kListTitleKey,
          texts);
    // Count and title use the same strip, one aligned right and the other left.
    RectTransform& count = UiNode(panelObject, "Count", {0, 1}, {1, 1}, {40, -84}, {-40, -18});
    out.count = &UiText(count, "", {32, palette::kMuted, TextAnchor::MiddleRight, true});
    BuildSearchField(panelObject, art, out, texts);
    BuildSortButton(panelObject, art, out, texts);
    BuildRows(panelObject, art, out);
    RectTransform& notFound = UiNode(panelObject, "NotFound", {0, 0}, {1, 1}, {40, 200}, {-40, -260});
    Keyed(UiText(notFound, "No element found", {34, palette::kMuted, TextAnchor::MiddleCenter, true}),
          kListNotFoundKey, texts);
    notFound.gameObject().SetActive(false);
    out.panel = &panel;
    out.notFound = &notFound.gameObject();
    return out;
}

// The pointers in `list` that are used here must be set, except sortModeKey, which may be null.
// Build the board and the panel before calling this: the tile layer covers what is already on the
// canvas, as later children draw over earlier ones.
MainGUI& BuildMainGUI(Scene& scene, GameObject& canvas, RectTransform& board, const OwnedListPanel& list,
                      const ElementArt& art) {
    RectTransform& tiles = UiFill(canvas, "Tiles");
    GameObject& templates = canvas.CreateChild("Templates");
    templates.SetActive(false);
    ui::RectOf(templates);
    DragElement& tileTemplate = BuildTile(templates, art);

    MainGUI& gui = scene.CreateObject("GameGUI").AddComponent<MainGUI>();
    gui.canvasRect = ui::RectOf(canvas).SelfRef<RectTransform>();
    gui.viewRect = board.SelfRef<RectTransform>();
    gui._elementGUIHolder = list.viewport->SelfRef<RectTransform>();
    gui._elementDragHolder = tiles.SelfRef<RectTransform>();
    gui._elementScroll = list.scroll->SelfRef<GameScroll>();
    gui._closeSearchBtn = list.closeSearch->gameObject().ref();
    gui._notFoundText = list.notFound->ref();
    gui.dragElementTemplate = tileTemplate.SelfRef<DragElement>();
    // The art is captured by value, since the view calls these functions after this one has
    // returned and its argument may be gone.
    gui.makeDragElement = [art](GameObject& parent) -> DragElement& { return BuildTile(parent, art); };
    gui._scrollCellTemplate = [art](GameObject& content) -> ScrollElement& {
        return BuildListRow(content, art);
    };
    gui.countText = list.count->SelfRef<ui::Text>();

    // The callbacks below hold Refs, not the references above: a control may fire after the view
    // or a label has been destroyed, and get() then gives null.
    Ref<MainGUI> guiRef = gui.SelfRef<MainGUI>();
    Ref<ui::InputField> inputRef = list.search->SelfRef<ui::InputField>();
    Ref<ui::Text> sortTextRef = list.sortMode->SelfRef<ui::Text>();
    Ref<LocalizationText> sortKeyRef =
        list.sortModeKey ? list.sortModeKey->SelfRef<LocalizationText>() : Ref<LocalizationText>();
    list.search->onValueChanged.Add([guiRef](const std::string& text) {
        if (MainGUI* g = guiRef.get())
            g->Search(text);
    });
    list.closeSearch->onClick.Add([guiRef, inputRef] {
        if (ui::InputField* f = inputRef.get()) {
            // Setting the text without notice keeps onValueChanged from running a search of its
            // own, so the list is reloaded once, by CloseSearch below.
            f->SetTextWithoutNotify("");
            f->DeactivateInputField();
        }
        if (MainGUI* g = guiRef.get())
            g->CloseSearch();
    });
    list.sort->onClick.Add([guiRef, sortTextRef, sortKeyRef] {
        MainGUI* g = guiRef.get();
        // Both sorts do nothing during a search, so the click is dropped and the label stays.
        if (!g || g->isSearching())
            return;
        if (g->sortingByName)
            g->SortByTime();
        else
            g->SortByName();
        // The flag is read again after the call. SortByName sets it even when it puts the ordering
        // off until the name table is ready, so the label changes at once.
        if (ui::Text* t = sortTextRef.get())
            t->SetText(g->sortingByName ? "A-Z" : "New");
        if (LocalizationText* keyed = sortKeyRef.get())
            keyed->InstallKey(g->sortingByName ? kListSortNameKey : kListSortTimeKey);
    });
    return gui;
}

}  // namespace el
