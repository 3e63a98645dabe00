#include "ads/ads_builders.h"

#include "ads/ads_break.h"
#include "ads/ads_notify.h"
#include "ads/full_screen_ad_view.h"
#include "crafting/board/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/animator.h"
#include "platform/ui/masks.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/state/keep_across_scenes.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

constexpr int kNotifyOrder = 850;    // under the full-screen ad, above every popup
constexpr int kAdsBreakOrder = 300;  // above the scene's own popups

constexpr ui::Color kAccent = ui::Color::Hex(0x6C5CE7);
constexpr ui::Color kCell = ui::Color::Hex(0xF4F1FF);

using Row = AdsBreakRewardData;
using Type = AdsBreakRewardData::RewardType;

// The reward rows: on the home screen elements may drop onto the board; elsewhere coins and tickets.
AllAdsBreakRewardData HomeRows() {
    return {{{Type::Coin, 50, 3, "🪙"},
             {Type::Ticket, 1, 2, "🎟️"},
             {Type::Element, 1, 2, "🧪"},
             {Type::Coin, 150, 1, "💰"},
             {Type::Ticket, 3, 1, "🎫"},
             {Type::Element, 3, 0.5f, "🎁"}}};
}

AllAdsBreakRewardData BackfillRows() {
    return {{{Type::Coin, 50, 3, "🪙"},
             {Type::Ticket, 1, 2, "🎟️"},
             {Type::Coin, 100, 2, "💰"},
             {Type::Ticket, 2, 1, "🎫"},
             {Type::Coin, 200, 0.5f, "👑"}}};
}

// The text on `object` follows `key` of the UI-text library.
void Key(GameObject& object, const char* key, Localization* texts) {
    auto& keyed = object.AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = texts;
}

ui::Text& Keyed(ui::RectTransform& box, const char* key, const char* english, const LabelStyle& style,
                Localization* texts) {
    ui::Text& text = UiText(box, english, style);
    Key(box.gameObject(), key, texts);
    return text;
}

// A keyed label on a pill button.
void KeyButtonLabel(ui::Button& button, const char* key, Localization* texts) {
    if (GameObject* label = button.gameObject().Find("Label"))
        Key(*label, key, texts);
}

// A popup of the ads break on its frame, titled "Ad break", with its thanks under the title.
template <class Popup>
Popup& BreakPopup(PopupFrame& frame, Localization* texts) {
    auto& popup = frame.root->AddComponent<Popup>();
    popup.canvas = frame.group->SelfRef<ui::CanvasGroup>();
    popup.popup = frame.panel->SelfRef<ui::RectTransform>();
    popup.popupName = "Popup_Ads_Break";
    if (frame.title != nullptr)
        Key(frame.title->gameObject(), "Ads.Break.Title", texts);
    auto& caption = UiBox(frame.body->gameObject(), "Caption", {0.5f, 1}, {0, -60}, {840, 100});
    Keyed(caption, "Ads.Break.Thanks",
          "Thanks for playing! Here is a gift:", {42, palette::kSoftInk, ui::TextAnchor::MiddleCenter},
          texts);
    return popup;
}

