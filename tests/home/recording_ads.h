#pragma once
// A rewarded-ad double for the home screen's tests: it records every request and pays at once,
// refuses (no ad ready), or never answers (keeps the callback, as an ad that never closes would).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "shell/interfaces/ad_service.h"

namespace el::test {

class RecordingAds : public Component, public AdService {
public:
    enum class Answer { Pay, Refuse, Never };
    Answer answer = Answer::Pay;
    std::vector<std::string> rewarded;       // placements asked for
    std::vector<std::string> interstitials;  // placements asked for
    std::vector<std::function<void()>> unanswered;
    bool adsBreakInProgress = false;

    bool IsAdsBreakInProgress() override { return adsBreakInProgress; }

    void ShowRewarded(std::function<void()> callBack, std::string placement) override {
        rewarded.push_back(placement);
        if (answer == Answer::Pay && callBack)
            callBack();
        else if (answer == Answer::Never)
            unanswered.push_back(std::move(callBack));
    }
    void ShowInterstitial(std::function<void()> actionDone, std::string placement, bool) override {
        (void)actionDone;
        interstitials.push_back(placement);
    }
};

}  // namespace el::test
