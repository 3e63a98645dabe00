/*
 * Builds the whole "Explore" scene in one pass and connects its parts, so nothing is left for the
 * components to look up by name at start. The theme is settled first, because its colour, picture
 * and name go into the header, the frame and the completion popup. The board and list come next,
 * then the popup layer, and last the controller and the dark-mode view, which hold references to
 * what was built before them. Links between components are weak refs, and each button is bound to
 * a method only once its target exists. Theme art that is absent falls back to plain colours
 * through the small helpers at the top.
 */
#include "explore/explore_builders.h"

#include <string>
#include <string_view>

#include "crafting/board/board_builders.h"
#include "crafting/board/game_controller.h"
#include "crafting/list/list_builders.h"
#include "crafting/list/main_gui.h"
#include "explore/data_containter.h"
#include "explore/explore_mode.h"
#include "explore/theme_picture.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/kit/ui_particles.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "services/analytics/event_tracking.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/state/game_manager.h"
#include "shell/widgets/localization_text.h"
#include "shell/widgets/ui_element.h"

namespace el {
namespace {

using ui::Vector2;

// Dark-mode colours of the explore scene (white art is tinted with them).
namespace dark {
constexpr ui::Color kBackground = ui::Color::Hex(0x1C1E2E);
constexpr ui::Color kPanel = ui::Color::Hex(0x2C3048);
constexpr ui::Color kWell = ui::Color::Hex(0x23263A);
constexpr ui::Color kField = ui::Color::Hex(0x3A3F5C);
constexpr ui::Color kInk = ui::Color::Hex(0xECEEFA);
constexpr ui::Color kMuted = ui::Color::Hex(0xA3A9C6);
constexpr ui::Color kFrame = ui::Color::Hex(0x34395A);
// The colour of kField at 55 % alpha, so the frame and background still show through the board.
inline const ui::Color kBoardTint = ui::Color::Hex(0x3A3F5C).WithAlpha(0.55f);
}  // namespace dark

// Sprites are multiplied by their colour, so real art gets white to keep its own colours and the
// plain colour is used only for the bare rectangle drawn without art.
ui::Color ArtOr(const ui::Sprite& sprite, ui::Color plain) {
    return sprite.valid() ? ui::Color::White() : plain;
}

// A round plate with an icon.
ui::Button& RoundButton(GameObject& parent, std::string name, UiArt& art, Vector2 anchor, Vector2 position,
                        std::string_view icon, float size = 100) {
    // The anchor is passed a second time as the pivot, which makes the position an offset between
    // matching corners: {24, -26} at {0, 1} puts the plate's top left corner 24 right of and 26
    // below the parent's top left.
    ui::RectTransform& box = UiBox(parent, std::move(name), anchor, position, {size, size}, anchor);
    // The plate is what catches the pointer for the button, so raycast must stay on here; without
    // it the button would get no clicks.
    ui::Image& plate = UiPicture(box, art.Sized("panel", {96, 96}), ui::Color::White(),
                                 {.type = ui::Image::Type::Sliced, .raycast = true});
    ui::Button& button = box.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = plate.SelfRef<ui::Graphic>();
    // The inset is a fifth of the size on each side: a 100 button gets a 60 icon, the 92 board
    // wipe one of about 55.
    ui::RectTransform& glyph = UiFill(box.gameObject(), "Icon", size * 0.2f);
    ui::Sprite s = art.Sized(icon, {64, 64});
    UiPicture(glyph, s, ArtOr(s, palette::kMuted), {});
    return button;
}

// Anchored and pivoted at the bottom centre, so y counts up from the parent's lower edge. A button
// 110 high at y 0 and another at y 130 leave a gap of 20 between them.
ui::Button& PillButton(GameObject& parent, std::string name, UiArt& art, Vector2 position, Vector2 size,
                       std::string_view sprite, std::string label, int fontSize = 48) {
    ui::RectTransform& box = UiBox(parent, std::move(name), {0.5f, 0}, position, size, {0.5f, 0});
    return UiButton(box, art, sprite, std::move(label), fontSize);
}

// T is deduced from both the target and the method, so the method must be declared in the target's
// own class; one merely inherited from a base gives two different types and does not compile.
template <class T>
void Bind(ui::Button& button, T& target, void (T::*act)()) {
    // The click handler holds a weak ref instead of the target itself, so a click that arrives
    // after the target is destroyed does nothing.
    Ref<T> ref = target.template SelfRef<T>();
    button.onClick.Add([ref, act] {
        if (T* t = ref.get())
            (t->*act)();
    });
}

// Ties a text to a localization key. Without a library the text simply keeps the English words it
// was built with, so callers always pass readable English first.
void Keyed(ui::Text& text, Localization* texts, std::string key) {
    if (texts == nullptr)
        return;
    LocalizationText& keyed = text.gameObject().AddComponent<LocalizationText>();
    // The library goes in before the key, so that InstallKey already finds it set.
    keyed.library = texts;
    keyed.InstallKey(std::move(key));
}

// Builds a framed popup of type P and fills `frame` with its parts. Callers reuse one PopupFrame
// for several popups, so title and body must be taken from it before the next call overwrites
// them.
template <class P>
P& Popup(GameObject& layer, std::string name, UiArt& art, Vector2 size, std::string title,
         PopupFrame& frame) {
    // The name is copied, not moved, because popupName below still needs it: "Hint" becomes
    // "Popup_ExploreHint".
    P& popup = BuildFramedPopup<P>(layer, name, art, size, std::move(title), frame);
    popup.popupName = "Popup_Explore" + name;
    popup.isGameplay = true;
    return popup;
}

// The theme's picture filling `box`. Where it cannot be drawn the theme's emoji stands on a disc of
// its colour, and an error line names the picture.
void ThemePicture(ui::RectTransform& box, UiArt* art, const ExploreThemeData* theme, ui::Color disc,
                  int emojiSize) {
    // An art object may exist without textures; both cases count as not drawable and lead to a
    // plain disc colour without the round mask.
    const bool drawn = art != nullptr && art->textures() != nullptr;
    if (theme != nullptr) {
        // The picture is requested at the box's sizeDelta, which equals its real size only while
        // the box has a single anchor point, as the 104 and 220 boxes passed here do. A stretched
        // box would give the wrong size.
        ui::Sprite picture = ThemePictureArt(art, *theme, box.sizeDelta());
        if (picture.valid()) {
            UiPicture(box, picture, ui::Color::White(), {});
            return;
        }
    }
    UiPicture(box, drawn ? art->Sized("mask_circle", {96, 96}) : ui::Sprite{}, disc, {});
    // The 14 % inset keeps the emoji within the disc: about 15 units on each side of the 104
    // header icon, about 31 on the 220 completion icon. With no theme at all the text is empty and
    // just the disc remains.
    ui::Text& emoji =
        UiText(UiFill(box.gameObject(), "Emoji", box.sizeDelta().x * 0.14f), theme ? theme->icon : "",
               {emojiSize, ui::Color::White(), ui::TextAnchor::MiddleCenter});
    // A wide emoji may run past its rectangle instead of being wrapped onto a line of its own.
    emoji.SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
}

// Registers one graphic for dark mode, taking its present colour as the light one. It must
// therefore run after the graphic has got its final light colour and before any mode is applied.
// Only the graphic on the named object is taken, not those of its children, and a path that finds
// nothing is skipped without notice.
void Follow(ExploreDarkView& view, GameObject& root, const char* path, ui::Color darkColour) {
    GameObject* object = root.Find(path);
    ui::Graphic* graphic = object ? object->GetComponent<ui::Graphic>() : nullptr;
    if (graphic)
        view.paints.push_back({graphic->SelfRef<ui::Graphic>(), graphic->color(), darkColour});
}

}  // namespace

// The chosen theme ID must be in the container before this call, since title, picture and colours
// are fixed here and not refreshed later. With no container the default theme is built. With an ID
// missing from the catalogue the scene is still built, titled "Explore" in a neutral colour, and
// the controller shows the error panel when it starts.
ExploreController& BuildExploreGame(Scene& scene, const ExploreSceneInputs& inputs) {
    UiArt plainArt(nullptr);
    UiArt& art = inputs.art ? *inputs.art : plainArt;
    // Also false for an art object that has no textures, which is why it is tested separately from
    // the pointer.
    const bool textured = inputs.art != nullptr && inputs.art->textures() != nullptr;
    ui::UiSystem::Install(scene.engine());

    // The theme first: every view below reads it.
    ExploreLoader& loader = scene.CreateObject("ExploreLoader").AddComponent<ExploreLoader>();
    // The loader reads both packageDir and listThemeData in OnAwake, so they have to be filled in
    // before the scene wakes it.
    loader.packageDir = inputs.packageDir;
    loader.listThemeData = ListExploreThemeData::Load(inputs.packageDir / ListExploreThemeData::kPackagePath);
    DataContainter* container = DataContainter::Instance();
    const ExploreThemeData* theme = loader.listThemeData.GetThemeData(
        container ? container->currentThemeID : std::string(DataContainter::kDefaultTheme));
    // The alpha is forced to 1, so a theme colour stored with transparency still gives a solid
    // frame, bar and disc.
    const ui::Color themeColour = theme ? theme->themeColor.WithAlpha(1) : ui::Color::Hex(0xB8C4E0);

    GameObject& canvas = scene.CreateObject("Canvas");
    BuildCameraCanvas(canvas, 20);
    ui::RectTransform& background = UiFill(canvas, "Background");
    const ui::Sprite bg = textured ? art.Sized("bg_explore", {540, 960}) : ui::Sprite{};
    UiPicture(background, bg, ArtOr(bg, ui::Color::Hex(0xE8F6FF)), {});
    ui::RectTransform& darkBackground = UiFill(canvas, "DarkBackground");
    // The dark background starts fully transparent above the light one and is faded in by dark
    // mode. It covers the whole canvas, so its raycastTarget is off to let touches through.
    UiImage(darkBackground, {}, dark::kBackground.WithAlpha(0)).raycastTarget = false;

    // The theme's frame around the board.
    ui::RectTransform& frame = UiNode(canvas, "ContentFrame", {0, 0}, {1, 1}, {8, 828}, {-8, -150});
    // The frame keeps 8 units from the sides, 828 from the bottom and 150 from the top, where the
    // header sits. Its tint is the theme colour, which the dark-mode view swaps for a dark one.
    UiPicture(frame, textured ? art.Sized("panel", {96, 96}) : ui::Sprite{}, themeColour,
              {.type = ui::Image::Type::Sliced});
    const ui::Sprite boardArt = textured ? art.Sized("panel", {96, 96}) : ui::Sprite{};
    ui::RectTransform& board = BuildBoardArea(canvas, boardArt);

    // --- header: home, the theme's icon and title over its progress, hint, dark mode
    ui::Button& home = RoundButton(canvas, "HomeButton", art, {0, 1}, {24, -26}, "icon_home");
    ui::RectTransform& iconBox = UiBox(canvas, "ThemeIcon", {0, 1}, {146, -24}, {104, 104}, {0, 1});
    ThemePicture(iconBox, inputs.art, theme, themeColour, 56);
    // The title starts 20 units after the icon, whose right edge is at 146 + 104 = 250, and ends
    // 24 units before the hint button, which reaches 246 in from the right edge.
    ui::RectTransform& title = UiNode(canvas, "Title", {0, 1}, {1, 1}, {270, -82}, {-270, -18});
    ui::Text& titleText = UiText(title, theme ? theme->themeName : "Explore",
                                 {46, palette::kBoardInk, ui::TextAnchor::MiddleLeft, true});
    // Theme names vary in length, so the font may shrink from 46 down to 28 before the name stops
    // fitting.
    titleText.SetResizeTextForBestFit(true);
    titleText.resizeTextMinSize = 28;
    titleText.resizeTextMaxSize = 46;
    // The key is built from the theme's name in the catalogue: a theme named "Ocean" looks up
    // "Popup.ShopExplore.Title.Ocean". Renaming a theme there therefore also needs a new key in
    // the texts.
    if (theme)
        Keyed(titleText, inputs.localization, "Popup.ShopExplore.Title." + theme->themeName);

    ui::RectTransform& track = UiNode(canvas, "Progress", {0, 1}, {1, 1}, {270, -130}, {-440, -100});
    const ui::Sprite trackArt = textured ? art.Sliced("bar_track") : ui::Sprite{};
    UiPicture(track, trackArt, ArtOr(trackArt, palette::kField), {.type = ui::Image::Type::Sliced});
    ui::RectTransform& fillBox = UiFill(track.gameObject(), "Fill", 3);
    // The bar is an image of type Filled that uncovers from the left; ExploreProgressCounter only
    // sets its fillAmount. The inset of 3 leaves the track visible as a rim.
    ui::Image& fill = UiImage(fillBox, {}, themeColour, ui::Image::Type::Filled);
    fill.raycastTarget = false;
    fill.fillMethod = ui::Image::FillMethod::Horizontal;
    fill.fillOrigin = ui::Image::Left;
    ui::RectTransform& count = UiNode(canvas, "Count", {1, 1}, {1, 1}, {-386, -138}, {-270, -92});
    // "0/0" is only a placeholder; the controller writes the real count when it starts.
    ui::Text& countText = UiText(count, "0/0", {34, palette::kMuted, ui::TextAnchor::MiddleLeft, true});
    // The star sits on the right end of the track, half of its 72 units beyond it, which fits in
    // the 54 units left free before the count.
    ui::RectTransform& shine = UiBox(track.gameObject(), "Shine", {1, 0.5f}, {0, 0}, {72, 72});
    const ui::Sprite starArt = art.Sized("icon_star", {64, 64});
    UiPicture(shine, starArt, ArtOr(starArt, palette::kShine), {});
    // Hidden until the counter's OnCollectComplete turns it on.
    shine.gameObject().SetActive(false);

    ui::Button& hintButton = RoundButton(canvas, "HintButton", art, {1, 1}, {-146, -26}, "icon_hint");
    ui::Button& darkButton = RoundButton(canvas, "DarkModeButton", art, {1, 1}, {-24, -26}, "icon_moon");
    // The alert bubble over the hint button.
    ui::RectTransform& bubble = UiBox(canvas, "HintBubble", {1, 1}, {-196, -150}, {210, 70}, {0.5f, 1});
    // The bubble hangs centred under the hint button: that button spans 146 to 246 from the right
    // edge, so its middle is at 196, and its lower edge at 126 is 24 above the bubble's top at
    // 150.
    UiPicture(bubble, {}, palette::kShine, {});
    Keyed(UiText(UiFill(bubble.gameObject(), "Text", 6), "Need a hint?",
                 {30, palette::kBoardInk, ui::TextAnchor::MiddleCenter, true}),
          inputs.localization, "Explore.Hint.Alert");
    // One group fades the bubble and its text together. It blocks no raycasts, so the bubble
    // cannot take touches meant for whatever is beneath it.
    ui::CanvasGroup& bubbleGroup = bubble.gameObject().AddComponent<ui::CanvasGroup>();
    bubbleGroup.blocksRaycasts = false;
    bubble.gameObject().SetActive(false);

    // --- the shared board and list
    OwnedListPanel list = BuildOwnedListPanel(canvas,
                                              {textured ? art.Sized("panel", {96, 96}) : ui::Sprite{},
                                               textured ? art.Sized("search_field", {96, 96}) : ui::Sprite{},
                                               textured ? art.Sized("icon_search", {64, 64}) : ui::Sprite{},
                                               textured ? art.Sized("icon_sort", {64, 64}) : ui::Sprite{},
                                               textured ? art.Sized("icon_close", {64, 64}) : ui::Sprite{}},
                                              inputs.localization);
    // Without textures the element art stays at its defaults and the board is built from that.
    ElementArt elements;
    if (textured) {
        elements.tile = art.Sized("tile", {128, 128});
        elements.shine = art.Sized("shine", {128, 128});
        elements.row = art.Sized("list_row", {96, 96});
    }
    MainGUI& view = BuildMainGUI(scene, canvas, board, list, elements);
    GameController& boardController = BuildGameController(scene, view);

    // The wipe at the board's lower right corner.
    ui::Button& wipe = RoundButton(canvas, "BoardWipe", art, {1, 0}, {-36, 856}, "icon_trash", 92);

    // --- popups over everything
    GameObject& layer = ui::CreateUiObject(canvas, "Popups").gameObject();
    // Stretched over the whole canvas, so popups anchored at its centre are centred on the screen
    // and not on the board.
    ui::RectOf(layer).Stretch({0, 0}, {0, 0});

    // Shared by both popups below; its title and body belong to whichever was built last.
    PopupFrame f;
    ExploreHint& hint = Popup<ExploreHint>(layer, "Hint", art, {900, 900}, "Hint", f);
    Keyed(*f.title, inputs.localization, "Explore.Hint.Title");
    GameObject& body = f.body->gameObject();
    ui::Text& intro =
        UiText(UiBox(body, "Intro", {0.5f, 1}, {0, -10}, {780, 70}, {0.5f, 1}),
               "Make this from what you have:", {38, palette::kSoftInk, ui::TextAnchor::MiddleCenter});
    Keyed(intro, inputs.localization, "Explore.Hint.Intro");
    // Cards 190 wide at -270, 0 and 270 leave gaps of 80 between them, for instance from 95 to
    // 175. The sign boxes, 70 wide and centred at 135, fit into those gaps.
    const Vector2 cardSize{190, 176};
    // The three cards start empty; ExploreHint fills them with the recipe it draws each time.
    hint._first = UiElementCard(body, "First", art, {0.5f, 1}, {-270, -110}, cardSize).SelfRef<UIElement>();
    hint._second = UiElementCard(body, "Second", art, {0.5f, 1}, {0, -110}, cardSize).SelfRef<UIElement>();
    hint._result = UiElementCard(body, "Result", art, {0.5f, 1}, {270, -110}, cardSize).SelfRef<UIElement>();
    // The signs are centred at y -198, the middle of the cards: their top at 110 plus half of the
    // height 176.
    for (auto [sign, x] : {std::pair{"+", -135.0f}, std::pair{"=", 135.0f}}) {
        ui::RectTransform& box =
            UiBox(body, sign[0] == '+' ? "Plus" : "Equals", {0.5f, 1}, {x, -198}, {70, 70});
        UiText(box, sign, {64, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    }
    ui::Button& claim = PillButton(body, "Claim", art, {0, 130}, {520, 120}, "button_green", "Take it");
    // The button's text is a child named "Label". If it is not found the button keeps its English
    // text, and the same holds for the labels looked up below.
    if (GameObject* label = claim.gameObject().Find("Label"))
        if (ui::Text* t = label->GetComponent<ui::Text>())
            Keyed(*t, inputs.localization, "Explore.Hint.Take");
    ui::Button& closeHint = PillButton(body, "Close", art, {0, 0}, {520, 110}, "button_gray", "Close", 44);
    if (GameObject* label = closeHint.gameObject().Find("Label"))
        if (ui::Text* t = label->GetComponent<ui::Text>())
            Keyed(*t, inputs.localization, "Explore.Close");
    Bind(claim, static_cast<ExploreHint&>(hint), &ExploreHint::OnClaim);
    Bind(closeHint, static_cast<ExploreHint&>(hint), &ExploreHint::ClosePopup);
    // The hint component also drives the bubble, although the bubble belongs to the header and
    // lies outside the popup.
    hint._notiGroup = bubbleGroup.SelfRef<ui::CanvasGroup>();

    // The notice when no hint exists.
    ui::RectTransform& notice = UiBox(layer, "HintNotice", {0.5f, 0.5f}, {0, 420}, {760, 130});
    // Lies directly in the popup layer and not in the hint popup, because it is shown in cases
    // where that popup does not open at all.
    UiPicture(notice, textured ? art.Sized("panel", {96, 96}) : ui::Sprite{},
              palette::kBoardInk.WithAlpha(0.92f), {.type = ui::Image::Type::Sliced});
    ui::Text& noticeText = UiText(UiFill(notice.gameObject(), "Text", 16), "Nothing left to find here!",
                                  {40, ui::Color::White(), ui::TextAnchor::MiddleCenter, true});
    Keyed(noticeText, inputs.localization, "Explore.Hint.None");
    ui::CanvasGroup& noticeGroup = notice.gameObject().AddComponent<ui::CanvasGroup>();
    noticeGroup.blocksRaycasts = false;
    notice.gameObject().SetActive(false);
    hint._unlockNoti = noticeGroup.SelfRef<ui::CanvasGroup>();

    ExplorePopupComplete& complete =
        Popup<ExplorePopupComplete>(layer, "Complete", art, {880, 1000}, "Theme complete!", f);
    // From here on f describes the completion popup; the hint's title and body can no longer be
    // reached through it.
    Keyed(*f.title, inputs.localization, "Explore.Complete.Title");
    GameObject& cbody = f.body->gameObject();
    ui::RectTransform& bigIcon = UiBox(cbody, "Icon", {0.5f, 1}, {0, -10}, {220, 220}, {0.5f, 1});
    ThemePicture(bigIcon, inputs.art, theme, themeColour, 120);
    ui::Text& done =
        UiText(UiBox(cbody, "Text", {0.5f, 1}, {0, -250}, {760, 80}, {0.5f, 1}), "You found every element!",
               {40, palette::kSoftInk, ui::TextAnchor::MiddleCenter, true});
    Keyed(done, inputs.localization, "Explore.Complete.Text");
    ui::RectTransform& reward = UiBox(cbody, "Reward", {0.5f, 1}, {0, -350}, {420, 100}, {0.5f, 1});
    UiPicture(reward, {}, palette::kField, {});
    ui::RectTransform& coin = UiBox(reward.gameObject(), "Coin", {0, 0.5f}, {40, 0}, {72, 72}, {0, 0.5f});
    const ui::Sprite coinArt = art.Sized("icon_coin", {64, 64});
    UiPicture(coin, coinArt, ArtOr(coinArt, palette::kCoin), {});
    // The amount is a placeholder, overwritten with the actual reward when the popup opens.
    ui::Text& coinText = UiText(UiNode(reward.gameObject(), "Amount", {0, 0}, {1, 1}, {130, 0}, {-30, 0}),
                                "+1000", {54, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    complete._coinIcon = coin.SelfRef<ui::RectTransform>();
    complete._coinText = coinText.SelfRef<ui::Text>();
    ui::Button& next = PillButton(cbody, "Next", art, {0, 130}, {560, 120}, "button_green", "Next theme");
    ui::Button& backHome = PillButton(cbody, "Home", art, {0, 0}, {560, 110}, "button_gray", "Home", 44);
    if (GameObject* label = next.gameObject().Find("Label"))
        if (ui::Text* t = label->GetComponent<ui::Text>())
            Keyed(*t, inputs.localization, "Explore.Complete.Next");
    if (GameObject* label = backHome.gameObject().Find("Label"))
        if (ui::Text* t = label->GetComponent<ui::Text>())
            Keyed(*t, inputs.localization, "Explore.Home");
    Bind(next, complete, &ExplorePopupComplete::NewMode);
    Bind(backHome, complete, &ExplorePopupComplete::ReturnHome);
    // Placed next to the popup instead of inside it, because the confetti already plays during the
    // delay before the popup opens.
    UIParticleEmitter& confetti = UiBox(layer, "Confetti", {0.5f, 1}, {0, -200}, {10, 10})
                                      .gameObject()
                                      .AddComponent<UIParticleEmitter>();
    confetti.motion = ParticleMotion::Confetti;
    confetti.count = 90;
    confetti.particleSize = {26, 18};
    const ui::Sprite piece = art.Sized("particle_confetti", {32, 32});
    // Only a valid sprite is handed over, so that without art the emitter's sprite list stays as
    // it was and no empty sprite gets in.
    if (piece.valid())
        confetti.sprites = {piece};
    confetti.colors = {ui::Color::Hex(0xFF5C8A), ui::Color::Hex(0xFFD54A), ui::Color::Hex(0x4CC9F0),
                       ui::Color::Hex(0x7BD389), ui::Color::Hex(0xA98BFF)};
    // Inactive until the theme is completed; OnComplete activates the object before it plays the
    // effect.
    confetti.gameObject().SetActive(false);
    complete._confentiFX = confetti.SelfRef<UIParticleEmitter>();

    // A theme that could not be opened: a plain panel with the way home.
    ui::RectTransform& error = UiFill(layer, "ThemeError");
    UiImage(error, {}, palette::kBackdrop);
    ui::RectTransform& errorPanel = UiBox(error.gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {820, 520});
    UiPicture(errorPanel, textured ? art.Sized("panel", {96, 96}) : ui::Sprite{}, ui::Color::White(),
              {.type = ui::Image::Type::Sliced});
    ui::Text& errorText =
        UiText(UiBox(errorPanel.gameObject(), "Text", {0.5f, 1}, {0, -60}, {720, 200}, {0.5f, 1}),
               "This theme could not be opened.", {44, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    Keyed(errorText, inputs.localization, "Explore.Error");
    ui::Button& errorHome =
        PillButton(errorPanel.gameObject(), "Home", art, {0, 60}, {520, 120}, "button_green", "Home");
    if (GameObject* label = errorHome.gameObject().Find("Label"))
        if (ui::Text* t = label->GetComponent<ui::Text>())
            Keyed(*t, inputs.localization, "Explore.Home");
    // Stays hidden unless the controller finds at its start that the theme did not load.
    error.gameObject().SetActive(false);

    // --- the controller, after the board so its first frame sees the board's model
    ExploreController& controller = scene.CreateObject("ExploreController").AddComponent<ExploreController>();
    // The links run both ways: the controller holds the board to count and spawn elements, and the
    // board reaches the controller only through IBoardRules. The rules must be linked before the
    // board asks for its start keys.
    controller._board = boardController.SelfRef<GameController>();
    boardController._rules = OfferLink<IBoardRules>(controller);
    ExploreProgressCounter& counter = controller.gameObject().AddComponent<ExploreProgressCounter>();
    counter._fillBar = fill.SelfRef<ui::Image>();
    counter._countText = countText.SelfRef<ui::Text>();
    counter._shineFX = shine.gameObject().ref();
    controller._progressCounter = counter.SelfRef<ExploreProgressCounter>();
    controller._popupComplete = complete.SelfRef<ExplorePopupComplete>();
    controller._popupHint = hint.SelfRef<ExploreHint>();
    controller._themeError = error.gameObject().ref();
    // Without this link the hint has no recipes to draw and OpenPopup returns at once.
    hint.controller = controller.SelfRef<ExploreController>();

    Bind(home, controller, &ExploreController::OnClickReturnHome);
    // The error panel's button shares the header's way home, because the completion popup's
    // version would also change the completion flags.
    Bind(errorHome, controller, &ExploreController::OnClickReturnHome);
    Bind(wipe, controller, &ExploreController::ClearViewBoard);
    Bind(hintButton, static_cast<ExploreHint&>(hint), &ExploreHint::OpenPopup);

    // --- dark mode
    ExploreDarkView& darkView = scene.CreateObject("DarkMode").AddComponent<ExploreDarkView>();
    // Relies on the Image that UiPicture put on the frame above. The frame is kept out of `paints`
    // because its light colour comes from the theme when the mode changes.
    darkView._contentFrame = frame.gameObject().GetComponent<ui::Image>()->SelfRef<ui::Graphic>();
    darkView._contentDark = dark::kFrame;
    // Light and dark are the same colour at alpha 0 and 1, so switching the mode fades a cover
    // over the background picture instead of recolouring it.
    if (auto* image = darkBackground.gameObject().GetComponent<ui::Image>())
        darkView.paints.push_back(
            {image->SelfRef<ui::Graphic>(), image->color(), image->color().WithAlpha(1)});
    // These paths are the object names given above or by the shared board and list builders.
    // Renaming an object there without changing it here leaves that part in its light colour in
    // dark mode.
    Follow(darkView, canvas, "Board", dark::kBoardTint);
    Follow(darkView, canvas, "Title", dark::kInk);
    Follow(darkView, canvas, "Count", dark::kMuted);
    Follow(darkView, canvas, "Progress", dark::kField);
    Follow(darkView, canvas, "HomeButton", dark::kPanel);
    Follow(darkView, canvas, "HintButton", dark::kPanel);
    Follow(darkView, canvas, "DarkModeButton", dark::kPanel);
    Follow(darkView, canvas, "BoardWipe", dark::kField);
    // The entries for the list are separate since one entry recolours a single graphic: the panel,
    // its texts and its fields each need their own.
    Follow(darkView, canvas, "List", dark::kPanel);
    Follow(darkView, canvas, "List/Title", dark::kInk);
    Follow(darkView, canvas, "List/Count", dark::kMuted);
    Follow(darkView, canvas, "List/Search", dark::kField);
    Follow(darkView, canvas, "List/Search/Text", dark::kInk);
    Follow(darkView, canvas, "List/Sort", dark::kField);
    Follow(darkView, canvas, "List/Scroll", dark::kWell);
    Follow(darkView, canvas, "List/NotFound", dark::kMuted);
    Bind(darkButton, darkView, &ExploreDarkView::SwapMode);
    return controller;
}

}  // namespace el
