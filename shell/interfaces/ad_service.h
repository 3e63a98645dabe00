#pragma once
// The shell's view of the ads, which live a floor above it: the ad facade, the popups and the consent
// step call through this interface. The ads implement it and the app installs the implementation.
// Until one is installed (or once its object is gone) Installed() reads as absent; the default
// operations answer that no ad is ready, so a partial implementation is safe.
#include <functional>
#include <string>

#include "platform/core/ref.h"

namespace el {

// Screen positions of the mediation SDK's banner-like views.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

class AdService {
public:
    virtual ~AdService() = default;

    // The installed service, or nullptr when none is installed or its object was destroyed.
    static AdService* Installed() { return installed_.get(); }
    static void Install(Ref<AdService> service) { installed_ = std::move(service); }

    // Calls callBack when the player has earned the reward; calls nothing when no ad is ready.
    virtual void ShowRewarded(std::function<void()> callBack, std::string placement);
    // Applies the remote switch and the cappings itself (unless ignoreCapping).
    virtual void ShowInterstitial(std::function<void()> actionDone, std::string placement,
                                  bool ignoreCapping);
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    // Restarts the banner cycle (an explore game's start).
    virtual void RefreshBanner() {}
    virtual void ShowMRec(AdViewPosition position) { (void)position; }
    virtual void HideMRec() {}
    virtual bool IsCollapseBannerShowing() { return false; }
    // Decides itself whether an app-open ad is shown.
    virtual void ShowAOA(bool isFirstTime) { (void)isFirstTime; }
    // End of the consent step: start the ad SDKs when online and not started yet.
    virtual void TryToReInit() {}
    // A popup closed (the banner refresh rule).
    virtual void OnClosePopup() {}
    // An ads break runs (missions and the get-five offer wait for it).
    virtual bool IsAdsBreakInProgress() { return false; }

private:
    static inline Ref<AdService> installed_;
};

}  // namespace el
