#include "ads/format_events.h"

#include <exception>
#include <vector>

#include "ads/ad_formats.h"
#include "platform/core/log.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/attribution_service.h"
#include "shell/popups/popup_manager.h"
#include "shell/startup/firebase_manager.h"

namespace el::FormatEvents {
namespace {

using Params = std::vector<AnalyticsParameter>;

void Send(const std::string& name, Params params = {}) {
    if (FirebaseManager* firebase = FirebaseManager::Instance())
        firebase->SendNormalEvent(name, std::move(params));
}

AnalyticsParameter Connection(const AdFormatServices& s) {
    return {"connection", s.Online() ? "online" : "offline"};
}

AnalyticsParameter Type(bool normal) {
    return {"type", normal ? "Normal" : "Collap"};
}

}  // namespace

std::string Location() {
    PopupManager* manager = PopupManager::Instance();
    if (manager == nullptr)
        return "";
    return manager->currentPopup.value_or(manager->currentScene);
}

void BannerCollapStartShow(const AdFormatServices& s) {
    Send("banner_collap_start_show", {Connection(s)});
}

void BannerCollapShow(const AdFormatServices& s, bool isNormalType) {
    Send("banner_collap_show", {Connection(s), Type(isNormalType)});
}

void BannerCollapClick(const AdFormatServices& s, bool isNormal, bool isNormalType) {
    Send("banner_collap_click",
         {Connection(s), {"mode", isNormal ? "normal" : "explore"}, Type(isNormalType)});
}

void MaxBannerClicked() {
    std::string location = Location();
    Log::Info("Normal Banner Clicked " + location);
    Send("banner_max_clicked", {{"location", location}});
}

void BannerCollapRequest(const AdFormatServices& s) {
    Send("banner_collap_request", {Connection(s)});
}

void BannerCollapShowReady(const AdFormatServices& s) {
    Send("banner_collap_show_ready", {Connection(s)});
}

void BannerCollapShowNotReady(const AdFormatServices& s) {
    Send("banner_collap_show_notready", {Connection(s)});
}

void BannerCollapRequestSuccess() {
    Send("banner_collap_request_success");
}

void BannerCollapRequestFailed(const AdFormatServices& s) {
    Send("banner_collap_request_failed", {Connection(s)});
}

void BannerCollapPaid(bool isNormal) {
    Send("banner_collap_paid", {Type(isNormal)});
}

void BannerCollapImpressionRecorded(bool isNormal) {
    Send("banner_collap_impression_recorded", {Type(isNormal)});
}

void BannerCollapFullContentOpen(const AdFormatServices& s) {
    Send("banner_collap_full_content_opened", {Connection(s)});
}

void BannerCollapFullContentClose(const AdFormatServices& s) {
    Send("banner_collap_full_content_closed", {Connection(s)});
}

void CollabBannerClicked(const AdFormatServices& s, bool expanded) {
    std::string location = Location();
    Log::Info(std::string(expanded ? "Collab Extend Clicked " : "Collab Normal Clicked ") + location);
    Send("banner_collap_click_new", {Connection(s), Type(!expanded), {"location", location}});
    PopupManager* manager = PopupManager::Instance();
    if (manager == nullptr)
        return;
    std::string last = manager->lastOpenPopup.value_or("");
    if (last == manager->currentScene)
        return;
    Send("banner_collap_click_after_popup", {Connection(s), Type(!expanded), {"location", last}});
}

void CollabBannerShowNew(const AdFormatServices& s, bool isCollab) {
    std::string location = Location();
    Log::Info(std::string("Admob Show ") + (isCollab ? "Collap" : "Normal") + " location: " + location);
    Send("banner_collap_show_New", {Connection(s), Type(!isCollab), {"location", location}});
}

void AudioAdsCallShow() {
    Send("audio_ad_call_show");
}

void AudioAdsShowed() {
    Send("audio_ad_showed");
}

void AttributionRevenue(const AdFormatServices& s, const Revenue& revenue) {
    if (s.attribution == nullptr)
        return;
    s.attribution->TrackAdRevenue({revenue.source, revenue.revenue, revenue.currency, revenue.network,
                                   revenue.unit, revenue.placement});
}

void AdImpression(const AdFormatServices& s, const std::string& platform, const std::string& source,
                  const std::string& unitName, const std::string& format, const std::string& placement,
                  double value, const std::string& currency) {
    if (s.analytics == nullptr)
        return;
    // A throwing service must not end the paid callback that called us.
    try {
        s.analytics->LogEvent("ad_impression", {{"ad_platform", platform},
                                                {"ad_source", source},
                                                {"ad_unit_name", unitName},
                                                {"ad_format", format},
                                                {"placement", placement},
                                                {"value", value},
                                                {"currency", currency}});
    } catch (const std::exception& e) {
        Log::Error(std::string("ad_impression not sent: ") + e.what());
    }
}

}  // namespace el::FormatEvents
