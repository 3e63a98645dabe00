#include "ads/ads_manager.h"

namespace el {

void AdsManager::Awake() {
    instance_ = SelfRef<AdsManager>();
}

void AdsManager::TryToReInit() {
    if (formatsStarted_)
        return;
    formatsStarted_ = true;
    if (startFormats)
        startFormats();
}

}  // namespace el
