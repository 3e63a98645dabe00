#pragma once
// The banner, MREC, native and audio ads as the game composes them, on the ads manager's object (it
// survives scene loads): the banner side, the mobile-ads manager, the native rows, the big-native
// registry and the canvas that draws the networks' views. The ads manager starts them: the
// mobile-ads network with its own start, banner and MREC once the mediation network is up.
#include "ads/ad_formats.h"
#include "platform/core/ref.h"

namespace el {

class AdmobManager;
class AdsManager;
class AdViewsCanvas;
class BannerAds;
class GameObject;

struct AdFormatSet {
    Ref<BannerAds> banner;
    Ref<AdmobManager> admob;
    Ref<AdViewsCanvas> views;
};

AdFormatSet BuildAdFormats(GameObject& adsObject, AdsManager& manager, const AdFormatServices& services);

}  // namespace el
