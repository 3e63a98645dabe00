/*
 * Runs the collapsible banner from network start to revenue reports, and passes native-ad requests
 * to the same service. Init creates the view once the network is ready; LoadBanner creates it
 * again if HideBanner has destroyed it, then requests and shows it. The handlers attached in
 * ListenToAdEvents outlast a single view: they keep the flags that ShowBanner and OnClicked read,
 * and forward each event to FormatEvents.
 */
#include "ads/admob_manager.h"

#include <cmath>

#include "ads/format_events.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/ads/mobile_ads.h"
#include "services/analytics/adjust_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

bool CollapsibleOn() {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    return remote != nullptr && remote->GetBool(EnumRemoteVarible::collapsible_banner_on);
}

}  // namespace

void AdmobManager::Awake() {
    instance_ = SelfRef<AdmobManager>();
}

void AdmobManager::OnDestroy() {
    // A component destroyed after another has woken must not wipe the newer one's registration.
    if (instance_.get() == this)
        instance_ = {};
}

void AdmobManager::Init() {
    MobileAdsService* ads = services_.mobileAds;
    if (ads == nullptr)
        return;
    Ref<AdmobManager> self = SelfRef<AdmobManager>();
    // The network may finish after this component is gone, so the callback goes through a Ref and
    // checks it.
    ads->Initialize([self] {
        Log::Info("Initialization complete.");
        if (AdmobManager* m = self.get())
            m->Invoke("CreateBannerView", 0, [m] { m->CreateBannerView(); });
    });
}

void AdmobManager::CreateBannerView() {
    MobileAdsService* ads = services_.mobileAds;
    Log::Info("Creating banner view.");
    if (ads == nullptr) {
        Log::Error("Banner null");
        return;
    }
    if (ads->HasBannerView())
        DestroyBanner();
    ads->CreateBannerView(services_.collapsibleUnit);
    ListenToAdEvents();
    Log::Info("Banner view created.");
}

void AdmobManager::ListenToAdEvents() {
    MobileAdsService* ads = services_.mobileAds;
    // The handlers sit on the service, not on the view. Creating a view again passes through here,
    // and without listening_ each event would then be handled and reported twice.
    if (ads == nullptr || listening_)
        return;
    listening_ = true;
    auto owner = shared_from_this();
    ads->OnBannerLoaded.Add(owner, [this](std::string response) {
        Log::Info("Banner view loaded an ad with response : " + response);
        IsCollapseBannerAvailable = true;
        FormatEvents::BannerCollapRequestSuccess();
        isExtendable = true;
    });
    ads->OnBannerLoadFailed.Add(owner, [this](std::string error) {
        Log::Error("Banner view failed to load an ad with error : " + error);
        IsCollapseBannerAvailable = false;
        FormatEvents::BannerCollapRequestFailed();
    });
    ads->OnBannerPaid.Add(owner,
                          [this](std::int64_t micros, std::string currency) { OnPaid(micros, currency); });
    ads->OnBannerImpression.Add(owner, [] {
        Log::Info("Banner view recorded an impression.");
        FormatEvents::BannerCollapImpressionRecorded(false);
    });
    ads->OnBannerClicked.Add(owner, [this] { OnClicked(); });
    ads->OnBannerFullContentOpened.Add(owner, [this] { OnFullContentOpened(); });
    ads->OnBannerFullContentClosed.Add(owner, [this] { OnFullContentClosed(); });
}

void AdmobManager::LoadBanner() {
    if (!CollapsibleOn())
        return;
    // Drops a CreateBannerView still waiting from Init. Run later, it would destroy the view made
    // and loaded below.
    CancelInvoke();
    MobileAdsService* ads = services_.mobileAds;
    if (ads == nullptr)
        return;
    if (!ads->HasBannerView())
        CreateBannerView();
    Log::Info("Loading banner ad.");
    ads->LoadBannerView({{"collapsible", "bottom"}});
    FormatEvents::BannerCollapRequest();
    // ShowBanner reports ready or not ready from IsCollapseBannerAvailable as it stands now. Until
    // this request's own load event arrives, that is still the result of an earlier one.
    ShowBanner();
}

