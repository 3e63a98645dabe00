/*
 * Sends events and user properties to the analytics service and keeps the play dates those
 * properties are computed from. Catalogue events pass through BuildParameters and end in
 * DirectNamed, the one place that calls the service's LogEvent. Static ad reports reach the live
 * object through instance_, so they are dropped before Awake and after OnDestroy. The user
 * properties start from the readiness event instead, subscribed while the object is enabled. A
 * null service makes sending a no-op, and standard exceptions from the service are logged rather
 * than passed to the caller.
 */
#include "services/analytics/analytics_manager.h"

#include <cmath>
#include <ctime>
#include <exception>
#include <limits>

#include "platform/core/log.h"
#include "platform/sdk/analytics_service.h"
#include "platform/store/save_store.h"

namespace el {

// The service, store and readiness event are borrowed and must outlive their use here. With a null
// readiness event, the properties are set only by a direct call.
AnalyticsManager::AnalyticsManager(AnalyticsService* service, SaveStore& store, Event<>* ready)
    : clock([] { return std::chrono::system_clock::now(); }),
      localDate(&AnalyticsManager::SystemLocalDate),
      service_(service),
      store_(store),
      ready_(ready) {}

std::chrono::year_month_day AnalyticsManager::SystemLocalDate(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    // The tm fields count years from 1900 and months from 0, so 5 March 2024 arrives as 124, 2, 5.
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

void AnalyticsManager::Awake() {
    instance_ = SelfRef<AnalyticsManager>();
}

void AnalyticsManager::OnEnable() {
    if (ready_ != nullptr)
        readySubscription_ = ready_->Subscribe([this] { SetUserPropertiesForRun(); });
}

// Ends the handler that captured this object; enabling it again subscribes anew.
void AnalyticsManager::OnDisable() {
    readySubscription_.Disconnect();
}

void AnalyticsManager::OnDestroy() {
    // An object that woke later may have taken over instance_, and destroying the older one must
    // leave that reference alone.
    if (instance_.get() == this)
        instance_.reset();
}

void AnalyticsManager::DirectNamed(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (service_ == nullptr)
        return;
    try {
        service_->LogEvent(name, std::move(parameters));
    } catch (const std::exception& e) {
        Log::Error("Analytics event could not be logged: " + name + ": " + e.what());
    }
}

// Values are positional, so callers list them in the order of the row's parameters. When
// BuildParameters yields nothing, the event is not sent.
void AnalyticsManager::Direct(EventId id, std::vector<EventValue> values) {
    const EventRow& row = RowOf(id);
    if (auto parameters = BuildParameters(row, std::move(values)))
        DirectNamed(std::string(row.name), std::move(*parameters));
}

void AnalyticsManager::LogAdsEvent(EventId event, const std::string& placement, const std::string& error) {
    AnalyticsManager* manager = Instance();
    if (manager == nullptr)
        return;
    const EventRow& row = RowOf(event);
    if (row.route != EventRoute::AdFunnel) {
        Log::Error("Not an ad-funnel event, not sent: " + std::string(row.name));
        return;
    }
    std::optional<std::vector<AnalyticsParameter>> parameters = BuildParameters(row, {placement, error});
    if (!parameters)
        return;
    // Trimming from the end relies on placement being the first parameter. The filler passed to
    // resize is used only for growth, not when the list shrinks.
    if (placement.empty())
        parameters->resize(error.empty() ? 1 : 0, AnalyticsParameter("", ""));
    manager->DirectNamed(std::string(row.name), std::move(*parameters));
}

void AnalyticsManager::LogAdImpression(const AdImpressionReport& report) {
    AnalyticsManager* manager = Instance();
    if (manager == nullptr)
        return;
    std::string currency = report.currency;
    if (currency.empty()) {
        Log::Warning("Ad impression without a currency, counted as USD: " + report.format);
        currency = "USD";
    }
    manager->Direct(EventId::AdImpression, {report.platform, report.source, report.unitName, report.format,
                                            report.placement, report.value, currency});
}

void AnalyticsManager::SetUserproperties(const std::string& nameP, const std::string& valP) {
    // Logged before the null check, so the property shows in the log even in a run without a
    // service.
    Log::Info("SetUserproperties:" + nameP + "-" + valP);
    if (service_ == nullptr)
        return;
    try {
        service_->SetUserProperty(nameP, valP);
    } catch (const std::exception& e) {
        Log::Error("Analytics user property could not be set: " + nameP + ": " + e.what());
    }
}

void AnalyticsManager::SetUserPropertiesForRun() {
    // A second readiness report would find "lastTimePlay" already at today and must not count
    // the run again nor send a smaller count.
    if (propertiesSet_)
        return;
    // Set before the work, so a failure partway through does not lead to a second count in the
    // same run.
    propertiesSet_ = true;
    using std::chrono::system_clock;
    // One clock reading serves all the steps, so a midnight passing in between cannot split the
    // dates.
    const system_clock::time_point now = clock();
    const std::chrono::year_month_day today = localDate(now);

    // Load before saving, or the previous date would be lost. On a first run the default is now,
    // which counts no extra day.
    const system_clock::time_point previous = store_.Load<system_clock::time_point>(kLastTimePlayKey, now);
    store_.Save<system_clock::time_point>(kLastTimePlayKey, now);
    const system_clock::time_point first = store_.Load<system_clock::time_point>(kFirstTimePlayKey, now);
    // Writes back what was loaded, so only the first run stores a new instant.
    store_.Save<system_clock::time_point>(kFirstTimePlayKey, first);

    // Whole calendar dates, the year included: a month or a year later on the same day of the
    // month is another day.
    std::int32_t daysPlayed = store_.Load<std::int32_t>(kDaysPlayedKey, 1);
    // Counts dates with play, not time passed: 23:50 to 00:10 adds one, and so does a gap of a
    // week.
    if (localDate(previous) != today) {
        if (daysPlayed < std::numeric_limits<std::int32_t>::max())
            ++daysPlayed;
        store_.Save<std::int32_t>(kDaysPlayedKey, daysPlayed);
    }

    std::int64_t retention = 0;
    // Counts full 24-hour periods since the first run, not calendar dates: 12 hours across
    // midnight gives 0, and 37 hours gives floor(1.54) = 1.
    if (localDate(first) != today) {
        const float days = static_cast<float>(std::chrono::duration<double>(now - first).count() / 86400.0);
        // A first run in the future (the clock was moved back) counts as today.
        retention = days > 0 ? static_cast<std::int64_t>(std::floor(days)) : 0;
    }

    // The reported level is one above the stored value: nothing stored gives 1, and 7 gives 8.
    const std::int32_t level = store_.Load<std::int32_t>(kHighLevelKey, 0) + 1;
    SetUserproperties("level", std::to_string(level));
    SetUserproperties("retent_type", std::to_string(retention));
    SetUserproperties("days_played", std::to_string(daysPlayed));
}

void AnalyticsManager::LogLevelStartEvent(const std::string& level) {
    Direct(EventId::LevelStart, {level});
}
void AnalyticsManager::LogLevelStartNoParamEvent() {
    Direct(EventId::LevelStartNoParam, {});
}
void AnalyticsManager::LogLevelCompleteEvent(const std::string& level) {
    Direct(EventId::LevelComplete, {level});
}
void AnalyticsManager::LogLevelCompleteNoParamEvent() {
    Direct(EventId::LevelCompleteNoParam, {});
}
void AnalyticsManager::LogLevelFailEvent(const std::string& level, const std::string& failCount) {
    Direct(EventId::LevelFail, {level, failCount});
}
void AnalyticsManager::LogLevelFailNoParamEvent() {
    Direct(EventId::LevelFailNoParam, {});
}
void AnalyticsManager::LogEarnVirtualCurrencyEvent(const std::string& virtualCurrencyName,
                                                   const std::string& value, const std::string& source) {
    Direct(EventId::EarnVirtualCurrency, {virtualCurrencyName, value, source});
}
void AnalyticsManager::LogSpendVirtualCurrencyEvent(const std::string& virtualCurrencyName,
                                                    const std::string& value, const std::string& item_name) {
    Direct(EventId::SpendVirtualCurrency, {virtualCurrencyName, value, item_name});
}
// The check point becomes part of the event name instead of a parameter, so this skips Direct and
// BuildParameters.
void AnalyticsManager::LogEventCheckPoint(const std::string& checkPoint) {
    DirectNamed(std::string(RowOf(EventId::CheckPoint).name) + checkPoint, {});
}
void AnalyticsManager::LogEvent(const std::string& eventName) {
    DirectNamed(eventName, {});
}

}  // namespace el