PopupAdsBreak& BuildVersion2(GameObject& root, UiArt& art, Localization* texts) {
    PopupFrame frame = BuildPopupFrame(root, "Popup Ads Break", art, {960, 1160}, "Ad break");
    auto& popup = BreakPopup<PopupAdsBreak>(frame, texts);
    popup._allData = HomeRows();
    popup._backfillData = BackfillRows();
    GameObject& body = frame.body->gameObject();

    auto& marker = UiBox(body, "Marker", {0.5f, 1}, {0, -150}, {80, 60});
    UiText(marker, "▼", {54, kAccent, ui::TextAnchor::MiddleCenter, true});
    auto& view = UiBox(body, "Strip", {0.5f, 1}, {0, -340}, {831, 300});
    UiImage(view, {}, ui::Color::Hex(0xE6E0FF));
    view.gameObject().AddComponent<ui::RectMask2D>();
    popup._scroller = view.SelfRef<ui::RectTransform>();
    for (int i = 0; i < 5; ++i) {
        auto& cell = UiBox(view.gameObject(), "Cell " + std::to_string(i), {0, 0.5f}, {0, 0},
                           {PopupAdsBreak::kCellSize - 14, 270});
        UiPicture(cell, art.Sliced("tile", 1.0f), art.textures() ? ui::Color::White() : kCell,
                  {ui::Image::Type::Sliced, false, 0.6f});
        auto& icon = UiBox(cell.gameObject(), "Icon", {0.5f, 1}, {0, -95}, {200, 150});
        UiText(icon, "", {110, palette::kInk, ui::TextAnchor::MiddleCenter});
        auto& amount = UiBox(cell.gameObject(), "Amount", {0.5f, 0}, {0, 50}, {240, 70});
        UiText(amount, "", {54, palette::kInk, ui::TextAnchor::MiddleCenter, true});
        popup._cells.push_back(cell.SelfRef<ui::RectTransform>());
    }
    auto& confetti = UiBox(body, "Confetti", {0.5f, 1}, {0, -150}, {900, 120});
    UiText(confetti, "🎉  ✨  🎉", {80, palette::kInk, ui::TextAnchor::MiddleCenter});
    popup._confenttiFX = confetti.gameObject().ref();
    confetti.gameObject().SetActive(false);

    auto& bigger = UiBox(body, "Get Bigger", {0.5f, 0}, {0, 230}, {640, 140});
    ui::Button& doubleButton = UiButton(bigger, art, "button_green", "Double it!");
    KeyButtonLabel(doubleButton, "Ads.Break.Double", texts);
    auto& video = UiBox(bigger.gameObject(), "Video", {0, 0.5f}, {70, 6}, {72, 72});
    UiImage(video, art.Picture("icon_video", 72)).raycastTarget = false;
    popup._buttonReward = doubleButton.SelfRef<ui::Button>();
    auto& skip = UiBox(body, "Skip", {0.5f, 0}, {0, 80}, {480, 110});
    ui::Button& skipButton = UiButton(skip, art, "button_gray", "Claim", 42);
    KeyButtonLabel(skipButton, "Ads.Break.Claim", texts);
    popup._textSkip = skipButton.SelfRef<ui::Button>();
    auto ref = popup.SelfRef<PopupAdsBreak>();
    doubleButton.onClick.Add([ref] {
        if (PopupAdsBreak* p = ref.get())
            p->GetBigger();
    });
    skipButton.onClick.Add([ref] {
        if (PopupAdsBreak* p = ref.get())
            p->Skip();
    });
    return popup;
}

