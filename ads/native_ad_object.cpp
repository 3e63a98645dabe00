/*
 * Builds a list row around one native ad and keeps that ad requested, drawn, tappable and
 * reported. BuildNativeAdCell wires the card, the stars and the tap region, then switches the row
 * on, and NativeAdObject drives itself from there. AdRequest ends in OnLoaded or OnFailed; a load
 * only raises _adIsLoaded, and the next Update draws the card. A failure books another AdRequest
 * after a growing wait, and a paid impression books one through Refresh. NativeBound runs beside
 * this and decides from the row's position alone whether it takes taps.
 */
#include "ads/native_ad_object.h"

#include <algorithm>
#include <cmath>

#include "ads/admob_manager.h"
#include "ads/format_events.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sdk/ads/mobile_ads.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics/adjust_manager.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/remote/remote_config_control.h"
#include "shell/widgets/localization_text.h"

namespace el {

void UIStar::SetFill(float fill) {
    if (ui::Image* image = _fill.get())
        image->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

// Works from the left: a rating of 3.7 gives whole = 3, so stars 0 to 2 are full, star 3 is filled
// to 0.7 and star 4 is empty. Ratings from 5 up return earlier, which keeps whole within 0 to 4
// below.
void UIStarController::ApplyRating(double rating) {
    auto fill = [this](std::size_t i, float value) {
        if (i < _stars.size())
            if (UIStar* star = _stars[i].get())
                star->SetFill(value);
    };
    if (rating <= 0) {
        for (std::size_t i = 0; i < _stars.size(); ++i)
            fill(i, 0);
        return;
    }
    gameObject().SetActive(true);
    if (rating >= 5) {
        for (std::size_t i = 0; i < _stars.size(); ++i)
            fill(i, 1);
        return;
    }
    auto whole = static_cast<std::size_t>(std::floor(rating));
    for (std::size_t i = 0; i < _stars.size(); ++i)
        fill(i, i < whole    ? 1.0f
                : i == whole ? static_cast<float>(rating - static_cast<double>(whole))
                             : 0.0f);
}

// Sets the component's own enabled flag and the tap targets together. Switching on does not check
// the position: the region is tappable at once, and the next Update corrects that if the row lies
// outside its limits.
void NativeBound::SetEnableSelf(bool isEnable) {
    SetEnabled(isEnable);
    if (isEnable)
        Active();
    else
        Disable();
}

void NativeBound::Active() {
    clickable_ = true;
    if (ui::Image* image = _rawImage.get())
        image->raycastTarget = true;
    if (ui::Button* collider = _boxCollider.get())
        collider->SetEnabled(true);
    if (ui::Text* text = _text.get())
        text->SetEnabled(true);
}

// Mirrors Active: a target added to one must be added to the other, or it keeps its old state when
// the row scrolls across an edge.
void NativeBound::Disable() {
    clickable_ = false;
    if (ui::Image* image = _rawImage.get())
        image->raycastTarget = false;
    if (ui::Button* collider = _boxCollider.get())
        collider->SetEnabled(false);
    if (ui::Text* text = _text.get())
        text->SetEnabled(false);
}

void NativeBound::Update() {
    ui::RectTransform* upper = _topLimit.get();
    ui::RectTransform* lower = _bottomLimit.get();
    ui::RectTransform* top = _top.get();
    ui::RectTransform* bottom = _bottom.get();
    // With a limit or marker missing there is nothing to compare, so the region keeps the state it
    // was last given.
    if (upper == nullptr || lower == nullptr || top == nullptr || bottom == nullptr)
        return;
    // Edges in world heights: a marker's own, or a whole rectangle's upper and lower edge.
    bool inside = bottom->GetWorldCorners()[0].y > lower->GetWorldCorners()[0].y &&
                  top->GetWorldCorners()[1].y < upper->GetWorldCorners()[1].y;
    // Both comparisons are strict, so a row exactly flush with an edge is off. With a viewport
    // from 100 to 900, a row from 700 to 930 is off because of its top edge, and one from 600 to
    // 830 is on.
    if (inside)
        Active();
    else
        Disable();
}

void NativeAdObject::Awake() {
    if (GameObject* a = activeGroup.get())
        a->SetActive(false);
    if (GameObject* i = inactiveGroup.get())
        i->SetActive(false);
    StartCoroutine(FirstRequest());
    if (GameObject* i = inactiveGroup.get())
        i->SetActive(true);
}

// Waits one frame, so the first request comes after the frame in which Awake ran.
Co<> NativeAdObject::FirstRequest() {
    co_await NextFrame{};
    AdRequest();
}

// Shared by the first request, the retry and the refresh. When the remote switch is off or a
// manager is absent it returns before touching any state and books nothing, so no later attempt
// follows from that call.
void NativeAdObject::AdRequest() {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    if (remote == nullptr || !remote->GetBool(EnumRemoteVarible::native_ad_on_off))
        return;
    AdmobManager* admob = AdmobManager::Instance();
    if (admob == nullptr)
        return;
    // The answer may come after the row is gone, so the callbacks hold a Ref and look the row up
    // again instead of capturing this. The destroyRequested test also covers a row that still
    // exists but is already marked for destruction.
    Ref<NativeAdObject> self = SelfRef<NativeAdObject>();
    _isRequesting = true;
    admob->RequestNativeAd(
        [self](std::shared_ptr<NativeAd> ad) {
            if (NativeAdObject* cell = self.get(); cell != nullptr && !cell->destroyRequested())
                cell->OnLoaded(std::move(ad));
            else if (ad)
                ad->ReleaseTextures();  // nobody will show it
        },
        [self](std::string message) {
            if (NativeAdObject* cell = self.get(); cell != nullptr && !cell->destroyRequested())
                cell->OnFailed(message);
        });
}

void NativeAdObject::OnLoaded(std::shared_ptr<NativeAd> ad) {
    _adIsLoaded = true;
    _isRequesting = false;
    if (GameObject* a = activeGroup.get())
        a->SetActive(true);
    if (GameObject* i = inactiveGroup.get())
        i->SetActive(false);
    // The old subscription goes first, so a late payment for the replaced ad cannot reach this
    // row.
    paid_.Disconnect();
    // The comparison matters when the same ad object is delivered again: releasing it here would
    // strip the pictures from the ad about to be drawn.
    if (_ad && _ad != ad)
        _ad->ReleaseTextures();
    _ad = std::move(ad);
    // Capturing this is sound only because OnDestroy disconnects paid_; keep the two together.
    paid_ = _ad->OnPaid.Subscribe(
        [this](std::int64_t micros, std::string currency) { OnPaid(micros, currency); });
    _retryAttemptInter = 0;
    Log::Info("Native loaded Success: " + _ad->sourceName);
}

void NativeAdObject::Update() {
    if (_adIsLoaded && _ad)
        Draw();
}

void NativeAdObject::Draw() {
    // Lowered first, so each load is drawn once and not on every Update.
    _adIsLoaded = false;
    card.Show(_ad->content, reinterpret_cast<std::uintptr_t>(_ad.get()));
    if (UIStarController* stars = starController.get())
        stars->ApplyRating(_ad->content.starRating);
    // Each asset is registered before any result is tested, so one refusal does not keep the later
    // ones from being registered.
    bool icon = _ad->RegisterView("icon");
    bool choice = _ad->RegisterView("adChoices");
    bool headline = _ad->RegisterView("headline");
    bool body = _ad->RegisterView("body");
    bool cta = card.callToAction.get() != nullptr && _ad->RegisterView("callToAction");
    if (!icon || !choice || !headline || !body || card.callToAction.get() == nullptr)
        Log::Info("Native Ads: register fail");
    (void)cta;
}

void NativeAdObject::OnFailed(const std::string& message) {
    _adIsLoaded = false;
    _isRequesting = false;
    // A row that already holds an ad keeps it on screen while the retries go on.
    if (!_ad) {
        // Never shown an ad: the row takes no space.
        if (GameObject* a = activeGroup.get())
            a->SetActive(false);
        if (GameObject* i = inactiveGroup.get())
            i->SetActive(false);
    }
    Log::Info("Native loaded fail: " + message);
    ++_retryAttemptInter;
    // The counter is raised before use, so the first failure waits 2^1 = 2 s and the fourth 2^4 =
    // 16 s. The fifth still uses power 4, and OnLoaded sets the counter back to 0.
    double wait = std::pow(2.0, std::min(kMaxBackoffPower, _retryAttemptInter));
    Invoke("AdRequest", wait, [this] { AdRequest(); });
}

void NativeAdObject::OnPaid(std::int64_t micros, const std::string& currency) {
    // The network pays in millionths of a currency unit: 2500 micros are 0.0025.
    float value = static_cast<float>(micros) / 1000000.0f;
    Log::Info("Native Record paid " + std::to_string(value) + " " + currency);
    // A request already under way will bring a new ad anyway, so no refresh is booked then. The
    // revenue below is reported in either case.
    if (!_isRequesting)
        Refresh();
    FormatEvents::AttributionRevenue({AdjustManager::kAdmobSource, static_cast<double>(value), currency,
                                      "Admob", services_.nativeUnit, ""});
    FormatEvents::AdImpression("Admob", "Admob", services_.nativeReportUnit, "Native", "",
                               static_cast<double>(value), currency);
}

void NativeAdObject::Refresh() {
    if (_isScheduling)
        return;
    // Held from booking until the timer fires, so two payments one second apart lead to one
    // request. It is lowered before AdRequest so that the next payment can book again.
    _isScheduling = true;
    Invoke("Refresh", kRefreshDelay, [this] {
        _isScheduling = false;
        AdRequest();
    });
}

void NativeAdObject::SetEnableBounds(bool isEnable) {
    for (auto& bound : _nativeBounds)
        if (NativeBound* b = bound.get())
            b->SetEnableSelf(isEnable);
}

void NativeAdObject::OnDestroy() {
    if (IsInvoking("AdRequest") || IsInvoking("Refresh"))
        Log::Info("Native token Destroy");
    paid_.Disconnect();
    if (_ad)
        _ad->ReleaseTextures();
    _ad.reset();
}

NativeAdObject& BuildNativeAdCell(ui::RectTransform& cell, ui::RectTransform& viewport,
                                  const AdFormatServices& services) {
    GameObject& holder = UiFill(cell.gameObject(), "NativeAd", 8).gameObject();
    // The row stays inactive until its fields are filled in at the end, since Awake and the first
    // request rely on activeGroup and inactiveGroup.
    holder.SetActive(false);
    ui::RectTransform& active = UiFill(holder, "Active", 0);
    AdCard card = BuildAdCard(active, AdCardShape::Row, services.art, services.texts);

    ui::RectTransform& inactive = BuildAdPlaceholder(holder, "Placeholder", services.texts);

    // Five stars, each a grey star under a gold one filled from the left.
    ui::RectTransform* starsBox = card.stars.get();
    auto& stars = starsBox->gameObject().AddComponent<UIStarController>();
    // Without loaded textures the stars fall back to plain coloured boxes, gold over grey, and the
    // fill works the same way.
    UiArt* art = services.art != nullptr && services.art->textures() != nullptr ? services.art : nullptr;
    for (int i = 0; i < 5; ++i) {
        ui::RectTransform& box =
            UiBox(starsBox->gameObject(), "Star", {0, 0.5f}, {i * 48.0f, 0}, {44, 44}, {0, 0.5f});
        UiPicture(box, art ? art->Sized("icon_star_empty", {64, 64}) : ui::Sprite{}, palette::kMuted, {});
        ui::RectTransform& fillBox = UiFill(box.gameObject(), "Fill", 0);
        ui::Image& fill = UiPicture(fillBox, art ? art->Sized("icon_star", {64, 64}) : ui::Sprite{},
                                    art ? palette::kWhite : palette::kShine, {});
        // SetFill changes only fillAmount, which shows as a partial star because the image is set
        // to fill horizontally.
        fill.type = ui::Image::Type::Filled;
        fill.fillMethod = ui::Image::FillMethod::Horizontal;
        auto& star = box.gameObject().AddComponent<UIStar>();
        star._fill = fill.SelfRef<ui::Image>();
        stars._stars.push_back(star.SelfRef<UIStar>());
    }

    // The tap region: the whole card, between markers at its top and bottom edges.
    ui::RectTransform& top = UiNode(active.gameObject(), "Top", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    ui::RectTransform& bottom = UiNode(active.gameObject(), "Bottom", {0, 0}, {1, 0}, {0, 0}, {0, 0});
    auto& bound = active.gameObject().AddComponent<NativeBound>();
    // One rectangle serves as both limits, because Update reads the upper edge of _topLimit and
    // the lower edge of _bottomLimit.
    bound._topLimit = viewport.SelfRef<ui::RectTransform>();
    bound._bottomLimit = viewport.SelfRef<ui::RectTransform>();
    bound._top = top.SelfRef<ui::RectTransform>();
    bound._bottom = bottom.SelfRef<ui::RectTransform>();
    bound._rawImage = card.ground;
    bound._text = card.callToAction;
    bound._boxCollider = card.button;

    auto& object = holder.AddComponent<NativeAdObject>(services);
    object.activeGroup = active.gameObject().ref();
    object.inactiveGroup = inactive.gameObject().ref();
    object.card = card;
    object.starController = stars.SelfRef<UIStarController>();
    object._nativeBounds.push_back(bound.SelfRef<NativeBound>());
    holder.SetActive(true);
    return object;
}

void NativeListCells::FillListCell(ui::RectTransform& cell, ui::RectTransform& viewport) {
    BuildNativeAdCell(cell, viewport, services_);
}

}  // namespace el
