#pragma once
// The app-wide decision point for every mediated ad. This is the seam the rest of the game calls
// through; until the ad network is wired in, the manager answers that no ad is ready: rewarded
// callbacks never run, interstitial, app-open and banner requests are logged and dropped.
//
// Header-only on purpose: the game's facade (GameManager) calls these through the instance and
// virtual dispatch only, so the ads library may later depend on the shell without a cycle. Keep
// Instance() inline and the operations virtual when the real rules arrive.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/log.h"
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

class AdsManager : public Component {
public:
    ~AdsManager() override = default;

    // Set when the object wakes (a plain component: no duplicate check, nothing kept alive).
    static AdsManager* Instance() { return instance_.get(); }

    // Calls callBack when the player has earned the reward; calls nothing when no ad is ready.
    virtual void ShowRewarded(std::function<void()> callBack, std::string placement) {
        (void)callBack;
        Log::Info("No rewarded ad is ready: " + placement);
    }
    // Applies the remote switch and the cappings itself (unless ignoreCapping).
    virtual void ShowInterstitial(std::function<void()> actionDone, std::string placement,
                                  bool ignoreCapping) {
        (void)actionDone;
        (void)ignoreCapping;
        Log::Info("No interstitial is ready: " +
                  (placement.empty() ? std::string("(game screen)") : placement));
    }
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void ShowMRec(AdViewPosition position) { (void)position; }
    virtual void HideMRec() {}
    virtual bool IsCollapseBannerShowing() { return false; }
    // Decides itself whether an app-open ad is shown.
    virtual void ShowAOA(bool isFirstTime) { (void)isFirstTime; }
    // End of the consent step: start the ad SDKs when online and not started yet.
    virtual void TryToReInit() {}
    // A popup closed (the banner refresh rule).
    virtual void OnClosePopup() {}

protected:
    void Awake() override { instance_ = SelfRef<AdsManager>(); }

private:
    static inline Ref<AdsManager> instance_;
};

}  // namespace el
