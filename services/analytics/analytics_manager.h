#pragma once
// The reports that go straight to the analytics service, not through the readiness gate of
// FirebaseManager: the ad funnel, the ad-revenue event and the user properties "level",
// "retent_type" and "days_played", which are set once per run when the service reports ready.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "services/analytics/event_catalogue.h"

namespace el {

class AnalyticsService;
class SaveStore;

// One paid impression as the ad SDK reports it.
struct AdImpressionReport {
    std::string platform;  // "AppLovin", "Admob"
    std::string source;    // the network that served it
    std::string unitName;
    std::string format;
    std::string placement;
    double value = 0;      // in currency units
    std::string currency;  // as the SDK reports it; empty counts as "USD"
};

class AnalyticsManager : public Component {
public:
    static constexpr const char* kLastTimePlayKey = "lastTimePlay";
    static constexpr const char* kFirstTimePlayKey = "firstTimePlay";
    static constexpr const char* kDaysPlayedKey = "days_played";
    static constexpr const char* kHighLevelKey = "high_level";

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // The local calendar date of an instant.
    using LocalDate = std::function<std::chrono::year_month_day(std::chrono::system_clock::time_point)>;

    // service may be null (no analytics this run). ready is the service's readiness event, followed
    // while this object is enabled.
    AnalyticsManager(AnalyticsService* service, SaveStore& store, Event<>* ready);

    // Set when the object wakes (no duplicate check); empty once it is destroyed.
    static AnalyticsManager* Instance() { return instance_.get(); }

    // An ad-funnel event (a row of the catalogue's funnel): with a placement, `placement` then
    // `error`; with neither, the empty `placement` alone; with only an error, no parameters.
    // Skipped without an instance.
    static void LogAdsEvent(EventId event, const std::string& placement, const std::string& error);
    // "ad_impression" with its seven parameters; the currency is the one the SDK reported.
    static void LogAdImpression(const AdImpressionReport& report);

    void SetUserproperties(const std::string& nameP, const std::string& valP);
    // Runs on the first readiness report of the run; a later report changes nothing.
    void SetUserPropertiesForRun();
    bool UserPropertiesSet() const { return propertiesSet_; }

    // Events nothing in the game sends yet.
    void LogLevelStartEvent(const std::string& level);
    void LogLevelStartNoParamEvent();
    void LogLevelCompleteEvent(const std::string& level);
    void LogLevelCompleteNoParamEvent();
    void LogLevelFailEvent(const std::string& level, const std::string& failCount);
    void LogLevelFailNoParamEvent();
    void LogEarnVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                     const std::string& source);
    void LogSpendVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                      const std::string& item_name);
    void LogEventCheckPoint(const std::string& checkPoint);
    void LogEvent(const std::string& eventName);

    // Tests set a fixed clock and calendar.
    Clock clock;
    LocalDate localDate;

    static std::chrono::year_month_day SystemLocalDate(std::chrono::system_clock::time_point at);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Direct(EventId id, std::vector<EventValue> values);
    void DirectNamed(const std::string& name, std::vector<AnalyticsParameter> parameters);

    static inline Ref<AnalyticsManager> instance_;

    AnalyticsService* service_;
    SaveStore& store_;
    Event<>* ready_;
    Subscription readySubscription_;
    bool propertiesSet_ = false;
};

}  // namespace el
