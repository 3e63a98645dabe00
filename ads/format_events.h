#pragma once
// The analytics events and revenue reports of the banner, native and audio ads: one call site per
// event. Events go through FirebaseManager (dropped before the service is ready); "ad_impression"
// goes straight to the analytics service, and revenue records to the attribution service. Each is
// skipped when its service is missing.
#include <string>

namespace el {

struct AdFormatServices;

namespace FormatEvents {

// The current popup, or the screen with none open.
std::string Location();

void BannerCollapStartShow(const AdFormatServices& s);
void BannerCollapShow(const AdFormatServices& s, bool isNormalType);
void BannerCollapClick(const AdFormatServices& s, bool isNormal, bool isNormalType);
void MaxBannerClicked();
void BannerCollapRequest(const AdFormatServices& s);
void BannerCollapShowReady(const AdFormatServices& s);
void BannerCollapShowNotReady(const AdFormatServices& s);
void BannerCollapRequestSuccess();
void BannerCollapRequestFailed(const AdFormatServices& s);
void BannerCollapPaid(bool isNormal);
void BannerCollapImpressionRecorded(bool isNormal);
void BannerCollapFullContentOpen(const AdFormatServices& s);
void BannerCollapFullContentClose(const AdFormatServices& s);
// "banner_collap_click_new", then "banner_collap_click_after_popup" unless the last popup is the screen.
void CollabBannerClicked(const AdFormatServices& s, bool expanded);
void CollabBannerShowNew(const AdFormatServices& s, bool isCollab);
void AudioAdsCallShow();
void AudioAdsShowed();

struct Revenue {
    std::string source;  // "admob_sdk"
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;
};
void AttributionRevenue(const AdFormatServices& s, const Revenue& revenue);
// "ad_impression" with its seven parameters in order.
void AdImpression(const AdFormatServices& s, const std::string& platform, const std::string& source,
                  const std::string& unitName, const std::string& format, const std::string& placement,
                  double value, const std::string& currency);

}  // namespace FormatEvents
}  // namespace el
