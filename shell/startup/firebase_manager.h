#pragma once
// Brings up the analytics and remote-configuration service: from its first frame it asks the
// service to check its dependencies once a second, at most 60 times, and raises OnInitDone when the
// service is ready. It is also the one sink through which analytics events leave the app.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/sdk/analytics_service.h"

namespace el {

class FirebaseManager : public Component {
public:
    static constexpr int kMaxChecks = 60;
    static constexpr double kCheckInterval = 1.0;

    // service may be null (no analytics this run): the checks then all fail.
    explicit FirebaseManager(AnalyticsService* service) : service_(service) {}

    // Set when the object wakes; empty once it is destroyed.
    static FirebaseManager* Instance() { return instance_.get(); }
    // Raised once, when the service first reports ready.
    static inline Event<> OnInitDone;
    // Raised once when every check has failed: nothing will be ready this run.
    static inline Event<> OnInitGaveUp;

    bool IsInitialized() const { return _isInitialized; }
    // True once the checks have run out without the service becoming ready.
    bool HasGivenUp() const { return givenUp_; }
    int ChecksStarted() const { return static_cast<int>(_timeInit); }

    // Events raised before the service is ready are dropped, not queued. Without parameters the
    // event carries one parameter whose name and value are both empty.
    void SendNormalEvent(const std::string& eventKey, std::vector<AnalyticsParameter> parameters = {});

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Co<> CheckDependencies();
    void OnCheckResult(DependencyStatus status);

    static inline Ref<FirebaseManager> instance_;

    AnalyticsService* service_;
    float _timeInit = 0;
    bool _isInitialized = false;
    bool givenUp_ = false;
};

}  // namespace el
