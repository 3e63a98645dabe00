/*
 * Plays a review flow with one configured outcome: a request hands out a token, a launch uses it
 * up, and both answer through the timer after the same delay. The outcome is read at each call, so
 * SetOutcome between the two changes how the launch ends.
 */
#include "platform/sdk/store_review.h"

#include "platform/core/log.h"

namespace el {

StoreReview::StoreReview(SdkTimer& timer, const Settings& settings)
    : timer_(timer), delaySeconds_(settings.GetDouble("review.delay_seconds", 0.0)) {
    // An unknown text is logged and leaves outcome_ at its initial Unavailable.
    std::string outcome = settings.GetString("review.outcome", "unavailable");
    if (outcome == "launch_error")
        outcome_ = Outcome::LaunchError;
    else if (outcome == "success")
        outcome_ = Outcome::Success;
    else if (outcome == "never")
        outcome_ = Outcome::Never;
    else if (outcome != "unavailable")
        Log::Error("Unknown store review outcome setting: " + outcome);
}

void StoreReview::RequestReviewFlow(
    std::function<void(std::optional<ReviewInfo>, std::optional<std::string>)> done) {
    calls_.Add("RequestReviewFlow");
    if (outcome_ == Outcome::Never)
        return;
    if (outcome_ == Outcome::Unavailable) {
        timer_.After(delaySeconds_, [done = std::move(done)] {
            if (done)
                done(std::nullopt, std::string("Store review is not available on this device"));
        });
        return;
    }
    int token = nextToken_++;
    liveTokens_.insert(token);
    // This callback touches no member, so it needs no alive_ check, unlike the one in
    // LaunchReviewFlow.
    timer_.After(delaySeconds_, [done = std::move(done), token] {
        if (done)
            done(ReviewInfo{token}, std::nullopt);
    });
}

void StoreReview::LaunchReviewFlow(const ReviewInfo& info,
                                   std::function<void(std::optional<std::string>)> done) {
    calls_.Add("LaunchReviewFlow", {{"token", info.token}});
    if (outcome_ == Outcome::Never)
        return;
    std::optional<std::string> error;
    // Erasing both tests the token and uses it up: a second launch with token 1 erases nothing and
    // gets the error. A launch set to fail spends its token too.
    if (liveTokens_.erase(info.token) == 0)
        error = "Review info is unknown or already used";
    else if (outcome_ == Outcome::LaunchError)
        error = "Review flow could not be launched";
    // The callback changes shown_, so it first checks that the object still exists. When it does
    // not, done is not called.
    timer_.After(delaySeconds_, [this, alive = std::weak_ptr<int>(alive_), done = std::move(done), error] {
        if (alive.expired())
            return;
        if (!error) {
            ++shown_;
            Log::Info("Store review shown: on this desktop nothing is drawn");
        }
        if (done)
            done(error);
    });
}

}  // namespace el
