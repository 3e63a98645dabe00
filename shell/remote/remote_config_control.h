#pragma once
// Holds the remote variables and answers GetValue. Each variable starts from the value cached by
// the last successful fetch (or its configured default); once the analytics service reports ready,
// one fetch with a zero cache lifetime runs, and on success the fetched values are activated,
// applied and cached. Whatever the outcome, the fetch then counts as done and OnFetchDone is raised.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "shell/remote/remote_variable.h"
#include "shell/remote/remote_variable_table.h"

namespace el {

class SaveStore;
class RemoteConfigService;
enum class FetchTaskOutcome;

class RemoteConfigControl : public Component {
public:
    // service may be null (no service this run: values stay cached or default). analyticsReady is
    // the analytics service's readiness event, followed while this object is enabled.
    RemoteConfigControl(SaveStore& store, RemoteVariableInfoSO table, RemoteConfigService* service,
                        Event<>* analyticsReady);

    // Set when the object wakes; no duplicate check. Empty once the object is destroyed.
    static RemoteConfigControl* Instance() { return instance_.get(); }
    // After every fetch attempt, successful or not.
    static inline Event<> OnFetchDone;

    // The current value, boxed by its configured kind; an empty box when the table lacks the
    // variable (logged once).
    RemoteBox GetValue(EnumRemoteVarible member);
    // Typed reads: a variable of another kind is a configuration error, logged once per variable,
    // and reads as false, 0 or "".
    bool GetBool(EnumRemoteVarible member);
    double GetDouble(EnumRemoteVarible member);
    std::int64_t GetLong(EnumRemoteVarible member);
    std::string GetString(EnumRemoteVarible member);

    bool IsFetchDone() const { return _isFetchDone; }
    // True from the first Init of this run on.
    bool IsFetchStarted() const { return _isFetchStarted; }

    // Hands the defaults to the service and fetches. Runs on the first readiness report only: a
    // later report starts no second fetch.
    void Init();
    void FetchDataAsync();
    void FetchComplete(FetchTaskOutcome outcome);
    // Reads every variable from the service into its record and caches it.
    void RefrectProperties();
    // Rebuilds the map, each record reloading its cached value.
    void InitDictionary();

    const RemoteVariableInfoSO& Table() const { return _remoteVariableInfoSO; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FinishFetch();
    void OnActivated();
    RemoteVariableInfo* Find(EnumRemoteVarible member);
    template <class T>
    T Typed(EnumRemoteVarible member, RemoteVariableInfo::EnumVariable kind);
    void ReportOnce(EnumRemoteVarible member, const std::string& message);

    static inline Ref<RemoteConfigControl> instance_;

    SaveStore& store_;
    RemoteVariableInfoSO _remoteVariableInfoSO;
    RemoteConfigService* service_;
    Event<>* analyticsReady_;
    Subscription readySubscription_;
    std::map<std::string, RemoteVariableInfo*, std::less<>> _remoteVariables;
    bool _isFetchDone = false;
    bool _isFetchStarted = false;
    std::set<EnumRemoteVarible> reported_;
};

}  // namespace el