ClockAnimator& BuildClock(GameObject& root, UiArt& art, Localization* texts) {
    auto& clockRoot = UiFill(root, "Clock");
    auto& clock = clockRoot.gameObject().AddComponent<ClockAnimator>();
    auto& backdrop = UiFill(clockRoot.gameObject(), "Backdrop");
    auto& backdropGroup = backdrop.gameObject().AddComponent<ui::CanvasGroup>();
    // Dims the board but lets play go on under the count.
    UiImage(backdrop, {}, ui::Color::Hex(0x1B183866, true)).raycastTarget = false;
    clock._loadingCanvas = backdropGroup.SelfRef<ui::CanvasGroup>();
    backdrop.gameObject().SetActive(false);

    auto& face = UiBox(clockRoot.gameObject(), "Face", {0.5f, 0.5f}, {0, 380}, {560, 420});
    auto& faceGroup = face.gameObject().AddComponent<ui::CanvasGroup>();
    faceGroup.blocksRaycasts = false;
    clock._canvas = faceGroup.SelfRef<ui::CanvasGroup>();
    auto& card = UiFill(face.gameObject(), "Card");
    UiPicture(card, art.Sliced("panel"), ui::Color::White(), {ui::Image::Type::Sliced, false, 1});
    auto& caption = UiBox(face.gameObject(), "Caption", {0.5f, 1}, {0, -70}, {520, 80});
    Keyed(caption, "Ads.Break.Starting", "Ad break in",
          {44, palette::kInk, ui::TextAnchor::MiddleCenter, true}, texts);
    auto& dial = UiBox(face.gameObject(), "Dial", {0.5f, 0}, {0, 150}, {220, 220});
    clock._squash = dial.SelfRef<ui::RectTransform>();
    auto& track = UiFill(dial.gameObject(), "Track");
    UiImage(track, art.Sized("mask_circle", {220, 220}), ui::Color::Hex(0xE6E0FF));
    auto& fill = UiFill(dial.gameObject(), "Fill");
    ui::Image& fillImage =
        UiImage(fill, art.Sized("mask_circle", {220, 220}), kAccent, ui::Image::Type::Filled);
    fillImage.fillMethod = ui::Image::FillMethod::Radial360;
    clock._fillImage = fillImage.SelfRef<ui::Image>();
    auto& inner = UiBox(dial.gameObject(), "Inner", {0.5f, 0.5f}, {0, 0}, {170, 170});
    UiImage(inner, art.Sized("mask_circle", {170, 170}), palette::kWhite);
    auto& text = UiFill(inner.gameObject(), "Time");
    clock._timeText =
        UiText(text, "00:05", {50, palette::kInk, ui::TextAnchor::MiddleCenter, true}).SelfRef<ui::Text>();
    face.gameObject().SetActive(false);
    return clock;
}

PopupAdsBreak_old& BuildVersion1(GameObject& root, UiArt& art, Localization* texts) {
    PopupFrame frame = BuildPopupFrame(root, "Popup Ads Break Classic", art, {900, 900}, "Ad break");
    auto& popup = BreakPopup<PopupAdsBreak_old>(frame, texts);
    GameObject& body = frame.body->gameObject();
    auto& coin = UiBox(body, "Coin", {0.5f, 1}, {-110, -250}, {150, 150});
    UiImage(coin, art.Picture("icon_coin", 150));
    auto& reward = UiBox(body, "Reward", {0.5f, 1}, {90, -250}, {260, 120});
    popup.rewardText =
        UiText(reward, "+100", {80, palette::kInk, ui::TextAnchor::MiddleLeft, true}).SelfRef<ui::Text>();
    auto& claim = UiBox(body, "Claim", {0.5f, 0}, {0, 110}, {600, 150});
    auto& border = UiFill(claim.gameObject(), "Border", -10);
    ui::Image& borderImage = UiImage(border, {}, kAccent, ui::Image::Type::Filled);
    borderImage.fillMethod = ui::Image::FillMethod::Horizontal;
    borderImage.raycastTarget = false;
    popup.claimBorder = borderImage.SelfRef<ui::Image>();
    auto& button = UiFill(claim.gameObject(), "Button");
    ui::Button& claimButton = UiButton(button, art, "button_green", "Claim");
    KeyButtonLabel(claimButton, "Ads.Break.Claim", texts);
    popup.claimButton = claimButton.SelfRef<ui::Button>();
    popup.claimText = button.SelfRef<ui::RectTransform>();
    return popup;
}

}  // namespace

