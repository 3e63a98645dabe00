/*
 * Turns large native ad overlays on and off, refreshes them while on and moves the neighbouring
 * rectangles to fit. The builders assemble holder, card, texture watcher and overlay on an
 * inactive object; activating it runs Awake with everything in place. OnAdActiveOverlay then sets
 * the active flag and starts the repeating fetch, and DeactiveAds clears and stops both. The
 * gameplay overlay turns itself on after popup changes, while the manager turns active overlays
 * off on the native-ads event. Ads come back through the shared holder, which LateUpdate reads to
 * draw the card.
 */
#include "ads/big_native_overlay.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sdk/ads/big_native_ads.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_build.h"
#include "shell/popups/popup_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/widgets/localization_text.h"

namespace el {

// --- PubScaleNativeAds

void PubScaleNativeAds::Awake() {
    Init();
}

void PubScaleNativeAds::Start() {
    // The stand-in's holder needs no canvas: the game draws its ad (LateUpdate).
}

void PubScaleNativeAds::OnDestroy() {
    if (PubScaleNativeManager* manager = PubScaleNativeManager::Instance())
        manager->RemoveAdObject(*this);
    // The handlers capture this, and the shared holder can outlive the overlay, so they are
    // dropped here.
    handlers_.clear();
}

// No remote config object counts as switched off.
bool PubScaleNativeAds::CanShowAd() const {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    return remote != nullptr && remote->GetBool(EnumRemoteVarible::ad_native_bigsize_on);
}

// Does its work once, and only with a holder; without one _isInit stays false and the next
// activation tries again. GameplayNativeAd::Awake does not call it, so there it first runs from
// OnAdActiveOverlay.
void PubScaleNativeAds::Init() {
    if (!adsHolder || _isInit)
        return;
    // Must come before HideAds: with no sizes recorded, ChangeToNoAdSize only records them and
    // moves nothing.
    RecordObjectSize();
    if (PubScaleNativeManager* manager = PubScaleNativeManager::Instance())
        manager->AddAdObject(*this);
    _isInit = true;
    if (!CanShowAd()) {
        HideAds();
        return;
    }
    Subscribe();
    // While the overlay is off this requests no ad and only starts the timer; OnAdActiveOverlay
    // makes the first request.
    FetchAd();
}

void PubScaleNativeAds::Subscribe() {
    handlers_.clear();
    BigNativeHolder& h = *adsHolder;
    handlers_.push_back(h.OnRequest.Subscribe([this] {
        _isRequesting = true;
        Log::Info("Pubscale native request! " + adsHolder->tag());
    }));
    handlers_.push_back(h.OnLoaded.Subscribe([this](BigNativeAd) {
        _isAdLoaded = true;
        _isRequesting = false;
        _isImpressionRecorded = false;
        // Counts loaded ads, whether or not an impression follows.
        ++_displayCount;
        Log::Info("PubScale ad loaded, display count " + std::to_string(_displayCount));
    }));
    handlers_.push_back(h.OnLoadFailed.Subscribe([this](std::string message) {
        _isAdLoaded = false;
        _isRequesting = false;
        _isImpressionRecorded = false;
        Log::Info("PubScale ad load failed " + message);
    }));
    handlers_.push_back(h.OnImpression.Subscribe([this](std::string text) {
        Log::Info("PubScale native impression recorded " + text);
        _isImpressionRecorded = true;
    }));
    // The amount arrives in millionths of the currency: 2500 micros is logged as 0.002500.
    handlers_.push_back(h.OnPaid.Subscribe([](std::int64_t micros, std::string currency) {
        // Logged only: these ads send no revenue record.
        Log::Info("PubScale native ad paid " + std::to_string(static_cast<double>(micros) / 1e6) + " " +
                  currency);
    }));
    handlers_.push_back(h.OnClicked.Subscribe([this](std::string text) {
        Log::Info("PubScale native ad clicked " + text);
        if (disableAOAWhenBackGame)
            disableAOAWhenBackGame();
    }));
}

// A repeated call while the overlay is on changes nothing, so it neither restarts the timer nor
// requests an extra ad.
void PubScaleNativeAds::OnAdActiveOverlay() {
    if (!_isInit)
        Init();
    if (!CanShowAd() || _isAdActiveOverlay)
        return;
    // Set before FetchAd, which asks the holder for an ad only while this flag is true.
    _isAdActiveOverlay = true;
    if (adsHolder)
        adsHolder->Unhide();
    SetHolderShown(true);
    if (GameObject* group = activeGroup.get(); group != nullptr && !group->activeSelf())
        group->SetActive(true);
    ChangeToHasAdSize();
    FetchAd();
}

void PubScaleNativeAds::OnAdDeactive() {
    if (_isAdActiveOverlay)
        DeactiveAds();
}

// Does not check the active flag, so GameplayNativeAd::Awake can use it on an overlay that was
// never on, to release the space the layout keeps for the ad.
void PubScaleNativeAds::DeactiveAds() {
    if (GameObject* group = activeGroup.get())
        group->SetActive(false);
    if (adsHolder)
        adsHolder->Hide();
    SetHolderShown(false);
    ChangeToNoAdSize();
    _isAdActiveOverlay = false;
    // FetchAd reschedules itself, so the pending call has to be cancelled to end the chain.
    CancelInvoke("FetchAd");
}

// Does less than DeactiveAds: the holder is not told to hide, and the active flag and the fetch
// timer stay as they are.
void PubScaleNativeAds::HideAds() {
    SetHolderShown(false);
    ChangeToNoAdSize();
    if (GameObject* group = activeGroup.get())
        group->SetActive(false);
}

// Books the next call whether or not an ad was requested. The waiting call is cancelled first, so
// only one chain runs: an overlay turned on 10 s after Init fetches at once and again at 25 s, not
// at 15 s.
void PubScaleNativeAds::FetchAd() {
    if (_isAdActiveOverlay && adsHolder)
        adsHolder->Fetch();
    CancelInvoke("FetchAd");
    Invoke("FetchAd", kFetchInterval, [this] { FetchAd(); });
}

// Only the first call records, so an edge already moved by ChangeToNoAdSize cannot replace the
// original. The rectangles must have their with-ad size at that call.
void PubScaleNativeAds::RecordObjectSize() {
    if (_isRecordedObjSize)
        return;
    _isRecordedObjSize = true;
    for (auto& t : transformsToChange)
        if (ui::RectTransform* rect = t.tranform.get()) {
            t.originOffsetMin = rect->offsetMin();
            t.originSize = {rect->rect().width, rect->rect().height};
        }
}

// With nothing recorded yet the rectangles have not been moved, so recording them is enough.
void PubScaleNativeAds::ChangeToHasAdSize() {
    if (!_isRecordedObjSize) {
        RecordObjectSize();
        return;
    }
    for (auto& t : transformsToChange)
        if (ui::RectTransform* rect = t.tranform.get())
            rect->SetOffsetMin(t.originOffsetMin);
}

// Works from the recorded edge, not the current one, so repeated calls do not add up. A lower edge
// recorded at 422 goes to 100 with a distance of 322, however often this runs.
void PubScaleNativeAds::ChangeToNoAdSize() {
    if (!_isRecordedObjSize) {
        RecordObjectSize();
        return;
    }
    for (auto& t : transformsToChange)
        if (ui::RectTransform* rect = t.tranform.get())
            rect->SetOffsetMin({t.originOffsetMin.x, t.originOffsetMin.y - distance});
}

void PubScaleNativeAds::SetHolderShown(bool shown) {
    if (GameObject* view = holderView.get())
        view->SetActive(shown);
}

// Reads the holder again on each pass while the view is on, so a new ad appears without the load
// handler touching the card. With no ad the card is switched off.
void PubScaleNativeAds::LateUpdate() {
    if (!adsHolder || holderView.get() == nullptr || !holderView->activeSelf())
        return;
    if (const auto& ad = adsHolder->ad())
        card.Show(ad->content, static_cast<std::size_t>(ad->mainTexture));
    if (GameObject* root = card.root.get())
        root->SetActive(adsHolder->ad().has_value());
}

// --- GameplayNativeAd

void GameplayNativeAd::Awake() {
    // Sizes are known from the start, so an overlay off at wake gives its space back at once.
    RecordObjectSize();
    // An unset function counts as no. If either answers yes, the overlay stays off until a popup
    // change calls ActiveNative.
    bool language = firstLanguagePending && firstLanguagePending();
    bool day2 = canClaimDay2 && canClaimDay2();
    if (language || day2) {
        DeactiveAds();
        Log::Info("Deactive Ad");
    } else {
        ActiveNative();
    }
}

void GameplayNativeAd::Start() {
    PubScaleNativeAds::Start();
    // The handler does not ask how the popups changed; DelayedActivation looks at the outcome.
    if (PopupManager* popups = PopupManager::Instance())
        popupChanged_ = popups->OnChangePopup.Subscribe([this] { ActiveNative(); });
}

void GameplayNativeAd::OnDestroy() {
    PubScaleNativeAds::OnDestroy();
    popupChanged_.Disconnect();
}

// Restarts the wait, so several popup changes within 0.05 s lead to one check after the last. It
// stops every coroutine of this component, so one added later would be stopped here too.
void GameplayNativeAd::ActiveNative() {
    StopAllCoroutines();
    StartCoroutine(DelayedActivation());
}

Co<> GameplayNativeAd::DelayedActivation() {
    co_await WaitSeconds{kActivationDelay};
    // The popup state is read after the wait, so a popup that closes and is replaced at once by
    // another leaves the overlay off. No popup manager counts as no popup open. Nothing is turned
    // off here; that comes from the manager's OnEnableNativeAds.
    PopupManager* popups = PopupManager::Instance();
    if (popups == nullptr || !popups->HasPopupOpening())
        OnAdActiveOverlay();
}

// --- PubScaleNativeManager

void PubScaleNativeManager::OnAwake() {
    fetchDone_ = RemoteConfigControl::OnFetchDone.Subscribe([this] { CheckRemoteConfig(); });
    enableNative_ = PopupBase::OnEnableNativeAds.Subscribe([this] { OnEnableNativeAds(); });
}

void PubScaleNativeManager::OnDestroy() {
    fetchDone_.Disconnect();
    enableNative_.Disconnect();
}

// Runs whenever a remote fetch finishes, so setUp() is checked to keep the network from being set
// up again.
void PubScaleNativeManager::CheckRemoteConfig() {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    if (remote != nullptr && remote->GetBool(EnumRemoteVarible::ad_native_bigsize_on) &&
        services_.bigNative != nullptr && !services_.bigNative->setUp())
        services_.bigNative->SetUp();
}

// Overlays are compared by address, so registering one twice leaves a single entry.
void PubScaleNativeManager::AddAdObject(PubScaleNativeAds& ad) {
    for (auto& r : _listAdBObjects)
        if (r.get() == &ad)
            return;
    _listAdBObjects.push_back(ad.SelfRef<PubScaleNativeAds>());
}

// Also sweeps out entries whose overlay is already gone.
void PubScaleNativeManager::RemoveAdObject(PubScaleNativeAds& ad) {
    std::erase_if(_listAdBObjects, [&ad](const Ref<PubScaleNativeAds>& r) { return r.get() == &ad || !r; });
}

void PubScaleNativeManager::OnEnableNativeAds() {
    // Loops over a copy, so the list may change while overlays are being turned off.
    for (auto& r : std::vector<Ref<PubScaleNativeAds>>(_listAdBObjects))
        if (PubScaleNativeAds* ad = r.get(); ad != nullptr && ad->isActive())
            ad->DeactiveAds();
}

std::size_t PubScaleNativeManager::Count() const {
    return static_cast<std::size_t>(std::count_if(_listAdBObjects.begin(), _listAdBObjects.end(),
                                                  [](const auto& r) { return r.get() != nullptr; }));
}

// --- NativeTextureReferences

void NativeTextureReferences::Start() {
    if (!nativeAdHolder) {
        Log::Warning("PubScaleSDK: Please assign a nativeAdHolder in NativeTextureReferences");
        return;
    }
    requested_ = nativeAdHolder->OnRequest.Subscribe([this] { OnNewNativeAdRequested(); });
    loaded_ = nativeAdHolder->OnLoaded.Subscribe([this](BigNativeAd ad) { OnNativeAdLoaded(ad); });
}

void NativeTextureReferences::OnDestroy() {
    // The pictures go with their overlay.
    if (nativeAdHolder)
        if (const auto& ad = nativeAdHolder->ad())
            for (std::uint64_t id : {ad->iconTexture, ad->mainTexture, ad->adChoicesTexture})
                if (nativeAdHolder->IsTextureLive(id))
                    nativeAdHolder->DestroyTexture(id);
    requested_.Disconnect();
    loaded_.Disconnect();
}

// Notes the picture ids while the holder still has the old ad. With no ad yet the list stays
// empty, so the first load frees nothing.
void NativeTextureReferences::OnNewNativeAdRequested() {
    previous_.clear();
    if (const auto& ad = nativeAdHolder->ad())
        previous_ = {ad->iconTexture, ad->mainTexture, ad->adChoicesTexture};
}

// With old pictures 5, 8 and 9 and new ones 5, 11 and 9, only 8 is destroyed. A zero id means
// there is no picture to free. A failed load does not come here, so it frees nothing.
void NativeTextureReferences::OnNativeAdLoaded(const BigNativeAd& ad) {
    for (std::uint64_t id : previous_) {
        // A picture the new ad still shows (a cached icon) stays.
        if (id == 0 || id == ad.iconTexture || id == ad.mainTexture || id == ad.adChoicesTexture)
            continue;
        nativeAdHolder->DestroyTexture(id);
    }
    previous_.clear();
}

// --- building

GameplayNativeAd& BuildGameplayNativeAd(GameObject& canvas, ui::RectTransform& above,
                                        const AdFormatServices& services,
                                        std::function<bool()> firstLanguagePending,
                                        std::function<bool()> canClaimDay2,
                                        std::function<void()> disableAOA) {
    // The overlay takes the lower `distance` of `above`, which grows back over it while it is off.
    ui::Vector2 min = above.offsetMin();
    ui::Vector2 max = above.offsetMax();
    // Both vertical offsets are measured from the lower anchor of `above`. If its lower edge is at
    // 100, the box covers 100 to 422 and `above` then starts at 422. The 322 must equal the
    // overlay's `distance`, or `above` would not return to 100 when the ad is off.
    ui::RectTransform& box =
        UiNode(canvas, "GameplayNativeAd", above.anchorMin(), {above.anchorMax().x, above.anchorMin().y},
               {min.x, min.y}, {max.x, min.y + 322});
    // Done before the build, because activating the overlay records this edge as the with-ad
    // position.
    above.SetOffsetMin({min.x, min.y + 322});
    // The callbacks are moved inside the lambda, which works because the build calls it once,
    // before returning.
    return BuildBigNativeOverlay<GameplayNativeAd>(
        box, services, "gameplay", {&above}, [&](GameplayNativeAd& ad) {
            ad.firstLanguagePending = std::move(firstLanguagePending);
            ad.canClaimDay2 = std::move(canClaimDay2);
            ad.disableAOAWhenBackGame = std::move(disableAOA);
        });
}

template <class T>
T& BuildBigNativeOverlay(ui::RectTransform& box, const AdFormatServices& services, std::string tag,
                         std::vector<ui::RectTransform*> resized, const std::function<void(T&)>& configure) {
    GameObject& object = box.gameObject();
    // Kept inactive while the parts are added, so that Awake does not run before the holder, view
    // and rectangles are set.
    object.SetActive(false);
    // Without the network service the holder is null; the overlay is still built, but its Init
    // returns at once.
    std::shared_ptr<BigNativeHolder> holder =
        services.bigNative != nullptr ? services.bigNative->CreateHolder(std::move(tag)) : nullptr;
    ui::RectTransform& view = BuildAdPlaceholder(object, "Holder", services.texts);
    ui::RectTransform& cardBox = UiFill(view.gameObject(), "Ad", 0);
    AdCard card = BuildAdCard(cardBox, AdCardShape::Wide, services.art, services.texts);
    // The button holds the holder weakly, so it does not keep it alive, and a click after the
    // holder is gone does nothing.
    if (holder)
        card.button->onClick.Add([weak = std::weak_ptr<BigNativeHolder>(holder)] {
            if (auto h = weak.lock())
                h->Click();
        });
    cardBox.gameObject().SetActive(false);

    auto& textures = object.AddComponent<NativeTextureReferences>(services);
    textures.nativeAdHolder = holder;
    T& overlay = object.AddComponent<T>(services);
    overlay.adsHolder = holder;
    overlay.holderView = view.gameObject().ref();
    overlay.card = card;
    for (ui::RectTransform* rect : resized)
        overlay.transformsToChange.push_back({rect->SelfRef<ui::RectTransform>()});
    // Must run before activation: GameplayNativeAd::Awake already asks the callbacks set here.
    if (configure)
        configure(overlay);
    object.SetActive(true);
    return overlay;
}

// The template's body is in this source file, so another overlay type used from elsewhere needs
// its own instantiation here, or linking fails.
template PubScaleNativeAds& BuildBigNativeOverlay<PubScaleNativeAds>(
    ui::RectTransform&, const AdFormatServices&, std::string, std::vector<ui::RectTransform*>,
    const std::function<void(PubScaleNativeAds&)>&);
template GameplayNativeAd& BuildBigNativeOverlay<GameplayNativeAd>(
    ui::RectTransform&, const AdFormatServices&, std::string, std::vector<ui::RectTransform*>,
    const std::function<void(GameplayNativeAd&)>&);

}  // namespace el
