#pragma once
// What the stand-in networks' banner, native and audio ads show: made-up advertisers of our own,
// drawn by the game.
#include <cstddef>
#include <string>

namespace el {

struct AdCreative {
    std::string advertiser;
    std::string headline;
    std::string body;
    std::string callToAction;
    std::string icon;     // art name in the package
    std::string picture;  // art name in the package
    unsigned colour = 0;  // 0xRRGGBB, the creative's ground
    double starRating = 0;
};

// The n-th creative of the stand-ins' rotation (any n).
const AdCreative& StandInCreative(std::size_t n);

}  // namespace el
