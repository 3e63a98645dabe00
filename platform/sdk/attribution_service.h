#pragma once
// Stand-in for the attribution service: start with the app token, events by token, ad-revenue
// records. Everything is kept in memory and appended as JSON lines to "attribution_events.jsonl" in
// the data folder. Like the real service it drops what comes before Start and flags tokens of the
// wrong shape (an app token is 12 lower-case letters or digits, an event token 6 characters).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdk/call_record.h"

namespace el {

enum class AttributionEnvironment { Production, Sandbox };

struct AdRevenueRecord {
    std::string source;  // "applovin_max_sdk", "admob_sdk"
    double revenue = 0;
    std::string currency = "USD";
    std::string network;
    std::string unit;
    std::string placement;
};

struct AttributionEvent {
    std::string token;
    bool wellFormed = true;  // the real service would refuse a token of another shape
};

class AttributionService {
public:
    explicit AttributionService(std::filesystem::path dataFolder);

    // A malformed token is logged (without the token) and the service stays stopped.
    void Start(const std::string& appToken, AttributionEnvironment environment);
    bool Started() const { return started_; }
    void TrackEvent(const std::string& eventToken);
    void TrackAdRevenue(const AdRevenueRecord& record);

    static bool IsAppToken(const std::string& token);
    static bool IsEventToken(const std::string& token);

    const std::vector<AttributionEvent>& Events() const { return events_; }
    const std::vector<AdRevenueRecord>& AdRevenue() const { return revenue_; }
    const CallRecord& Calls() const { return calls_; }
    std::filesystem::path EventsFile() const { return dataFolder_ / "attribution_events.jsonl"; }

private:
    std::filesystem::path dataFolder_;
    bool started_ = false;
    std::vector<AttributionEvent> events_;
    std::vector<AdRevenueRecord> revenue_;
    CallRecord calls_;
};

}  // namespace el
