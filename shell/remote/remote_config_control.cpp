/*
 * Serves remote variables from records that are filled first from the save store and later, after
 * a successful fetch, from the service. The fetch runs through Init, FetchDataAsync,
 * FetchComplete, OnActivated, RefrectProperties and FinishFetch; one that does not succeed goes
 * from FetchComplete straight to FinishFetch. Reads go through Find, which turns the enum member
 * into a name and the name into a pointer to a record in the table. _isFetchStarted and
 * _isFetchDone make the sequence run once per object.
 */
#include "shell/remote/remote_config_control.h"

#include <chrono>

#include "platform/core/log.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/sdk/sdk_files.h"
#include "platform/store/save_store.h"

namespace el {

using Kind = RemoteVariableInfo::EnumVariable;

// The store, the service and the readiness event are not owned and must outlive their use here.
// The table is owned, because the map points into it.
RemoteConfigControl::RemoteConfigControl(SaveStore& store, RemoteVariableInfoSO table,
                                         RemoteConfigService* service, Event<>* analyticsReady)
    : store_(store),
      _remoteVariableInfoSO(std::move(table)),
      service_(service),
      analyticsReady_(analyticsReady) {}

void RemoteConfigControl::Awake() {
    instance_ = SelfRef<RemoteConfigControl>();
    // A table that lacks a variable or gives one another kind would break its readers: say so now.
    for (const auto& problem : _remoteVariableInfoSO.Problems())
        Log::Error(problem);
    InitDictionary();
}

void RemoteConfigControl::OnEnable() {
    // Each enable subscribes anew; a report that arrives after the first Init is turned away by
    // the guard there.
    if (analyticsReady_ != nullptr)
        readySubscription_ = analyticsReady_->Subscribe([this] { Init(); });
}

void RemoteConfigControl::OnDisable() {
    readySubscription_.Disconnect();
}

void RemoteConfigControl::InitDictionary() {
    // The map holds raw pointers to the table's records, so records must not be added, removed or
    // moved while it is in use.
    _remoteVariables.clear();
    for (auto& record : _remoteVariableInfoSO.RemoteVariableInfos()) {
        record.LoadData(store_);
        // emplace keeps the first entry, so of two records with the same name only the first can
        // be read through the map.
        _remoteVariables.emplace(record.Name, &record);
    }
}

RemoteVariableInfo* RemoteConfigControl::Find(EnumRemoteVarible member) {
    std::string_view name = RemoteVariableName(member);
    auto it = _remoteVariables.find(name);
    if (it == _remoteVariables.end()) {
        // A miss rebuilds the map and looks again, which also serves a read that comes before
        // Awake has filled it.
        InitDictionary();
        it = _remoteVariables.find(name);
    }
    if (it == _remoteVariables.end()) {
        ReportOnce(member, "Remote variable is missing from the defaults table: " + std::string(name));
        return nullptr;
    }
    return it->second;
}

void RemoteConfigControl::ReportOnce(EnumRemoteVarible member, const std::string& message) {
    // insert yields true only for a member not yet in the set, so the missing and the wrong-kind
    // messages share one report per variable.
    if (reported_.insert(member).second)
        Log::Error(message);
}

RemoteBox RemoteConfigControl::GetValue(EnumRemoteVarible member) {
    RemoteVariableInfo* record = Find(member);
    return record ? record->GetValue() : RemoteBox{};
}

// T and kind must describe the same type, as in the four getters below, since std::get throws when
// the box holds another alternative. Nothing is converted: GetLong on a DoubleValue record holding
// 2.5 logs the mismatch and returns 0, not 2.
template <class T>
T RemoteConfigControl::Typed(EnumRemoteVarible member, Kind kind) {
    RemoteVariableInfo* record = Find(member);
    if (record == nullptr)
        return T{};
    if (record->TypeVariable != kind) {
        ReportOnce(member, "Remote variable read as another kind than configured: " +
                               std::string(RemoteVariableName(member)) + " is " +
                               std::string(RemoteKindName(record->TypeVariable)) + ", read as " +
                               std::string(RemoteKindName(kind)));
        return T{};
    }
    return std::get<T>(record->GetValue());
}

bool RemoteConfigControl::GetBool(EnumRemoteVarible member) {
    return Typed<bool>(member, Kind::BooleanValue);
}
double RemoteConfigControl::GetDouble(EnumRemoteVarible member) {
    return Typed<double>(member, Kind::DoubleValue);
}
std::int64_t RemoteConfigControl::GetLong(EnumRemoteVarible member) {
    return Typed<std::int64_t>(member, Kind::LongValue);
}
std::string RemoteConfigControl::GetString(EnumRemoteVarible member) {
    return Typed<std::string>(member, Kind::StringValue);
}

void RemoteConfigControl::Init() {
    if (_isFetchStarted) {
        // A second readiness report must not fetch again (nor raise OnFetchDone again).
        Log::Warning("Analytics readiness reported again, remote fetch not repeated: " +
                     std::string(_isFetchDone ? "fetch done" : "fetch running"));
        return;
    }
    // Set before the service is called, so a readiness report raised during the fetch is already
    // refused.
    _isFetchStarted = true;
    std::map<std::string, RemoteValue> defaults;
    for (const auto& record : _remoteVariableInfoSO.RemoteVariableInfos()) {
        RemoteBox box = record.GetDefault();
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                // Copies whichever alternative the box holds under the record's name; an empty box
                // adds no default.
                if constexpr (!std::is_same_v<V, std::monostate>)
                    defaults[record.Name] = value;
            },
            box);
    }
    Log::Info("RemoteConfig configured and ready!");
    if (service_ == nullptr) {
        Log::Error("Remote config service is missing, values stay cached or default: " +
                   std::to_string(defaults.size()));
        // Code waiting for OnFetchDone is released even though nothing was fetched.
        FinishFetch();
        return;
    }
    service_->SetDefaults(defaults);
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    if (service_ == nullptr)
        return;
    Log::Info("Fetching data...");
    // The reply may come after this object is destroyed; the Ref is then empty and the reply is
    // dropped.
    auto self = SelfRef<RemoteConfigControl>();
    service_->Fetch(std::chrono::seconds(0), [self](FetchTaskOutcome outcome) {
        if (auto* control = self.get())
            control->FetchComplete(outcome);
    });
}

