/*
 * Chooses between two banner sources, the mediation banner and the collapsible one from
 * AdmobManager. With the collapsible switch on, ShowBanner requests that banner,
 * ShowMaxBannerAndRefresh checks after a delay whether it came up and falls back to mediation if
 * not, and a timed RefreshBanner starts the round again. bannerShowing marks a running round,
 * bannerWanted_ the screen's wish, and pendingShow_ a show asked for before LoadBanner has created
 * the mediation banner. The MREC calls are independent of this cycle.
 */
#include "ads/banner_ads.h"

#include "ads/admob_manager.h"
#include "ads/format_events.h"
#include "platform/core/log.h"
#include "platform/sdk/ads/mediation_views.h"
#include "shell/remote/remote_config_control.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

// Without a remote config every switch reads as off, so no banner or MREC is shown.
bool Remote(EnumRemoteVarible member) {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    return remote != nullptr && remote->GetBool(member);
}

double Capping() {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    return remote == nullptr
               ? 0
               : static_cast<float>(remote->GetDouble(EnumRemoteVarible::collapsible_banner_capping));
}

// Unlike the switches, a missing GameManager counts as ads enabled.
bool AdsEnabled() {
    GameManager* manager = GameManager::Instance();
    return manager == nullptr || manager->isAdsEnable;
}

void HideCollapsible() {
    if (AdmobManager* admob = AdmobManager::Instance())
        admob->HideBanner();
}

}  // namespace

std::string PositionName(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return "top_left";
        case AdViewPosition::TopCenter:
            return "top_center";
        case AdViewPosition::TopRight:
            return "top_right";
        case AdViewPosition::Centered:
            return "centered";
        case AdViewPosition::CenterLeft:
            return "center_left";
        case AdViewPosition::CenterRight:
            return "center_right";
        case AdViewPosition::BottomLeft:
            return "bottom_left";
        case AdViewPosition::BottomCenter:
            return "bottom_center";
        case AdViewPosition::BottomRight:
            return "bottom_right";
    }
    return "bottom_center";
}

void BannerAds::ShowBanner() {
    // The switches are asked at every show: one turned off since the last start hides the banner.
    if (!AdsEnabled()) {
        HideViews();
        return;
    }
    bannerWanted_ = true;
    // A round is already running, so a repeated call must not start a second one; it only applies
    // a switch that has been turned off.
    if (bannerShowing) {
        if (!Remote(EnumRemoteVarible::banner_ad_on_off))
            HideViews();
        return;
    }
    bannerShowing = true;
    if (!Remote(EnumRemoteVarible::banner_ad_on_off))
        return;
    if (!Remote(EnumRemoteVarible::collapsible_banner_on)) {
        ShowMaxBanner();
        return;
    }
    if (AdmobManager* admob = AdmobManager::Instance())
        admob->LoadBanner();
    // The mediation banner is hidden so that it does not sit beside the collapsible one; the check
    // after kDecisionDelay decides whether it has to come back.
    HideMediationBanner();
    FormatEvents::BannerCollapStartShow();
    Invoke("ShowMaxBannerAndRefresh", kDecisionDelay, [this] { ShowMaxBannerAndRefresh(); });
}

void BannerAds::ShowMaxBannerAndRefresh() {
    bool normal = false;
    if (!IsCollapseBannerShowing()) {
        HideCollapsible();
        ShowMediationBanner();
        normal = true;
    }
    FormatEvents::BannerCollapShow(normal);
    // Capping counts from this decision, not from ShowBanner: with a capping of 30 the next round
    // starts 30 seconds after this point.
    Invoke("RefreshBanner", Capping(), [this] { RefreshBanner(); });
}

// Stopping the earlier coroutine leaves one refresh at a time, so calls from the timer and from
// OnClosePopup do not end in two ShowBanner calls.
void BannerAds::RefreshBanner() {
    if (c_refreshBanner)
        StopCoroutine(c_refreshBanner);
    c_refreshBanner = StartCoroutine(Refresh());
}

// For the collapsible banner the round is fully reset: clearing bannerShowing lets ShowBanner pass
// its early return, and cancelling both timers keeps the old round from firing into the new one.
// The pause lasts about three frames, 0.05 s at 60 frames per second. With the switch off nothing
// is reset, and a round already marked as showing goes on.
Co<> BannerAds::Refresh() {
    if (Remote(EnumRemoteVarible::collapsible_banner_on)) {
        bannerShowing = false;
        CancelInvoke("ShowMaxBannerAndRefresh");
        CancelInvoke("RefreshBanner");
        HideMediationBanner();
        co_await WaitSeconds{3 * time().deltaTime};
    }
    c_refreshBanner = {};
    ShowBanner();
}

// Drops the screen's wish as well, so OnNormalAdsShowDone will not bring the banner back;
// HideForFullScreen alone leaves the wish set.
void BannerAds::HideBanner() {
    bannerWanted_ = false;
    HideForFullScreen();
}

void BannerAds::HideForFullScreen() {
    bannerShowing = false;
    pendingShow_ = false;
    CancelInvoke("ShowMaxBannerAndRefresh");
    CancelInvoke("RefreshBanner");
    // A waiting refresh would bring the banner back after the hide.
    if (c_refreshBanner) {
        StopCoroutine(c_refreshBanner);
        c_refreshBanner = {};
    }
    HideViews();
}

void BannerAds::HideViews() {
    HideMediationBanner();
    HideCollapsible();
}

void BannerAds::ShowMaxBanner() {
    HideCollapsible();
    ShowMediationBanner();
}

