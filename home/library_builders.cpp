/*
 * Assembles the object trees of the library and recipe popups in code and joins their parts to the
 * components that drive them. Frames and fixed widgets are made at once, while rows are made later
 * by template functions handed to the popups, so those functions carry what they need by value.
 * Button callbacks hold a Ref and check it on each call, because the popup may be gone by then.
 * Widgets that follow the dark mode are pushed into the controller's lists as they are built; the
 * cards in the rows carry their own light and dark colours instead.
 */
#include "home/library_builders.h"
#include "shell/interfaces/native_ad_slots.h"

#include "home/library_popup.h"
#include "home/recipe_path_popup.h"
#include "home/sort_menu_builders.h"
#include "home/sort_menu_popup.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/masks.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

// The key decides the words, so the string a text was built with is its starting content. Call
// this after the text component exists, since the keyed component is added to the same object.
void Keyed(ui::Text& text, const char* key, Localization* texts) {
    auto& keyed = text.gameObject().AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = texts;
}

using ui::Color;
using ui::Image;
using ui::RectTransform;
using ui::TextAnchor;

// Loaded art already has its own colours and gets white, the neutral tint. Without a sprite the
// image is a bare shape, and `plain` keeps it visible.
Color ArtColour(const ui::Sprite& art, Color plain) {
    return art.valid() ? Color::White() : plain;
}

// The art the rows are built from; kept by value in the list's templates.
struct RowArt {
    ui::Sprite tile;
    ui::Sprite badge;
    // Not owned. The row templates keep this pointer for as long as they live, so the text library
    // has to outlive them.
    Localization* texts = nullptr;  // the badge's word
};

// Runs once for each popup built, and the row template captures the result. Rows made later share
// these sprites and need no access to `art`, which is just a reference here.
RowArt LoadRowArt(UiArt& art, Localization* texts) {
    return {art.Sized("tile", {128, 128}), art.Sliced("button_orange", 0.6f), texts};
}

// A tile's card (border below, frame above), emoji and name, as the list entries have them.
template <class T>
T& BuildCard(GameObject& parent, std::string name, RectTransform*& rectOut, const RowArt& art, int emojiSize,
             int nameSize) {
    // The root's rect goes back through `rectOut` without a position, because the callers place it
    // differently: a library row divides its whole width among the tiles, while a recipe row
    // leaves gaps for the signs.
    RectTransform& rect = ui::CreateUiObject(parent, std::move(name));
    rectOut = &rect;
    GameObject& object = rect.gameObject();
    const ui::Sprite& tile = art.tile;
    constexpr PictureStyle card{.type = Image::Type::Sliced, .borderScale = 0.5f};
    // Equal offsets of -7 move the border down without resizing it, so a rim of seven units shows
    // under the frame.
    RectTransform& border = UiNode(object, "Border", {0, 0}, {1, 1}, {0, -7}, {0, -7});
    Image& borderImage = UiPicture(border, tile, palette::kBoardInk, card);
    RectTransform& frame = UiFill(object, "Frame");
    Image& frameImage = UiPicture(frame, tile, Color::White(),
                                  {.type = Image::Type::Sliced, .raycast = true, .borderScale = 0.5f});
    // The emoji takes the upper 60 percent of the card and the name the lower 40; the two boxes
    // meet at anchor 0.4, so change both together.
    RectTransform& emoji = UiNode(object, "Emoji", {0, 0.4f}, {1, 1}, {4, 0}, {-4, -6});
    ui::Text& emojiText = UiText(emoji, "", {emojiSize, Color::White(), TextAnchor::MiddleCenter});
    // Lets a wide glyph run past its box sideways instead of wrapping onto another line.
    emojiText.SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    RectTransform& label = UiNode(object, "Name", {0, 0}, {1, 0.4f}, {10, 6}, {-10, 0});
    ui::Text& nameText = UiText(label, "", {nameSize, palette::kBoardInk, TextAnchor::MiddleCenter, true});
    // A long name shrinks to fit, down to half its size: from 34 to 17 on a library tile and from
    // 28 to 14 on a recipe card.
    nameText.SetResizeTextForBestFit(true);
    nameText.resizeTextMinSize = nameSize / 2;
    nameText.resizeTextMaxSize = nameSize;
    nameText.SetLineSpacing(0.9f);
    // T must offer the six fields set below. Here it is LibraryItem for the library and plain
    // ElementGUI for recipes.
    T& tileComponent = object.AddComponent<T>();
    tileComponent.nameText = nameText.SelfRef<ui::Text>();
    tileComponent.emojiField = emojiText.SelfRef<ui::Text>();
    tileComponent.frame = frameImage.SelfRef<Image>();
    tileComponent.border = borderImage.SelfRef<Image>();
    tileComponent.darkColor = palette::kBoardInk;
    tileComponent.lightColor = Color::White();
    return tileComponent;
}