void AdmobManager::ShowBanner() {
    MobileAdsService* ads = services_.mobileAds;
    if (ads == nullptr || !ads->HasBannerView())
        return;
    Log::Info("Showing banner view.");
    ads->ShowBannerView();
    isCollapseShowing = true;
    if (IsCollapseBannerAvailable)
        FormatEvents::BannerCollapShowReady();
    else
        FormatEvents::BannerCollapShowNotReady();
}

void AdmobManager::HideBanner() {
    MobileAdsService* ads = services_.mobileAds;
    if (ads != nullptr && ads->HasBannerView()) {
        Log::Info("Hiding banner view.");
        DestroyBanner();
    }
    isCollapseShowing = false;
}

bool AdmobManager::HasBannerView() const {
    return services_.mobileAds != nullptr && services_.mobileAds->HasBannerView();
}

void AdmobManager::DestroyBanner() {
    // Has no null check of its own: callers must have found the service and a view first, as
    // CreateBannerView and HideBanner do.
    Log::Info("Destroying banner view.");
    services_.mobileAds->DestroyBannerView();
}

void AdmobManager::OnPaid(std::int64_t micros, const std::string& currency) {
    Log::Info("Banner view paid " + std::to_string(micros) + " " + currency + ".");
    // The amount arrives in millionths of the currency unit: 2500 micros become 0.0025.
    float revenue = static_cast<float>(micros) / 1000000.0f;
    // The currency the network reported, not a fixed one.
    FormatEvents::AttributionRevenue(
        {AdjustManager::kAdmobSource, revenue, currency, "Admob", services_.collapsibleUnit, ""});
    FormatEvents::BannerCollapPaid(false);
}

void AdmobManager::OnClicked() {
    FormatEvents::BannerCollapClick(false, false);
    if (disableAOAWhenBackGame)
        disableAOAWhenBackGame();
    // isCollabExtend outlives the close by kExtendOffDelay, so a click reported just after the
    // banner folds still counts as one on the expanded banner.
    FormatEvents::CollabBannerClicked(isCollabExtend);
}

void AdmobManager::OnFullContentOpened() {
    FormatEvents::BannerCollapFullContentOpen();
    ++openCount;
    Log::Info("Collab Banner Full Open " + std::to_string(openCount));
    // isExtendable is spent by the first open after a load, so reopening the same ad adds to
    // openCount and moves lastCollabExtend without a second show report.
    if (isExtendable) {
        isCollabExtend = true;
        isExtendable = false;
        FormatEvents::CollabBannerShowNew(true);
    }
    lastCollabExtend = static_cast<float>(time().time);
}

void AdmobManager::OnFullContentClosed() {
    FormatEvents::BannerCollapFullContentClose();
    ++closeCount;
    Log::Info("Collab Banner Full Close " + std::to_string(closeCount));
    // An open spends the flag, so it is set here when a new load came in between or no open was
    // reported. Open at 10.00, load at 10.05, close at 10.10: 0.10 s is under kShowNewWindow, and
    // the show is reported with false.
    if (isExtendable) {
        isExtendable = false;
        if (std::abs(static_cast<float>(time().time) - lastCollabExtend) < kShowNewWindow)
            FormatEvents::CollabBannerShowNew(false);
    }
    // A close within the delay of an earlier one restarts the wait, so the flag falls 0.2 s after
    // the latest close.
    if (c_extendOff)
        StopCoroutine(c_extendOff);
    c_extendOff = StartCoroutine(DelayExtendOff());
}

Co<> AdmobManager::DelayExtendOff() {
    co_await WaitSeconds{kExtendOffDelay};
    isCollabExtend = false;
    c_extendOff = {};
}

void AdmobManager::RequestNativeAd(std::function<void(std::shared_ptr<NativeAd>)> loadHandler,
                                   std::function<void(std::string)> loadFail) {
    if (services_.mobileAds == nullptr) {
        if (loadFail)
            loadFail("no mobile-ads network this run");
        return;
    }
    Log::Info("Request Native Ads");
    services_.mobileAds->RequestNative(services_.nativeUnit, std::move(loadHandler), std::move(loadFail));
}

}  // namespace el
