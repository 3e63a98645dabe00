#pragma once
// Stand-in for the consent platform. The information update answers through the timer (success,
// error, or never, after a delay); whether consent is required follows the device's geography (or
// the debug geography on a listed test device). A form is not drawn here: when one is due the
// service raises OnFormRequested and waits until the window (or a test) calls AnswerForm; the
// dismissal callback then runs on the main thread. The decision survives restarts in "consent.json".
//
// Settings: consent.test_mode, consent.debug_geography ("eea", "not_eea", "regulated_us_state",
// "other"), consent.test_device_ids, consent.device_id (this desktop's id, "desktop" by default),
// consent.geography (where this desktop is, "not_eea" by default), consent.update_outcome
// ("success", "error", "never"), consent.update_delay_seconds, consent.form_error (text: every form
// load fails with it).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/sdk/call_record.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"

namespace el {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
enum class PrivacyOptionsRequirement { Unknown, Required, NotRequired };
enum class ConsentGeography { Disabled, Eea, NotEea, RegulatedUsState, Other };
enum class ConsentFormKind { Consent, PrivacyOptions };
enum class ConsentAnswer { Accept, Reject, Close };  // Close: dismissed without a new choice

struct ConsentDebugSettings {
    ConsentGeography geography = ConsentGeography::Disabled;
    std::vector<std::string> testDeviceIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debug;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

using ConsentCallback = std::function<void(std::optional<ConsentError>)>;

class ConsentService {
public:
    enum class UpdateOutcome { Success, Error, Never };
    struct Behaviour {
        UpdateOutcome update = UpdateOutcome::Success;
        double updateDelaySeconds = 0;
        ConsentGeography geography = ConsentGeography::NotEea;
        std::string deviceId = "desktop";
        std::string formError;  // non-empty: forms fail to load with this message
    };
    static Behaviour BehaviourFrom(const Settings& settings);
    // The request the game builds: debug settings only when consent.test_mode is on.
    static ConsentRequestParameters RequestParametersFrom(const Settings& settings);

    ConsentService(SdkTimer& timer, const Settings& settings, std::filesystem::path dataFolder);

    void SetBehaviour(Behaviour behaviour) { behaviour_ = std::move(behaviour); }

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done);
    ConsentStatus Status() const { return status_; }
    bool IsConsentFormAvailable() const { return updated_ && inRegulatedRegion_ && !underAge_; }
    PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const;
    bool CanRequestAds() const;
    // What the player decided: true after an acceptance or where no consent is required, false after
    // a refusal, nothing while it is unknown.
    std::optional<bool> UserConsent() const;

    // Shows the consent form when the status is Required; otherwise dismissed(no error) at once.
    void LoadAndShowConsentFormIfRequired(ConsentCallback dismissed);
    // Fails with an error when the privacy options are not required here.
    void ShowPrivacyOptionsForm(ConsentCallback dismissed);

    // The form a window should present now.
    std::optional<ConsentFormKind> PendingForm() const { return pendingForm_; }
    Event<ConsentFormKind> OnFormRequested;
    void AnswerForm(ConsentAnswer answer);
    // The shown form breaks (the window could not show it): dismissal with this error.
    void FailForm(std::string message);

    // Forgets the stored decision, as the real service's reset does.
    void Reset();

    const CallRecord& Calls() const { return calls_; }
    std::filesystem::path StateFile() const { return dataFolder_ / "consent.json"; }

private:
    void Dismiss(std::optional<ConsentError> error);
    void Load();
    void Save() const;

    SdkTimer& timer_;
    Behaviour behaviour_;
    std::filesystem::path dataFolder_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    bool inRegulatedRegion_ = false;
    bool underAge_ = false;
    std::string choice_;  // "accept" / "reject" once the player decided
    std::optional<ConsentFormKind> pendingForm_;
    ConsentCallback pendingDismissed_;
    CallRecord calls_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // delayed answers check it first
};

}  // namespace el