// Makes one row whose tiles are still empty. The popup fills them each time the list asks for the
// row, so nothing here may depend on a particular element.
NewLibraryItem& BuildLibraryRow(GameObject& content, const RowArt& art) {
    RectTransform& rect = ui::CreateUiObject(content, "Row");
    NewLibraryItem& row = rect.gameObject().AddComponent<NewLibraryItem>();
    for (int t = 0; t < LibraryPopupUpdate::kPerRow; ++t) {
        RectTransform* tileRect = nullptr;
        LibraryItem& tile =
            BuildCard<LibraryItem>(rect.gameObject(), "Tile" + std::to_string(t), tileRect, art, 96, 34);
        // Tile t covers t/kPerRow to (t+1)/kPerRow of the width; with three in a row, tile 1 runs
        // from 0.333 to 0.667. The cast must come before the division, as whole-number division
        // would give 0 for each left edge.
        const float left = static_cast<float>(t) / LibraryPopupUpdate::kPerRow;
        const float right = static_cast<float>(t + 1) / LibraryPopupUpdate::kPerRow;
        tileRect->SetAnchorMin({left, 0});
        tileRect->SetAnchorMax({right, 1});
        // Insets of 12 on both sides leave 24 units between neighbours, and the 18 at the bottom
        // leaves room for the border that hangs 7 units below the card.
        tileRect->SetOffsetMin({12, 18});
        tileRect->SetOffsetMax({-12, -10});
        // Hangs from the tile's top right corner, pushed 10 units outwards and 14 up, so it
        // overlaps the edge of the card.
        RectTransform& badge = UiBox(tile.gameObject(), "New", {1, 1}, {10, 14}, {104, 52}, {1, 1});
        UiImage(badge, art.badge, ArtColour(art.badge, palette::kCoin), Image::Type::Sliced);
        RectTransform& badgeText = UiNode(badge.gameObject(), "Text", {0, 0}, {1, 1}, {4, 6}, {-4, 0});
        ui::Text& word = UiText(badgeText, "NEW", {26, palette::kWhite, TextAnchor::MiddleCenter, true});
        // A translated word can be longer than the English one, so the size may drop from 26 to
        // 14.
        word.SetResizeTextForBestFit(true);
        word.resizeTextMinSize = 14;
        word.resizeTextMaxSize = 26;
        Keyed(word, kLibraryNewKey, art.texts);
        // Hidden until the popup fills the tile and decides whether its element is new.
        badge.gameObject().SetActive(false);
        tile._iconNew = badge.gameObject().ref();
        // The handler holds a Ref and does nothing once the tile is destroyed. It names no
        // element: ClickDetail raises the tile's own OnClick with its current key, so this one
        // handler stays right when the tile is filled anew.
        Ref<LibraryItem> ref = tile.SelfRef<LibraryItem>();
        tile.onTap.Add([ref](ElementGUI&) {
            if (LibraryItem* item = ref.get())
                item->ClickDetail();
        });
        // Slot t must hold the t-th tile from the left, because the popup puts shown item row *
        // kPerRow + t into it.
        row.libraryItems[static_cast<std::size_t>(t)] = ref;
    }
    return row;
}

