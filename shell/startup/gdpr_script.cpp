/*
 * Runs the consent step as a chain of callbacks: CallGDPR requests the update, OnUpdate asks for
 * the form, and OnFormDismissed ends the step. Errors, a null service and the timeout also end it,
 * all through ScheduleInitADS. The platform's answer and the timeout race for updateAnswered_, and
 * whichever comes second does nothing more.
 */
#include "shell/startup/gdpr_script.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shell/interfaces/ad_service.h"

namespace el {

ConsentRequestParameters GDPRScript::RequestParameters() const {
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    if (_isTest)
        parameters.debug = ConsentDebugSettings{ConsentGeography::Eea, testDeviceIds};
    return parameters;
}

void GDPRScript::CallGDPR() {
    if (called_)
        return;
    called_ = true;
    // The ad SDKs' main-thread delivery is what the desktop stand-ins always do; nothing to set.
    if (service_ == nullptr) {
        Log::Error("Consent platform is missing, consent step skipped: " + gameObject().name());
        updateAnswered_ = true;
        ScheduleInitADS();
        return;
    }
    auto self = SelfRef<GDPRScript>();
    service_->RequestConsentInfoUpdate(RequestParameters(), [self](std::optional<ConsentError> error) {
        if (GDPRScript* script = self.get())
            script->OnUpdate(std::move(error));
    });
    // A limit of 0 or less sets no timer: the step then waits for the platform however long it
    // takes.
    if (updateTimeout > 0) {
        Invoke("ConsentUpdateTimeout", updateTimeout, [this] {
            // Needed although OnUpdate cancels the timer: an answer given inside the request call
            // itself comes before the timer exists, so there is nothing to cancel yet.
            if (updateAnswered_)
                return;
            updateAnswered_ = true;
            Log::Error("Consent information update did not answer, going on without it: " +
                       std::to_string(updateTimeout) + " s");
            ScheduleInitADS();
        });
    }
}

void GDPRScript::OnUpdate(std::optional<ConsentError> error) {
    if (updateAnswered_) {
        Log::Warning("Consent information update answered after the step ended: ignored");
        return;
    }
    updateAnswered_ = true;
    // The timer bounds the information update alone. From here the form may stay open as long as
    // the player needs.
    CancelInvoke("ConsentUpdateTimeout");
    if (error) {
        Log::Error("Consent information update failed: " + error->message);
        ScheduleInitADS();
        return;
    }
    auto self = SelfRef<GDPRScript>();
    service_->LoadAndShowConsentFormIfRequired([self](std::optional<ConsentError> formError) {
        if (GDPRScript* script = self.get())
            script->OnFormDismissed(std::move(formError));
    });
}

void GDPRScript::OnFormDismissed(std::optional<ConsentError> error) {
    ScheduleInitADS();
    if (error)
        Log::Error("Consent form error: " + error->message);
}

void GDPRScript::ScheduleInitADS() {
    if (initScheduled_)
        return;
    initScheduled_ = true;
    // One frame's duration later, as the consent platform's callbacks may still be unwinding.
    Invoke("InitADS", time().deltaTime, [this] { InitADS(); });
}

void GDPRScript::InitADS() {
    // Set before the event, so a listener that asks ShowGDPRPopupDone already gets true. It means
    // the step is over, not that a form was shown.
    showGDPRPopupDone_ = true;
    if (AdService* ads = AdService::Installed())
        ads->TryToReInit();
    OnConsentFinished.Invoke();
}

}  // namespace el
