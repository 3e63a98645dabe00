#pragma once
// The full-screen formats of a network (interstitial, rewarded, app-open) on the network core. A
// shown ad stays on screen until the player closes it; the window draws it as a card from
// Current(), and tests close it directly. Times run on the SDK clock (real time), so an ad on
// screen counts down while the game's own frames are held.
//
// A rewarded ad grants its reward once it has run its ad_seconds (when the format pays); closed
// earlier it grants nothing. Revenue is reported when the ad is displayed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/sdk/ads/ad_network.h"

namespace el {

struct FullScreenCallbacks {
    std::function<void()> displayed;
    std::function<void(AdError)> displayFailed;
    std::function<void()> clicked;
    std::function<void()> rewarded;  // the reward was granted
    std::function<void()> hidden;
};

class FullScreenAds {
public:
    struct OnScreen {
        AdFormat format = AdFormat::Interstitial;
        std::string servedBy;
        double shownAt = 0;  // SDK clock
        double adSeconds = 0;
        bool pays = false;
        bool rewardGranted = false;
    };

    explicit FullScreenAds(AdNetwork& network) : network_(network) {}
    ~FullScreenAds();
    FullScreenAds(const FullScreenAds&) = delete;
    FullScreenAds& operator=(const FullScreenAds&) = delete;

    AdNetwork& network() { return network_; }

    // Shows the unit's ready ad. With none ready, or a scripted display failure, displayFailed runs
    // at the next drain; a show scripted "never" answers nothing and shows nothing.
    void Show(AdFormat format, const std::string& unitId, FullScreenCallbacks callbacks,
              std::string placement = {});
    const std::optional<OnScreen>& Current() const { return current_; }
    // Seconds until the ad has run its time (0 once it has).
    double SecondsLeft() const;
    bool RanToTheEnd() const { return current_ && SecondsLeft() <= 0; }
    // The player closes the ad (the hidden callback follows at the next drain).
    void Close();
    // The player taps the ad.
    void Click();
    // The network reports the reward once more, as a faulty network may (tests).
    void RepeatReward();

    // The window rebuilds or removes its card on these.
    Event<> OnShown;
    Event<> OnClosed;

private:
    void Grant();
    // network_.After, dropped once this object is gone.
    SdkTimer::Id Later(double seconds, std::function<void()> call);

    AdNetwork& network_;
    std::optional<OnScreen> current_;
    FullScreenCallbacks callbacks_;
    std::string unitId_;
    SdkTimer::Id rewardTimer_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace el
