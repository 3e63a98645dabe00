/*
 * Builds the explore pages in code under one canvas: their objects, layout, pictures, texts and
 * click bindings. BuildExploreShops loads the catalogue once, makes the opening button and a
 * full-size layer, then has one builder per page fill that layer and returns pointers to the
 * results. The scrolling shop and the card draw get a factory that makes their cards later, while
 * the paged shop gets its theme pages at once. Art and localization are both optional: without art
 * plain colours are painted, and without a library the labels written here stay. The factories and
 * components keep raw pointers to the art and the library, so both must outlive the pages.
 */
#include "explore/shop_builders.h"

#include <memory>
#include <string>

#include "crafting/board/game_controller.h"
#include "explore/explore_mode.h"
#include "explore/explore_shops.h"
#include "explore/theme_picture.h"
#include "platform/core/game_object.h"
#include "platform/ui/animation_curve.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/masks.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/localization_text.h"
#include "shell/widgets/zk_scroll_snap_behaviour.h"

namespace el {
namespace {

using ui::Color;
using ui::Vector2;

constexpr Color kCardInk = Color::Hex(0x2B3150);
constexpr Color kTick = Color::Hex(0x34C46A);

// White leaves a real picture in its own colours; without a valid sprite the image is a bare
// shape, so it needs the plain colour to be visible.
Color ArtOr(const ui::Sprite& sprite, Color plain) {
    return sprite.valid() ? Color::White() : plain;
}

// Returns null without a library, and the text then keeps the label it was built with. The library
// is set before the key goes in, so it is already there if InstallKey looks the key up.
LocalizationText* Keyed(ui::Text& text, Localization* texts, std::string key) {
    if (texts == nullptr)
        return nullptr;
    LocalizationText& keyed = text.gameObject().AddComponent<LocalizationText>();
    keyed.library = texts;
    keyed.InstallKey(std::move(key));
    return &keyed;
}

// For texts whose content depends on the theme: the key is chosen later through KeyedText::Show.
// Without a library `key` stays an empty ref, the case Show takes its fallback for.
KeyedText KeyedView(ui::Text& text, Localization* texts) {
    KeyedText keyed;
    keyed.text = text.SelfRef<ui::Text>();
    if (LocalizationText* key = Keyed(text, texts, ""))
        keyed.key = key->SelfRef<LocalizationText>();
    return keyed;
}

// Looks the label up by its object name, so it depends on the button's text child being called
// "Label". The result can be null and callers check it.
ui::Text* LabelOf(ui::Button& button) {
    GameObject* label = button.gameObject().Find("Label");
    return label ? label->GetComponent<ui::Text>() : nullptr;
}

// A pill button with its label keyed, and an icon at its left when given.
ui::Button& Pill(GameObject& parent, std::string name, UiArt& art, Vector2 anchor, Vector2 position,
                 Vector2 size, std::string_view face, std::string label, Localization* texts, std::string key,
                 std::string_view icon = {}, int fontSize = 42) {
    // The anchor doubles as the pivot, so `position` is the offset between matching corners.
    // Anchor {1, 0} with {-22, 22} puts the button's bottom right corner 22 in from the parent's
    // right and bottom edges.
    ui::RectTransform& box = UiBox(parent, std::move(name), anchor, position, size, anchor);
    ui::Button& button = UiButton(box, art, face, std::move(label), fontSize);
    // An empty key leaves the label as plain text with no LocalizationText on it, which suits a
    // label that code writes itself, such as a price.
    if (ui::Text* text = LabelOf(button); text && !key.empty())
        Keyed(*text, texts, std::move(key));
    // Sizes follow the button's height. At 124 high the icon is 68.2 in size and placed at x =
    // 68.2, and the label's left edge moves to 117.8 so that the text keeps clear of it.
    if (!icon.empty()) {
        if (GameObject* text = box.gameObject().Find("Label"))
            ui::RectOf(*text).SetOffsetMin({size.y * 0.95f, 8});
        UiIcon(box.gameObject(), "Icon", art, icon, {0, 0.5f}, {size.y * 0.55f, 2}, size.y * 0.55f,
               palette::kWhite);
    }
    return button;
}

// T is deduced from both the target and the method, so the two must name the same class; a method
// inherited from a base needs the target cast to that base.
template <class T>
void Bind(ui::Button& button, T& target, void (T::*act)()) {
    // The listener holds a ref, not the reference itself, and tests it on each click, so a button
    // that outlives its target does nothing.
    button.onClick.Add([ref = target.template SelfRef<T>(), act] {
        if (T* t = ref.get())
            (t->*act)();
    });
}

// The "warning" shake of a button that asks for more coins than the player has.
ui::Animator& WarningShake(GameObject& object) {
    auto clip = std::make_shared<ui::AnimationClip>("Warning");
    // The first and last keys are both 0, so the button stands straight again after the shake. The
    // empty path puts the curve on the animator's own object.
    clip->AddCurve("", ui::AnimatedProperty::Rotation,
                   ui::AnimationCurve({{0, 0}, {0.06f, 8}, {0.14f, -8}, {0.22f, 6}, {0.3f, -4}, {0.4f, 0}}));
    ui::Animator& animator = object.AddComponent<ui::Animator>();
    animator.AddState("Idle");
    animator.AddState("Warning", clip);
    animator.SetDefaultState("Idle");
    // This transition names no source state and may re-enter its own, so a second warning during a
    // shake starts the shake again. The way back to Idle waits for the exit time and has no
    // condition.
    animator.AddTransition({.to = "Warning",
                            .conditions = {{.parameter = explore_shop::kWarning}},
                            .canTransitionToSelf = true});
    animator.AddTransition({.from = "Warning", .to = "Idle", .hasExitTime = true, .exitTime = 1});
    return animator;
}

// The claimable milestone's wobble.
ui::Animator& ClaimableWobble(GameObject& object) {
    auto clip = std::make_shared<ui::AnimationClip>("Claimable", true);
    // Both curves end at 1.2 with the value they start from, so the loop has no jump. Scale is
    // back at 1 by 0.7 and rotation at 0 by 0.5, which leaves a short rest before the next wobble.
    clip->AddCurve("", ui::AnimatedProperty::Scale,
                   ui::AnimationCurve({{0, 1}, {0.35f, 1.12f}, {0.7f, 1}, {1.2f, 1}}));
    clip->AddCurve("", ui::AnimatedProperty::Rotation,
                   ui::AnimationCurve({{0, 0}, {0.15f, 7}, {0.35f, -7}, {0.5f, 0}, {1.2f, 0}}));
    ui::Animator& animator = object.AddComponent<ui::Animator>();
    animator.AddState("Claimable", clip);
    animator.SetDefaultState("Claimable");
    // The only state is the wobble itself, so the animator is built switched off; a milestone
    // stands still until its animator is enabled.
    animator.SetEnabled(false);
    return animator;
}

// Builds the framed popup and hands its parts back through `frame`: callers put their content in
// `frame.body` and the close button on `frame.panel`. With an empty titleKey the title gets no
// LocalizationText, which leaves the caller free to attach its own with KeyedView.
template <class P>
P& Page(GameObject& layer, std::string name, UiArt& art, Vector2 size, std::string title, Localization* texts,
        std::string titleKey, PopupFrame& frame) {
    P& page = BuildFramedPopup<P>(layer, name, art, size, std::move(title), frame);
    if (!titleKey.empty())
        Keyed(*frame.title, texts, std::move(titleKey));
    return page;
}

// A theme's picture, or its emoji on a rounded plate in the theme's colour; the theme is shown later.
struct Thumbnail {
    // Plain pointers for the caller to turn into refs while wiring its component; the objects
    // belong to the scene.
    ui::Image* plate;
    ui::Text* icon;
    ThemePictureView* view;
};
Thumbnail ThemeThumbnail(GameObject& parent, UiArt& art, Vector2 anchor, Vector2 position, float size,
                         Vector2 pivot = {0.5f, 0.5f}) {
    ui::RectTransform& box = UiBox(parent, "Thumbnail", anchor, position, {size, size}, pivot);
    ui::Sprite rounded = art.Sized("mask_rounded", {size, size});
    ui::Image& plate =
        UiPicture(box, rounded, Color::White(), {.type = ui::Image::Type::Sliced, .borderScale = 0.8f});
    // The emoji scales with the plate: at size 190 the inset is 30.4 and the font 95, at size 300
    // they are 48 and 150.
    ui::Text& icon = UiText(UiFill(box.gameObject(), "Icon", size * 0.16f), "",
                            {static_cast<int>(size * 0.5f), Color::White(), ui::TextAnchor::MiddleCenter});
    // An emoji glyph can be wider than the inset box; overflow keeps it on one line.
    icon.SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    ThemePictureView& view = box.gameObject().AddComponent<ThemePictureView>();
    // The view keeps this pointer after the builder returns. The plain UiArt objects made in this
    // code are locals without textures, so they must be stored as null here, or the view would
    // point at a dead object.
    view.art = art.textures() ? &art : nullptr;
    view.plate = plate.SelfRef<ui::Image>();
    view.emoji = icon.SelfRef<ui::Text>();
    view.fallbackPlate = rounded;
    return {&plate, &icon, &view};
}

// A vertical scroll view over `area`: the cards go into the returned content, which the caller
// sizes.
ui::RectTransform& VerticalScroll(ui::RectTransform& area) {
    area.gameObject().AddComponent<ui::Image>().SetColor({0, 0, 0, 0});  // takes the drag
    // Clips the cards that are scrolled beyond the area.
    area.gameObject().AddComponent<ui::RectMask2D>();
    ui::RectTransform& content = ui::CreateUiObject(area.gameObject(), "Content");
    // Stretched across the top edge with the pivot at the top: the content takes the area's width
    // and grows downwards, and the y of its size delta is its whole height. The caller must set
    // that height, since nothing measures the cards.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    ui::ScrollRect& scroll = area.gameObject().AddComponent<ui::ScrollRect>();
    scroll.content = content.SelfRef<ui::RectTransform>();
    scroll.horizontal = false;
    scroll.vertical = true;
    return content;
}

// --- the theme shop

constexpr float kCardHeight = 250;
// One card takes 250 + 22 = 272 of the list. ThemeCard places the cards by this sum and
// BuildExploreShops sizes the scroll content with it, so both must keep using these constants.
constexpr float kCardGap = 22;

// Builds an empty card: `index` decides only its name and its place, and the theme arrives later
// through ShopExploreItemNew::Init. Card 0 has its top at -8, card 1 at -280, card 2 at -552.
ShopExploreItemNew& ThemeCard(GameObject& holder, std::size_t index, UiArt& art, Localization* texts) {
    const float width = 800;
    ui::RectTransform& box = UiBox(holder, "Card" + std::to_string(index + 1), {0.5f, 1},
                                   {0, -static_cast<float>(index) * (kCardHeight + kCardGap) - 8},
                                   {width, kCardHeight}, {0.5f, 1});
    GameObject& card = box.gameObject();
    ui::Image& frame = UiPicture(box, art.Sized("panel", {96, 96}), Color::White(),
                                 {.type = ui::Image::Type::Sliced, .borderScale = 0.9f});
    // The inner panel is 10 smaller on every side and slightly see-through, so a colour given to
    // `_frame` shows as a rim and tints the card faintly.
    ui::RectTransform& inner = UiFill(card, "Inner", 10);
    UiPicture(inner, art.Sized("panel", {96, 96}), Color::White().WithAlpha(0.82f),
              {.type = ui::Image::Type::Sliced, .borderScale = 0.8f});
    Thumbnail thumb = ThemeThumbnail(card, art, {0, 0.5f}, {28, 0}, 190, {0, 0.5f});
    ui::Text& title = UiText(UiNode(card, "Title", {0, 1}, {1, 1}, {240, -78}, {-24, -20}), "",
                             {46, kCardInk, ui::TextAnchor::MiddleLeft, true});
    ui::Text& description = UiText(UiNode(card, "Description", {0, 1}, {1, 1}, {240, -150}, {-24, -80}), "",
                                   {28, palette::kSoftInk, ui::TextAnchor::UpperLeft});
    // Translations differ in length; the text may shrink from 28 to 20 to fit its 70 high box.
    description.SetResizeTextForBestFit(true);
    description.resizeTextMinSize = 20;
    description.resizeTextMaxSize = 28;

    // The theme's progress under the texts.
    ui::RectTransform& track = UiNode(card, "Progress", {0, 0}, {1, 0}, {240, 40}, {-360, 76});
    // On the 800 wide card the track runs from x = 240 to 440 and the count from 448 to 550, just
    // short of the buttons, which begin at 558. Widening one of them means moving the others.
    UiPicture(track, art.Sliced("bar_track"), ArtOr(art.Sliced("bar_track"), palette::kField),
              {.type = ui::Image::Type::Sliced});
    // The fill has no sprite and is cut from the left by its fill amount, which is left to
    // ExploreProgressCounter along with the count's text.
    ui::Image& fill = UiImage(UiFill(track.gameObject(), "Fill", 4), {}, kTick, ui::Image::Type::Filled);
    fill.raycastTarget = false;
    fill.fillMethod = ui::Image::FillMethod::Horizontal;
    fill.fillOrigin = ui::Image::Left;
    ui::Text& count = UiText(UiNode(card, "Count", {1, 0}, {1, 0}, {-352, 30}, {-250, 86}), "0/0",
                             {28, palette::kSoftInk, ui::TextAnchor::MiddleLeft, true});
    ExploreProgressCounter& progress = card.AddComponent<ExploreProgressCounter>();
    progress._fillBar = fill.SelfRef<ui::Image>();
    progress._countText = count.SelfRef<ui::Text>();

    ShopExploreItemNew& item = card.AddComponent<ShopExploreItemNew>();
    // Play and Unlock occupy the same rectangle and both are built visible. One has to be hidden
    // when the card is set to locked or unlocked, or they cover each other.
    ui::Button& play = Pill(card, "Play", art, {1, 0}, {-22, 22}, {220, 84}, "button_green", "Play", texts,
                            "Explore.Shop.Play", {}, 40);
    ui::Button& lock = Pill(card, "Unlock", art, {1, 0}, {-22, 22}, {220, 84}, "button_orange", "Unlock",
                            texts, "Explore.Shop.Unlock", "icon_lock", 30);
    Bind(play, item, &ShopExploreItemNew::Play);
    Bind(lock, item, &ShopExploreItemNew::Unlock);
    item._frame = frame.SelfRef<ui::Image>();
    item._thumnail = thumb.plate->SelfRef<ui::Image>();
    item._thumbnailIcon = thumb.icon->SelfRef<ui::Text>();
    item._picture = thumb.view->SelfRef<ThemePictureView>();
    item._titleText = KeyedView(title, texts);
    item._descriptionText = KeyedView(description, texts);
    item._progress = progress.SelfRef<ExploreProgressCounter>();
    item._playButton = play.SelfRef<ui::Button>();
    item._lockButton = lock.SelfRef<ui::Button>();
    return item;
}

// `count` is the number of owned themes the milestone stands for, `icon` the art name of its
// reward picture, and `plain` the colour passed along for that picture.
struct Milestone {
    int count;
    const char* icon;
    Color plain;
};
// The first three counts are the quarter ends that ExploreUnlockReward::FillValue uses. Changing
// one here without the other moves the milestone off its quarter.
constexpr Milestone kMilestones[] = {{1, "icon_coin", palette::kCoin},
                                     {3, "icon_ticket", Color::Hex(0x5B8CFF)},
                                     {7, "icon_gift", Color::Hex(0xFF7A9A)},
                                     {13, "icon_star", palette::kShine}};

// Builds the bar and wires ExploreUnlockReward to it. `themes` is the catalogue's length and sets
// where the bar is full. Without a board the controller ref stays empty.
ExploreUnlockReward& MilestoneBar(GameObject& body, UiArt& art, const ExploreShopInputs& in, int themes) {
    ui::RectTransform& box = UiBox(body, "Milestones", {0.5f, 1}, {0, 0}, {848, 250}, {0.5f, 1});
    UiPicture(box, art.Sized("panel", {96, 96}), palette::kListWell, {.type = ui::Image::Type::Sliced});
    GameObject& bar = box.gameObject();
    ui::Text& label = UiText(UiNode(bar, "Label", {0, 1}, {1, 1}, {30, -70}, {-200, -14}), "Themes owned",
                             {36, palette::kInk, ui::TextAnchor::MiddleLeft, true});
    Keyed(label, in.localization, "Explore.Shop.Owned");
    ui::RectTransform& totalBox = UiBox(bar, "Total", {1, 1}, {-30, -14}, {170, 56}, {1, 1});
    ui::Text& total = UiText(totalBox, "0", {44, palette::kInk, ui::TextAnchor::MiddleRight, true});
    ui::RectTransform& sliderBox = UiNode(bar, "Slider", {0, 0}, {1, 0}, {40, 92}, {-70, 124});
    ui::Slider& slider = UiProgressBar(sliderBox, art);
    ExploreUnlockReward& reward = bar.AddComponent<ExploreUnlockReward>();
    reward._themeCount = themes;
    reward._progressSlider = slider.SelfRef<ui::Slider>();
    reward._totalCountText = total.SelfRef<ui::Text>();
    reward._controller = in.board ? in.board->SelfRef<GameController>() : Ref<GameController>();
    reward.notify = in.notify;
    // Each milestone stands over the end of its quarter of the bar.
    const float barWidth = 848 - 40 - 70;
    for (const Milestone& m : kMilestones) {
        // Using FillValue for the place keeps milestones in step with the slider. With 13 themes
        // the counts 1, 3, 7 and 13 give 0.25, 0.5, 0.75 and 1, so x is 224.5, 409, 593.5 and 778.
        // The minimum of 8 keeps a last quarter beyond 7 when the catalogue is short; 13 is then
        // held at 1, the bar's end.
        const float x = 40 + barWidth * ExploreUnlockReward::FillValue(m.count, std::max(themes, 8));
        // The y of 108 is the middle of the slider, which spans 92 to 124.
        ui::RectTransform& itemBox =
            UiBox(bar, "Milestone" + std::to_string(m.count), {0, 0}, {x, 108}, {108, 108});
        GameObject& item = itemBox.gameObject();
        ui::RectTransform& shineBox = UiBox(item, "Shine", {0.5f, 0.5f}, {0, 0}, {150, 150});
        ui::Sprite shine = art.Sized("shine", {150, 150});
        UiPicture(shineBox, shine, ArtOr(shine, palette::kShine.WithAlpha(0.6f)), {});
        // The round plate is on the item itself and takes the pointer for the button; it is also
        // the button's target graphic.
        ui::Image& plate =
            UiPicture(itemBox, art.Sized("mask_circle", {108, 108}), Color::White(), {.raycast = true});
        ui::Button& button = item.AddComponent<ui::Button>();
        button.targetGraphic = plate.SelfRef<ui::Graphic>();
        ui::Image& icon = UiIcon(item, "Reward", art, m.icon, {0.5f, 0.5f}, {0, 0}, 70, m.plain);
        ui::Text& count =
            UiText(UiBox(item, "Count", {0.5f, 0}, {0, -30}, {100, 40}), std::to_string(m.count),
                   {30, palette::kInk, ui::TextAnchor::MiddleCenter, true});
        (void)count;
        ui::RectTransform& tickBox = UiBox(item, "Tick", {1, 1}, {6, 6}, {52, 52}, {1, 1});
        ui::Sprite tick = art.Sized("icon_check", {52, 52});
        UiPicture(tickBox, tick, ArtOr(tick, kTick), {});
        ExploreUnlockRewardItem& milestone = item.AddComponent<ExploreUnlockRewardItem>();
        // The printed number and the threshold both come from `m.count`, so they cannot drift
        // apart.
        milestone.totalCount = m.count;
        milestone.rewardIcon = icon.SelfRef<ui::Image>();
        milestone._animator = ClaimableWobble(item).SelfRef<ui::Animator>();
        milestone._tickIcon = tickBox.gameObject().ref();
        milestone._shineImage = shineBox.gameObject().ref();
        Bind(button, milestone, &ExploreUnlockRewardItem::OnClaim);
        reward._items.push_back(milestone.SelfRef<ExploreUnlockRewardItem>());
        // Hidden at first to match the item's initial Lock state. The refs were taken above, so
        // the item can show them later.
        tickBox.gameObject().SetActive(false);
        shineBox.gameObject().SetActive(false);
    }
    return reward;
}

// One popup serves every theme: picture, title, description and price are built blank or with a
// placeholder, and OrderTheme supplies the theme.
PopupBuyExploreTheme& BuyPopup(GameObject& layer, UiArt& art, Localization* texts) {
    PopupFrame f;
    PopupBuyExploreTheme& buy =
        Page<PopupBuyExploreTheme>(layer, "BuyExploreTheme", art, {840, 1060}, "", texts, "", f);
    // Filled in by UiCloseCorner. It may stay null, in which case `_closeIcon` below is an empty
    // ref.
    ui::Image* closeGlyph = nullptr;
    ui::Button& close = UiCloseCorner(*f.panel, art, &closeGlyph);
    // ClosePopup is a member of PopupBase, so the target is cast for Bind's two deductions of T to
    // agree. The call is still virtual.
    Bind(close, static_cast<PopupBase&>(buy), &PopupBase::ClosePopup);
    GameObject& body = f.body->gameObject();
    ui::RectTransform& frameBox = UiBox(body, "Frame", {0.5f, 1}, {0, -6}, {340, 340}, {0.5f, 1});
    ui::Image& frame = UiPicture(frameBox, art.Sized("mask_rounded", {340, 340}), Color::White(),
                                 {.type = ui::Image::Type::Sliced, .borderScale = 0.9f});
    Thumbnail thumb = ThemeThumbnail(frameBox.gameObject(), art, {0.5f, 0.5f}, {0, 0}, 300);
    ui::Text& description = UiText(UiBox(body, "Description", {0.5f, 1}, {0, -370}, {700, 150}, {0.5f, 1}),
                                   "", {36, palette::kSoftInk, ui::TextAnchor::MiddleCenter});
    description.SetResizeTextForBestFit(true);
    description.resizeTextMinSize = 24;
    description.resizeTextMaxSize = 36;
    ui::Button& coin = Pill(body, "BuyCoin", art, {0.5f, 0}, {0, 150}, {600, 124}, "button_green", "0", texts,
                            "", "icon_coin", 52);
    ui::Button& ad = Pill(body, "BuyAds", art, {0.5f, 0}, {0, 6}, {600, 116}, "button_blue",
                          "Free with an ad", texts, "Explore.Shop.WatchAd", "icon_video", 38);
    Bind(coin, buy, &PopupBuyExploreTheme::BuyWithCoin);
    Bind(ad, buy, &PopupBuyExploreTheme::BuyWithAds);
    buy._thumnail = thumb.plate->SelfRef<ui::Image>();
    buy._thumbnailIcon = thumb.icon->SelfRef<ui::Text>();
    buy._picture = thumb.view->SelfRef<ThemePictureView>();
    buy._closeIcon = closeGlyph ? closeGlyph->SelfRef<ui::Image>() : Ref<ui::Image>();
    buy._frame = frame.SelfRef<ui::Image>();
    // The price is the coin button's own label, so writing `_priceText` changes the button; the
    // "0" is only there until then.
    buy._priceText = LabelOf(coin) ? LabelOf(coin)->SelfRef<ui::Text>() : Ref<ui::Text>();
    buy._titleText = KeyedView(*f.title, texts);
    buy._descriptionText = KeyedView(description, texts);
    // The animator sits on the coin button, so only that button shakes, not the whole popup.
    buy._coinAlert = WarningShake(coin.gameObject()).SelfRef<ui::Animator>();
    return buy;
}

// --- the element card draw

ExplorePopup& CardDraw(GameObject& layer, UiArt& art, Localization* texts, GameController* board) {
    // Builds the frame, the empty grid and the two draw buttons. The cards themselves come from
    // `makeItem`, which the popup calls when it needs them.
    PopupFrame f;
    ExplorePopup& draw = Page<ExplorePopup>(layer, "ExploreCardDraw", art, {960, 1560}, "Card draw", texts,
                                            "Explore.Draw.Title", f);
    ui::Button& close = UiCloseCorner(*f.panel, art);
    Bind(close, draw, &ExplorePopup::OnClickX);
    GameObject& body = f.body->gameObject();
    ui::Text& intro =
        UiText(UiBox(body, "Intro", {0.5f, 1}, {0, 0}, {840, 80}, {0.5f, 1}),
               "Flip a card: its element is yours!", {38, palette::kSoftInk, ui::TextAnchor::MiddleCenter});
    Keyed(intro, texts, "Explore.Draw.Intro");
    // The grid holds 6 columns of 140 and 4 rows of 196, that is 840 by 784 and 24 cards, the
    // default of `_maxItem`. A 25th card would start a fifth row below the grid.
    ui::RectTransform& grid = UiBox(body, "Grid", {0.5f, 1}, {0, -96}, {840, 4 * 196.0f}, {0.5f, 1});
    // Made before the cards, so it is an earlier sibling and they are drawn over it. It is also a
    // child of the card holder, so the holder's child count is not the number of cards.
    ui::RectTransform& shineBox = UiBox(grid.gameObject(), "Shine", {0.5f, 0.5f}, {0, 0}, {220, 220});
    ui::Sprite shine = art.Sized("shine", {220, 220});
    UiPicture(shineBox, shine, ArtOr(shine, palette::kShine.WithAlpha(0.7f)), {});
    shineBox.gameObject().SetActive(false);
    ui::Button& coin = Pill(body, "DrawCoin", art, {0.5f, 0}, {0, 146}, {600, 124}, "button_green", "1000",
                            texts, "", "icon_coin", 52);
    ui::Button& ad = Pill(body, "DrawAds", art, {0.5f, 0}, {0, 4}, {600, 116}, "button_blue",
                          "Draw with an ad", texts, "Explore.Draw.WatchAd", "icon_video", 38);
    Bind(coin, draw, &ExplorePopup::UnlockWithMoney);
    Bind(ad, draw, &ExplorePopup::UnlockWithAds);
    draw.controller = board ? board->SelfRef<GameController>() : Ref<GameController>();
    draw._priceText = LabelOf(coin) ? LabelOf(coin)->SelfRef<ui::Text>() : Ref<ui::Text>();
    draw._warningAnim = WarningShake(coin.gameObject()).SelfRef<ui::Animator>();
    draw._contentHolder = grid.SelfRef<ui::RectTransform>();
    draw._shineFX = shineBox.gameObject().ref();
    // The factory outlives this call, and `art` may be a local of BuildExploreShops. Only art with
    // textures is captured by pointer; otherwise each card is built with a plain UiArt of its own.
    UiArt* realArt = art.textures() ? &art : nullptr;
    draw.makeItem = [realArt](GameObject& holder, std::size_t i) -> ExploreElementItem& {
        UiArt plain(nullptr);
        UiArt* artRef = realArt ? realArt : &plain;
        // Cards fill row by row. Index 8 gives column 2 and row 1, so its top centre is at x =
        // 350, y = -204. A card is 128 by 176, which leaves gaps of 12 across and 20 down.
        const int column = static_cast<int>(i % 6);
        const int row = static_cast<int>(i / 6);
        UIElement& element =
            UiElementCard(holder, "Card" + std::to_string(i), *artRef, {0, 1},
                          {70 + column * 140.0f, -8 - row * 196.0f}, {128, 176}, {0.5f, 1},
                          [](GameObject& o) -> UIElement& { return o.AddComponent<ExploreElementItem>(); });
        // The cast holds because the function passed to UiElementCard adds an ExploreElementItem;
        // changing the type there means changing it here.
        auto& item = static_cast<ExploreElementItem&>(element);
        GameObject& card = item.gameObject();
        // The face: the emoji and the name; the back covers it until the card is turned.
        ui::RectTransform& face = UiFill(card, "Face");
        // Both parts move under one object so that `_frontCard` can switch them together. They are
        // found by name, and a part that is absent is skipped.
        for (const char* part : {"Emoji", "Name"})
            if (GameObject* p = card.Find(part))
                p->SetParent(&face.gameObject());
        // Created after the face, so it lies on top of it. The inset of 10 turns the 128 by 176
        // card into the 108 by 156 asked of the sprite.
        ui::RectTransform& back = UiFill(card, "Back", 10);
        ui::Image& backImage = UiPicture(back, artRef->Sized("mask_rounded", {108, 156}), Color::White(),
                                         {.type = ui::Image::Type::Sliced, .borderScale = 0.6f});
        ui::Text& mark = UiText(UiFill(back.gameObject(), "Mark", 10), "?",
                                {64, palette::kMuted, ui::TextAnchor::MiddleCenter, true});
        (void)mark;
        item._lockFrame = backImage.SelfRef<ui::Image>();
        item._frontCard = face.gameObject().ref();
        // A new card stays out of sight until the popup activates it, so a card without an element
        // is not shown.
        item.gameObject().SetActive(false);
        return item;
    };
    return draw;
}

// --- the paged theme shop

ShopExplore& PagedShop(GameObject& layer, UiArt& art, Localization* texts,
                       const ListExploreThemeData& themes) {
    // Unlike the scrolling shop, this one builds a page for each theme straight away, so `themes`
    // is needed only during the call.
    PopupFrame f;
    ShopExplore& shop =
        Page<ShopExplore>(layer, "ShopExplore", art, {960, 1600}, "Explore", texts, "Explore.Shop.Title", f);
    ui::Button& close = UiCloseCorner(*f.panel, art);
    Bind(close, shop, &ShopExplore::OnBtnXClick);
    GameObject& body = f.body->gameObject();
    ui::RectTransform& backdrop = UiFill(body, "ThemeBackground");
    ui::Image& themeImage =
        UiPicture(backdrop, art.Sized("panel", {96, 96}), Color::White(), {.type = ui::Image::Type::Sliced});
    ui::Text& title = UiText(UiBox(body, "ThemeTitle", {0.5f, 1}, {0, -20}, {760, 90}, {0.5f, 1}), "",
                             {60, kCardInk, ui::TextAnchor::MiddleCenter, true});

    // The pages in a row, one theme each, paged by the snap scroll.
    ui::RectTransform& view = UiNode(body, "Pages", {0, 0}, {1, 1}, {0, 0}, {0, -120});
    view.gameObject().AddComponent<ui::Image>().SetColor({0, 0, 0, 0});
    view.gameObject().AddComponent<ui::RectMask2D>();
    ui::RectTransform& content = ui::CreateUiObject(view.gameObject(), "Content");
    // The content hangs from the left edge at full height. Its width comes from the fitter, which
    // adds up the pages' preferred widths: 13 pages of 848 make 11024.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({0, 0});
    content.gameObject().AddComponent<ui::ContentSizeFitter>().horizontalFit =
        ui::ContentSizeFitter::FitMode::PreferredSize;
    auto& row = content.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    // Without this, spare width would be shared out among the pages and they would no longer match
    // the paging step.
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = true;
    const float pageWidth = 960 - 112;
    // One material is shared by the pages, so a change to it shows on every page that uses it. It
    // is only handed over here; the item decides when to apply it.
    auto grey = std::make_shared<ui::Material>();
    grey->name = "Grey";
    grey->greyscale = true;
    for (std::size_t i = 0; i < themes.allThemeData.size(); ++i) {
        const ExploreThemeData& data = themes.allThemeData[i];
        ui::RectTransform& page = ui::CreateUiObject(content.gameObject(), "Page" + std::to_string(i + 1));
        page.gameObject().AddComponent<ui::LayoutElement>().SetPreferredWidth(pageWidth);
        GameObject& p = page.gameObject();
        // A white rim keeps the picture apart from the background in the same colour.
        ui::RectTransform& rim = UiBox(p, "Rim", {0.5f, 1}, {0, -8}, {484, 484}, {0.5f, 1});
        UiPicture(rim, art.Sized("mask_rounded", {484, 484}), Color::White(),
                  {.type = ui::Image::Type::Sliced, .borderScale = 0.8f});
        // The picture is 460 wide and 12 lower than the 484 rim, which leaves 12 of white on each
        // side.
        Thumbnail thumb = ThemeThumbnail(p, art, {0.5f, 1}, {0, -20}, 460, {0.5f, 1});
        ui::RectTransform& require = UiBox(p, "Require", {0.5f, 0}, {0, 150}, {700, 200}, {0.5f, 0});
        UiPicture(require, art.Sized("panel", {96, 96}), palette::kField, {.type = ui::Image::Type::Sliced});
        UiIcon(require.gameObject(), "Lock", art, "icon_lock", {0.5f, 1}, {0, -20}, 70, palette::kMuted,
               {0.5f, 1});
        ui::Text& requireText =
            UiText(UiNode(require.gameObject(), "Text", {0, 0}, {1, 1}, {20, 10}, {-20, -96}), "",
                   {34, palette::kInk, ui::TextAnchor::MiddleCenter, true});
        ShopExploreItem& item = p.AddComponent<ShopExploreItem>();
        // The controls overlap on purpose: from the bottom, ads span 60 to 176, coin 200 to 324,
        // play 140 to 270 and the requirement box 150 to 350. Coin and ads fit together, but play
        // or the requirement must replace them, which is what ShopExploreItem::Show has its flags
        // for.
        ui::Button& coin = Pill(p, "BuyCoin", art, {0.5f, 0}, {0, 200}, {560, 124}, "button_green", "0",
                                texts, "", "icon_coin", 52);
        ui::Button& ad = Pill(p, "BuyAds", art, {0.5f, 0}, {0, 60}, {560, 116}, "button_blue",
                              "Free with an ad", texts, "Explore.Shop.WatchAd", "icon_video", 38);
        ui::Button& play = Pill(p, "Play", art, {0.5f, 0}, {0, 140}, {560, 130}, "button_green", "Play",
                                texts, "Explore.Shop.Play", {}, 56);
        // A copy, since the catalogue is a local of BuildExploreShops. The three buttons are not
        // bound here as on the other pages: the item has subscriptions of its own for them.
        item.data = data;
        item._thumbnail = thumb.plate->SelfRef<ui::Image>();
        item._thumbnailIcon = thumb.icon->SelfRef<ui::Text>();
        item._picture = thumb.view->SelfRef<ThemePictureView>();
        item._playBtn = play.SelfRef<ui::Button>();
        item._coinBtn = coin.SelfRef<ui::Button>();
        item._adsBtn = ad.SelfRef<ui::Button>();
        item._grayScaleMat = grey;
        item._unlockRequire = require.gameObject().ref();
        item._priceText = LabelOf(coin) ? LabelOf(coin)->SelfRef<ui::Text>() : Ref<ui::Text>();
        item._requireText = KeyedView(requireText, texts);
        item._warning = WarningShake(coin.gameObject()).SelfRef<ui::Animator>();
        shop._shopItems.push_back(item.SelfRef<ShopExploreItem>());
    }
    ui::ScrollRect& scroll = view.gameObject().AddComponent<ui::ScrollRect>();
    scroll.content = content.SelfRef<ui::RectTransform>();
    scroll.horizontal = true;
    scroll.vertical = false;
    // Added last, when the scroll rect on the same object and its pages are already in place.
    ZkScrollSnapBehaviour& pager = view.gameObject().AddComponent<ZkScrollSnapBehaviour>();
    shop._scroll = pager.SelfRef<ZkScrollSnapBehaviour>();
    shop._titleText = KeyedView(title, texts);
    shop._themeImage = themeImage.SelfRef<ui::Image>();
    return shop;
}

}  // namespace

// The returned pointers refer to objects owned by the scene under `canvas`; they must not be
// deleted, nor used after those objects are gone.
ExploreShops BuildExploreShops(GameObject& canvas, const ExploreShopInputs& in) {
    UiArt plainArt(nullptr);
    // `plainArt` ends with this function. Builders may use `art` freely while they run, but
    // whatever they leave behind must not keep its address unless it has textures.
    UiArt& art = in.art ? *in.art : plainArt;
    Localization* texts = in.localization;
    ExploreShops shops;
    // Read once and given to both shops and the milestone bar, so they agree on the catalogue. An
    // empty list still builds: no cards, no pages, and the bar laid out for 8.
    const ListExploreThemeData themes =
        ListExploreThemeData::Load(in.packageDir / ListExploreThemeData::kPackagePath);

    // The board's way in, at its top left.
    ui::RectTransform& openBox = UiBox(canvas, "ExploreButton", {0, 1}, {36, -176}, {96, 96}, {0, 1});
    ui::Image& openPlate = UiPicture(openBox, art.Sized("panel", {96, 96}), Color::White(),
                                     {.type = ui::Image::Type::Sliced, .raycast = true});
    ui::Button& open = openBox.gameObject().AddComponent<ui::Button>();
    open.targetGraphic = openPlate.SelfRef<ui::Graphic>();
    ui::Sprite openIcon = art.Sized("icon_explore", {64, 64});
    UiPicture(UiFill(openBox.gameObject(), "Icon", 19), openIcon, ArtOr(openIcon, palette::kMuted), {});
    // No click listener is added here; the button is handed to the caller to connect.
    shops.exploreButton = &open;

    // Created after the opening button, so the pages are drawn over it.
    GameObject& layer = ui::CreateUiObject(canvas, "ExplorePages").gameObject();
    ui::RectOf(layer).Stretch({0, 0}, {0, 0});

    // --- the theme shop
    PopupFrame f;
    ShopExploreNew& shop = Page<ShopExploreNew>(layer, "ShopExploreNew", art, {960, 1680}, "Explore", texts,
                                                "Explore.Shop.Title", f);
    ui::Button& close = UiCloseCorner(*f.panel, art);
    Bind(close, shop, &ShopExploreNew::OnBtnXClick);
    GameObject& body = f.body->gameObject();
    ExploreUnlockReward& milestones =
        MilestoneBar(body, art, in, static_cast<int>(themes.allThemeData.size()));
    // Starts 270 below the top of the body: the milestone bar's 250 and a gap of 20.
    ui::RectTransform& listArea = UiNode(body, "Themes", {0, 0}, {1, 1}, {0, 0}, {0, -270});
    ui::RectTransform& cards = VerticalScroll(listArea);
    // Matches ThemeCard's placing. For 13 themes the height is 3552, and the last card ends at 8 +
    // 12 * 272 + 250 = 3522, which leaves 30 free at the bottom.
    cards.SetSizeDelta({0, themes.allThemeData.size() * (kCardHeight + kCardGap) + 16});
    shop._themesData = themes;
    shop._contentHolder = cards.SelfRef<ui::RectTransform>();
    shop._unlockReward = milestones.SelfRef<ExploreUnlockReward>();
    // Captures the caller's pointer, not the address of `art`, because the factory runs after this
    // function has returned. Without art each call makes a plain UiArt that lives just long enough
    // to build the card.
    UiArt* realArt = in.art;
    shop.makeCard = [realArt, texts](GameObject& holder, std::size_t i) -> ShopExploreItemNew& {
        UiArt plain(nullptr);
        return ThemeCard(holder, i, realArt ? *realArt : plain, texts);
    };
    PopupBuyExploreTheme& buy = BuyPopup(layer, art, texts);
    shop._popupBuy = buy.SelfRef<PopupBuyExploreTheme>();
    shops.themeShop = &shop;
    shops.buy = &buy;
    shops.milestones = &milestones;

    // These two join the layer after the buy popup and would lie over it, so the popup is moved to
    // the end once they exist.
    shops.cardDraw = &CardDraw(layer, art, texts, in.board);
    shops.pagedShop = &PagedShop(layer, art, texts, themes);
    // The buy popup opens over the theme shop.
    buy.gameObject().SetAsLastSibling();
    shops.layer = &layer;
    return shops;
}

}  // namespace el
