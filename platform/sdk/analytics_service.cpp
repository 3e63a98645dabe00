#include "platform/sdk/analytics_service.h"

#include <array>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/sdk/sdk_files.h"

namespace el {
namespace {

constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kStatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

// The real service refuses names it cannot store; the stand-in keeps them but says so.
bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 40)
        return false;
    if (!((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

nlohmann::json ParameterJson(const AnalyticsParameter& parameter) {
    nlohmann::json value;
    std::visit([&value](const auto& v) { value = v; }, parameter.value);
    return {{"name", parameter.name}, {"value", value}};
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (auto& [s, name] : kStatusNames)
        if (s == status)
            return name;
    return "UnavailableOther";
}

AnalyticsService::Behaviour AnalyticsService::BehaviourFrom(const Settings& settings) {
    Behaviour behaviour;
    std::string status = settings.GetString("analytics.dependency_status", "available");
    bool known = false;
    for (auto& [s, name] : kStatusNames) {
        std::string lowered;
        for (char c : name) {
            if (c >= 'A' && c <= 'Z' && !lowered.empty())
                lowered += '_';
            lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        if (status == lowered) {
            behaviour.status = s;
            known = true;
        }
    }
    if (!known)
        Log::Error("Unknown analytics dependency status setting: " + status);
    behaviour.checksBeforeAvailable =
        static_cast<int>(settings.GetInt("analytics.checks_before_available", 0));
    behaviour.delaySeconds = settings.GetDouble("analytics.check_delay_seconds", 0.0);
    behaviour.neverAnswer = settings.GetBool("analytics.never_answer", false);
    behaviour.throwOnCheck = settings.GetBool("analytics.throw_on_check", false);
    return behaviour;
}

AnalyticsService::AnalyticsService(SdkTimer& timer, const Settings& settings,
                                   std::filesystem::path dataFolder)
    : timer_(timer), behaviour_(BehaviourFrom(settings)), dataFolder_(std::move(dataFolder)) {}

void AnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    calls_.Add("CheckAndFixDependencies");
    if (behaviour_.throwOnCheck)
        throw std::runtime_error("dependency check could not start");
    if (behaviour_.neverAnswer)
        return;
    DependencyStatus status = behaviour_.status;
    if (checksAnswered_ < behaviour_.checksBeforeAvailable)
        status = DependencyStatus::UnavailableUpdating;
    ++checksAnswered_;
    timer_.After(behaviour_.delaySeconds, [done = std::move(done), status] {
        if (done)
            done(status);
    });
}

void AnalyticsService::LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) {
    nlohmann::json params = nlohmann::json::array();
    for (auto& parameter : parameters)
        params.push_back(ParameterJson(parameter));
    calls_.Add("LogEvent", {{"name", name}, {"parameters", params}});
    if (!IsValidName(name))
        Log::Warning("Analytics event name would be refused by the service: " + name);
    AppendJsonLine(EventsFile(), {{"time", UtcText(std::chrono::system_clock::now())},
                                  {"type", "event"},
                                  {"name", name},
                                  {"parameters", params}});
    events_.push_back({std::move(name), std::move(parameters)});
}

void AnalyticsService::SetUserProperty(std::string name, std::string value) {
    calls_.Add("SetUserProperty", {{"name", name}, {"value", value}});
    if (!IsValidName(name) || name.size() > 24)
        Log::Warning("Analytics user property name would be refused by the service: " + name);
    AppendJsonLine(EventsFile(), {{"time", UtcText(std::chrono::system_clock::now())},
                                  {"type", "user_property"},
                                  {"name", name},
                                  {"value", value}});
    userProperties_[std::move(name)] = std::move(value);
}

}  // namespace el
