/*
 * Simulates a consent flow driven by settings: an update derives the status from geography and the
 * under-age tag, a form turns Required into Obtained, and callbacks are handed to the timer
 * instead of being run inside the call. An update has to succeed before a form can be due, because
 * nothing else sets the status to Required or marks the region as regulated. One form at a time is
 * pending, and AnswerForm and FailForm both end it through Dismiss. Only the player's choice goes
 * to disk, so after a restart the status is rebuilt from that choice and the next update.
 */
#include "platform/sdk/consent_service.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/sdk/sdk_files.h"

namespace el {
namespace {

// Matches the exact lower-case names. Unknown text is logged and gives the caller's fallback, so a
// typing error in the settings does not stop the service.
ConsentGeography ParseGeography(const std::string& text, ConsentGeography fallback) {
    if (text == "eea")
        return ConsentGeography::Eea;
    if (text == "not_eea")
        return ConsentGeography::NotEea;
    if (text == "regulated_us_state")
        return ConsentGeography::RegulatedUsState;
    if (text == "other")
        return ConsentGeography::Other;
    if (text == "disabled")
        return ConsentGeography::Disabled;
    Log::Error("Unknown consent geography setting: " + text);
    return fallback;
}

// Inverse of ParseGeography, so the call record shows the same words the settings use.
const char* GeographyName(ConsentGeography geography) {
    switch (geography) {
        case ConsentGeography::Disabled:
            return "disabled";
        case ConsentGeography::Eea:
            return "eea";
        case ConsentGeography::NotEea:
            return "not_eea";
        case ConsentGeography::RegulatedUsState:
            return "regulated_us_state";
        case ConsentGeography::Other:
            return "other";
    }
    return "other";
}

// Codes callers receive in ConsentError: the first for a failed update or a broken form, the
// second for a form requested while one is shown or when privacy options are not required, the
// third for the configured form error.
constexpr int kErrorInternal = 1;
constexpr int kErrorInvalidOperation = 3;
constexpr int kErrorFormUnavailable = 4;

}  // namespace

// Unknown outcome text is logged and leaves the default, Success.
ConsentService::Behaviour ConsentService::BehaviourFrom(const Settings& settings) {
    Behaviour behaviour;
    std::string update = settings.GetString("consent.update_outcome", "success");
    if (update == "error")
        behaviour.update = UpdateOutcome::Error;
    else if (update == "never")
        behaviour.update = UpdateOutcome::Never;
    else if (update != "success")
        Log::Error("Unknown consent update outcome setting: " + update);
    behaviour.updateDelaySeconds = settings.GetDouble("consent.update_delay_seconds", 0.0);
    behaviour.geography =
        ParseGeography(settings.GetString("consent.geography", "not_eea"), ConsentGeography::NotEea);
    behaviour.deviceId = settings.GetString("consent.device_id", "desktop");
    behaviour.formError = settings.GetString("consent.form_error");
    return behaviour;
}

// With test mode off, debug stays empty and the update uses the device's own geography. With it on
// and no debug_geography set, the request asks for Eea; unknown text becomes Disabled, which the
// update treats as no override.
ConsentRequestParameters ConsentService::RequestParametersFrom(const Settings& settings) {
    ConsentRequestParameters parameters;
    if (settings.GetBool("consent.test_mode", false)) {
        ConsentDebugSettings debug;
        debug.geography =
            ParseGeography(settings.GetString("consent.debug_geography", "eea"), ConsentGeography::Disabled);
        debug.testDeviceIds = settings.GetStrings("consent.test_device_ids");
        parameters.debug = std::move(debug);
    }
    return parameters;
}

ConsentService::ConsentService(SdkTimer& timer, const Settings& settings, std::filesystem::path dataFolder)
    : timer_(timer), behaviour_(BehaviourFrom(settings)), dataFolder_(std::move(dataFolder)) {
    // Runs last because it needs dataFolder_ to build the path of the state file.
    Load();
}

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              ConsentCallback done) {
    nlohmann::json args = {{"tag_for_under_age_of_consent", parameters.tagForUnderAgeOfConsent}};
    if (parameters.debug) {
        args["debug_geography"] = GeographyName(parameters.debug->geography);
        args["test_device_ids"] = parameters.debug->testDeviceIds;
    }
    // Recorded before the outcome is chosen, so a request that fails or never answers still shows
    // up in the calls.
    calls_.Add("RequestConsentInfoUpdate", args);
    if (behaviour_.update == UpdateOutcome::Never)
        return;
    if (behaviour_.update == UpdateOutcome::Error) {
        // A failed update leaves the status, choice and region as they were. The lambda captures
        // no member, so it needs no check that the service still exists.
        timer_.After(behaviour_.updateDelaySeconds, [done = std::move(done)] {
            if (done)
                done(ConsentError{kErrorInternal, "Consent information could not be updated"});
        });
        return;
    }
    // The geography is settled now and captured by value; a later SetBehaviour does not alter an
    // update already under way.
    ConsentGeography geography = behaviour_.geography;
    if (parameters.debug && parameters.debug->geography != ConsentGeography::Disabled) {
        auto& ids = parameters.debug->testDeviceIds;
        // As on a phone, debug settings only take effect on a device listed as a test device.
        if (std::find(ids.begin(), ids.end(), behaviour_.deviceId) != ids.end())
            geography = parameters.debug->geography;
        else
            Log::Info("Consent debug settings ignored: this device is not among the test devices");
    }
    bool tagged = parameters.tagForUnderAgeOfConsent;
    // State changes only when the timer fires, so until then Status still gives the earlier value.
    // The weak pointer expires with the service and guards the captured this.
    timer_.After(behaviour_.updateDelaySeconds,
                 [this, alive = std::weak_ptr<int>(alive_), geography, tagged, done = std::move(done)] {
                     if (alive.expired())
                         return;
                     updated_ = true;
                     underAge_ = tagged;
                     // Example: Eea without the tag and without a choice gives Required; the same
                     // with a stored "reject" gives Obtained; Eea with the tag, or NotEea, gives
                     // NotRequired.
                     inRegulatedRegion_ = geography == ConsentGeography::Eea ||
                                          geography == ConsentGeography::RegulatedUsState;
                     if (!inRegulatedRegion_ || underAge_)
                         status_ = ConsentStatus::NotRequired;
                     else
                         status_ = choice_.empty() ? ConsentStatus::Required : ConsentStatus::Obtained;
                     Save();
                     // Called last, so the callback already sees the new status and can go
                     // straight on to LoadAndShowConsentFormIfRequired.
                     if (done)
                         done(std::nullopt);
                 });
}