// Lays out one recipe as first + second = result. Each card is 0.28 of the width, so with the
// starts below they end at 0.28, 0.64 and 1.
RecipeItem& BuildRecipeRow(GameObject& content, const RowArt& art) {
    RectTransform& rect = ui::CreateUiObject(content, "Recipe");
    RecipeItem& row = rect.gameObject().AddComponent<RecipeItem>();
    const char* names[] = {"First", "Second", "Result"};
    // Pointers to the row's own fields let one loop fill all three. The order must match `names`
    // and `starts`, or a card would show up in the wrong place of the sum.
    Ref<ElementGUI>* slots[] = {&row._firstElem, &row._secondElem, &row._resultElem};
    // Three cards with "+" and "=" between them.
    const float starts[] = {0.0f, 0.36f, 0.72f};
    for (int t = 0; t < 3; ++t) {
        RectTransform* tileRect = nullptr;
        ElementGUI& tile = BuildCard<ElementGUI>(rect.gameObject(), names[t], tileRect, art, 76, 28);
        tileRect->SetAnchorMin({starts[t], 0});
        tileRect->SetAnchorMax({starts[t] + 0.28f, 1});
        tileRect->SetOffsetMin({0, 16});
        tileRect->SetOffsetMax({0, -8});
        *slots[t] = tile.SelfRef<ElementGUI>();
    }
    // Each sign fills the gap between two cards: 0.28 to 0.36 for the plus and 0.64 to 0.72 for
    // the equals sign. The 0.28 must equal the card width used above.
    for (int s = 0; s < 2; ++s) {
        RectTransform& sign = UiNode(rect.gameObject(), s == 0 ? "Plus" : "Equals", {starts[s] + 0.28f, 0},
                                     {starts[s + 1], 1}, {0, 0}, {0, 0});
        UiText(sign, s == 0 ? "+" : "=", {64, palette::kMuted, TextAnchor::MiddleCenter, true});
    }
    return row;
}

NativeAdCell& BuildNativeCell(GameObject& content) {
    RectTransform& rect = ui::CreateUiObject(content, "Native");
    // The content's parent rect serves as the viewport. It is null when the content has no rect of
    // its own, and the cell then falls back to the rule even if native ads are installed.
    RectTransform* viewport =
        content.GetComponent<RectTransform>() ? content.GetComponent<RectTransform>()->parentRect() : nullptr;
    if (NativeAdSlots* slots = NativeAdSlots::Installed(); slots != nullptr && viewport != nullptr) {
        slots->FillListCell(rect, *viewport);
    } else {
        // Without native ads a thin rule keeps the slot.
        RectTransform& rule = UiNode(rect.gameObject(), "Rule", {0, 0.5f}, {1, 0.5f}, {40, -2}, {-40, 2});
        UiPicture(rule, {}, palette::kMuted.WithAlpha(0.35f), {});
    }
    // Added in both cases, so the caller gets the same kind of cell with or without an ad.
    return rect.gameObject().AddComponent<NativeAdCell>();
}

// A scroll view with a recycling list in a masked viewport, filling `box`.
RecyclingListView& BuildRecyclingRows(RectTransform& box, Color well) {
    // The well's picture sits on `box` itself, where both callers find it again with GetComponent
    // to register it for the dark mode. Moving it to a child would silently drop that
    // registration.
    UiPicture(box, {}, well, {.raycast = true});
    RectTransform& viewport = UiFill(box.gameObject(), "Viewport", 4);
    viewport.gameObject().AddComponent<ui::RectMask2D>();
    // Invisible, but it takes raycasts, so the gaps between rows can be touched as well.
    UiPicture(viewport, {}, Color::Clear(), {.raycast = true});
    ui::ScrollRect& scroll = box.gameObject().AddComponent<ui::ScrollRect>();
    scroll.viewport = viewport.SelfRef<RectTransform>();
    scroll.horizontal = false;
    scroll.movementType = ui::ScrollRect::MovementType::Elastic;
    RecyclingListView& list = box.gameObject().AddComponent<RecyclingListView>();
    list.paddingBefore = 8;
    list.paddingAfter = 24;
    return list;
}

// `anchor` is used as the pivot too, so `position` is the distance from that point of the parent:
// {1, 1} with {-30, -40} puts the button's corner 30 units in and 40 down from the top right.
ui::Button& IconButton(GameObject& parent, std::string name, UiArt& art, std::string_view icon,
                       ui::Vector2 anchor, ui::Vector2 position, float size, Color plate) {
    RectTransform& box = UiBox(parent, std::move(name), anchor, position, {size, size}, anchor);
    Image& image = UiPicture(box, art.Sized("search_field", {size, size}), plate,
                             {.type = Image::Type::Sliced, .raycast = true});
    ui::Button& button = box.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = image.SelfRef<ui::Graphic>();
    // An inset of 0.22 on each side leaves 0.56 of the size for the icon, the same share the
    // sprite is requested at; a button of 96 gets an icon of about 54.
    RectTransform& glyph = UiFill(box.gameObject(), "Icon", size * 0.22f);
    const ui::Sprite sprite = art.Sized(icon, {size * 0.56f, size * 0.56f});
    UiPicture(glyph, sprite, ArtColour(sprite, palette::kMuted), {});
    return button;
}

