/*
 * Answers the ad requests that an installed service leaves unimplemented: the placement is logged
 * and the callback is dropped uncalled, so no caller may depend on it arriving.
 */
#include "shell/interfaces/ad_service.h"

#include "platform/core/log.h"

namespace el {

void AdService::ShowRewarded(std::function<void()> callBack, std::string placement) {
    (void)callBack;
    Log::Info("No rewarded ad is ready: " + placement);
}

void AdService::ShowInterstitial(std::function<void()> actionDone, std::string placement,
                                 bool ignoreCapping) {
    (void)actionDone;
    (void)ignoreCapping;
    Log::Info("No interstitial is ready: " + (placement.empty() ? std::string("(game screen)") : placement));
}

}  // namespace el
