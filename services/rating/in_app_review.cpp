/*
 * Chains the two store-review steps through callbacks and opens the app's store page when a step
 * fails or when there is no review service. running_ goes up just before the first request and
 * comes down after a finished launch or in Fallback.
 */
#include "services/rating/in_app_review.h"

#include "platform/core/log.h"
#include "platform/sdk/device_services.h"
#include "platform/sdk/store_review.h"
#include "services/client/game_utils.h"

namespace el {

InAppReview::InAppReview(StoreReview* review, DeviceServices* device)
    : reviewManager_(review), device_(device) {
    isDontDestroyOnLoad = true;
}

// Clears running_ before the device check, so Running() turns false even when there is no device
// to open the store page with.
void InAppReview::Fallback() {
    running_ = false;
    if (device_ != nullptr)
        GameUtils::OpenAppStoreGame(*device_, device_->PackageId());
}

void InAppReview::StartRequestReview() {
    if (reviewManager_ == nullptr) {
        Fallback();
        return;
    }
    running_ = true;
    // Both callbacks hold this Ref and resolve it on arrival, so an answer that comes after the
    // component is gone is dropped.
    Ref<InAppReview> self = SelfRef<InAppReview>();
    reviewManager_->RequestReviewFlow(
        [self](std::optional<ReviewInfo> info, std::optional<std::string> error) {
            InAppReview* review = self.get();
            if (review == nullptr)
                return;
            // A missing token counts as a failure even without an error text; the log then says
            // "no token".
            if (error || !info) {
                Log::Warning("Review flow request failed: " + error.value_or("no token"));
                review->Fallback();
                return;
            }
            ReviewInfo playReviewInfo = *info;
            review->reviewManager_->LaunchReviewFlow(
                playReviewInfo, [self](std::optional<std::string> launchError) {
                    InAppReview* r = self.get();
                    if (r == nullptr)
                        return;
                    if (launchError) {
                        Log::Warning("Review flow launch failed: " + *launchError);
                        r->Fallback();
                        return;
                    }
                    r->running_ = false;
                });
        });
}

}  // namespace el
