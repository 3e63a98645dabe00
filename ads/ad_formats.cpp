/*
 * Fills the ad ids from the settings and answers whether the device is online.
 */
#include "ads/ad_formats.h"

#include "platform/sdk/network_reachability.h"
#include "platform/sdk/settings.h"
#include "shell/helpers/game_tool_device.h"

namespace el {

void AdFormatServices::ReadIds(const Settings& settings) {
    bannerUnit = settings.GetString("ads.banner_unit_id");
    mrecUnit = settings.GetString("ads.mrec_unit_id");
    collapsibleUnit = settings.GetString("ads.collapsible_banner_unit_id");
    std::vector<std::string> natives = settings.GetStrings("ads.native_unit_ids");
    // The second native id is optional: {"a", "b"} requests with a and reports as b, {"a"} uses a
    // for both, and an empty list leaves both empty.
    nativeUnit = natives.empty() ? std::string() : natives[0];
    nativeReportUnit = natives.size() > 1 ? natives[1] : nativeUnit;
    audioAppKey = settings.GetString("ads.audio_ads_app_key");
    audioIconPlacement = settings.GetString("ads.audio_icon_placement_id");
}

// No reachability service counts as offline.
bool AdFormatServices::Online() const {
    return reachability != nullptr && GameTool::InternetAvailable(*reachability);
}

}  // namespace el