// Brings back the plain mediation banner at once after a full-screen ad and leaves the collapsible
// one to the refresh, one capping later.
void BannerAds::OnNormalAdsShowDone() {
    if (!Remote(EnumRemoteVarible::banner_ad_on_off) || !bannerWanted_ || !AdsEnabled())
        return;
    HideCollapsible();
    ShowMediationBanner();
    Invoke("RefreshBanner", Capping(), [this] { RefreshBanner(); });
}

void BannerAds::OnClosePopup() {
    bool gap = !canShowAdFullScreen || canShowAdFullScreen();
    if (gap && Remote(EnumRemoteVarible::call_collab_on_close_popup))
        RefreshBanner();
}

bool BannerAds::IsCollapseBannerShowing() const {
    AdmobManager* admob = AdmobManager::Instance();
    return admob != nullptr && admob->IsCollapseBannerAvailable && admob->isCollapseShowing;
}

void BannerAds::InitializeBannerAds() {
    MediationViews* views = services_.mediation;
    if (views == nullptr)
        return;
    // listening_ keeps a second call from registering the handlers again, which would report each
    // click twice.
    if (!listening_) {
        listening_ = true;
        auto owner = shared_from_this();
        views->OnBannerClicked.Add(owner, [this](std::string) { OnBannerAdClickedEvent(); });
        views->OnMRecLoaded.Add(owner, [this](std::string unit) {
            Log::Info("Mrec loaded " + unit);
            _isMrecLoaded = true;
        });
        views->OnMRecLoadFailed.Add(owner, [this](std::string, std::string error) {
            _isMrecLoaded = false;
            Log::Info("Mrec loaded fail: " + error);
        });
        views->OnMRecClicked.Add(owner, [this](std::string) {
            if (disableAOAWhenBackGame)
                disableAOAWhenBackGame();
        });
    }
    Invoke("LoadBanner", kCreateDelay, [this] { LoadBanner(); });
}

void BannerAds::LoadBanner() {
    MediationViews* views = services_.mediation;
    if (views == nullptr)
        return;
    const std::string& unit = services_.bannerUnit;
    views->CreateBanner(unit, _defaultBannerPosition);
    views->SetBannerExtraParameter(unit, "adaptive_banner", "false");
    views->SetBannerBackgroundColor(unit, 1, 1, 1, 0);
    views->SetBannerWidth(unit, services_.screenWidthPixels);
    // Set before the show below: ShowMediationBanner would otherwise only queue the request again,
    // and the reset at the end would drop it.
    bannerCreated_ = true;
    if (_isShowBannerOnLoad || pendingShow_)
        ShowMediationBanner(_defaultBannerPosition);
    pendingShow_ = false;
}

void BannerAds::ShowMediationBanner(const std::string& position) {
    if (services_.mediation != nullptr && bannerCreated_)
        services_.mediation->UpdateBannerPosition(services_.bannerUnit, position);
    ShowMediationBanner();
}

// The switches are checked again here because timers and the delayed creation also lead to this
// point.
void BannerAds::ShowMediationBanner() {
    if (!Remote(EnumRemoteVarible::banner_ad_on_off) || !AdsEnabled())
        return;
    if (!bannerCreated_) {
        // Shown once the banner exists.
        pendingShow_ = true;
        return;
    }
    services_.mediation->ShowBanner(services_.bannerUnit);
}

void BannerAds::HideMediationBanner() {
    // A hide that comes before creation also cancels the queued show.
    pendingShow_ = false;
    if (services_.mediation != nullptr && bannerCreated_)
        services_.mediation->HideBanner(services_.bannerUnit);
}

void BannerAds::OnBannerAdClickedEvent() {
    if (disableAOAWhenBackGame)
        disableAOAWhenBackGame();
    FormatEvents::BannerCollapClick(true, true);
    FormatEvents::MaxBannerClicked();
}

void BannerAds::InitializeMRecAds() {
    if (services_.mediation == nullptr)
        return;
    Invoke("LoadMREC", kCreateDelay, [this] { LoadMREC(); });
}

void BannerAds::LoadMREC() {
    services_.mediation->CreateMRec(services_.mrecUnit, _defaultMRECPosition);
}

// IsMrecShow records that a show was requested, not that an ad has loaded; _isMrecLoaded tracks
// that.
void BannerAds::ShowMRec() {
    if (!Remote(EnumRemoteVarible::mrec_ad_on_off) || services_.mediation == nullptr)
        return;
    services_.mediation->ShowMRec(services_.mrecUnit);
    IsMrecShow = true;
}

void BannerAds::ShowMRec(AdViewPosition position) {
    if (services_.mediation != nullptr)
        services_.mediation->UpdateMRecPosition(services_.mrecUnit, PositionName(position));
    ShowMRec();
}

void BannerAds::ShowMRec(float xPixels, float yPixels) {
    if (services_.mediation == nullptr)
        return;
    // Pixels are divided by the screen density before they reach the network: at density 2.5, 500
    // pixels become 200.
    float density = services_.mediation->ScreenDensity();
    services_.mediation->UpdateMRecPosition(services_.mrecUnit, xPixels / density, yPixels / density);
    ShowMRec();
}

std::pair<float, float> BannerAds::GetMRecPixelSize() const {
    // Without a network the density counts as 1, so the dp size comes back unchanged.
    float density = services_.mediation != nullptr ? services_.mediation->ScreenDensity() : 1;
    return {kMRecWidthDp * density, kMRecHeightDp * density};
}

void BannerAds::HideMRec() {
    if (services_.mediation != nullptr)
        services_.mediation->HideMRec(services_.mrecUnit);
    IsMrecShow = false;
}

}  // namespace el
