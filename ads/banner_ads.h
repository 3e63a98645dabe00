#pragma once
// The banner side of the ads manager: one banner at the bottom, either the mediation banner or the
// collapsible banner. With the remote switch collapsible_banner_on every banner start asks for a
// collapsible banner, decides after 3 s (keep it if it shows, otherwise the mediation banner) and
// starts again after collapsible_banner_capping seconds and three frame times. The banner is hidden
// for full-screen ads and comes back after them when the screen wants one. Also the MREC.
//
// Sound behaviours beyond the plain rules: a hide stops a waiting refresh; a banner comes back after a
// full-screen ad only where the screen wanted one; a show that comes before the mediation banner
// exists is applied once it is created; every show asks the master ad switch and the remote switches.
#include <functional>
#include <string>
#include <utility>

#include "ads/ad_formats.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "shell/interfaces/ad_service.h"

namespace el {

class BannerAds : public Component {
public:
    explicit BannerAds(AdFormatServices services) : services_(std::move(services)) {}

    static constexpr double kDecisionDelay = 3;
    static constexpr double kCreateDelay = 0.5;
    static constexpr float kMRecWidthDp = 300;
    static constexpr float kMRecHeightDp = 250;

    // --- scene data
    bool _isShowBannerOnLoad = false;
    std::string _defaultBannerPosition = "bottom_center";
    std::string _defaultMRECPosition = "centered";
    // Links to the full-screen rules: the 3 s gap passes; the click's block of app-open ads.
    std::function<bool()> canShowAdFullScreen;
    std::function<void()> disableAOAWhenBackGame;

    // --- state
    bool bannerShowing = false;
    bool IsMrecShow = false;
    bool _isMrecLoaded = false;

    void ShowBanner();
    void HideBanner();
    void RefreshBanner();
    void ShowMaxBanner();
    void ShowMaxBannerAndRefresh();
    void OnNormalAdsShowDone();
    void OnClosePopup();
    bool IsCollapseBannerShowing() const;
    // A full-screen ad is about to cover the screen: the banner goes, the screen's wish stays.
    void HideForFullScreen();

    void InitializeBannerAds();
    void LoadBanner();
    void ShowMediationBanner();
    void ShowMediationBanner(const std::string& position);
    void HideMediationBanner();

    void InitializeMRecAds();
    void LoadMREC();
    void ShowMRec();
    void ShowMRec(AdViewPosition position);
    void ShowMRec(float xPixels, float yPixels);
    std::pair<float, float> GetMRecPixelSize() const;
    void HideMRec();
    bool IsMrecLoaded() const { return _isMrecLoaded; }

    bool bannerWanted() const { return bannerWanted_; }
    bool refreshWaiting() const { return static_cast<bool>(c_refreshBanner); }
    const AdFormatServices& services() const { return services_; }

private:
    Co<> Refresh();
    void OnBannerAdClickedEvent();
    void HideViews();

    AdFormatServices services_;
    Coroutine c_refreshBanner;
    bool bannerCreated_ = false;
    bool pendingShow_ = false;
    bool bannerWanted_ = false;  // the screen asked for a banner and has not hidden it since
    bool listening_ = false;
};

// The nine view positions by the network's names.
std::string PositionName(AdViewPosition position);

}  // namespace el