PrivacyOptionsRequirement ConsentService::PrivacyOptionsRequirementStatus() const {
    // The region flag means nothing before a successful update, and Reset brings this state back.
    if (!updated_)
        return PrivacyOptionsRequirement::Unknown;
    return inRegulatedRegion_ && !underAge_ ? PrivacyOptionsRequirement::Required
                                            : PrivacyOptionsRequirement::NotRequired;
}

// A stored choice outranks the status: after "reject", an update in NotEea makes the status
// NotRequired, yet this still returns false while CanRequestAds returns true.
std::optional<bool> ConsentService::UserConsent() const {
    if (choice_ == "accept")
        return true;
    if (choice_ == "reject")
        return false;
    if (status_ == ConsentStatus::NotRequired)
        return true;
    return std::nullopt;
}

// Obtained means a choice was made, not that it was an acceptance; a refusal also allows requests.
// UserConsent tells the two apart.
bool ConsentService::CanRequestAds() const {
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

void ConsentService::LoadAndShowConsentFormIfRequired(ConsentCallback dismissed) {
    calls_.Add("LoadAndShowConsentFormIfRequired");
    // Takes the callback and error by value, as both must outlive this call.
    auto answerLater = [this](ConsentCallback callback, std::optional<ConsentError> error) {
        timer_.After(0, [callback = std::move(callback), error] {
            if (callback)
                callback(error);
        });
    };
    // Tested before the status, which stays Required while the consent form is open; otherwise a
    // second call would overwrite the first caller's callback.
    if (pendingForm_) {
        answerLater(std::move(dismissed),
                    ConsentError{kErrorInvalidOperation, "A consent form is already shown"});
        return;
    }
    if (status_ != ConsentStatus::Required) {
        answerLater(std::move(dismissed), std::nullopt);
        return;
    }
    if (!behaviour_.formError.empty()) {
        answerLater(std::move(dismissed), ConsentError{kErrorFormUnavailable, behaviour_.formError});
        return;
    }
    // The pending state is complete before the event is raised, so a handler may call AnswerForm
    // from inside it.
    pendingForm_ = ConsentFormKind::Consent;
    pendingDismissed_ = std::move(dismissed);
    OnFormRequested.Invoke(ConsentFormKind::Consent);
}

void ConsentService::ShowPrivacyOptionsForm(ConsentCallback dismissed) {
    calls_.Add("ShowPrivacyOptionsForm");
    // The first matching reason wins: with no update yet and a configured form error, the caller
    // hears that the form is not required.
    std::optional<ConsentError> error;
    if (pendingForm_)
        error = ConsentError{kErrorInvalidOperation, "A consent form is already shown"};
    else if (PrivacyOptionsRequirementStatus() != PrivacyOptionsRequirement::Required)
        error = ConsentError{kErrorInvalidOperation, "Privacy options form is not required"};
    else if (!behaviour_.formError.empty())
        error = ConsentError{kErrorFormUnavailable, behaviour_.formError};
    if (error) {
        timer_.After(0, [dismissed = std::move(dismissed), error] {
            if (dismissed)
                dismissed(error);
        });
        return;
    }
    pendingForm_ = ConsentFormKind::PrivacyOptions;
    pendingDismissed_ = std::move(dismissed);
    OnFormRequested.Invoke(ConsentFormKind::PrivacyOptions);
}

void ConsentService::AnswerForm(ConsentAnswer answer) {
    if (!pendingForm_) {
        Log::Warning("Consent form answered while none is shown: ignored");
        return;
    }
    // Indexed by the enum value, so the order must follow ConsentAnswer.
    const char* names[] = {"accept", "reject", "close"};
    calls_.Add("AnswerForm", {{"answer", names[static_cast<int>(answer)]}});
    // Closing the privacy options form reaches neither assignment and keeps the earlier choice.
    if (answer != ConsentAnswer::Close)
        choice_ = answer == ConsentAnswer::Accept ? "accept" : "reject";
    // The consent form cannot be closed without a choice; closing it counts as a refusal.
    if (answer == ConsentAnswer::Close && *pendingForm_ == ConsentFormKind::Consent)
        choice_ = "reject";
    // Privacy options can also be answered while the status is still Required, so either form may
    // complete the consent.
    if (!choice_.empty() && status_ == ConsentStatus::Required)
        status_ = ConsentStatus::Obtained;
    Save();
    Dismiss(std::nullopt);
}

// Choice and status stay untouched, so a consent form that was Required can be requested again.
void ConsentService::FailForm(std::string message) {
    if (!pendingForm_)
        return;
    calls_.Add("FailForm", {{"message", message}});
    Dismiss(ConsentError{kErrorInternal, std::move(message)});
}

void ConsentService::Dismiss(std::optional<ConsentError> error) {
    // Cleared before the callback is queued, so the callback can open another form without being
    // told one is already shown.
    pendingForm_.reset();
    auto dismissed = std::move(pendingDismissed_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    pendingDismissed_ = nullptr;
    timer_.After(0, [dismissed = std::move(dismissed), error] {
        if (dismissed)
            dismissed(error);
    });
}

void ConsentService::Reset() {
    calls_.Add("Reset");
    // Saved as a cleared choice, which Load accepts; the next start then begins with an Unknown
    // status and no error in the log.
    choice_.clear();
    status_ = ConsentStatus::Unknown;
    updated_ = false;
    Save();
}

void ConsentService::Load() {
    auto state = ReadJsonFile(StateFile());
    if (!state)
        return;
    auto choice = state->find("choice");
    // On a non-object, find returns end(), so the lookup above may precede this test. The
    // comparisons run only once the entry is known to be a string.
    if (!state->is_object() || choice == state->end() || !choice->is_string() ||
        (*choice != "accept" && *choice != "reject" && *choice != "")) {
        Log::Error("Consent state has unexpected contents, consent will be asked again: " +
                   StateFile().filename().string());
        return;
    }
    choice_ = choice->get<std::string>();
    // The real service answers with the cached status before the next update.
    if (!choice_.empty())
        status_ = ConsentStatus::Obtained;
}

void ConsentService::Save() const {
    WriteJsonFile(StateFile(), {{"choice", choice_}});
}

}  // namespace el
