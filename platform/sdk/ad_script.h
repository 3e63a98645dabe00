#pragma once
// How a stand-in ad network answers a request: after a latency, with the next scripted outcome when
// a test queued one, otherwise with its standing outcome (settings), or never.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/sdk/settings.h"

namespace el {

enum class AdOutcome { Ok, Fail, Never };

// What a stand-in ad shows: made-up advertisers of our own, drawn by the game.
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

struct AdScript {
    AdOutcome standing = AdOutcome::Ok;
    double latencySeconds = 0.5;
    std::string failMessage = "No fill";
    std::deque<AdOutcome> queued;

    // "<prefix>.outcome" ("ok", "fail", "never"), "<prefix>.latency_seconds"; "ads.fail_all" makes
    // every network of the run fail.
    static AdScript From(const Settings& settings, std::string_view prefix);

    AdOutcome Next() {
        if (queued.empty())
            return standing;
        AdOutcome next = queued.front();
        queued.pop_front();
        return next;
    }
};

}  // namespace el
