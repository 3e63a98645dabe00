/*
 * Polls the service from a coroutine and turns the first Available answer into OnInitDone, or a
 * full round of fruitless checks into OnInitGaveUp. Answers arrive in OnCheckResult, through the
 * service's callback or directly when there is no service. The flag set there ends the polling
 * loop and lets SendNormalEvent pass events on.
 */
#include "shell/startup/firebase_manager.h"

#include <exception>

#include "platform/core/log.h"

namespace el {

void FirebaseManager::Awake() {
    instance_ = SelfRef<FirebaseManager>();
}

void FirebaseManager::Start() {
    StartCoroutine(CheckDependencies());
}

void FirebaseManager::OnDestroy() {
    // Only the instance held in the slot clears it: if a second manager woke later and took the
    // slot over, destroying the first leaves the second registered.
    if (instance_.get() == this)
        instance_.reset();
}

Co<> FirebaseManager::CheckDependencies() {
    while (!_isInitialized && _timeInit < kMaxChecks) {
        _timeInit += 1;
        if (service_ == nullptr) {
            OnCheckResult(DependencyStatus::UnavailableMissing);
        } else {
            // The answer may come after this object is destroyed, so the callback holds a Ref and
            // drops the answer when that is empty.
            auto self = SelfRef<FirebaseManager>();
            try {
                service_->CheckAndFixDependencies([self](DependencyStatus status) {
                    if (FirebaseManager* manager = self.get())
                        manager->OnCheckResult(status);
                });
            } catch (const std::exception& e) {
                // The next check tries again.
                Log::Warning(std::string("Analytics dependency check failed: ") + e.what());
            }
        }
        // The wait follows the last check too, so the 60th answer still has a second to arrive
        // before the checks are given up.
        co_await WaitSeconds{kCheckInterval};
    }
    if (!_isInitialized && !givenUp_) {
        givenUp_ = true;
        Log::Error("Analytics service never became ready, checks given up: " +
                   std::to_string(static_cast<int>(_timeInit)));
        OnInitGaveUp.Invoke();
    }
}

void FirebaseManager::OnCheckResult(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        Log::Warning("Could not resolve all Firebase dependencies: " +
                     std::string(DependencyStatusName(status)));
        return;
    }
    // A check slower than a second can report ready after a later one did: readiness counts once,
    // so its listeners (the remote fetch among them) run once.
    if (_isInitialized)
        return;
    Log::Info("Firebase is ready!");
    _isInitialized = true;
    OnInitDone.Invoke();
}

void FirebaseManager::SendNormalEvent(const std::string& eventKey,
                                      std::vector<AnalyticsParameter> parameters) {
    if (!_isInitialized || service_ == nullptr)
        return;
    if (parameters.empty())
        parameters.emplace_back("", "");
    service_->LogEvent(eventKey, std::move(parameters));
}

}  // namespace el
