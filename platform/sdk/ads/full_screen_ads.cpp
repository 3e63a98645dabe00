/*
 * Keeps at most one full-screen ad on screen, with current_ as the single sign that one is there.
 * Show checks the slot, takes the loaded ad, fills the state and starts the reward timer if the ad
 * pays; Close settles the reward and empties the slot. OnShown, OnClosed and the rewarded callback
 * run directly, while the other callbacks wait for a queued network call.
 */
#include "platform/sdk/ads/full_screen_ads.h"

#include <algorithm>

namespace el {
namespace {

constexpr int kErrorNotReady = -24;
constexpr int kErrorDisplay = -23;

}  // namespace

SdkTimer::Id FullScreenAds::Later(double seconds, std::function<void()> call) {
    // The queued call usually captures this, and the destructor cancels only the reward timer, so
    // the token stops the rest.
    std::weak_ptr<int> alive = alive_;
    return network_.After(seconds, [alive, call = std::move(call)] {
        if (!alive.expired())
            call();
    });
}

FullScreenAds::~FullScreenAds() {
    if (rewardTimer_ != 0)
        network_.Cancel(rewardTimer_);
}

void FullScreenAds::Show(AdFormat format, const std::string& unitId, FullScreenCallbacks callbacks,
                         std::string placement) {
    network_.Record("Show", {{"format", AdFormatName(format)}, {"unit", unitId}, {"placement", placement}});
    auto fail = [this, format](std::function<void(AdError)> failed, AdError error) {
        network_.Record("DisplayFailed", {{"format", AdFormatName(format)}, {"code", error.code}});
        network_.After(0, [failed = std::move(failed), error] {
            if (failed)
                failed(error);
        });
    };
    // Tested before Take, so a show refused here does not use up the loaded ad.
    if (current_) {
        fail(std::move(callbacks.displayFailed), {kErrorDisplay, "Another ad is on screen"});
        return;
    }
    if (!network_.Take(format, unitId)) {
        fail(std::move(callbacks.displayFailed), {kErrorNotReady, "The ad is not ready"});
        return;
    }
    // Asked after Take, so a failed or unanswered show still costs the loaded ad.
    AdShowOutcome outcome = network_.NextShowOutcome(format);
    if (outcome == AdShowOutcome::Never)
        return;
    if (outcome == AdShowOutcome::DisplayFailed) {
        fail(std::move(callbacks.displayFailed), {kErrorDisplay, "The ad could not be displayed"});
        return;
    }
    const AdFormatBehaviour& behaviour = network_.Format(format);
    OnScreen screen;
    screen.format = format;
    screen.servedBy = behaviour.servedBy;
    screen.shownAt = network_.Now();
    screen.adSeconds = behaviour.adSeconds;
    screen.pays = format == AdFormat::Rewarded && behaviour.pays;
    // State is in place before OnShown, whose handlers may read Current().
    current_ = screen;
    callbacks_ = std::move(callbacks);
    unitId_ = unitId;
    network_.Record("Displayed", {{"format", AdFormatName(format)}});
    OnShown.Invoke();
    Later(0, [this] {
        if (current_ && callbacks_.displayed)
            callbacks_.displayed();
    });
    network_.ReportRevenue(format, unitId, std::move(placement));
    if (screen.pays)
        rewardTimer_ = Later(screen.adSeconds, [this] {
            // Zero means no timer is pending. It is cleared first because the rewarded callback
            // may call Close, which cancels a nonzero id.
            rewardTimer_ = 0;
            Grant();
        });
}

double FullScreenAds::SecondsLeft() const {
    if (!current_)
        return 0;
    // Shown at 100 for 30 seconds, the ad has 18 left at 112; at 135 the sum is -5 and is raised
    // to 0.
    return std::max(0.0, current_->shownAt + current_->adSeconds - network_.Now());
}

void FullScreenAds::Grant() {
    if (!current_ || !current_->pays)
        return;
    // Set before the callback, so a Close made from it does not grant a second time.
    current_->rewardGranted = true;
    network_.Record("RewardGranted", {{"format", AdFormatName(current_->format)}});
    if (callbacks_.rewarded)
        callbacks_.rewarded();
}

void FullScreenAds::RepeatReward() {
    if (current_ && current_->rewardGranted && callbacks_.rewarded) {
        network_.Record("RewardGranted", {{"format", AdFormatName(current_->format)}, {"repeat", true}});
        callbacks_.rewarded();
    }
}

void FullScreenAds::Click() {
    if (!current_)
        return;
    network_.Record("Clicked", {{"format", AdFormatName(current_->format)}});
    // The callback is copied, since a Close before the queue runs would empty callbacks_.
    network_.After(0, [clicked = callbacks_.clicked] {
        if (clicked)
            clicked();
    });
}

void FullScreenAds::Close() {
    if (!current_)
        return;
    // Closed in the frame its time ran out: the reward is due even if its timer has not answered.
    if (RanToTheEnd() && !current_->rewardGranted)
        Grant();
    // A timer left running would pay a later ad: close a 30-second ad at 12, show another at 15,
    // and it would be rewarded at 30.
    if (rewardTimer_ != 0) {
        network_.Cancel(rewardTimer_);
        rewardTimer_ = 0;
    }
    network_.Record("Hidden", {{"format", AdFormatName(current_->format)}});
    current_.reset();
    // Taken out before OnClosed, because a handler may show another ad and overwrite callbacks_.
    auto hidden = std::move(callbacks_.hidden);
    callbacks_ = {};
    OnClosed.Invoke();
    network_.After(0, [hidden = std::move(hidden)] {
        if (hidden)
            hidden();
    });
}

}  // namespace el
