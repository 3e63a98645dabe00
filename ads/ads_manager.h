#pragma once
// The app-wide decision point for every mediated ad, the shell's AdService. Until the ad network is
// wired in, the manager keeps the service's defaults: rewarded callbacks never run, interstitial,
// app-open and banner requests are logged and dropped.
#include <functional>

#include "ads/banner_ads.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "shell/interfaces/ad_service.h"

namespace el {

class AdsManager : public Component, public AdService {
public:
    ~AdsManager() override = default;

    // Set when the object wakes (a plain component: no duplicate check, nothing kept alive).
    static AdsManager* Instance() { return instance_.get(); }

    // The banner and MREC side (banner_ads.h) and the start of the formats beside the full-screen ads.
    Ref<BannerAds> bannerAds;
    std::function<void()> startFormats;
    void ShowBanner() override {
        if (BannerAds* b = bannerAds.get())
            b->ShowBanner();
    }
    void HideBanner() override {
        if (BannerAds* b = bannerAds.get())
            b->HideBanner();
    }
    void RefreshBanner() {
        if (BannerAds* b = bannerAds.get())
            b->RefreshBanner();
    }
    void OnNormalAdsShowDone() {
        if (BannerAds* b = bannerAds.get())
            b->OnNormalAdsShowDone();
    }
    void ShowMRec(AdViewPosition position) override {
        if (BannerAds* b = bannerAds.get())
            b->ShowMRec(position);
    }
    void HideMRec() override {
        if (BannerAds* b = bannerAds.get())
            b->HideMRec();
    }
    bool IsCollapseBannerShowing() override {
        BannerAds* b = bannerAds.get();
        return b != nullptr && b->IsCollapseBannerShowing();
    }
    void OnClosePopup() override {
        if (BannerAds* b = bannerAds.get())
            b->OnClosePopup();
    }
    void TryToReInit() override;

protected:
    void Awake() override;

private:
    static inline Ref<AdsManager> instance_;
    bool formatsStarted_ = false;
};

}  // namespace el
