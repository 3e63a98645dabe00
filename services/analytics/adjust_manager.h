#pragma once
// Attribution reports: each operation hands one event token, or one ad-revenue record, to the
// attribution service at once. The app installs the service and the two display tokens (settings
// of the build); without an installation every report is skipped.
#include <cstdint>
#include <string>

#include "platform/sdk/attribution_service.h"

namespace el {

class Settings;

class AdjustManager {
public:
    static constexpr const char* kInterShowToken = "aj_inters_show";
    static constexpr const char* kRewardShowToken = "aj_rewarded_show";
    static constexpr const char* kMaxSource = "applovin_max_sdk";
    static constexpr const char* kAdmobSource = "admob_sdk";

    struct Tokens {
        std::string app;
        std::string interDisplayed;
        std::string rewardedDisplayed;
        // attribution.app_token, attribution.inter_displayed_token, attribution.rewarded_displayed_token
        static Tokens From(const Settings& settings);
    };

    // Keeps the link for as long as it lives (the app's run, a test).
    class Installation {
    public:
        Installation(AttributionService& service, Tokens tokens);
        ~Installation();
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
    };

    // Starts the attribution service with the app token, in production.
    static void InitializeAdjust();

    static void OnInterShow();
    static void OnInterDisplayed();
    static void OnRewardShow();
    static void OnRewardDisplayed();
    static void LevelStart(int level);
    static void LevelAchieved(int level);
    static void LevelFail(int level);

    // An ad-revenue record in the currency the ad SDK reported (an empty one counts as "USD").
    static void TrackAdRevenue(std::string source, double revenue, std::string currency, std::string network,
                               std::string unit, std::string placement);
    // A paid event in micros, converted in single precision as the revenue formats ask.
    static double MicrosToUnits(std::int64_t micros);

private:
    static void Track(const std::string& token);

    struct Link {
        AttributionService* service = nullptr;
        Tokens tokens;
    };
    static Link link_;
};

}  // namespace el
