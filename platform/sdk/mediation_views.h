#pragma once
// Stand-in for the mediation network's banner and MREC views. A view is created for a unit at a
// position, loads after the script's latency (loaded or load failed) and shows while asked to.
// Positions of the MREC may also be density-independent coordinates. Every call is recorded;
// callbacks come through the timer, on the main thread. The game draws what the state says.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/sdk/ad_script.h"
#include "platform/sdk/call_record.h"
#include "platform/sdk/sdk_timer.h"

namespace el {

// The nine anchor positions of the network's views, by name ("bottom_center", ...).
using MediationPosition = std::string;

struct MediationImpression {
    std::string unit;
    std::string network = "StandInNetwork";
    std::string format;  // "BANNER", "MREC"
    std::string placement;
    double revenue = 0;
    std::string currency = "USD";
};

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
    MediationViews(SdkTimer& timer, const Settings& settings);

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

    float ScreenDensity() const { return density_; }
    void SetScreenDensity(float density) { density_ = density; }

    const std::optional<MediationView>& Banner() const { return banner_; }
    const std::optional<MediationView>& MRec() const { return mrec_; }
    AdScript& BannerScript() { return bannerScript_; }
    AdScript& MRecScript() { return mrecScript_; }
    const CallRecord& Calls() const { return calls_; }

    Event<std::string> OnBannerLoaded;
    Event<std::string, std::string> OnBannerLoadFailed;  // unit, error
    Event<std::string> OnBannerClicked;
    Event<MediationImpression> OnBannerRevenuePaid;
    Event<std::string> OnMRecLoaded;
    Event<std::string, std::string> OnMRecLoadFailed;
    Event<std::string> OnMRecClicked;
    Event<MediationImpression> OnMRecRevenuePaid;

private:
    void Load(std::optional<MediationView>& view, AdScript& script, bool banner);

    SdkTimer& timer_;
    float density_ = 2.625f;
    double revenue_ = 0.0004;
    std::string currency_ = "USD";
    AdScript bannerScript_;
    AdScript mrecScript_;
    std::optional<MediationView> banner_;
    std::optional<MediationView> mrec_;
    std::size_t nextCreative_ = 0;
    CallRecord calls_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace el
