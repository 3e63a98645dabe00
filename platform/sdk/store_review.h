#pragma once
// Stand-in for the store's in-app review: request a review flow (a one-use token or an error), then
// launch it with that token. Answers come through the timer. On a desktop there is no store, so by
// default the request fails and the game falls back to the store page link.
//
// Settings: review.outcome ("unavailable": the request fails; "launch_error": the launch fails;
// "success"; "never": no answer), review.delay_seconds.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/sdk/call_record.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"

namespace el {

struct ReviewInfo {
    int token = 0;
};

class StoreReview {
public:
    enum class Outcome { Unavailable, LaunchError, Success, Never };

    StoreReview(SdkTimer& timer, const Settings& settings);

    void SetOutcome(Outcome outcome) { outcome_ = outcome; }
    void RequestReviewFlow(
        std::function<void(std::optional<ReviewInfo>, std::optional<std::string> error)> done);
    // A token is good for one launch.
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(std::optional<std::string> error)> done);

    int ReviewsShown() const { return shown_; }
    const CallRecord& Calls() const { return calls_; }

private:
    SdkTimer& timer_;
    Outcome outcome_ = Outcome::Unavailable;
    double delaySeconds_ = 0;
    int nextToken_ = 1;
    std::set<int> liveTokens_;
    int shown_ = 0;
    CallRecord calls_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace el
