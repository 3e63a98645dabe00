#pragma once
// The banner, MREC, native and audio ads as the game composes them, on the ads manager's object (it
// survives scene loads): the banner side, the mobile-ads manager, the audio-ads manager, the
// big-native registry and the canvas that draws the networks' views. StartFormats is the step after
// the networks are up: banner and MREC created 0.5 s later, the mobile-ads network started.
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
// Offline at this moment: nothing starts for the run, as for the full-screen ads.
void StartFormats(const AdFormatSet& set, const AdFormatServices& services);

}  // namespace el
