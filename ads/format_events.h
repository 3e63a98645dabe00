#pragma once
// The analytics events and revenue reports of the banner, native and audio ads: one call site per
// event, each handing over to the analytics catalogue's operations (EventTracking for the events,
// AnalyticsManager for "ad_impression", AdjustManager for revenue records).
#include <string>

namespace el {

namespace FormatEvents {

// The current popup, or the screen with none open.
std::string Location();

void BannerCollapStartShow();
void BannerCollapShow(bool isNormalType);
void BannerCollapClick(bool isNormal, bool isNormalType);
void MaxBannerClicked();
void BannerCollapRequest();
void BannerCollapShowReady();
void BannerCollapShowNotReady();
void BannerCollapRequestSuccess();
void BannerCollapRequestFailed();
void BannerCollapPaid(bool isNormal);
void BannerCollapImpressionRecorded(bool isNormal);
void BannerCollapFullContentOpen();
void BannerCollapFullContentClose();
// "banner_collap_click_new", then "banner_collap_click_after_popup" unless the last popup is the screen.
void CollabBannerClicked(bool expanded);
void CollabBannerShowNew(bool isCollab);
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
void AttributionRevenue(const Revenue& revenue);
// "ad_impression" with its seven parameters in order.
void AdImpression(const std::string& platform, const std::string& source, const std::string& unitName,
                  const std::string& format, const std::string& placement, double value,
                  const std::string& currency);

}  // namespace FormatEvents
}  // namespace el
