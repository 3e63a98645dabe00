#pragma once
// Starts the store's in-app review: request a review flow, launch it with the token; when either
// step fails the app's store page opens instead. The review never says whether the player rated.
#include <optional>

#include "shell/state/singleton.h"

namespace el {

class DeviceServices;
class StoreReview;

class InAppReview : public Singleton<InAppReview> {
public:
    InAppReview(StoreReview* review, DeviceServices* device);

    // Returns at once; the flow runs on the main loop.
    void StartRequestReview();
    bool Running() const { return running_; }

private:
    void Fallback();

    StoreReview* reviewManager_;
    DeviceServices* device_;
    bool running_ = false;
};

}  // namespace el
