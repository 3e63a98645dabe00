#pragma once
// What the banner, MREC, native and audio ads are built from: the stand-in networks, the
// reachability, and the unit ids and keys of the build (settings, never in code). Null services mean
// the run has none of that network; the formats then stay empty.
#include <string>
#include <vector>

namespace el {

class AudioAdsService;
class BigNativeAdsService;
class ConsentService;
class Localization;
class MediationViews;
class MobileAdsService;
class NetworkReachability;
class Settings;
class UiArt;

struct AdFormatServices {
    MediationViews* mediation = nullptr;
    MobileAdsService* mobileAds = nullptr;
    BigNativeAdsService* bigNative = nullptr;
    AudioAdsService* audio = nullptr;
    ConsentService* consent = nullptr;
    NetworkReachability* reachability = nullptr;
    UiArt* art = nullptr;
    Localization* texts = nullptr;

    std::string bannerUnit;
    std::string mrecUnit;
    std::string collapsibleUnit;
    std::string nativeUnit;        // requests and the attribution record
    std::string nativeReportUnit;  // the unit name of the analytics record
    std::string audioAppKey;
    std::string audioIconPlacement;
    float screenWidthPixels = 1080;

    // The ids from the build settings ("ads.*").
    void ReadIds(const Settings& settings);
    bool Online() const;
};

}  // namespace el
