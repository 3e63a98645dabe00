/*
 * Builds the home screen's tab bar with its Settings and Shop pages, the reward popup and the
 * tutorial hand, all from code. Small helpers make one piece each (a pill button, a switch row, a
 * tab, a framed page), and BuildHomeTabs places them on the canvas and stores references to them
 * in the page, menu and tutorial components. Button taps then run methods of those components, and
 * a page that closes reports back to MenuTab so the tab highlight is cleared. Localization and
 * dark mode are optional: texts get a key component and graphics are registered with their dark
 * colour as they are created. Creation order matters, because the bar and the hand must lie over
 * the pages.
 */
#include "home/tabs/tab_builders.h"

#include <string>

#include "crafting/board/game_controller.h"
#include "crafting/list/game_gui.h"
#include "home/counters/balance_counters.h"
#include "home/dark_mode_controller.h"
#include "home/shop/shop_daily.h"
#include "home/tabs/menu_tab.h"
#include "home/tutorial/home_tutorial.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/icon_resize.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

using ui::Color;
using ui::Vector2;

// The tab and switch colours are copied into each TabBarButton and SettingBtn below, replacing the
// defaults declared in those classes.
constexpr Color kTabNormal = Color::Hex(0x8A90A8);
constexpr Color kTabHighlight = Color::Hex(0x5B5BF0);
constexpr Color kSwitchOn = Color::Hex(0x34C46A);
constexpr Color kSwitchOff = Color::Hex(0xC5C8D8);
constexpr Color kDot = Color::Hex(0xE5484D);

// The builder's English stays without a library, or for a key no sheet has.
ui::Text& Keyed(ui::Text& text, Localization* texts, const char* key) {
    // The component goes on the text's own object, and the same text is returned so that calls can
    // be nested, as in Follow(dark, Keyed(...), colour).
    LocalizationText& keyed = text.gameObject().AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = texts;
    return text;
}

// Looks for the caption in a child named "Label". A button without that child, or whose child has
// no Text, is returned unchanged and keeps whatever it shows.
ui::Button& KeyedLabel(ui::Button& button, Localization* texts, const char* key) {
    if (GameObject* face = button.gameObject().Find("Label"))
        if (ui::Text* text = face->GetComponent<ui::Text>())
            Keyed(*text, texts, key);
    return button;
}

// An image's colour tints its sprite, so real art gets white to keep its own colours. When the
// sprite is not valid, the plain colour fills the shape instead.
Color ArtOr(const ui::Sprite& sprite, Color plain) {
    return sprite.valid() ? Color::White() : plain;
}

// Places a button at the top centre of the parent, where y counts downwards: y = 580 with a height
// of 120 covers 580 to 700. Callers space the stacked buttons by hand, so a changed height means
// moving the ones below.
ui::Button& Pill(GameObject& parent, std::string name, UiArt& art, float y, Vector2 size,
                 std::string_view face, std::string label, std::string_view icon = {}, int fontSize = 46) {
    ui::RectTransform& box = UiBox(parent, std::move(name), {0.5f, 1}, {0, -y}, size, {0.5f, 1});
    ui::Button& button = UiButton(box, art, face, std::move(label), fontSize);
    if (!icon.empty()) {
        // The left inset makes room for the icon and scales with the height. For a pill 120 high
        // the caption starts at 108, while the icon is 62.4 wide and placed at 66.
        if (GameObject* text = box.gameObject().Find("Label"))
            ui::RectOf(*text).SetOffsetMin({size.y * 0.9f, 10});
        UiIcon(box.gameObject(), "Icon", art, icon, {0, 0.5f}, {size.y * 0.55f, 4}, size.y * 0.52f,
               palette::kWhite);
    }
    return button;
}

