/*
 * Draws the full-screen test ad over the game and freezes game time while it is up. Build creates
 * the hidden layer and must come before Start, which connects the buttons and the ad service's
 * shown and closed events. Those events drive Show and Hide, and Update keeps the countdown,
 * buttons and reward line in step with the service. The buttons only tell the service what was
 * pressed; the layer goes away when the service reports the ad closed.
 */
#include "ads/full_screen_ad_view.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/sdk/ads/full_screen_ads.h"
#include "platform/sdk/localization.h"
#include "platform/ui/image.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"

namespace el {
namespace {

constexpr ui::Color kBackdrop = ui::Color::Hex(0x14122B);
constexpr ui::Color kCard = ui::Color::Hex(0xFFFFFF);
constexpr ui::Color kStripe = ui::Color::Hex(0x6C5CE7);
constexpr ui::Color kBadge = ui::Color::Hex(0xFFD54A);

}  // namespace

// Falls back to the English text when there is no localization or the key is not found, so a label
// is not left blank by a missing translation.
std::string FullScreenAdView::Text(const char* key, const char* english) const {
    if (texts_ != nullptr)
        if (auto text = texts_->TryGet(key))
            return *text;
    return english;
}

void FullScreenAdView::Awake() {
    // The view outlives scene changes, so an ad in progress keeps its screen and the saved time
    // scale.
    engine().DontDestroyOnLoad(gameObject());
}

void FullScreenAdView::Build(UiArt& art) {
    BuildCanvas(gameObject(), kSortingOrder);
    auto& layer = UiFill(gameObject(), "Ad");
    auto& group = layer.gameObject().AddComponent<ui::CanvasGroup>();
    group_ = group.SelfRef<ui::CanvasGroup>();
    // The full-size backdrop takes the touches, so they do not reach the game under the ad.
    UiImage(layer, {}, kBackdrop).raycastTarget = true;

    auto& card = UiBox(layer.gameObject(), "Card", {0.5f, 0.5f}, {0, 40}, {920, 1380});
    UiPicture(card, art.Sliced("panel"), art.textures() ? ui::Color::White() : kCard,
              {ui::Image::Type::Sliced, false, 1});
    auto& stripe = UiBox(card.gameObject(), "Stripe", {0.5f, 1}, {0, -162}, {892, 300});
    UiImage(stripe, {}, kStripe);
    auto& badge = UiBox(stripe.gameObject(), "Badge", {0, 1}, {40, -40}, {300, 76}, {0, 1});
    UiImage(badge, {}, kBadge);
    UiText(UiFill(badge.gameObject(), "Label"), Text("Ads.TestAd", "Test ad"),
           {38, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    auto& format = UiBox(stripe.gameObject(), "Format", {0.5f, 0}, {0, 110}, {840, 80});
    format_ = UiText(format, "", {56, palette::kWhite, ui::TextAnchor::MiddleLeft, true}).SelfRef<ui::Text>();
    auto& network = UiBox(stripe.gameObject(), "Network", {0.5f, 0}, {0, 44}, {840, 60});
    network_ = UiText(network, "", {36, palette::kWhite, ui::TextAnchor::MiddleLeft}).SelfRef<ui::Text>();

    // The countdown and the close button share the same place and size; Update shows one or the
    // other.
    auto& count = UiBox(stripe.gameObject(), "Countdown", {1, 1}, {-90, -90}, {116, 116});
    UiImage(count, art.Sized("mask_circle", {116, 116}), palette::kWhite);
    countBox_ = count.gameObject().ref();
    countdown_ = UiText(UiFill(count.gameObject(), "Seconds"),
                        ""
                        "",
                        {56, kStripe, ui::TextAnchor::MiddleCenter, true})
                     .SelfRef<ui::Text>();
    auto& close = UiBox(stripe.gameObject(), "Close", {1, 1}, {-90, -90}, {116, 116});
    UiImage(close, art.Sized("mask_circle", {116, 116}), palette::kWhite);
    auto& cross = UiBox(close.gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {64, 64});
    UiImage(cross, art.Picture("icon_close", 64)).raycastTarget = false;
    close_ = close.gameObject().AddComponent<ui::Button>().SelfRef<ui::Button>();

    auto& picture = UiBox(card.gameObject(), "Picture", {0.5f, 1}, {0, -560}, {400, 400});
    UiText(picture, "📣", {260, palette::kInk, ui::TextAnchor::MiddleCenter});
    auto& headline = UiBox(card.gameObject(), "Headline", {0.5f, 1}, {0, -830}, {820, 90});
    UiText(headline, Text("Ads.Headline", "This is a test ad"),
           {58, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    auto& body = UiBox(card.gameObject(), "Body", {0.5f, 1}, {0, -950}, {800, 130});
    UiText(body, Text("Ads.Body", "Ads on this computer are stand-ins: nothing is bought or tracked."),
           {38, palette::kSoftInk, ui::TextAnchor::UpperCenter});
    auto& status = UiBox(card.gameObject(), "Status", {0.5f, 0}, {0, 300}, {820, 70});
    status_ = UiText(status, "", {40, kStripe, ui::TextAnchor::MiddleCenter, true}).SelfRef<ui::Text>();
    auto& more = UiBox(card.gameObject(), "Learn More", {0.5f, 0}, {0, 150}, {600, 132});
    learnMore_ =
        UiButton(more, art, "button_blue", Text("Ads.LearnMore", "Learn more")).SelfRef<ui::Button>();
    auto& skip = UiBox(layer.gameObject(), "Skip", {0.5f, 0}, {0, 110}, {700, 90});
    skip_ = UiButton(skip, art, "button_gray", Text("Ads.SkipNoReward", "Close early, no reward"), 36)
                .SelfRef<ui::Button>();
    // Only the child layer is switched off. This component's own object stays active, so Start can
    // still subscribe and Show can bring the layer back.
    layer.gameObject().SetActive(false);
}

// Without an ad service nothing is connected, so the button handlers can use ads_ without a check.
void FullScreenAdView::Start() {
    if (ads_ == nullptr)
        return;
    shown_ = ads_->OnShown.Subscribe([this] { Show(); });
    closed_ = ads_->OnClosed.Subscribe([this] { Hide(); });
    // Closing here is refused until the ad has run to its end, even if a press arrives while the
    // button is still visible. The skip button below has no such check, because it is meant for
    // leaving early.
    if (ui::Button* b = close_.get())
        clicks_[0] = b->onClick.Subscribe([this] {
            if (ads_->RanToTheEnd())
                ads_->Close();
        });
    if (ui::Button* b = skip_.get())
        clicks_[1] = b->onClick.Subscribe([this] { ads_->Close(); });
    if (ui::Button* b = learnMore_.get())
        clicks_[2] = b->onClick.Subscribe([this] { ads_->Click(); });
    // An ad may have been shown before this subscription existed, so its event would have been
    // missed.
    if (ads_->Current())
        Show();
}

// Rounds up, so 4.2 s left reads 5 and 0.3 s reads 1; 0 appears only once no time is left.
std::string FullScreenAdView::CountdownText() const {
    if (ads_ == nullptr || !ads_->Current())
        return "";
    return std::to_string(static_cast<int>(std::ceil(ads_->SecondsLeft())));
}

void FullScreenAdView::Show() {
    const auto& current = ads_->Current();
    if (!current)
        return;
    // The time scale is saved only on the first call. A second Show during the same ad would
    // otherwise save the 0 set below, and Hide would leave the game frozen.
    if (!showing_) {
        // Held as a phone holds the app under the ad.
        timeScaleBefore_ = engine().time().timeScale;
        engine().SetTimeScale(0);
    }
    showing_ = true;
    if (ui::CanvasGroup* g = group_.get()) {
        g->gameObject().SetActive(true);
        g->alpha = 1;
    }
    // Interstitial is the default label; rewarded and app-open ads replace it.
    const char* key = "Ads.Format.Interstitial";
    const char* english = "Interstitial";
    if (current->format == AdFormat::Rewarded) {
        key = "Ads.Format.Rewarded";
        english = "Rewarded video";
    } else if (current->format == AdFormat::AppOpen) {
        key = "Ads.Format.AppOpen";
        english = "App-open ad";
    }
    if (ui::Text* t = format_.get())
        t->SetText(Text(key, english));
    if (ui::Text* t = network_.get())
        t->SetText(current->servedBy);
    // Sets the countdown and buttons at once, so the first picture does not carry the state of the
    // previous ad.
    Update();
}

// Does nothing unless an ad is showing, since timeScaleBefore_ only has meaning after a Show.
// Restoring the saved value, not 1, keeps a game that was already paused or slowed as it was.
void FullScreenAdView::Hide() {
    if (!showing_)
        return;
    showing_ = false;
    engine().SetTimeScale(timeScaleBefore_);
    if (ui::CanvasGroup* g = group_.get())
        g->gameObject().SetActive(false);
}

void FullScreenAdView::Update() {
    if (!showing_ || ads_ == nullptr || !ads_->Current())
        return;
    const auto& current = *ads_->Current();
    const bool ended = ads_->RanToTheEnd();
    if (ui::Text* t = countdown_.get())
        t->SetText(CountdownText());
    // Exactly one of the two is on: the countdown until the end, then the close button.
    if (GameObject* box = countBox_.get())
        box->SetActive(!ended);
    if (ui::Button* b = close_.get())
        b->gameObject().SetActive(ended);
    // Leaving early is offered only for rewarded ads and only before the end; after that the close
    // button takes over.
    const bool rewarded = current.format == AdFormat::Rewarded;
    if (ui::Button* b = skip_.get())
        b->gameObject().SetActive(rewarded && !ended);
    if (ui::Text* t = status_.get()) {
        std::string text;
        // The reward line turns to earned when the reward was granted, or when the ad has ended
        // and pays. For other formats the text stays empty, which also clears a line left from an
        // earlier rewarded ad.
        if (rewarded)
            text = current.rewardGranted || (ended && current.pays)
                       ? Text("Ads.RewardEarned", "Reward earned!")
                       : Text("Ads.RewardAfter", "Watch to the end for your reward");
        t->SetText(text);
    }
}

// Gives the time scale back if the view is destroyed during an ad, because Hide will not run then
// and the game would stay at 0.
void FullScreenAdView::OnDestroy() {
    if (showing_)
        engine().SetTimeScale(timeScaleBefore_);
}

}  // namespace el