void RemoteConfigControl::FetchComplete(FetchTaskOutcome outcome) {
    if (_isFetchDone)
        return;
    switch (outcome) {
        case FetchTaskOutcome::Cancelled:
            Log::Warning("Fetch canceled.");
            break;
        case FetchTaskOutcome::Faulted:
            Log::Error("Fetch encountered an error.");
            break;
        case FetchTaskOutcome::Completed:
            Log::Info("Fetch completed successfully!");
            break;
    }
    // Two results are weighed: outcome tells how this task ended, info.status what the service
    // records about its latest fetch. Only Completed together with Success leads to activation. A
    // Faulted task beside a Success status, for instance, falls through to FinishFetch and the
    // records keep their present values.
    RemoteFetchInfo info = service_->Info();
    switch (info.status) {
        case LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
        case LastFetchStatus::Failure:
            if (info.reason == FetchFailureReason::Throttled)
                Log::Warning("Fetch throttled until " + UtcText(info.throttledEndTime));
            else if (info.reason == FetchFailureReason::Error)
                Log::Error("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Success:
            // Read only once the fetched values are active, so this start gets what it fetched.
            if (outcome == FetchTaskOutcome::Completed) {
                auto self = SelfRef<RemoteConfigControl>();
                service_->Activate([self](bool) {
                    if (auto* control = self.get())
                        control->OnActivated();
                });
                Log::Info("Remote data loaded and ready (last fetch time " + UtcText(info.fetchTime) + ").");
                // Leaves without FinishFetch, because OnActivated calls it once activation has
                // answered.
                return;
            }
            break;
        case LastFetchStatus::NoFetchYet:
            break;
    }
    FinishFetch();
}

void RemoteConfigControl::OnActivated() {
    if (_isFetchDone)
        return;
    // Must come before FinishFetch, so that OnFetchDone listeners read the fetched values and not
    // the cached ones.
    RefrectProperties();
    FinishFetch();
}

void RemoteConfigControl::RefrectProperties() {
    if (service_ == nullptr)
        return;
    for (auto& record : _remoteVariableInfoSO.RemoteVariableInfos()) {
        record.SetValue(service_->GetValue(record.Name));
        // A failed save costs only the cache: the record keeps the new value for this run.
        if (!record.SaveData(store_))
            Log::Error("Remote value could not be cached: " + record.SaveKey());
    }
}

void RemoteConfigControl::FinishFetch() {
    if (_isFetchDone)
        return;
    // Set before the event, so a listener sees IsFetchDone() as true and a nested call stops at
    // the guard above.
    _isFetchDone = true;
    OnFetchDone.Invoke();
}

}  // namespace el
