/*
 * Sends attribution reports through one static link that holds a borrowed service pointer and the
 * tokens. An Installation fills the link and its destructor clears it, so reports get through only
 * between those two moments. The event methods differ just in the token they pick and share Track,
 * while ad revenue fills a record of its own.
 */
#include "services/analytics/adjust_manager.h"

#include "platform/core/log.h"
#include "platform/sdk/settings.h"

namespace el {

AdjustManager::Link AdjustManager::link_;

AdjustManager::Tokens AdjustManager::Tokens::From(const Settings& settings) {
    return {settings.GetString("attribution.app_token", ""),
            settings.GetString("attribution.inter_displayed_token", ""),
            settings.GetString("attribution.rewarded_displayed_token", "")};
}

// The service must outlive this object. There is a single link, so a second Installation replaces
// the first, and destroying either one clears it for both.
AdjustManager::Installation::Installation(AttributionService& service, Tokens tokens) {
    link_.service = &service;
    link_.tokens = std::move(tokens);
}

AdjustManager::Installation::~Installation() {
    link_.service = nullptr;
    link_.tokens = {};
}

// Has no effect before an Installation exists and is not repeated when one appears later, so
// install first.
void AdjustManager::InitializeAdjust() {
    if (link_.service != nullptr)
        link_.service->Start(link_.tokens.app, AttributionEnvironment::Production);
}

void AdjustManager::Track(const std::string& token) {
    if (link_.service != nullptr)
        link_.service->TrackEvent(token);
}

void AdjustManager::OnInterShow() {
    Track(kInterShowToken);
}
void AdjustManager::OnInterDisplayed() {
    Track(link_.tokens.interDisplayed);
}
void AdjustManager::OnRewardShow() {
    Track(kRewardShowToken);
}
void AdjustManager::OnRewardDisplayed() {
    Track(link_.tokens.rewardedDisplayed);
}
void AdjustManager::LevelStart(int level) {
    Track("aj_level" + std::to_string(level) + "_start");
}
void AdjustManager::LevelAchieved(int level) {
    Track("aj_level" + std::to_string(level) + "_achieved");
}
void AdjustManager::LevelFail(int level) {
    Track("aj_level" + std::to_string(level) + "_fail");
}

void AdjustManager::TrackAdRevenue(std::string source, double revenue, std::string currency,
                                   std::string network, std::string unit, std::string placement) {
    if (link_.service == nullptr)
        return;
    if (currency.empty()) {
        // The message needs source here, before it is moved into the record below.
        Log::Warning("Ad revenue without a currency, counted as USD: " + source);
        currency = "USD";
    }
    AdRevenueRecord record;
    record.source = std::move(source);
    record.revenue = revenue;
    record.currency = std::move(currency);
    record.network = std::move(network);
    record.unit = std::move(unit);
    record.placement = std::move(placement);
    link_.service->TrackAdRevenue(record);
}

// Widening to double after the float division restores no digits: 1500000 gives 1.5, but 16777217
// becomes 16777216 before it is divided.
double AdjustManager::MicrosToUnits(std::int64_t micros) {
    return static_cast<double>(static_cast<float>(micros) / 1000000.0f);
}

}  // namespace el
