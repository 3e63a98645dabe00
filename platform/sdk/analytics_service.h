#pragma once
// Stand-in for the analytics service. Events and user properties are kept in memory and appended as
// JSON lines to "analytics_events.jsonl" in the data folder. The dependency check answers through
// the timer after a configurable delay, with a configurable outcome, or never.
//
// Settings: analytics.dependency_status ("available" or one of the unavailable names below),
// analytics.checks_before_available (checks that report "unavailable_updating" first),
// analytics.check_delay_seconds, analytics.never_answer, analytics.throw_on_check.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdk/call_record.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"

namespace el {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
// "Available", "UnavailableMissing", ... (the names the game logs).
std::string_view DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(std::int64_t{v}) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // in the order given
};

class AnalyticsService {
public:
    struct Behaviour {
        DependencyStatus status = DependencyStatus::Available;
        int checksBeforeAvailable = 0;
        double delaySeconds = 0;
        bool neverAnswer = false;
        bool throwOnCheck = false;
    };
    static Behaviour BehaviourFrom(const Settings& settings);

    AnalyticsService(SdkTimer& timer, const Settings& settings, std::filesystem::path dataFolder);

    void SetBehaviour(Behaviour behaviour) { behaviour_ = behaviour; }
    // Answers on the main thread. Throws std::runtime_error when the behaviour says so, as the real
    // request can; the caller is expected to catch it.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);

    void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters = {});
    void SetUserProperty(std::string name, std::string value);

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }
    const CallRecord& Calls() const { return calls_; }
    std::filesystem::path EventsFile() const { return dataFolder_ / "analytics_events.jsonl"; }

private:
    SdkTimer& timer_;
    Behaviour behaviour_;
    std::filesystem::path dataFolder_;
    int checksAnswered_ = 0;
    std::vector<AnalyticsEvent> events_;
    std::map<std::string, std::string> userProperties_;
    CallRecord calls_;
};

}  // namespace el
