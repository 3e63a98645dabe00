#include "ads/ads_manager.h"

namespace el {

void AdsManager::Awake() {
    instance_ = SelfRef<AdsManager>();
}

}  // namespace el
