/*
 * Holds a fixed table of three creatives and returns a reference into it, which stays valid for
 * the rest of the run because the table is static.
 */
#include "platform/sdk/ads/ad_creatives.h"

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
    // Wraps around the table: 4 % 3 is 1, the second entry.
    return kCreatives[n % kCreatives.size()];
}

}  // namespace el