// Builds a framed popup of type P and adds a corner button that closes it. The frame argument is
// overwritten on each call, so a caller that reuses one frame must finish with its title, panel
// and body before building the next page.
template <class P>
P& Page(GameObject& parent, std::string name, UiArt& art, Vector2 size, std::string title,
        PopupFrame& frame) {
    P& page = BuildFramedPopup<P>(parent, name, art, size, std::move(title), frame);
    Ref<P> ref = page.template SelfRef<P>();
    // The callback goes through a Ref rather than the page reference, and does nothing when the
    // Ref no longer yields a page.
    UiCloseCorner(*frame.panel, art).onClick.Add([ref] {
        if (P* p = ref.get())
            p->ClosePopup();
    });
    return page;
}

// Registers a graphic for dark mode with its present colour as the one to return to. Call it after
// the graphic has its final light colour, because a later change is not seen here. With no
// controller it does nothing, so callers need no check of their own.
void Follow(DarkModeController* dark, ui::Graphic& graphic, Color darkColor) {
    if (dark == nullptr)
        return;
    // Texts and other graphics go into separate lists of the controller, chosen by the graphic's
    // real type.
    if (dynamic_cast<ui::Text*>(&graphic) != nullptr)
        dark->texts.push_back({graphic.SelfRef<ui::Graphic>(), graphic.color(), darkColor});
    else
        dark->frames.push_back({graphic.SelfRef<ui::Graphic>(), graphic.color(), darkColor});
}

// One settings row: icon, label, and the switch at the right.
SettingBtn& SwitchRow(GameObject& body, std::string name, UiArt& art, float y, std::string_view icon,
                      std::string label, const char* key, Localization* texts, DarkModeController* dark) {
    // Rows are 120 high and callers step y by 140, which leaves a gap of 20 between them.
    ui::RectTransform& row = UiBox(body, std::move(name), {0.5f, 1}, {0, -y}, {700, 120}, {0.5f, 1});
    ui::Image& plate = UiImage(row, {}, palette::kField);
    Follow(dark, plate, dark_palette::kField);
    UiIcon(row.gameObject(), "Icon", art, icon, {0, 0.5f}, {24, 0}, 76, palette::kInk, {0, 0.5f});
    // The label fills the row between icon and switch. The icon ends at 24 + 76 = 100 and the
    // label starts at 124; the switch takes 24 + 220 = 244 from the right and the label stops at
    // 260.
    ui::RectTransform& text = UiNode(row.gameObject(), "Label", {0, 0}, {1, 1}, {124, 0}, {-260, 0});
    ui::Text& labelText =
        UiText(text, std::move(label), {44, palette::kInk, ui::TextAnchor::MiddleLeft, true});
    Follow(dark, Keyed(labelText, texts, key), dark_palette::kInk);
    ui::RectTransform& track = UiBox(row.gameObject(), "Switch", {1, 0.5f}, {-24, 0}, {220, 84}, {1, 0.5f});
    // The track must receive raycasts, as it is the surface the button is tapped on. It is not
    // passed to Follow, since its colour shows the on or off state and belongs to SettingBtn.
    ui::Image& trackImage =
        UiPicture(track, art.Sized("mask_rounded", {96, 96}), kSwitchOff,
                  {.type = ui::Image::Type::Sliced, .raycast = true, .borderScale = 0.85f});
    ui::Button& button = track.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = trackImage.SelfRef<ui::Graphic>();
    // The button's own transition is switched off so that it does not compete with SettingBtn for
    // the colour of the same image.
    button.transition = ui::Selectable::Transition::None;
    // The knob starts in the off position, matching the off colour of the track. Its -70 agrees
    // with SettingBtn's default offset of 70: a knob 72 wide then ends at 106 of the track's half
    // width of 110. Change these numbers together.
    ui::RectTransform& knob = UiBox(track.gameObject(), "Knob", {0.5f, 0.5f}, {-70, 0}, {72, 72});
    ui::Sprite round = art.Sized("mask_circle", {72, 72});
    UiPicture(knob, round, Color::White(), {});
    SettingBtn& toggle = track.gameObject().AddComponent<SettingBtn>();
    toggle.settingBtn = button.SelfRef<ui::Button>();
    toggle.iconMove = knob.SelfRef<ui::RectTransform>();
    toggle.onColor = kSwitchOn;
    toggle.offColor = kSwitchOff;
    // OutBack runs slightly past the target before settling, so the knob briefly goes beyond its
    // end position.
    toggle.easeType = Ease::OutBack;
    return toggle;
}

