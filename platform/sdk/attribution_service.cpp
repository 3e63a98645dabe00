#include "platform/sdk/attribution_service.h"

#include "platform/core/log.h"
#include "platform/sdk/sdk_files.h"

namespace el {

AttributionService::AttributionService(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {}

bool AttributionService::IsAppToken(const std::string& token) {
    if (token.size() != 12)
        return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

bool AttributionService::IsEventToken(const std::string& token) {
    return token.size() == 6;
}

void AttributionService::Start(const std::string& appToken, AttributionEnvironment environment) {
    std::string env = environment == AttributionEnvironment::Production ? "production" : "sandbox";
    calls_.Add("Start", {{"app_token", appToken}, {"environment", env}});
    if (started_) {
        Log::Warning("Attribution service is already started: " + env);
        return;
    }
    if (!IsAppToken(appToken)) {
        Log::Error("Attribution app token is malformed, service not started: length " +
                   std::to_string(appToken.size()));
        return;
    }
    started_ = true;
    AppendJsonLine(
        EventsFile(),
        {{"time", UtcText(std::chrono::system_clock::now())}, {"type", "start"}, {"environment", env}});
    Log::Info("Attribution service started: " + env);
}

void AttributionService::TrackEvent(const std::string& eventToken) {
    calls_.Add("TrackEvent", {{"token", eventToken}});
    if (!started_) {
        Log::Warning("Attribution event before start dropped: " + std::to_string(eventToken.size()) +
                     " characters");
        return;
    }
    bool wellFormed = IsEventToken(eventToken);
    if (!wellFormed)
        Log::Warning("Attribution event token is malformed: " + std::to_string(eventToken.size()) +
                     " characters");
    events_.push_back({eventToken, wellFormed});
    AppendJsonLine(EventsFile(), {{"time", UtcText(std::chrono::system_clock::now())},
                                  {"type", "event"},
                                  {"token", eventToken},
                                  {"well_formed", wellFormed}});
}

void AttributionService::TrackAdRevenue(const AdRevenueRecord& record) {
    nlohmann::json json = {{"source", record.source},     {"revenue", record.revenue},
                           {"currency", record.currency}, {"network", record.network},
                           {"unit", record.unit},         {"placement", record.placement}};
    calls_.Add("TrackAdRevenue", json);
    if (!started_) {
        Log::Warning("Attribution ad revenue before start dropped: " + record.source);
        return;
    }
    revenue_.push_back(record);
    json["time"] = UtcText(std::chrono::system_clock::now());
    json["type"] = "ad_revenue";
    AppendJsonLine(EventsFile(), json);
}

}  // namespace el
