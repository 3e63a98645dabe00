/*
 * Holds two view slots, one banner and one MRec, and keeps the settings the app gives them.
 * Creating a view replaces whatever is in its slot and starts a load, whose answer marks the view
 * loaded, raises an event and reports revenue. The setters record each call first, then change the
 * view only if its unit matches the one in the slot, so a call for a replaced unit has no effect
 * on the new view.
 */
#include "platform/sdk/ads/mediation_views.h"

namespace el {

// The slot must be filled before this call, since its unit is read without a check.
void MediationViews::Load(bool banner) {
    AdFormat format = banner ? AdFormat::Banner : AdFormat::Mrec;
    std::string unit = (banner ? banner_ : mrec_)->unit;
    network_.Load(format, unit, [this, banner, format, unit](std::optional<AdError> error) {
        std::optional<MediationView>& v = banner ? banner_ : mrec_;
        // The slot may hold another view by the time the answer comes. Create "a", then "b": the
        // answer for "a" finds "b" and stops, with no event and no revenue.
        if (!v || v->unit != unit)
            return;  // replaced meanwhile
        if (error) {
            (banner ? OnBannerLoadFailed : OnMRecLoadFailed).Invoke(unit, error->message);
            return;
        }
        network_.Take(format, unit);  // the view shows it
        v->loaded = true;
        // Set before the loaded event, so its handlers see the finished view.
        v->creative = nextCreative_++;
        (banner ? OnBannerLoaded : OnMRecLoaded).Invoke(unit);
        network_.ReportRevenue(format, unit);
    });
}

void MediationViews::CreateBanner(const std::string& unit, const MediationPosition& position) {
    network_.Record("banner.create", {{"unit", unit}, {"position", position}});
    // A whole new view, so width, background and the shown flag set on the previous one are lost
    // and must be set again.
    banner_ = MediationView{unit, position};
    Load(true);
}

void MediationViews::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                             const std::string& value) {
    // Extra parameters are recorded only; the view does not keep them.
    network_.Record("banner.extra", {{"unit", unit}, {"key", key}, {"value", value}});
}

void MediationViews::SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a) {
    network_.Record("banner.background", {{"unit", unit}, {"r", r}, {"g", g}, {"b", b}, {"a", a}});
    // Channels are expected in 0 to 1 and are rounded to the nearest byte, then packed with red
    // highest and alpha lowest. Red 1, green 0.5, blue 0, alpha 1 gives 0xFF8000FF. The mask keeps
    // a channel out of its neighbours but does not clamp: 1.01 becomes 258 and wraps to 2.
    auto byte = [](float c) { return static_cast<unsigned>(c * 255.0f + 0.5f) & 0xFFu; };
    if (banner_ && banner_->unit == unit)
        banner_->background = byte(r) << 24 | byte(g) << 16 | byte(b) << 8 | byte(a);
}

void MediationViews::SetBannerWidth(const std::string& unit, float widthPixels) {
    network_.Record("banner.width", {{"unit", unit}, {"pixels", widthPixels}});
    if (banner_ && banner_->unit == unit)
        banner_->width = widthPixels;
}

void MediationViews::UpdateBannerPosition(const std::string& unit, const MediationPosition& position) {
    network_.Record("banner.position", {{"unit", unit}, {"position", position}});
    if (banner_ && banner_->unit == unit)
        banner_->position = position;
}

void MediationViews::ShowBanner(const std::string& unit) {
    network_.Record("banner.show", {{"unit", unit}});
    // Independent of loaded, so a banner can be marked shown while its ad is still on the way.
    if (banner_ && banner_->unit == unit)
        banner_->shown = true;
}

void MediationViews::HideBanner(const std::string& unit) {
    network_.Record("banner.hide", {{"unit", unit}});
    if (banner_ && banner_->unit == unit)
        banner_->shown = false;
}

void MediationViews::CreateMRec(const std::string& unit, const MediationPosition& position) {
    network_.Record("mrec.create", {{"unit", unit}, {"position", position}});
    mrec_ = MediationView{unit, position};
    Load(false);
}

void MediationViews::UpdateMRecPosition(const std::string& unit, const MediationPosition& position) {
    network_.Record("mrec.position", {{"unit", unit}, {"position", position}});
    if (mrec_ && mrec_->unit == unit) {
        mrec_->position = position;
        // Drops an earlier dp pair, so the view is not left with two competing positions.
        mrec_->dpPosition.reset();
    }
}

void MediationViews::UpdateMRecPosition(const std::string& unit, float xDp, float yDp) {
    network_.Record("mrec.positionDp", {{"unit", unit}, {"x", xDp}, {"y", yDp}});
    // Set beside position, which keeps its old value; a filled dpPosition tells that the dp form
    // was used last.
    if (mrec_ && mrec_->unit == unit)
        mrec_->dpPosition = std::make_pair(xDp, yDp);
}

void MediationViews::ShowMRec(const std::string& unit) {
    network_.Record("mrec.show", {{"unit", unit}});
    if (mrec_ && mrec_->unit == unit)
        mrec_->shown = true;
}

void MediationViews::HideMRec(const std::string& unit) {
    network_.Record("mrec.hide", {{"unit", unit}});
    if (mrec_ && mrec_->unit == unit)
        mrec_->shown = false;
}

void MediationViews::Click(const std::string& unit) {
    network_.Record("click", {{"unit", unit}});
    // Decided at the tap, not when the event runs, so replacing the banner in between does not
    // send its click to the MRec event.
    bool banner = banner_ && banner_->unit == unit;
    network_.After(0, [this, unit, banner] { (banner ? OnBannerClicked : OnMRecClicked).Invoke(unit); });
}

}  // namespace el
