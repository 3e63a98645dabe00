/*
 * Small device queries: whether a network is reachable, how pixels map to dp, what lies under the
 * pointer, and a UTC time written to preferences. They keep no state, and the overloads and
 * pointer tests build on one another.
 */
#include "shell/helpers/game_tool_device.h"

#include <cmath>
#include <ctime>

#include "platform/store/preference_store.h"
#include "platform/ui/ui_system.h"

namespace el::GameTool {

bool InternetAvailable(Reachability reachability) {
    return reachability != Reachability::NotReachable;
}

bool InternetAvailable(NetworkReachability& reachability) {
    return InternetAvailable(reachability.Current());
}

float ConvertPixelsToDp(float px, float dpi) {
    // Written as a negation so that NaN falls back to 160 as well as zero and negative values.
    if (!(dpi > 0) || !std::isfinite(dpi))
        dpi = 160;
    return px / (dpi / 160.0f);
}

std::vector<ui::RaycastResult> GetEventSystemRaycastResults(const ui::UiSystem& ui) {
    return ui.RaycastAll(ui.pointerPosition());
}

bool IsPointerOverUIObject(const ui::UiSystem& ui) {
    return !GetEventSystemRaycastResults(ui).empty();
}

bool IsPointerOverUIElement(const ui::UiSystem& ui) {
    for (const auto& hit : GetEventSystemRaycastResults(ui))
        if (hit.isValid())
            return true;
    return false;
}

bool ResetOfflineTime(PreferenceStore& preferences, std::chrono::system_clock::time_point date) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm utc{};
    // gmtime_r fills the local struct, so no shared static buffer is involved.
    gmtime_r(&seconds, &utc);
    // The text takes 20 characters and a terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return preferences.SetString(kLastOfflineKey, text);
}

}  // namespace el::GameTool
