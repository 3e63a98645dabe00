/*
 * Adds the ad components to the ads object and ties them to the ads manager through callbacks. The
 * components do not hold the manager directly: they get small functions that look it up through a
 * Ref on each call, and the manager gets functions that reach the components in the same way.
 */
#include "ads/ad_format_set.h"

#include "ads/ad_views_canvas.h"
#include "ads/admob_manager.h"
#include "ads/ads_break.h"
#include "ads/ads_manager.h"
#include "ads/audio_ads_manager.h"
#include "ads/banner_ads.h"
#include "ads/big_native_overlay.h"
#include "ads/native_ad_object.h"
#include "platform/core/game_object.h"

namespace el {

AdFormatSet BuildAdFormats(GameObject& adsObject, AdsManager& manager, const AdFormatServices& services) {
    AdFormatSet set;
    Ref<AdsManager> ads = manager.SelfRef<AdsManager>();
    // One function shared by the mobile-ads, banner and audio components; once the manager is gone
    // it does nothing.
    auto disableAOA = [ads] {
        if (AdsManager* m = ads.get())
            m->DisableAOAWhenBackGame();
    };
    AdmobManager& admob = adsObject.AddComponent<AdmobManager>(services);
    admob.disableAOAWhenBackGame = disableAOA;
    set.admob = admob.SelfRef<AdmobManager>();
    BannerAds& banner = adsObject.AddComponent<BannerAds>(services);
    // With no manager left to ask, the answer is yes.
    banner.canShowAdFullScreen = [ads] { return ads.get() == nullptr || ads->CanShowAdFullScreen(); };
    banner.disableAOAWhenBackGame = disableAOA;
    set.banner = banner.SelfRef<BannerAds>();
    GameObject& canvas = adsObject.CreateChild("AdViews");
    set.views = canvas.AddComponent<AdViewsCanvas>(services).SelfRef<AdViewsCanvas>();
    auto& cells = adsObject.AddComponent<NativeListCells>(services);
    NativeAdSlots::Install(cells.SelfRef<NativeListCells>());
    adsObject.AddComponent<PubScaleNativeManager>(services);
    AudioAdsManager& audio = adsObject.CreateChild("AudioAdsManager").AddComponent<AudioAdsManager>(services);
    // An ads break gone meanwhile counts as closed.
    audio.isAdsBreakOpening = [] {
        AdsBreakManager* adsBreak = AdsBreakManager::Instance();
        return adsBreak != nullptr && adsBreak->IsAdsBreakOpening();
    };
    audio.disableAOAWhenBackGame = disableAOA;
    // The handler captures a Ref, so an event raised after the component has gone finds null and
    // shows nothing.
    manager.OnAudioAdsDue.Add(audio.shared_from_this(), [audioRef = audio.SelfRef<AudioAdsManager>()] {
        if (AudioAdsManager* a = audioRef.get())
            a->ShowAd();
    });
    manager.bannerAds = set.banner;
    // Only stored here: Init runs when the manager calls this function.
    manager.startMobileAds = [admobRef = set.admob] {
        if (AdmobManager* m = admobRef.get())
            m->Init();
    };
    return set;
}

}  // namespace el