// A tab: its plate, the selection marker behind the icon, the icon over the label.
TabBarButton& Tab(GameObject& bar, std::string name, UiArt& art, int index, std::string_view icon,
                  std::string label, const char* key, Localization* texts, DarkModeController* dark) {
    // Tabs are 116 wide at a step of 122, leaving a gap of 6. Index 3 therefore covers 366 to 482,
    // which is the full width of the bar.
    ui::RectTransform& box =
        UiBox(bar, std::move(name), {0, 0.5f}, {index * 122.0f, 0}, {116, 100}, {0, 0.5f});
    ui::Image& plate = UiPicture(box, art.Sized("panel", {96, 96}), Color::White(),
                                 {.type = ui::Image::Type::Sliced, .raycast = true});
    Follow(dark, plate, dark_palette::kPanel);
    ui::Button& button = box.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = plate.SelfRef<ui::Graphic>();
    // The marker is a strip 6 high, from 6 to 12 above the tab's lower edge and inset by 22 on
    // both sides. The label starts at 14, just above it.
    ui::RectTransform& focusBox = UiNode(box.gameObject(), "Focus", {0, 0}, {1, 0}, {22, 6}, {-22, 12});
    ui::Image& focus = UiPicture(focusBox, art.Sized("mask_rounded", {96, 96}), kTabHighlight,
                                 {.type = ui::Image::Type::Sliced, .borderScale = 0.1f});
    ui::Image& glyph =
        UiIcon(box.gameObject(), "Icon", art, icon, {0.5f, 1}, {0, -8}, 54, Color::White(), {0.5f, 1});
    ui::RectTransform& text = UiNode(box.gameObject(), "Label", {0, 0}, {1, 0}, {2, 14}, {-2, 42});
    ui::Text& labelText =
        UiText(text, std::move(label), {22, kTabNormal, ui::TextAnchor::MiddleCenter, true});
    Keyed(labelText, texts, key);
    // Longer languages shrink to fit the tab.
    labelText.SetResizeTextForBestFit(true);
    labelText.resizeTextMinSize = 14;
    labelText.resizeTextMaxSize = 22;
    // Only references and colours are stored here; no selected or unselected look is applied. That
    // is the work of TabBarButton::SetStatus.
    TabBarButton& tab = box.gameObject().AddComponent<TabBarButton>();
    tab._focusTab = focus.SelfRef<ui::Image>();
    tab._icon = glyph.SelfRef<ui::Image>();
    tab._text = labelText.SelfRef<ui::Text>();
    tab._normalColor = kTabNormal;
    tab._highlightColor = kTabHighlight;
    return tab;
}

// Connects a tab's button to a MenuTab method given as a member pointer. The callback keeps a
// plain reference to the menu, so it must not run once the menu is gone; the menu's shared pointer
// is handed to Add together with it. A tab without a Button is skipped.
template <class F>
void OnTap(TabBarButton& tab, MenuTab& menu, F act) {
    if (ui::Button* button = tab.gameObject().GetComponent<ui::Button>())
        button->onClick.Add(menu.shared_from_this(), [&menu, act] { (menu.*act)(); });
}

}  // namespace

