#pragma once
// Draws what the stand-in networks show over the game: the banner strip at the bottom (mediation or
// collapsible), the collapsible banner's expanded panel with its collapse control, the MREC box of
// 300 x 250 dp and the audio-ad icon with its playing ring. It reads the networks' state each frame
// and passes taps back to them as the player's clicks.
#include "ads/ad_card.h"
#include "ads/ad_formats.h"
#include "platform/core/component.h"

namespace el {

class AdViewsCanvas : public Component {
public:
    explicit AdViewsCanvas(AdFormatServices services) : services_(std::move(services)) {}

    // Canvas units per density-independent pixel on the 1080-wide layout.
    static float UnitsPerDp(float density) { return density; }
    static constexpr float kBannerHeightDp = 50;
    static constexpr float kExpandedHeightDp = 250;

    bool bannerVisible() const;
    bool expandedVisible() const;
    bool mrecVisible() const;
    bool audioIconVisible() const;

    // Set before it wakes: the views wait for BuildViews (a start builds them behind the splash,
    // since nothing shows them before "Main").
    bool viewsLater = false;
    // The banner strip, its expanded panel, the MREC box and the audio icon; once.
    void BuildViews();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Refresh();

    AdFormatServices services_;
    AdCard strip_;
    AdCard expanded_;
    AdCard mrec_;
    Ref<GameObject> collapse_;
    Ref<GameObject> audio_;
    Ref<ui::RectTransform> audioBox_;
    Ref<ui::RectTransform> ring_;
    std::string audioId_;
    bool built_ = false;
};

}  // namespace el
