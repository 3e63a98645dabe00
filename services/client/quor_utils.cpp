/*
 * Names the network state as text and grows an object from nothing to its own scale, one step a
 * frame.
 */
#include "services/client/quor_utils.h"

#include <cmath>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/sdk/network_reachability.h"
#include "platform/ui/rect_transform.h"

namespace el::GameUtils {

std::string GetRuntimeInternetStatus(NetworkReachability& reachability) {
    return reachability.Current() == Reachability::NotReachable ? "NoInternet" : "ReachableInternet";
}

Co<> ScaleInAnim(Ref<ui::RectTransform> target) {
    ui::RectTransform* rect = target.get();
    if (rect == nullptr)
        co_return;
    const ui::Vector3 full = rect->localScale();
    // Lengths are compared, not axes: a scale of (1, 1, 1) is reached when each axis gets to 1,
    // after about 0.2 seconds.
    const float fullLength = std::sqrt(full.x * full.x + full.y * full.y + full.z * full.z);
    rect->SetLocalScale({0, 0, 0});
    for (;;) {
        co_await NextFrame{};
        // Looked up again after each wait, as the target may be gone by then.
        rect = target.get();
        if (rect == nullptr)
            co_return;
        const float step = 5.0f * static_cast<float>(rect->gameObject().engine().time().unscaledDeltaTime);
        ui::Vector3 s = rect->localScale();
        s = {s.x + step, s.y + step, s.z + step};
        if (std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z) >= fullLength)
            break;
        rect->SetLocalScale(s);
    }
    // Sets the exact scale, dropping the step that would overshoot.
    rect->SetLocalScale(full);
}

}  // namespace el::GameUtils
