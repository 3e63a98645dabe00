#pragma once
// The consent step of the start-up: asks the consent platform to update the consent information,
// shows its form when one is required, and once that is over (or failed) starts the ad SDKs one
// frame later. A consent platform that never answers ends the step after updateTimeout seconds.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/sdk/consent_service.h"

namespace el {

class GDPRScript : public Component {
public:
    // service may be null (no consent platform this run): the step then ends at once.
    explicit GDPRScript(ConsentService* service) : service_(service) {}

    // Scene data: send the request with debug settings (the debug geography for the European
    // Economic Area and the build's test devices).
    bool _isTest = false;
    std::vector<std::string> testDeviceIds;
    // How long the information update may take before the step goes on without it.
    double updateTimeout = 10;

    // Raised by InitADS, after the ad SDKs were asked to start: the audio-ads manager starts on it.
    static inline Event<> OnConsentFinished;

    bool ShowGDPRPopupDone() const { return showGDPRPopupDone_; }

    void CallGDPR();
    void InitADS();

    ConsentRequestParameters RequestParameters() const;

private:
    void OnUpdate(std::optional<ConsentError> error);
    void OnFormDismissed(std::optional<ConsentError> error);
    void ScheduleInitADS();

    ConsentService* service_;
    bool showGDPRPopupDone_ = false;
    bool called_ = false;
    bool updateAnswered_ = false;
    bool initScheduled_ = false;
};

}  // namespace el