// The canvas is required, as it is dereferenced at once. The dark mode controller, board, list,
// library, tickets and board area may each be null, and the matching references then stay empty.
// The result holds plain pointers to components that live on scene objects, so it does not keep
// them alive.
HomeTabs BuildHomeTabs(Scene& scene, const HomeTabsInput& in, UiArt& art) {
    HomeTabs tabs;
    GameObject& canvas = *in.canvas;
    DarkModeController* dark = in.dark;
    Localization* texts = in.texts;
    // One frame serves all three pages. Each Page call refills it, so the blocks below must read
    // it before the next page is built.
    PopupFrame f;

    // --- Settings page
    SettingPopup& settings = Page<SettingPopup>(canvas, "Settings", art, {860, 1220}, "Settings", f);
    Keyed(*f.title, texts, "Popup.Settings.Title");
    Follow(dark, *f.panel->gameObject().GetComponent<ui::Image>(), dark_palette::kPanel);
    // The close corner added by Page has to be a child of the panel named "Close" with an Image on
    // it, because both lookups are dereferenced directly.
    Follow(dark, *f.panel->gameObject().Find("Close")->GetComponent<ui::Image>(), dark_palette::kField);
    GameObject& sb = f.body->gameObject();
    Ref<SettingPopup> settingsRef = settings.SelfRef<SettingPopup>();
    // Wires a switch row to a method of the Settings page and returns the reference to store in
    // the page's field. It uses toggle.settingBtn, so the row must be complete before it gets
    // here, as SwitchRow guarantees. The switch does not flip itself on a tap; the page's method
    // is what runs.
    auto bind = [settingsRef](SettingBtn& toggle, void (SettingPopup::*act)()) {
        toggle.settingBtn->onClick.Add([settingsRef, act] {
            if (SettingPopup* page = settingsRef.get())
                (page->*act)();
        });
        return toggle.SelfRef<SettingBtn>();
    };
    settings.musicBtn =
        bind(SwitchRow(sb, "Music", art, 0, "icon_music", "Music", "Popup.Settings.Music", texts, dark),
             &SettingPopup::SwapMusic);
    settings.soundBtn =
        bind(SwitchRow(sb, "Sound", art, 140, "icon_sound", "Sound", "Popup.Settings.Sound", texts, dark),
             &SettingPopup::SwapSound);
    settings.hapicBtn = bind(SwitchRow(sb, "Haptics", art, 280, "icon_vibrate", "Vibration",
                                       "Popup.Settings.Vibrate", texts, dark),
                             &SettingPopup::SwapHapic);
    settings.modeBtn = bind(
        SwitchRow(sb, "DarkMode", art, 420, "icon_moon", "Dark mode", "Popup.Settings.DarkMode", texts, dark),
        &SettingPopup::SwapMode);
    // The buttons continue the column of switches: the last row ends at 420 + 120 = 540, and the
    // buttons begin at 580, 730 and 870.
    ui::Button& rate =
        KeyedLabel(Pill(sb, "RateUs", art, 580, {600, 120}, "button_orange", "Rate us", "icon_rate"), texts,
                   "Popup.Settings.RateUs");
    rate.onClick.Add([settingsRef] {
        if (SettingPopup* page = settingsRef.get())
            page->RateUs();
    });
    settings._rateUsButton = rate.SelfRef<ui::Button>();
    // Wired to the form by the page itself on its first frame.
    ui::Button& privacy = KeyedLabel(
        Pill(sb, "Privacy", art, 730, {600, 110}, "button_blue", "Privacy options", "icon_privacy", 40),
        texts, "Popup.Settings.Privacy");
    settings._privacyButton = privacy.SelfRef<ui::Button>();
    ui::Button& language = KeyedLabel(
        Pill(sb, "Language", art, 870, {600, 110}, "button_purple", "Language", "icon_language", 40), texts,
        "Popup.Settings.Language");
    language.onClick.Add([settingsRef] {
        if (SettingPopup* page = settingsRef.get())
            page->OpenLanguage();
    });
    settings._darkMode = dark ? dark->SelfRef<DarkModeController>() : Ref<DarkModeController>();
    // A plain pointer is kept, so the consent service must outlive its use by the page.
    settings.consent = in.consent;
    tabs.settings = &settings;

    // --- Shop page with the daily element
    ShopController& shop = Page<ShopController>(canvas, "Shop", art, {860, 1000}, "Shop", f);
    Keyed(*f.title, texts, "Home.Tab.Shop");
    Follow(dark, *f.panel->gameObject().GetComponent<ui::Image>(), dark_palette::kPanel);
    Follow(dark, *f.panel->gameObject().Find("Close")->GetComponent<ui::Image>(), dark_palette::kField);
    GameObject& shb = f.body->gameObject();
    ui::RectTransform& card = UiBox(shb, "Daily", {0.5f, 1}, {0, 0}, {700, 700}, {0.5f, 1});
    Follow(dark, UiImage(card, {}, palette::kField), dark_palette::kField);
    ui::RectTransform& bannerBox =
        UiBox(card.gameObject(), "Banner", {0.5f, 1}, {0, -24}, {620, 80}, {0.5f, 1});
    // The same sprite is requested for the picture and for ArtOr, so the tint matches what is
    // drawn: white over real art, the coin colour when there is none.
    UiPicture(bannerBox, art.Sliced("button_orange", 1.0f),
              ArtOr(art.Sliced("button_orange", 1.0f), palette::kCoin), {.type = ui::Image::Type::Sliced});
    ui::RectTransform& bannerText = UiFill(bannerBox.gameObject(), "Text", 6);
    Keyed(UiText(bannerText, "Free element of the day!",
                 {38, palette::kWhite, ui::TextAnchor::MiddleCenter, true}),
          texts, "Popup.Shop.DailyBanner");
    ui::RectTransform& heading =
        UiBox(card.gameObject(), "Heading", {0.5f, 1}, {0, -24}, {620, 80}, {0.5f, 1});
    Follow(dark,
           Keyed(UiText(heading, "Daily element", {44, palette::kInk, ui::TextAnchor::MiddleCenter, true}),
                 texts, "Popup.Shop.Daily"),
           dark_palette::kInk);
    // The gift's sprite is used three times: in this picture, as the daily item's avatar, and as
    // the first picture of the reward popup.
    ui::Image& gift = UiIcon(card.gameObject(), "Gift", art, "icon_gift", {0.5f, 1}, {0, -130}, 230,
                             palette::kCoin, {0.5f, 1});
    ui::RectTransform& totalBox =
        UiBox(card.gameObject(), "Total", {0.5f, 1}, {0, -372}, {400, 70}, {0.5f, 1});
    // The count is a starting text; the label is handed to ShopDailyItem as totalText.
    ui::Text& total = UiText(totalBox, "0/5", {52, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    Follow(dark, total, dark_palette::kInk);
    // The free button, the ad button and the limit message share one slot, 470 below the card's
    // top and 130 high. This function leaves all three active and passes them to ShopDailyItem as
    // separate references, so their visibility is not settled here.
    ui::Button& free =
        KeyedLabel(Pill(card.gameObject(), "ClaimFree", art, 470, {560, 130}, "button_green", "Claim free"),
                   texts, "Popup.Shop.ClaimFree");
    ui::Button& byAd = KeyedLabel(Pill(card.gameObject(), "ClaimAds", art, 470, {560, 130}, "button_green",
                                       "Claim one more", "icon_video", 42),
                                  texts, "Popup.Shop.ClaimAd");
    ui::RectTransform& maxBox = UiBox(card.gameObject(), "Max", {0.5f, 1}, {0, -470}, {620, 130}, {0.5f, 1});
    Follow(dark,
           Keyed(UiText(maxBox, "All claimed today: come back tomorrow!",
                        {38, palette::kSoftInk, ui::TextAnchor::MiddleCenter, true}),
                 texts, "Popup.Shop.Limit"),
           dark_palette::kMuted);
    ShopDailyItem& daily = card.gameObject().AddComponent<ShopDailyItem>();
    daily.controller = in.board ? in.board->SelfRef<GameController>() : Ref<GameController>();
    daily.totalText = total.SelfRef<ui::Text>();
    daily.dailyBanner = bannerBox.gameObject().ref();
    daily.buttonClaimFree = free.SelfRef<ui::Button>();
    daily.buttonClaimAds = byAd.SelfRef<ui::Button>();
    daily.buttonMax = maxBox.gameObject().ref();
    daily.data.avatar = gift.sprite();
    // The banner and the heading share a place: the heading shows while the banner is hidden.
    heading.gameObject().SetSiblingIndex(0);
    shop.dailyItem = daily.SelfRef<ShopDailyItem>();
    tabs.shop = &shop;
    tabs.daily = &daily;

    // --- the reward popup every claim opens
    PopupBuySuccess& reward = Page<PopupBuySuccess>(canvas, "BuySuccess", art, {760, 760}, "You got it!", f);
    Keyed(*f.title, texts, "Popup.BuySuccess.Title");
    reward.texts = texts;
    GameObject& rb = f.body->gameObject();
    ui::RectTransform& pictureBox = UiBox(rb, "Icon", {0.5f, 1}, {0, -10}, {260, 260}, {0.5f, 1});
    ui::Image& picture = UiPicture(pictureBox, gift.sprite(), ArtOr(gift.sprite(), palette::kCoin), {});
    // The fixed size equals the 260 by 260 box of the picture, so keep both in step when resizing
    // it.
    IconResize& resize = pictureBox.gameObject().AddComponent<IconResize>();
    resize.image = picture.SelfRef<ui::Image>();
    resize.fixedSize = true;
    resize.size = {260, 260};
    ui::RectTransform& line = UiBox(rb, "Description", {0.5f, 1}, {0, -290}, {600, 90}, {0.5f, 1});
    reward.description =
        UiText(line, "", {60, palette::kInk, ui::TextAnchor::MiddleCenter, true}).SelfRef<ui::Text>();
    reward.icon = resize.SelfRef<IconResize>();
    Ref<PopupBuySuccess> rewardRef = reward.SelfRef<PopupBuySuccess>();
    // KeyedLabel returns the button it was given, which allows the click handler to be added in
    // the same expression.
    KeyedLabel(Pill(rb, "OK", art, 400, {460, 120}, "button_green", "Great!"), texts, "Popup.BuySuccess.Ok")
        .onClick.Add([rewardRef] {
            if (PopupBuySuccess* p = rewardRef.get())
                p->ClosePopup();
        });
    shop.popupBuySuccess = rewardRef;
    tabs.reward = &reward;

    // --- the bar, over the pages, right of the counters
    ui::RectTransform& bar = UiBox(canvas, "Tabs", {1, 1}, {-28, -30}, {4 * 122.0f - 6, 100}, {1, 1});
    GameObject& tabBar = bar.gameObject();
    // The menu sits on a scene object of its own, not under the canvas, and reaches tabs and pages
    // only through the references set below.
    MenuTab& menu = scene.CreateObject("MenuTab").AddComponent<MenuTab>();
    TabBarButton& settingTab =
        Tab(tabBar, "Settings", art, 0, "icon_settings", "Settings", "Home.Tab.Settings", texts, dark);
    TabBarButton& libraryTab =
        Tab(tabBar, "Library", art, 1, "icon_library", "Library", "Home.Tab.Library", texts, dark);
    TabBarButton& exploreTab =
        Tab(tabBar, "Explore", art, 2, "icon_explore", "Explore", "Home.Tab.Explore", texts, dark);
    TabBarButton& shopTab = Tab(tabBar, "Shop", art, 3, "icon_shop", "Shop", "Home.Tab.Shop", texts, dark);
    // The dot hangs 6 units over the tab's top right corner, as its own top right corner is the
    // pivot. It is a child of the tab, yet the shop page holds it as newNoti.
    ui::RectTransform& dot = UiBox(shopTab.gameObject(), "NewNoti", {1, 1}, {6, 6}, {30, 30}, {1, 1});
    UiPicture(dot, art.Sized("mask_circle", {32, 32}), kDot, {});
    shop.newNoti = dot.gameObject().ref();
    // These assignments cover the tabs, the Settings, Library and Shop pages and the tickets. The
    // menu's explore pages and its three callbacks keep their empty defaults in this function.
    menu._settingBtn = settingTab.SelfRef<TabBarButton>();
    menu._libraryBtn = libraryTab.SelfRef<TabBarButton>();
    menu._exploreBtn = exploreTab.SelfRef<TabBarButton>();
    menu._shopIAPBtn = shopTab.SelfRef<TabBarButton>();
    menu.settingPopup = settings.SelfRef<SettingPopup>();
    menu.libraryPopup = in.library ? in.library->SelfRef<PopupBase>() : Ref<PopupBase>();
    menu.shopController = shop.SelfRef<PopupBase>();
    menu.tickets = in.tickets ? in.tickets->SelfRef<TicketManager>() : Ref<TicketManager>();
    OnTap(settingTab, menu, &MenuTab::OpenSetting);
    OnTap(libraryTab, menu, &MenuTab::OpenLibrary);
    OnTap(exploreTab, menu, &MenuTab::OpenExplore);
    OnTap(shopTab, menu, &MenuTab::OnButtonShopClick);
    // A page closed by its own button leaves no tab selected.
    Ref<MenuTab> menuRef = menu.SelfRef<MenuTab>();
    // The casts give the list a single element type, and the null check is there for the optional
    // library page. The reward popup is not listed, so closing it over the shop does not clear the
    // shop tab through this listener.
    for (PopupBase* page : {static_cast<PopupBase*>(&settings), static_cast<PopupBase*>(&shop), in.library})
        if (page != nullptr)
            page->OnClosePopup.Add(menu.shared_from_this(), [menuRef] {
                if (MenuTab* m = menuRef.get())
                    m->SetDefault();
            });
    tabs.menu = &menu;

    // --- the tutorial: a marker at the board's centre and the hand over everything
    HomeTutorial& tutorial = scene.CreateObject("HomeTutorial").AddComponent<HomeTutorial>();
    if (in.boardArea != nullptr) {
        // The marker is a child of the board area anchored at its centre, so it stays there when
        // the area moves or changes size. The cast is needed because the input is const while
        // adding a child needs a mutable object. Without a board area secondPoint stays empty.
        ui::RectTransform& marker = UiBox(const_cast<ui::RectTransform*>(in.boardArea)->gameObject(),
                                          "TutorialMarker", {0.5f, 0.5f}, {0, 0}, {10, 10});
        tutorial.secondPoint = marker.SelfRef<ui::RectTransform>();
    }
    // The centre of this small box is the point being shown, so moving the box moves ring and hand
    // together. The ring is centred on it, while the 150 wide picture has its top left corner 18
    // to the left and 12 above, spanning -18 to 132 across and 12 to -138 in height.
    ui::RectTransform& handBox = UiBox(canvas, "TutorialHand", {0.5f, 0.5f}, {0, 0}, {10, 10});
    ui::RectTransform& ring = UiBox(handBox.gameObject(), "Click", {0.5f, 0.5f}, {0, 0}, {120, 120});
    UiPicture(ring, art.Sized("mask_circle", {120, 120}), Color::Hex(0x5B5BF0).WithAlpha(0.6f), {});
    // The fingertip is the hand's top left: the picture hangs below and right of the point.
    ui::RectTransform& finger =
        UiBox(handBox.gameObject(), "Hand", {0.5f, 0.5f}, {-18, 12}, {150, 150}, {0, 1});
    ui::Sprite pointer = art.Sized("hand_pointer", {150, 150});
    ui::Image& handImage = UiPicture(finger, pointer, ArtOr(pointer, Color::Hex(0xFFC58A)), {});
    TutorialHandClick& click = handBox.gameObject().AddComponent<TutorialHandClick>();
    click.clickFX = ring.SelfRef<ui::RectTransform>();
    click.hand = handImage.SelfRef<ui::Image>();
    tutorial._controller = in.board ? in.board->SelfRef<GameController>() : Ref<GameController>();
    tutorial._gameGUI = in.list ? in.list->SelfRef<GameGUI>() : Ref<GameGUI>();
    tutorial.hand = handBox.gameObject().ref();
    tutorial.handClick = click.SelfRef<TutorialHandClick>();
    // The hand starts hidden, after its parts are built and wired. The tutorial reaches it through
    // the references stored above.
    handBox.gameObject().SetActive(false);
    tabs.tutorial = &tutorial;
    return tabs;
}

}  // namespace el