// Takes the plate's present colour as the light one, so it has to run before anything recolours
// the button. A button without an image is passed over.
void PaintPlate(ui::Button& button, DarkModeController& dark) {
    if (auto* plate = button.GetComponent<Image>())
        dark.frames.push_back({plate->SelfRef<ui::Graphic>(), plate->color(), dark_palette::kField});
}

// Unlike PaintPlate, this fixes the light colour at white instead of reading it from the image.
void PaintPanel(PopupFrame& frame, DarkModeController& dark) {
    if (auto* image = frame.panel->GetComponent<Image>())
        dark.frames.push_back({image->SelfRef<ui::Graphic>(), Color::White(), dark_palette::kPanel});
}

// The layout is measured from the top of the body: the plate covers 20 to 320, the name 330 to
// 420, and the rows start at 440 and take the rest. Changing one height means moving what lies
// below it.
RecipePopup& BuildRecipePopup(GameObject& canvas, UiArt& art, DarkModeController& dark, Localization* texts) {
    PopupFrame frame = BuildPopupFrame(canvas, "RecipePopup", art, {980, 1640}, "Recipe");
    Keyed(*frame.title, kRecipeTitleKey, texts);
    PaintPanel(frame, dark);
    RecipePopup& popup = frame.root->AddComponent<RecipePopup>();
    popup.canvas = frame.group->SelfRef<ui::CanvasGroup>();
    popup.popup = frame.panel->SelfRef<RectTransform>();
    popup.popupName = "Popup_Recipe";
    GameObject& body = frame.body->gameObject();

    // The picture: the emoji on a round plate until a picture is there.
    RectTransform& plate = UiBox(body, "Picture", {0.5f, 1}, {0, -20}, {300, 300}, {0.5f, 1});
    const ui::Sprite circle = art.Sized("mask_circle", {300, 300});
    Image& plateImage = UiPicture(plate, circle, palette::kListWell, {});
    dark.frames.push_back({plateImage.SelfRef<ui::Graphic>(), palette::kListWell, dark_palette::kWell});
    RectTransform& emoji = UiFill(plate.gameObject(), "Emoji", 30);
    ui::Text& emojiText = UiText(emoji, "", {170, Color::White(), TextAnchor::MiddleCenter});
    emojiText.SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    RectTransform& picture = UiFill(plate.gameObject(), "Image", 30);
    Image& pictureImage = UiPicture(picture, {}, Color::White(), {});
    picture.gameObject().SetActive(false);
    RectTransform& loading = UiBox(plate.gameObject(), "Loading", {0.5f, 0.5f}, {0, 0}, {90, 90});
    UiPicture(loading, art.Sized("particle_dot", {90, 90}), palette::kMuted, {});
    loading.gameObject().SetActive(false);
    RectTransform& nameBox = UiNode(body, "Name", {0, 1}, {1, 1}, {0, -420}, {0, -330});
    ui::Text& nameText = UiText(nameBox, "", {60, palette::kInk, TextAnchor::MiddleCenter, true});
    dark.texts.push_back({nameText.SelfRef<ui::Graphic>(), palette::kInk, dark_palette::kInk});

    // The rows reach 20 units past the body on each side, which makes the list wider than the name
    // above it.
    RectTransform& rows = UiNode(body, "Rows", {0, 0}, {1, 1}, {-20, 0}, {20, -440});
    RecyclingListView& list = BuildRecyclingRows(rows, palette::kListWell);
    if (auto* well = rows.GetComponent<Image>())
        dark.frames.push_back({well->SelfRef<ui::Graphic>(), palette::kListWell, dark_palette::kWell});
    popup._contentHolder = list.SelfRef<RecyclingListView>();
    popup._itemTemplate = [rowArt = LoadRowArt(art, texts)](GameObject& content) -> RecipeItem& {
        return BuildRecipeRow(content, rowArt);
    };
    popup._nativeAds = [](GameObject& content) -> NativeAdCell& { return BuildNativeCell(content); };
    popup._rowHeight = 250;
    // Must agree with what BuildNativeCell puts into the cell: the slots' own height for an ad, or
    // 36 for the rule. It is read once, here, so native ads have to be installed before the popup
    // is built to get their height.
    popup._nativeHeight = NativeAdSlots::Installed() ? NativeAdSlots::Installed()->ListCellHeight() : 36;
    popup.loadingIcon = loading.gameObject().ref();
    popup.detailImage = pictureImage.SelfRef<Image>();
    popup.detailEmoji = emojiText.SelfRef<ui::Text>();
    popup.emojiNameText = nameText.SelfRef<ui::Text>();

    Ref<RecipePopup> ref = popup.SelfRef<RecipePopup>();
    // Belongs to the panel and not to the body, so its offset counts from the panel's corner.
    ui::Button& close = IconButton(frame.panel->gameObject(), "Close", art, "icon_close", {1, 1}, {-30, -40},
                                   96, palette::kField);
    PaintPlate(close, dark);
    close.onClick.Add([ref] {
        if (RecipePopup* p = ref.get())
            p->ClosePopup();
    });
    return popup;
}

}  // namespace

