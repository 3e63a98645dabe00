#pragma once
// The mediation network's banner and MREC views, a format on the network core. A view is created
// for a unit at a position and loads through the network (its banner and mrec format behaviour);
// once loaded it reports a paid impression through the network's revenue reports, and shows while
// asked to. Positions of the MREC may also be density-independent coordinates. Calls go to the
// network's record; callbacks come on the main thread. The game draws what the state says.
#include <optional>
#include <string>
#include <utility>

#include "platform/core/event.h"
#include "platform/sdk/ads/ad_creatives.h"
#include "platform/sdk/ads/ad_network.h"

namespace el {

// The nine anchor positions of the network's views, by name ("bottom_center", ...).
using MediationPosition = std::string;

struct MediationView {
    std::string unit;
    MediationPosition position;
    std::optional<std::pair<float, float>> dpPosition;  // set by a position in dp
    bool loaded = false;
    bool shown = false;
    std::size_t creative = 0;
    unsigned background = 0;  // 0xRRGGBBAA
    float width = 0;          // pixels
};

class MediationViews {
public:
    explicit MediationViews(AdNetwork& network) : network_(network) {}

    void CreateBanner(const std::string& unit, const MediationPosition& position);
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a);
    void SetBannerWidth(const std::string& unit, float widthPixels);
    void UpdateBannerPosition(const std::string& unit, const MediationPosition& position);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);

    void CreateMRec(const std::string& unit, const MediationPosition& position);
    void UpdateMRecPosition(const std::string& unit, const MediationPosition& position);
    void UpdateMRecPosition(const std::string& unit, float xDp, float yDp);
    void ShowMRec(const std::string& unit);
    void HideMRec(const std::string& unit);

    // The player taps a view (the window, or a test).
    void Click(const std::string& unit);

    // Pixels per density-independent pixel.
    float ScreenDensity() const { return density_; }
    void SetScreenDensity(float density) { density_ = density; }

    const std::optional<MediationView>& Banner() const { return banner_; }
    const std::optional<MediationView>& MRec() const { return mrec_; }
    AdNetwork& network() { return network_; }
    const CallRecord& Calls() const { return network_.Calls(); }

    Event<std::string> OnBannerLoaded;
    Event<std::string, std::string> OnBannerLoadFailed;  // unit, error
    Event<std::string> OnBannerClicked;
    Event<std::string> OnMRecLoaded;
    Event<std::string, std::string> OnMRecLoadFailed;
    Event<std::string> OnMRecClicked;

private:
    void Load(bool banner);

    AdNetwork& network_;
    float density_ = 2.625f;
    std::optional<MediationView> banner_;
    std::optional<MediationView> mrec_;
    std::size_t nextCreative_ = 0;
};

}  // namespace el
