/*
 * Builds an ad script from the settings and hands out one of three fixed creatives by index; the
 * script's queue starts empty, so Next gives the standing outcome until something is queued.
 */
#include "platform/sdk/ad_script.h"

#include <array>

namespace el {

const AdCreative& StandInCreative(std::size_t n) {
    static const std::array<AdCreative, 3> kCreatives{{
        {"Moss & Pebble", "Pocket Garden", "Grow a tiny garden on your desk.", "Plant now", "ad_icon_garden",
         "ad_picture_garden", 0x3E9B6B, 4.5},
        {"Lantern Lane", "Star Baker", "Bake a thousand pies before sunrise.", "Start baking",
         "ad_icon_baker", "ad_picture_baker", 0xE0894A, 3.5},
        {"Driftwood Co.", "Tide Runner", "Surf the night waves, collect the glow.", "Ride free",
         "ad_icon_tide", "ad_picture_tide", 0x3C6FD1, 5},
    }};
    // The remainder keeps the index in range: 2 picks the last entry and 3 wraps to the first.
    return kCreatives[n % kCreatives.size()];
}

AdScript AdScript::From(const Settings& settings, std::string_view prefix) {
    AdScript script;
    std::string base(prefix);
    // Text other than "fail" or "never" leaves the standing outcome at Ok.
    std::string outcome = settings.GetString(base + ".outcome", "ok");
    if (outcome == "fail")
        script.standing = AdOutcome::Fail;
    else if (outcome == "never")
        script.standing = AdOutcome::Never;
    // Read after the prefix's own outcome so that it overrides even "never".
    if (settings.GetBool("ads.fail_all"))
        script.standing = AdOutcome::Fail;
    script.latencySeconds = settings.GetDouble(base + ".latency_seconds", script.latencySeconds);
    return script;
}

}  // namespace el