// The library comes first and the recipe popup and sort menu after it, under the same canvas. The
// result holds plain pointers into that tree and owns nothing.
LibraryScreen BuildLibraryScreen(GameObject& canvas, UiArt& art, DarkModeController& dark,
                                 Localization* texts) {
    LibraryScreen out;
    PopupFrame frame = BuildPopupFrame(canvas, "Library", art, {1000, 1580}, "Library");
    // Clear of the tab bar above it.
    frame.panel->SetAnchoredPosition({0, -30});
    Keyed(*frame.title, kLibraryTitleKey, texts);
    PaintPanel(frame, dark);
    LibraryPopupUpdate& library = frame.root->AddComponent<LibraryPopupUpdate>();
    library.canvas = frame.group->SelfRef<ui::CanvasGroup>();
    library.popup = frame.panel->SelfRef<RectTransform>();
    library.popupName = "Popup_Library";
    GameObject& body = frame.body->gameObject();
    // Shared by the callbacks below. They outlive this function, so they must capture this Ref and
    // not the local reference.
    Ref<LibraryPopupUpdate> ref = library.SelfRef<LibraryPopupUpdate>();

    // The count, then the search field and the sort button.
    RectTransform& total = UiNode(body, "Total", {0, 1}, {1, 1}, {0, -64}, {0, 0});
    ui::Text& totalText = UiText(total, "", {40, palette::kMuted, TextAnchor::MiddleCenter, true});
    dark.texts.push_back({totalText.SelfRef<ui::Graphic>(), palette::kMuted, dark_palette::kMuted});
    RectTransform& field = UiNode(body, "Search", {0, 1}, {1, 1}, {0, -184}, {-130, -80});
    Image& fieldImage = UiPicture(field, art.Sized("search_field", {96, 96}), palette::kField,
                                  {.type = Image::Type::Sliced, .raycast = true});
    dark.frames.push_back({fieldImage.SelfRef<ui::Graphic>(), palette::kField, dark_palette::kField});
    RectTransform& icon = UiBox(field.gameObject(), "Icon", {0, 0.5f}, {22, 0}, {50, 50}, {0, 0.5f});
    const ui::Sprite searchIcon = art.Sized("icon_search", {50, 50});
    UiPicture(icon, searchIcon, ArtColour(searchIcon, palette::kMuted), {});
    // Typed text and hint have the same box, so the hint stands where typing begins. The left
    // inset of 86 clears the search icon, which ends at 22 + 50 = 72.
    RectTransform& typed = UiNode(field.gameObject(), "Text", {0, 0}, {1, 1}, {86, 8}, {-84, -8});
    ui::Text& typedText = UiText(typed, "", {36, palette::kBoardInk, TextAnchor::MiddleLeft});
    dark.texts.push_back({typedText.SelfRef<ui::Graphic>(), palette::kBoardInk, dark_palette::kInk});
    RectTransform& hint = UiNode(field.gameObject(), "Placeholder", {0, 0}, {1, 1}, {86, 8}, {-84, -8});
    ui::Text& hintText = UiText(hint, "Search the library", {36, palette::kMuted, TextAnchor::MiddleLeft});
    Keyed(hintText, kLibrarySearchHintKey, texts);
    RectTransform& caret = UiBox(field.gameObject(), "Caret", {0, 0.5f}, {90, 0}, {4, 48}, {0, 0.5f});
    Image& caretImage = UiPicture(caret, {}, palette::kBoardInk, {});
    caret.gameObject().SetActive(false);
    // Added after the text, hint and caret, because it needs references to all three.
    ui::InputField& input = field.gameObject().AddComponent<ui::InputField>();
    input.targetGraphic = fieldImage.SelfRef<ui::Graphic>();
    input.textComponent = typedText.SelfRef<ui::Text>();
    input.placeholder = hintText.SelfRef<ui::Graphic>();
    input.caret = caretImage.SelfRef<ui::Graphic>();
    input.characterLimit = 40;
    // Its plate is clear and is deliberately not given to PaintPlate, which would register a solid
    // dark colour for it.
    ui::Button& closeSearch =
        IconButton(field.gameObject(), "Close", art, "icon_close", {1, 0.5f}, {-14, 0}, 72, Color::Clear());
    // Search shows this button and CloseSearch hides it again.
    closeSearch.gameObject().SetActive(false);
    ui::Button& sort = IconButton(body, "Sort", art, "icon_sort", {1, 1}, {0, -80}, 104, palette::kField);
    PaintPlate(sort, dark);

    RectTransform& rows = UiNode(body, "Rows", {0, 0}, {1, 1}, {-20, 0}, {20, -204});
    RecyclingListView& list = BuildRecyclingRows(rows, palette::kListWell);
    if (auto* well = rows.GetComponent<Image>())
        dark.frames.push_back({well->SelfRef<ui::Graphic>(), palette::kListWell, dark_palette::kWell});
    RectTransform& notFound = UiNode(body, "NotFound", {0, 0}, {1, 1}, {40, 0}, {-40, -300});
    ui::Text& notFoundText =
        UiText(notFound, "No element found", {42, palette::kMuted, TextAnchor::MiddleCenter, true});
    dark.texts.push_back({notFoundText.SelfRef<ui::Graphic>(), palette::kMuted, dark_palette::kMuted});
    Keyed(notFoundText, kLibraryNotFoundKey, texts);
    notFound.gameObject().SetActive(false);

    library._recyclableScrollRect = list.SelfRef<RecyclingListView>();
    library._itemTemplate = [rowArt = LoadRowArt(art, texts)](GameObject& content) -> NewLibraryItem& {
        return BuildLibraryRow(content, rowArt);
    };
    // With the insets of 18 and 10 set on each tile, a row of 300 leaves cards 272 high.
    library._rowHeight = 300;
    library._closeSearchBtn = closeSearch.gameObject().ref();
    library._notFoundText = notFound.gameObject().ref();
    library._totalText = totalText.SelfRef<ui::Text>();
    library._searchField = input.SelfRef<ui::InputField>();

    Ref<ui::InputField> inputRef = input.SelfRef<ui::InputField>();
    // Runs on each change of the text. Deleting the last character ends the search too, since
    // Search passes an empty keyword on to CloseSearch.
    input.onValueChanged.Add([ref](const std::string& text) {
        if (LibraryPopupUpdate* l = ref.get())
            l->Search(text);
    });
    // The field is cleared silently. With a notification, Search would already call CloseSearch,
    // and the list would be sorted and reloaded twice.
    closeSearch.onClick.Add([ref, inputRef] {
        if (ui::InputField* f = inputRef.get()) {
            f->SetTextWithoutNotify("");
            f->DeactivateInputField();
        }
        if (LibraryPopupUpdate* l = ref.get())
            l->CloseSearch();
    });
    ui::Button& close = IconButton(frame.panel->gameObject(), "Close", art, "icon_close", {1, 1}, {-30, -40},
                                   96, palette::kField);
    PaintPlate(close, dark);
    // OnClickX also asks for an ad and plays the click sound; the recipe popup's cross closes
    // directly.
    close.onClick.Add([ref] {
        if (LibraryPopupUpdate* l = ref.get())
            l->OnClickX();
    });

    // The library reaches the recipe popup through this Ref alone; while it is empty, a tap on a
    // tile opens nothing.
    out.recipe = &BuildRecipePopup(canvas, art, dark, texts);
    library._recipePopup = out.recipe->SelfRef<RecipePopup>();
    out.sortMenu = &BuildSortMenu(canvas, "LibrarySort", art, dark, texts);
    out.sortMenu->_UISort = library.SelfRef<Component>();
    Ref<PopupSort> menuRef = out.sortMenu->SelfRef<PopupSort>();
    // The menu stays shut during a search, because SortByTime and SortByName both return at once
    // then and a choice would have no effect.
    sort.onClick.Add([ref, menuRef] {
        LibraryPopupUpdate* l = ref.get();
        PopupSort* m = menuRef.get();
        if (l && m && !l->isSearching())
            m->OpenPopup();
    });
    out.library = &library;
    out.search = &input;
    out.sortButton = &sort;
    return out;
}

}  // namespace el