AdsNotify& BuildAdsNotify(Scene& scene, UiArt& art, Localization* texts) {
    auto& root = scene.CreateObject("AdsNotify");
    root.AddComponent<KeepAcrossScenes>();
    BuildCanvas(root, kNotifyOrder);
    auto& notify = root.AddComponent<AdsNotify>();

    auto& overlay = UiFill(root, "Opening");
    auto& group = overlay.gameObject().AddComponent<ui::CanvasGroup>();
    UiImage(overlay, {}, ui::Color::Hex(0x14122BD9, true)).raycastTarget = true;
    auto& card = UiBox(overlay.gameObject(), "Card", {0.5f, 0.5f}, {0, 0}, {640, 360});
    UiPicture(card, art.Sliced("panel"), ui::Color::White(), {ui::Image::Type::Sliced, false, 1});
    auto& icon = UiBox(card.gameObject(), "Icon", {0.5f, 1}, {0, -110}, {140, 140});
    UiImage(icon, art.Picture("icon_video", 140));
    auto& label = UiBox(card.gameObject(), "Label", {0.5f, 0}, {0, 80}, {600, 90});
    Keyed(label, "Ads.Opening", "Opening ad…", {50, palette::kInk, ui::TextAnchor::MiddleCenter, true},
          texts);
    notify._canvas = group.SelfRef<ui::CanvasGroup>();
    overlay.gameObject().SetActive(false);

    // The hint slides in at the bottom, stays a moment and fades.
    auto& hint = UiBox(root, "Not Ready", {0.5f, 0}, {0, 260}, {900, 150});
    auto& hintGroup = hint.gameObject().AddComponent<ui::CanvasGroup>();
    hintGroup.alpha = 0;
    hintGroup.blocksRaycasts = false;
    UiPicture(hint, art.Sliced("panel_dark"), ui::Color::White(), {ui::Image::Type::Sliced, false, 1});
    auto& hintText = UiFill(hint.gameObject(), "Text", 20);
    Keyed(hintText, "Ads.NotReady", "No ad is ready right now. Please try again later.",
          {40, palette::kWhite, ui::TextAnchor::MiddleCenter}, texts);
    auto& animator = hint.gameObject().AddComponent<ui::Animator>();
    animator.updateMode = ui::Animator::UpdateMode::UnscaledTime;
    auto clip = std::make_shared<ui::AnimationClip>("Alert");
    clip->AddCurve("", ui::AnimatedProperty::Alpha,
                   ui::AnimationCurve({{0, 0}, {0.2f, 1}, {1.8f, 1}, {2.2f, 0}}));
    clip->AddCurve("", ui::AnimatedProperty::PositionY,
                   ui::AnimationCurve({{0, 200}, {0.2f, 260}, {2.2f, 260}}));
    animator.AddState("Idle");
    animator.AddState("Alert", clip);
    animator.SetDefaultState("Idle");
    animator.AddTransition(
        {"", "Alert", {{ui::AnimatorCondition::Mode::If, AdsNotify::kAlertTrigger, 0}}, false, 1, true});
    animator.AddTransition({"Alert", "Idle", {}, true, 1, false});
    notify._adsNotReady = animator.SelfRef<ui::Animator>();
    return notify;
}

FullScreenAdView& BuildFullScreenAdView(Scene& scene, FullScreenAds* ads, UiArt& art, Localization* texts) {
    auto& root = scene.CreateObject("FullScreenAd");
    auto& view = root.AddComponent<FullScreenAdView>(ads, texts);
    view.Build(art);
    return view;
}

AdsBreakManager& BuildAdsBreak(Scene& scene, UiArt& art, Localization* texts, GameController* board) {
    auto& root = scene.CreateObject("AdsBreak");
    BuildCanvas(root, kAdsBreakOrder);
    ClockAnimator& clock = BuildClock(root, art, texts);
    PopupAdsBreak& version2 = BuildVersion2(root, art, texts);
    version2._clock = clock.SelfRef<ClockAnimator>();
    PopupAdsBreak_old& version1 = BuildVersion1(root, art, texts);
    if (board != nullptr) {
        auto& reward = root.AddComponent<ElementReward>();
        reward._controller = board->SelfRef<GameController>();
    }
    auto& manager = root.AddComponent<AdsBreakManager>();
    manager._popupsAdsBreak = {version2.SelfRef<AdsBreakBase>(), version1.SelfRef<AdsBreakBase>()};
    return manager;
}

}  // namespace el
