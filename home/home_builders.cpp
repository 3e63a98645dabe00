/*
 * Builds the counters, mission bar, hint button, popups and coin and ticket flights of the home
 * screen in code and wires them together. Small helpers make rows, buttons, amount rows and
 * recipes; BuildHomeScreen places them, hands refs to the components that run them and returns
 * plain pointers in a HomeScreen. The order matters twice: later siblings draw over earlier ones,
 * and a popup has to exist before another object can be given a ref to it. The last step links the
 * finished popups and the mission controller to the board.
 */
#include "home/home_builders.h"

#include <string>

#include "crafting/board/game_controller.h"
#include "crafting/list/main_gui.h"
#include "home/counters/balance_counters.h"
#include "home/missions/mission_controller.h"
#include "home/missions/mission_popups.h"
#include "home/offers/merge_offers.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/kit/ui_particles.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/localization_text.h"
#include "shell/widgets/ui_element.h"

namespace el {
namespace {

using ui::Vector2;

// These three serve as flat tints for icons whose art is not there; the green and the red also
// colour texts.
constexpr ui::Color kTicket = ui::Color::Hex(0x6C8CFF);
constexpr ui::Color kGood = ui::Color::Hex(0x2FA84F);
constexpr ui::Color kAlert = ui::Color::Hex(0xE5484D);

// A valid sprite gets white, which leaves its own colours untouched; without one the flat colour
// is all there is to see, so the shape still reads as a coin, a ticket or a button.
ui::Color ArtOr(const ui::Sprite& sprite, ui::Color plain) {
    return sprite.valid() ? ui::Color::White() : plain;
}

// A box hanging from the top centre of `parent`, `y` units down.
ui::RectTransform& Row(GameObject& parent, std::string name, float y, Vector2 size, float x = 0) {
    // The pivot is on the top edge, so the next free `y` is this row's `y` plus its height. In the
    // mission offer, Accept at 600 is 132 high and ends at 732, and Skip at 750 leaves a gap of
    // 18.
    return UiBox(parent, std::move(name), {0.5f, 1}, {x, -y}, size, {0.5f, 1});
}

ui::Text& Label(GameObject& parent, std::string name, float y, Vector2 size, std::string text, int fontSize,
                ui::Color color = palette::kSoftInk, bool bold = false) {
    ui::RectTransform& box = Row(parent, std::move(name), y, size);
    return UiText(box, std::move(text), {fontSize, color, ui::TextAnchor::MiddleCenter, bold});
}

// A pill button; with `icon` the icon sits at its left and the label beside it.
ui::Button& Button(GameObject& parent, std::string name, UiArt& art, float y, Vector2 size,
                   std::string_view sprite, std::string label, std::string_view icon = {},
                   int fontSize = 50) {
    ui::RectTransform& box = Row(parent, std::move(name), y, size);
    ui::Button& button = UiButton(box, art, sprite, std::move(label), fontSize);
    // Longer languages shrink to fit the pill.
    if (GameObject* face = box.gameObject().Find("Label"))
        if (ui::Text* text = face->GetComponent<ui::Text>()) {
            // Best fit picks a size between 26 and the asked size, so `fontSize` is an upper limit
            // here and not a fixed size.
            text->SetResizeTextForBestFit(true);
            text->resizeTextMinSize = 26;
            text->resizeTextMaxSize = fontSize;
        }
    // The measures follow the pill's height, so icon and label keep their proportions. For a
    // height of 130 the label starts 117 from the left, and the icon is 67.6 across, placed at
    // 71.5.
    if (!icon.empty()) {
        if (GameObject* face = box.gameObject().Find("Label"))
            ui::RectOf(*face).SetOffsetMin({size.y * 0.9f, 10});
        UiIcon(box.gameObject(), "Icon", art, icon, {0, 0.5f}, {size.y * 0.55f, 4}, size.y * 0.52f,
               palette::kWhite);
    }
    return button;
}

// A row "<label>   <icon> <amount>" centred on the panel; returns the amount's text.
ui::Text& AmountRow(GameObject& parent, std::string name, UiArt& art, float y, std::string label,
                    std::string_view icon, ui::Color plain, ui::RectTransform** iconOut = nullptr) {
    // The name given to the row matters later: callers look the row up by it in the popup's body
    // to give its label a localization key.
    ui::RectTransform& row = Row(parent, std::move(name), y, {620, 96});
    row.gameObject().AddComponent<ui::Image>().SetColor(palette::kField);
    // Label and amount overlap on purpose between 45% and 60% of the width. They are aligned to
    // opposite sides, so a long label or a long number can use the middle.
    ui::RectTransform& left = UiNode(row.gameObject(), "Label", {0, 0}, {0.6f, 1}, {32, 0}, {0, 0});
    UiText(left, std::move(label), {40, palette::kSoftInk, ui::TextAnchor::MiddleLeft, true});
    ui::Image& picture =
        UiIcon(row.gameObject(), "Icon", art, icon, {1, 0.5f}, {-32, 0}, 64, plain, {1, 0.5f});
    // Only callers that need the icon's place ask for it; the complete and fail popups keep it as
    // their `_icon`.
    if (iconOut)
        *iconOut = &ui::RectOf(picture.gameObject());
    // The right inset of 108 clears the icon: 32 of margin plus 64 of picture make 96, which
    // leaves 12 between number and icon.
    ui::RectTransform& amount = UiNode(row.gameObject(), "Amount", {0.45f, 0}, {1, 1}, {0, 0}, {-108, 0});
    return UiText(amount, "", {50, palette::kInk, ui::TextAnchor::MiddleRight, true});
}

// Takes the popup type as a parameter and returns it as that type, so the caller can fill in its
// fields without a cast. `frame` receives the panel and title that the caller goes on to fill.
template <class P>
P& Popup(GameObject& parent, std::string name, UiArt& art, Vector2 size, std::string title,
         PopupFrame& frame) {
    return BuildFramedPopup<P>(parent, name, art, size, std::move(title), frame);
}

// `F` is separate from `P` because a method inherited from a base popup has a pointer type that
// names the base, and it must fit here as well.
template <class P, class F>
void OnClick(ui::Button& button, P& owner, F handler) {
    // The lambda holds the owner by plain reference and so does not keep it alive; the shared
    // handle goes to the event next to it. The member pointer is copied, so it may be a temporary.
    button.onClick.Add(owner.shared_from_this(), [&owner, handler] { (owner.*handler)(); });
}

// A recipe "first + second = result" across the panel.
RecipeRow& Recipe(GameObject& parent, UiArt& art, float y, Vector2 card) {
    // The width is exactly three cards and two gaps of 80. With cards of 190 that is 730, and with
    // cards of 170 it is 670, which has to fit the popup's panel.
    ui::RectTransform& row = Row(parent, "Recipe", y, {card.x * 3 + 160, card.y + 12});
    GameObject& object = row.gameObject();
    RecipeRow& recipe = object.AddComponent<RecipeRow>();
    // Distance from one card to the next. For a card width of 190 it is 270, so the cards sit at
    // -270, 0 and 270.
    const float step = card.x + 80;
    recipe.first = UiElementCard(object, "First", art, {0.5f, 1}, {-step, 0}, card).SelfRef<UIElement>();
    recipe.second = UiElementCard(object, "Second", art, {0.5f, 1}, {0, 0}, card).SelfRef<UIElement>();
    recipe.result = UiElementCard(object, "Result", art, {0.5f, 1}, {step, 0}, card).SelfRef<UIElement>();
    // Each sign goes halfway between two cards, at -135 and 135 for a step of 270; its box of 80
    // fills the gap exactly.
    for (auto [sign, x] : {std::pair{"+", -step / 2}, std::pair{"=", step / 2}}) {
        // `sign` is a character pointer, so one side is made a std::string to compare the
        // characters and not the addresses.
        ui::RectTransform& box = UiBox(object, sign == std::string("+") ? "Plus" : "Equals", {0.5f, 1},
                                       {x, -card.y / 2}, {80, 80});
        UiText(box, sign, {72, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    }
    return recipe;
}

// --- header ------------------------------------------------------------------------------------------

struct CounterParts {
    // Plain pointers into objects that the canvas holds; they are used while the screen is being
    // built and own nothing.
    ui::RectTransform* pill = nullptr;
    ui::RectTransform* icon = nullptr;
    NumberCounter* value = nullptr;
    ui::Text* flash = nullptr;
};

CounterParts CounterPill(GameObject& canvas, std::string name, UiArt& art, float x, std::string_view icon,
                         ui::Color plain) {
    CounterParts parts;
    // Hangs from the top left corner, with `x` as the left edge. The coin pill at 28 is 250 wide
    // and ends at 278, which leaves 22 before the ticket pill at 300. A wider pill means moving
    // the second one.
    ui::RectTransform& pill = UiBox(canvas, std::move(name), {0, 1}, {x, -30}, {250, 100}, {0, 1});
    UiPicture(pill, art.Sized("panel", {96, 96}), ui::Color::White(),
              {.type = ui::Image::Type::Sliced, .raycast = true});
    parts.pill = &pill;
    ui::Image& picture =
        UiIcon(pill.gameObject(), "Icon", art, icon, {0, 0.5f}, {16, 0}, 68, plain, {0, 0.5f});
    parts.icon = &ui::RectOf(picture.gameObject());
    // Starts at 94 because the icon takes the space from 16 to 84.
    ui::RectTransform& amount = UiNode(pill.gameObject(), "Amount", {0, 0}, {1, 1}, {94, 6}, {-16, -6});
    ui::Text& text = UiText(amount, "0", {46, palette::kBoardInk, ui::TextAnchor::MiddleLeft, true});
    // Sits on the same object as the text, so the ref set on the next line names the text that the
    // counter would find by itself in Awake.
    parts.value = &amount.gameObject().AddComponent<NumberCounter>();
    parts.value->Text = text.SelfRef<ui::Text>();
    // Anchored to the pill's bottom edge with its pivot on top, so it hangs 8 below the pill. It
    // starts empty and shows nothing until its manager's `_newText` is written.
    ui::RectTransform& flash = UiBox(pill.gameObject(), "Flash", {0.5f, 0}, {20, -8}, {220, 52}, {0.5f, 1});
    parts.flash = &UiText(flash, "", {40, kGood, ui::TextAnchor::MiddleCenter, true});
    return parts;
}

UIParticleEmitter& Flight(GameObject& canvas, std::string name, UiArt& art, std::string_view sprite,
                          ui::Color plain, ui::RectTransform& target, int count) {
    ui::RectTransform& box = UiBox(canvas, std::move(name), {0.5f, 0.5f}, {0, 0}, {10, 10});
    UIParticleEmitter& emitter = box.gameObject().AddComponent<UIParticleEmitter>();
    // Without the art the sprite list stays as the emitter has it, and the flat colour from ArtOr
    // tints the particles; with the art the tint is white.
    ui::Sprite s = art.Sized(sprite, {64, 64});
    if (s.valid())
        emitter.sprites = {s};
    emitter.colors = {ArtOr(s, plain)};
    emitter.particleSize = {72, 72};
    emitter.sizeVariation = 0.2f;
    emitter.count = count;
    // The target is the pill's icon and not the whole pill, so the particles head for the small
    // coin or ticket picture.
    emitter.target = target.SelfRef<ui::RectTransform>();
    return emitter;
}

// --- board --------------------------------------------------------------------------------------------

struct MissionBar {
    // Non-owning, like CounterParts. Root and hint are passed on in HomeScreen, while the other
    // parts go to the mission controller or the hint popup.
    GameObject* root = nullptr;
    UIElement* element = nullptr;
    ui::Text* caption = nullptr;
    ui::Text* countdown = nullptr;
    ui::Button* hint = nullptr;
    GameObject* lockedBadge = nullptr;
};

// Lays out the bar as card, two lines of text and hint button. The card ends at 134 and the button
// begins 130 from the right edge, so the text insets of 150 clear both sides. Changing the size of
// either means changing those insets in both text boxes.
MissionBar BuildMissionBar(GameObject& board, UiArt& art) {
    MissionBar bar;
    ui::RectTransform& box = UiBox(board, "MissionBar", {0.5f, 1}, {0, -22}, {700, 124}, {0.5f, 1});
    UiPicture(box, art.Sized("panel", {96, 96}), ui::Color::White(),
              {.type = ui::Image::Type::Sliced, .raycast = true});
    bar.root = &box.gameObject();
    bar.element = &UiElementCard(box.gameObject(), "Element", art, {0, 0.5f}, {18, 0}, {116, 104}, {0, 0.5f});
    ui::RectTransform& caption =
        UiNode(box.gameObject(), "Caption", {0, 0.5f}, {1, 1}, {150, -4}, {-150, -10});
    bar.caption =
        &UiText(caption, "Mission: make it in", {32, palette::kSoftInk, ui::TextAnchor::MiddleLeft, true});
    ui::RectTransform& count = UiNode(box.gameObject(), "Countdown", {0, 0}, {1, 0.5f}, {150, 10}, {-150, 4});
    // The time is only a first text; the mission controller gets this text as `_countText`.
    bar.countdown = &UiText(count, "02:00", {52, palette::kInk, ui::TextAnchor::MiddleLeft, true});
    ui::RectTransform& hint =
        UiBox(box.gameObject(), "HintButton", {1, 0.5f}, {-18, 0}, {112, 104}, {1, 0.5f});
    ui::Sprite face = art.Sliced("button_orange", 1.0f);
    ui::Image& image = UiImage(hint, face, ArtOr(face, palette::kCoin), ui::Image::Type::Sliced);
    bar.hint = &hint.gameObject().AddComponent<ui::Button>();
    // The button is put together by hand because it has an icon and no label, so its graphic has
    // to be named here.
    bar.hint->targetGraphic = image.SelfRef<ui::Graphic>();
    UiIcon(hint.gameObject(), "Icon", art, "icon_hint", {0.5f, 0.5f}, {0, 4}, 66, palette::kWhite);
    // Pinned to the button's top right corner and pushed out by 10 both ways, so it overlaps the
    // edge like a badge. It is an object of its own so that it can be shown or hidden without
    // touching the button.
    ui::Image& badge =
        UiIcon(hint.gameObject(), "Locked", art, "icon_video", {1, 1}, {10, 10}, 44, kAlert, {1, 1});
    bar.lockedBadge = &badge.gameObject();
    return bar;
}

}  // namespace

// Needs `board` to exist already and should run once per screen, since each call adds new objects
// and sets the board's links again. `texts` may be null. The pointers in the result are valid only
// as long as the built objects live.
HomeScreen BuildHomeScreen(Scene& scene, GameObject& canvas, GameController& board, UiArt& art,
                           Localization* texts) {
    HomeScreen home;
    // The builders' English stays on screen without a library or for a key no sheet has.
    auto key = [texts](ui::Text& text, const char* name) -> ui::Text& {
        // Returns the same text it was given, so a call can be wrapped around the line that
        // creates the text.
        LocalizationText& keyed = text.gameObject().AddComponent<LocalizationText>();
        keyed.LocalizationKey = name;
        keyed.library = texts;
        return text;
    };
    // A button without a "Label" child is left without a key and still returned, so the chained
    // SelfRef call keeps working.
    auto keyButton = [&key](ui::Button& button, const char* name) -> ui::Button& {
        if (GameObject* face = button.gameObject().Find("Label"))
            if (ui::Text* text = face->GetComponent<ui::Text>())
                key(*text, name);
        return button;
    };
    // For amount rows: only the caption on the left gets a key. The amount beside it is a value
    // and must not be replaced by a translated text.
    auto keyLabel = [&key](GameObject& row, const char* name) {
        if (GameObject* label = row.Find("Label"))
            if (ui::Text* text = label->GetComponent<ui::Text>())
                key(*text, name);
    };
    // With no list GUI, or one without a view rect, the mission bar and the hint button go
    // straight onto the canvas.
    MainGUI* gui = board.gui();
    GameObject* boardArea = gui && gui->viewRect ? &gui->viewRect->gameObject() : &canvas;

    // The counters sit in the header, under the board's tiles and the popups.
    CounterParts coin = CounterPill(canvas, "CoinPill", art, 28, "icon_coin", palette::kCoin);
    CounterParts ticket = CounterPill(canvas, "TicketPill", art, 300, "icon_ticket", kTicket);
    // Over the owned list too (the ticket counter's shop place is low on the screen), under the tiles.
    GameObject* listPanel = canvas.Find("List");
    // Three cases: just above the owned list, else just above the board area, else index 1 when
    // the canvas itself serves as the board area. With "List" at index 3 the result is 4.
    const int headerAt = listPanel ? listPanel->GetSiblingIndex() + 1
                                   : (boardArea != &canvas ? boardArea->GetSiblingIndex() + 1 : 1);
    // Both pills are given the same index, so the one moved last ends up in front in the order:
    // with 4, the ticket goes to 4, then the coin takes 4 and pushes the ticket to 5.
    ticket.pill->gameObject().SetSiblingIndex(headerAt);
    coin.pill->gameObject().SetSiblingIndex(headerAt);
    // The managers live on the pills themselves, so switching a pill's object off also stops its
    // manager.
    CoinManager& coins = coin.pill->gameObject().AddComponent<CoinManager>();
    coins.counterValue = coin.value->SelfRef<NumberCounter>();
    coins._newText = coin.flash->SelfRef<ui::Text>();
    coins.warnTarget = coin.pill->SelfRef<ui::RectTransform>();
    TicketManager& tickets = ticket.pill->gameObject().AddComponent<TicketManager>();
    tickets.counterValue = ticket.value->SelfRef<NumberCounter>();
    tickets._newText = ticket.flash->SelfRef<ui::Text>();
    tickets.warnTarget = ticket.pill->SelfRef<ui::RectTransform>();
    // Only the ticket pill gets a canvas group, which lets its manager fade icon, number and flash
    // as one.
    tickets.canvas = ticket.pill->gameObject().AddComponent<ui::CanvasGroup>().SelfRef<ui::CanvasGroup>();
    // Where the counter sits: its header place, and low in the middle while the Shop or Explore tab
    // is shown, clear of their pages. Each marker has the pill's pivot, so the pill lands on it.
    auto marker = [&canvas, &ticket](std::string name, Vector2 anchor, Vector2 position) {
        ui::RectTransform& place =
            UiBox(canvas, std::move(name), anchor, position, ticket.pill->sizeDelta(), ticket.pill->pivot());
        return place.SelfRef<ui::RectTransform>();
    };
    // Copies the pill's present place, {300, -30}, so it has to run before anything moves the
    // pill.
    tickets.defaultPos = marker("TicketDefaultPos", {0, 1}, ticket.pill->anchoredPosition());
    // The pivot is the pill's top left corner. So -125, half the width of 250, centres it, and 124
    // is the height of its top edge, which leaves 24 under a pill 100 high.
    tickets.inShopPos = marker("TicketShopPos", {0.5f, 0}, {-125, 124});
    home.coins = &coins;
    home.tickets = &tickets;

    // On the board: the mission bar at the top, the gameplay hint and its bubble at the bottom right.
    MissionBar bar = BuildMissionBar(*boardArea, art);
    home.missionBar = bar.root;
    key(*bar.caption, "Home.Mission.Bar");
    // No click handler yet: the popup that answers this button is built further down and attaches
    // itself there.
    home.missionHintButton = bar.hint;
    ui::RectTransform& hintBox = UiBox(*boardArea, "HintButton", {1, 0}, {-28, 28}, {136, 128}, {1, 0});
    ui::Sprite hintFace = art.Sliced("button_purple", 1.0f);
    ui::Image& hintImage =
        UiImage(hintBox, hintFace, ArtOr(hintFace, palette::kInk), ui::Image::Type::Sliced);
    ui::Button& hintButton = hintBox.gameObject().AddComponent<ui::Button>();
    hintButton.targetGraphic = hintImage.SelfRef<ui::Graphic>();
    UiIcon(hintBox.gameObject(), "Icon", art, "icon_hint", {0.5f, 0.5f}, {0, 4}, 76, palette::kWhite);
    home.gameplayHintButton = &hintButton;
    // The right edge is 176 from the side: 28 of margin and 136 of button make 164, and 12 is the
    // gap. The bubble therefore sits to the left of the button at about the same middle height.
    ui::RectTransform& bubble = UiBox(*boardArea, "HintAlert", {1, 0}, {-176, 44}, {400, 100}, {1, 0});
    UiPicture(bubble, art.Sized("panel", {96, 96}), ui::Color::White(), {.type = ui::Image::Type::Sliced});
    ui::CanvasGroup& bubbleGroup = bubble.gameObject().AddComponent<ui::CanvasGroup>();
    // Taps go through the bubble to the board below it, so a hint on show does not block tiles
    // there.
    bubbleGroup.blocksRaycasts = false;
    ui::RectTransform& bubbleText = UiFill(bubble.gameObject(), "Text", 12);
    key(UiText(bubbleText, "Stuck? Try a hint!", {38, palette::kInk, ui::TextAnchor::MiddleCenter, true}),
        "Home.GetElement.Alert");

    // Created after the pills and the board's bar and stretched over the whole canvas, so the
    // popups draw above them. A popup's draw order within the layer is its build order.
    GameObject& layer = ui::CreateUiObject(canvas, "Popups").gameObject();
    ui::RectOf(layer).Stretch({0, 0}, {0, 0});
    // One frame is shared by the popups. Each Popup call fills it anew, so title and panel have to
    // be used before the next call; afterwards `f` speaks of another popup.
    PopupFrame f;

    // --- mission offer
    PopupMission& offer = Popup<PopupMission>(layer, "Mission", art, {860, 1060}, "New mission!", f);
    key(*f.title, "Home.Mission.Title");
    // Relies on the framed popup having a "Body" child under its panel. Renaming it in the frame
    // builder breaks this lookup in each popup below.
    GameObject& ob = *f.panel->gameObject().Find("Body");
    key(Label(ob, "Intro", 0, {740, 60}, "Make this element in time:", 40), "Home.Mission.Intro");
    offer._missionElement =
        UiElementCard(ob, "Element", art, {0.5f, 1}, {0, -84}, {250, 232}).SelfRef<UIElement>();
    // The rows are stacked by hand: Time covers 356 to 452, Reward 468 to 564, Accept 600 to 732
    // and Skip 750 to 860. Making one taller means moving those under it.
    offer._timeText = AmountRow(ob, "Time", art, 356, "Time limit", "icon_check", kGood).SelfRef<ui::Text>();
    // The name must match the one given to AmountRow just above, because the result of Find is
    // used without a check.
    keyLabel(*ob.Find("Time"), "Home.Mission.TimeLimit");
    offer._rewardText =
        AmountRow(ob, "Reward", art, 468, "Reward", "icon_coin", palette::kCoin).SelfRef<ui::Text>();
    keyLabel(*ob.Find("Reward"), "Home.Mission.Reward");
    // Accept and Skip are handed over as refs and get no handler here, unlike the buttons of the
    // popups below.
    offer.acceptBtn =
        keyButton(Button(ob, "Accept", art, 600, {600, 132}, "button_green", "Accept"), "Home.Mission.Accept")
            .SelfRef<ui::Button>();
    offer.skipBtn = keyButton(Button(ob, "Skip", art, 750, {600, 110}, "button_gray", "No thanks", {}, 44),
                              "Home.NoThanks")
                        .SelfRef<ui::Button>();
    home.missionOffer = &offer;

    // --- mission complete
    PopupMissionComplete& complete =
        Popup<PopupMissionComplete>(layer, "MissionComplete", art, {860, 1060}, "Mission complete!", f);
    key(*f.title, "Home.Complete.Title");
    GameObject& cb = *f.panel->gameObject().Find("Body");
    complete._missionElement =
        UiElementCard(cb, "Element", art, {0.5f, 1}, {0, 0}, {220, 206}).SelfRef<UIElement>();
    ui::RectTransform* coinIcon = nullptr;
    // Sets `coinIcon` before it returns, which is why the pointer can be used a few lines further
    // on.
    complete._rewardText = AmountRow(cb, "Reward", art, 240, "Reward", "icon_coin", palette::kCoin, &coinIcon)
                               .SelfRef<ui::Text>();
    keyLabel(*cb.Find("Reward"), "Home.Mission.Reward");
    complete._icon = coinIcon->SelfRef<ui::RectTransform>();
    ui::RectTransform& barBox = Row(cb, "Multiplier", 372, {640, 120});
    MultipleRewardBar& multiplier = barBox.gameObject().AddComponent<MultipleRewardBar>();
    const ui::Sprite rounded = art.Sized("mask_rounded", {96, 96});
    constexpr PictureStyle soft{.type = ui::Image::Type::Sliced, .borderScale = 0.4f};
    // The frame behind the lit segment marks the multiplier the claim pays.
    ui::RectTransform& pointer =
        UiBox(barBox.gameObject(), "Pointer", {0.5f, 0}, {-240, -8}, {166, 112}, {0.5f, 0});
    UiPicture(pointer, rounded, palette::kInk, soft);
    multiplier.pointer = pointer.SelfRef<ui::RectTransform>();
    // One shade for each multiplier from x2 to x5, found by `level - 2`. A further level needs a
    // further shade, or the loop reads past the end of the array.
    static constexpr ui::Color kShades[] = {ui::Color::Hex(0x9FD8FF), ui::Color::Hex(0x7FE0A8),
                                            ui::Color::Hex(0xFFD54A), ui::Color::Hex(0xFF9F5A)};
    for (int level = 2; level <= 5; ++level) {
        // Gives -240, -80, 80 and 240. The segments are 148 wide on a pitch of 160, so 12 stays
        // free between them and the four span 628 of the box's 640.
        const float x = -240 + (level - 2) * 160.0f;
        ui::RectTransform& segment =
            UiBox(barBox.gameObject(), "x" + std::to_string(level), {0.5f, 0}, {x, 0}, {148, 96}, {0.5f, 0});
        UiPicture(segment, rounded, kShades[level - 2], soft);
        ui::RectTransform& text = UiFill(segment.gameObject(), "Text");
        UiText(text, "x" + std::to_string(level), {48, palette::kInk, ui::TextAnchor::MiddleCenter, true});
        // The order is kept in the list: index 0 is x2 and index 3 is x5. Adding segments in
        // another order would change which multiplier an index stands for.
        multiplier.segments.push_back(segment.SelfRef<ui::RectTransform>());
    }
    complete._rewardBar = multiplier.SelfRef<MultipleRewardBar>();
    // Built without a label text and without a key: the label becomes the popup's `_multipleText`,
    // a number, and a localization key would put words in its place.
    ui::Button& claim = Button(cb, "Claim", art, 540, {600, 140}, "button_green", "", "icon_video");
    if (GameObject* face = claim.gameObject().Find("Label")) {
        ui::Text* text = face->GetComponent<ui::Text>();
        text->SetText("0");
        complete._multipleText = text->SelfRef<ui::Text>();
        UiIcon(claim.gameObject(), "Coin", art, "icon_coin", {1, 0.5f}, {-44, 4}, 70, palette::kCoin,
               {1, 0.5f});
    }
    ui::Button& noThanks =
        keyButton(Button(cb, "Skip", art, 702, {600, 110}, "button_gray", "Just the coins", {}, 44),
                  "Home.Complete.JustCoins");
    OnClick(claim, complete, &PopupMissionComplete::OnClaim);
    OnClick(noThanks, complete, &PopupMissionComplete::OnSkip);
    // A tiny box at the top centre of the body serves as the origin of the burst. It is added
    // after the body's other children, so the pieces draw over them. Unlike the flights it gets no
    // target.
    UIParticleEmitter& confetti =
        UiBox(*f.panel->gameObject().Find("Body"), "Confetti", {0.5f, 1}, {0, 0}, {10, 10})
            .gameObject()
            .AddComponent<UIParticleEmitter>();
    confetti.motion = ParticleMotion::Confetti;
    confetti.count = 70;
    confetti.particleSize = {26, 18};
    ui::Sprite piece = art.Sized("particle_confetti", {32, 32});
    if (piece.valid())
        confetti.sprites = {piece};
    // Used as tints on the one piece sprite, so a single picture gives five colours.
    confetti.colors = {ui::Color::Hex(0xFF5C8A), ui::Color::Hex(0xFFD54A), ui::Color::Hex(0x4CC9F0),
                       ui::Color::Hex(0x7BD389), ui::Color::Hex(0xA98BFF)};
    // Switched off while the screen is built, so nothing bursts before the popup is shown. The
    // popup keeps a ref and can turn it on.
    confetti.gameObject().SetActive(false);
    complete._confentiFX = confetti.SelfRef<UIParticleEmitter>();
    home.missionComplete = &complete;

    // --- mission failed
    PopupMissionFail& fail = Popup<PopupMissionFail>(layer, "MissionFail", art, {860, 960}, "Time is up!", f);
    key(*f.title, "Home.Fail.Title");
    GameObject& fb = *f.panel->gameObject().Find("Body");
    key(Label(fb, "Intro", 0, {740, 60}, "You ran out of time for:", 40), "Home.Fail.Intro");
    fail._missionElement =
        UiElementCard(fb, "Element", art, {0.5f, 1}, {0, -80}, {230, 214}).SelfRef<UIElement>();
    ui::RectTransform* failCoin = nullptr;
    // The same row as in the complete popup, but with no multiplier bar under it, so the buttons
    // move up: Claim covers 470 to 606 and Skip 630 to 740.
    fail._rewardText = AmountRow(fb, "Reward", art, 336, "Still get", "icon_coin", palette::kCoin, &failCoin)
                           .SelfRef<ui::Text>();
    keyLabel(*fb.Find("Reward"), "Home.Fail.StillGet");
    fail._icon = failCoin->SelfRef<ui::RectTransform>();
    ui::Button& failClaim =
        keyButton(Button(fb, "Claim", art, 470, {600, 136}, "button_green", "Get the coins", "icon_video"),
                  "Home.Fail.Claim");
    ui::Button& failSkip = keyButton(
        Button(fb, "Skip", art, 630, {600, 110}, "button_gray", "No thanks", {}, 44), "Home.NoThanks");
    // The popup gets refs to the buttons as well as their clicks, which are attached in the two
    // OnClick calls below.
    fail.acceptBtn = failClaim.SelfRef<ui::Button>();
    fail.skipBtn = failSkip.SelfRef<ui::Button>();
    OnClick(failClaim, fail, &PopupMissionFail::OnClaim);
    OnClick(failSkip, fail, &PopupMissionFail::OnSkip);
    home.missionFail = &fail;

    // --- the mission's hint and the popup that sells it
    PopupHint& hint = Popup<PopupHint>(layer, "MissionHint", art, {940, 780}, "Mission hint", f);
    key(*f.title, "Home.Hint.Title");
    GameObject& hb = *f.panel->gameObject().Find("Body");
    key(Label(hb, "Intro", 0, {800, 60}, "Put these two together:", 40), "Home.Hint.Intro");
    RecipeRow& hintRecipe = Recipe(hb, art, 80, {190, 178});
    hint.recipe = hintRecipe.SelfRef<RecipeRow>();
    // The same card as the recipe's result, not a copy: what is written to `uiElement` shows on
    // the right of the equals sign.
    hint.uiElement = hintRecipe.result;
    // Fits between the recipe, which ends at 270, and the OK button at 380. The 1000 is only
    // wording: nothing here ties it to the amount the popup pays, so both have to be changed
    // together, as does the text behind the key.
    ui::Text& failed =
        Label(hb, "Failed", 272, {800, 90}, "No hint this time: take 1000 coins instead!", 38, kAlert, true);
    key(failed, "Home.Hint.Failed");
    // Hidden at first; the popup gets the object as `failedNotify` to bring it up.
    failed.gameObject().SetActive(false);
    hint.failedNotify = failed.gameObject().ref();
    // The badge belongs to the mission bar on the board, so the hint popup reaches outside its own
    // panel through this ref.
    hint.unlockedIcon = bar.lockedBadge->ref();
    ui::Button& ok =
        keyButton(Button(hb, "OK", art, 380, {560, 130}, "button_green", "Got it"), "Home.Hint.Ok");
    OnClick(ok, hint, &PopupHint::OnClickButtonOK);
    home.missionHint = &hint;

    PopupNeedHint& need = Popup<PopupNeedHint>(layer, "NeedHint", art, {860, 800}, "Need a hint?", f);
    key(*f.title, "Home.NeedHint.Title");
    GameObject& nb = *f.panel->gameObject().Find("Body");
    key(Label(nb, "Intro", 0, {740, 110}, "See which two elements make the mission's element.", 40),
        "Home.NeedHint.Intro");
    ui::Button& byAd = keyButton(
        Button(nb, "Ad", art, 150, {600, 130}, "button_green", "Watch an ad", "icon_video"), "Home.WatchAd");
    ui::Button& byTicket =
        keyButton(Button(nb, "Ticket", art, 304, {600, 130}, "button_blue", "Use 1 ticket", "icon_ticket"),
                  "Home.NeedHint.Ticket");
    ui::Button& notNow =
        keyButton(Button(nb, "Close", art, 458, {600, 110}, "button_gray", "Not now", {}, 44), "Home.NotNow");
    // This is why the hint popup is built first: this one sells the hint and needs a ref to the
    // popup that shows it.
    need.popupHint = hint.SelfRef<PopupHint>();
    OnClick(byAd, need, &PopupNeedHint::OnButtonAdsClick);
    OnClick(byTicket, need, &PopupNeedHint::OnButtonTicketClick);
    OnClick(notNow, need, &PopupNeedHint::ClosePopup);
    // The bar's hint button goes to this popup and not straight to the hint, so what a press opens
    // is decided in one place, by the object that holds a ref to both ways.
    OnClick(*bar.hint, need, &PopupNeedHint::OnButtonHintClick);
    home.needHint = &need;

    // --- gameplay hint
    GetElementPopup& getElement =
        Popup<GetElementPopup>(layer, "GetElement", art, {940, 920}, "Try this!", f);
    key(*f.title, "Home.GetElement.Title");
    GameObject& gb = *f.panel->gameObject().Find("Body");
    key(Label(gb, "Intro", 0, {800, 60}, "You can make something new:", 40), "Home.GetElement.Intro");
    getElement._newElement =
        UiElementCard(gb, "Element", art, {0.5f, 1}, {0, -76}, {240, 222}).SelfRef<UIElement>();
    // Smaller cards than in the mission hint, since the new element already stands above the
    // recipe as a larger card. The row covers 330 to 502 and leaves 58 before the button.
    getElement._recipeItem = Recipe(gb, art, 330, {170, 160}).SelfRef<RecipeRow>();
    ui::Button& take = keyButton(Button(gb, "Claim", art, 560, {560, 130}, "button_green", "Take it"),
                                 "Home.GetElement.Take");
    OnClick(take, getElement, &GetElementPopup::OnClaim);
    // The bubble and the button beside it were built on the board earlier; the popup gets both so
    // that it can work them while its own panel is closed.
    getElement._notiGroup = bubbleGroup.SelfRef<ui::CanvasGroup>();
    getElement._hintButton = hintBox.SelfRef<ui::RectTransform>();
    // Attached only now because the popup did not exist when the button was made.
    OnClick(hintButton, getElement, &GetElementPopup::OpenPopup);
    home.gameplayHint = &getElement;

    // --- get five
    PopupGet5Element& get5 =
        Popup<PopupGet5Element>(layer, "Get5Element", art, {860, 920}, "5 new elements!", f);
    key(*f.title, "Home.Get5.Title");
    GameObject& g5 = *f.panel->gameObject().Find("Body");
    UiIcon(g5, "Gift", art, "icon_gift", {0.5f, 1}, {0, 0}, 220, palette::kCoin, {0.5f, 1});
    key(Label(g5, "Intro", 236, {740, 120}, "Nothing new for a while? Take five new elements to play with.",
              40),
        "Home.Get5.Intro");
    // The free and the ad button share one place and size, so only one is meant to show at a time.
    // With both active the ad button, added later, would cover the free one and take its taps.
    ui::Button& free = keyButton(
        Button(g5, "ClaimFree", art, 420, {600, 136}, "button_green", "Take them free"), "Home.Get5.Free");
    ui::Button& byAds =
        keyButton(Button(g5, "ClaimAds", art, 420, {600, 136}, "button_green", "Take them", "icon_video"),
                  "Home.Get5.Take");
    ui::Button& skip5 = keyButton(
        Button(g5, "Skip", art, 580, {600, 110}, "button_gray", "No thanks", {}, 44), "Home.NoThanks");
    // Refs to the objects and not to the button components, since what changes is whether each one
    // is shown.
    get5._btnClaimFree = free.gameObject().ref();
    get5._btnClaimAds = byAds.gameObject().ref();
    get5._btnSkip = skip5.gameObject().ref();
    OnClick(free, get5, &PopupGet5Element::OnClaimFree);
    OnClick(byAds, get5, &PopupGet5Element::OnClaim);
    OnClick(skip5, get5, &PopupGet5Element::OnSkip);
    home.get5 = &get5;

    // --- second-day gift
    PopupDay2Element& day2 =
        Popup<PopupDay2Element>(layer, "Day2Element", art, {860, 900}, "Welcome back!", f);
    key(*f.title, "Home.Day2.Title");
    GameObject& db = *f.panel->gameObject().Find("Body");
    key(Label(db, "Intro", 0, {740, 60}, "A gift for your second day:", 40), "Home.Day2.Intro");
    day2._element = UiElementCard(db, "Element", art, {0.5f, 1}, {0, -84}, {250, 232}).SelfRef<UIElement>();
    ui::Button& claim2 =
        keyButton(Button(db, "Claim", art, 360, {600, 136}, "button_green", "Claim it", "icon_video"),
                  "Home.Day2.Claim");
    ui::Button& skip2 = keyButton(
        Button(db, "Skip", art, 520, {600, 110}, "button_gray", "No thanks", {}, 44), "Home.NoThanks");
    OnClick(claim2, day2, &PopupDay2Element::OnClaim);
    OnClick(skip2, day2, &PopupDay2Element::OnSkip);
    home.day2 = &day2;

    // --- the rule of missions
    MissionController& missions = scene.CreateObject("MissionController").AddComponent<MissionController>();
    missions._countText = bar.countdown->SelfRef<ui::Text>();
    missions._popupOfferMission = offer.SelfRef<PopupMission>();
    missions._popupMissionFail = fail.SelfRef<PopupMissionFail>();
    missions._popupMissionComplete = complete.SelfRef<PopupMissionComplete>();
    missions._popupHint = hint.SelfRef<PopupHint>();
    // The root of the bar, so one switch hides or shows card, texts and hint button together.
    missions._missionProgress = bar.root->ref();
    missions._progressElem = bar.element->SelfRef<UIElement>();
    missions._hintButton = bar.hint->gameObject().ref();
    home.missions = &missions;

    // Flights last: they draw over the popups they start from.
    coins.flight = Flight(canvas, "CoinFlight", art, "icon_coin", palette::kCoin, *coin.icon, 12)
                       .SelfRef<UIParticleEmitter>();
    tickets.flight = Flight(canvas, "TicketFlight", art, "icon_ticket", kTicket, *ticket.icon, 6)
                         .SelfRef<UIParticleEmitter>();

    // The board knows these objects only through interfaces, so it does not depend on the home
    // screen's classes. The links are made last, when the popups and the controller have their own
    // refs, so the board cannot reach one that is half built.
    board._get5ElemPopup = OfferLink<IPopupGet5Element>(get5);
    board._missionController = OfferLink<IMissionController>(missions);
    board._day2Element = OfferLink<IPopupDay2Element>(day2);
    board._getNewElement = OfferLink<IGetElementPopup>(getElement);
    return home;
}

}  // namespace el
