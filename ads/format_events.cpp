/*
 * Passes ad events and revenue on to the analytics classes, so the ad code need not check whether
 * tracking exists. Events go through Track, which drops them when there is no EventTracking
 * instance. The two revenue reports call static functions directly and do not depend on that
 * instance.
 */
#include "ads/format_events.h"

#include "services/analytics/adjust_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/event_tracking.h"
#include "shell/popups/popup_manager.h"

namespace el::FormatEvents {
namespace {

template <typename F>
void Track(F&& call) {
    // The call runs before Track returns, so the lambdas below may capture their arguments by
    // reference. Nothing is queued: an event sent before the instance exists is lost.
    if (EventTracking* tracking = EventTracking::Instance())
        call(*tracking);
}

}  // namespace

// An open popup takes precedence over the scene, whose name is used only when currentPopup is
// empty. Without a popup manager the result is an empty string, which callers must accept as a
// location.
std::string Location() {
    PopupManager* manager = PopupManager::Instance();
    if (manager == nullptr)
        return "";
    return manager->currentPopup.value_or(manager->currentScene);
}

void BannerCollapStartShow() {
    Track([](EventTracking& t) { t.OnBannerCollapStartShow(); });
}

void BannerCollapShow(bool isNormalType) {
    Track([&](EventTracking& t) { t.OnBannerCollapShow(isNormalType); });
}

void BannerCollapClick(bool isNormal, bool isNormalType) {
    Track([&](EventTracking& t) { t.OnBannerCollapClick(isNormal, isNormalType); });
}

void MaxBannerClicked() {
    Track([](EventTracking& t) { t.OnMaxBannerClicked(); });
}

void BannerCollapRequest() {
    Track([](EventTracking& t) { t.OnBannerCollapRequest(); });
}

void BannerCollapShowReady() {
    Track([](EventTracking& t) { t.OnBannerCollapShowReady(); });
}

void BannerCollapShowNotReady() {
    Track([](EventTracking& t) { t.OnBannerCollapShowNotReady(); });
}

void BannerCollapRequestSuccess() {
    Track([](EventTracking& t) { t.OnBannerCollapRequestSuccess(); });
}

void BannerCollapRequestFailed() {
    Track([](EventTracking& t) { t.OnBannerCollapRequestFailed(); });
}

void BannerCollapPaid(bool isNormal) {
    Track([&](EventTracking& t) { t.OnBannerCollapPaid(isNormal); });
}

void BannerCollapImpressionRecorded(bool isNormal) {
    Track([&](EventTracking& t) { t.OnBannerCollapImpressionRecorded(isNormal); });
}

void BannerCollapFullContentOpen() {
    Track([](EventTracking& t) { t.OnBannerCollapFullContentOpen(); });
}

void BannerCollapFullContentClose() {
    Track([](EventTracking& t) { t.OnBannerCollapFullContentClose(); });
}

// Sends one of two events, chosen by whether the banner was expanded at the click.
void CollabBannerClicked(bool expanded) {
    // Each sends the after-popup event itself.
    Track([&](EventTracking& t) {
        if (expanded)
            t.OnCollabBannerExpendClicked();
        else
            t.OnCollabBannerNormalClicked();
    });
}

void CollabBannerShowNew(bool isCollab) {
    Track([&](EventTracking& t) { t.OnCollabBannerShowNew(isCollab); });
}

void AudioAdsCallShow() {
    Track([](EventTracking& t) { t.OnAudioAdsCallShow(); });
}

void AudioAdsShowed() {
    Track([](EventTracking& t) { t.OnAudioAdsShowed(); });
}

// The arguments follow the field order of Revenue. Network, unit and placement are all strings, so
// the compiler would not notice a swap.
void AttributionRevenue(const Revenue& revenue) {
    AdjustManager::TrackAdRevenue(revenue.source, revenue.revenue, revenue.currency, revenue.network,
                                  revenue.unit, revenue.placement);
}

// The record is filled by position: five strings, the value, then the currency. Reordering the
// fields on the analytics side would still compile in many cases but put values under the wrong
// names.
void AdImpression(const std::string& platform, const std::string& source, const std::string& unitName,
                  const std::string& format, const std::string& placement, double value,
                  const std::string& currency) {
    AnalyticsManager::LogAdImpression({platform, source, unitName, format, placement, value, currency});
}

}  // namespace el::FormatEvents
