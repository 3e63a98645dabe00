#pragma once
// The app-wide decision point for every mediated ad, the shell's AdService. Until the ad network is
// wired in, the manager keeps the service's defaults: rewarded callbacks never run, interstitial,
// app-open and banner requests are logged and dropped.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "shell/interfaces/ad_service.h"

namespace el {

class AdsManager : public Component, public AdService {
public:
    ~AdsManager() override = default;

    // Set when the object wakes (a plain component: no duplicate check, nothing kept alive).
    static AdsManager* Instance() { return instance_.get(); }

protected:
    void Awake() override;

private:
    static inline Ref<AdsManager> instance_;
};

}  // namespace el
