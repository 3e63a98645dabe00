#include "ads/ad_format_set.h"

#include "ads/ad_views_canvas.h"
#include "ads/admob_manager.h"
#include "ads/ads_manager.h"
#include "ads/banner_ads.h"
#include "ads/big_native_overlay.h"
#include "ads/native_ad_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace el {

AdFormatSet BuildAdFormats(GameObject& adsObject, AdsManager& manager, const AdFormatServices& services) {
    AdFormatSet set;
    set.admob = adsObject.AddComponent<AdmobManager>(services).SelfRef<AdmobManager>();
    set.banner = adsObject.AddComponent<BannerAds>(services).SelfRef<BannerAds>();
    GameObject& canvas = adsObject.CreateChild("AdViews");
    set.views = canvas.AddComponent<AdViewsCanvas>(services).SelfRef<AdViewsCanvas>();
    auto& cells = adsObject.AddComponent<NativeListCells>(services);
    NativeAdSlots::Install(cells.SelfRef<NativeListCells>());
    adsObject.AddComponent<PubScaleNativeManager>(services);
    manager.bannerAds = set.banner;
    manager.startFormats = [set, services] { StartFormats(set, services); };
    return set;
}

void StartFormats(const AdFormatSet& set, const AdFormatServices& services) {
    if (!services.Online()) {
        Log::Info("Offline at start-up: no banner, MREC or native ads this run");
        return;
    }
    if (BannerAds* banner = set.banner.get()) {
        banner->InitializeBannerAds();
        banner->InitializeMRecAds();
    }
    if (AdmobManager* admob = set.admob.get())
        admob->Init();
}

}  // namespace el
