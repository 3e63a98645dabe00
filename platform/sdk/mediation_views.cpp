/*
 * Keeps the state of one banner and one MREC view and plays out their loads from scripted
 * outcomes. Creating a view starts its load, which ends in a timer callback that updates the view
 * and raises events. The other calls change the stored state at once, and only if the unit matches
 * the current view. They are recorded before that check, so the record also holds calls that had
 * no effect.
 */
#include "platform/sdk/mediation_views.h"

namespace el {

MediationViews::MediationViews(SdkTimer& timer, const Settings& settings)
    : timer_(timer),
      density_(static_cast<float>(settings.GetDouble("ads.screen_density", 2.625))),
      revenue_(settings.GetDouble("ads.banner_revenue", 0.0004)),
      currency_(settings.GetString("ads.revenue_currency", "USD")),
      bannerScript_(AdScript::From(settings, "ads.banner")),
      mrecScript_(AdScript::From(settings, "ads.mrec")) {}

// The view must already hold a value, since its unit is read here. Each call takes one outcome
// from the script; Never schedules nothing, so the view stays unloaded and no event follows.
void MediationViews::Load(std::optional<MediationView>& view, AdScript& script, bool banner) {
    AdOutcome outcome = script.Next();
    if (outcome == AdOutcome::Never)
        return;
    std::weak_ptr<int> alive = alive_;
    // Unit and error text are copied now, so later changes to the script or view do not alter what
    // this load reports.
    std::string unit = view->unit;
    std::string error = script.failMessage;
    timer_.After(script.latencySeconds, [this, alive, unit, error, outcome, banner] {
        // The token expires with this object. It must be tested before any member is touched, as
        // the timer can outlive the views.
        if (alive.expired())
            return;
        // The view is looked up again through the member because it may have been replaced during
        // the wait. A result for a different unit is dropped without an event.
        std::optional<MediationView>& v = banner ? banner_ : mrec_;
        if (!v || v->unit != unit)
            return;
        if (outcome == AdOutcome::Fail) {
            calls_.Add(banner ? "banner.loadFailed" : "mrec.loadFailed", {{"unit", unit}});
            (banner ? OnBannerLoadFailed : OnMRecLoadFailed).Invoke(unit, error);
            return;
        }
        // State is set before the events, so a handler that reads the view already sees it loaded
        // with its creative. Revenue follows each successful load, whether or not the view is
        // shown.
        v->loaded = true;
        v->creative = nextCreative_++;
        calls_.Add(banner ? "banner.loaded" : "mrec.loaded", {{"unit", unit}});
        (banner ? OnBannerLoaded : OnMRecLoaded).Invoke(unit);
        MediationImpression impression{unit, "StandInNetwork", banner ? "BANNER" : "MREC",
                                       "",   revenue_,         currency_};
        (banner ? OnBannerRevenuePaid : OnMRecRevenuePaid).Invoke(impression);
    });
}

void MediationViews::CreateBanner(const std::string& unit, const MediationPosition& position) {
    calls_.Add("banner.create", {{"unit", unit}, {"position", position}});
    // A whole new view replaces the old one, so shown, width and background return to their
    // defaults and must be set again after creating.
    banner_ = MediationView{unit, position};
    Load(banner_, bannerScript_, true);
}

void MediationViews::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                             const std::string& value) {
    calls_.Add("banner.extra", {{"unit", unit}, {"key", key}, {"value", value}});
}

void MediationViews::SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a) {
    calls_.Add("banner.background", {{"unit", unit}, {"r", r}, {"g", g}, {"b", b}, {"a", a}});
    // Maps a component from 0 to 1 onto 0 to 255, rounding to nearest: 0.5 gives 127.5 + 0.5 =
    // 128. Red ends up in the top byte, so (1, 0.5, 0, 1) becomes 0xFF8000FF. Components are
    // expected to lie within 0 to 1.
    auto byte = [](float c) { return static_cast<unsigned>(c * 255.0f + 0.5f) & 0xFFu; };
    if (banner_ && banner_->unit == unit)
        banner_->background = byte(r) << 24 | byte(g) << 16 | byte(b) << 8 | byte(a);
}

void MediationViews::SetBannerWidth(const std::string& unit, float widthPixels) {
    calls_.Add("banner.width", {{"unit", unit}, {"pixels", widthPixels}});
    if (banner_ && banner_->unit == unit)
        banner_->width = widthPixels;
}

void MediationViews::UpdateBannerPosition(const std::string& unit, const MediationPosition& position) {
    calls_.Add("banner.position", {{"unit", unit}, {"position", position}});
    if (banner_ && banner_->unit == unit)
        banner_->position = position;
}

// May come before the load ends: the flag is kept, and the load callback does not reset it.
void MediationViews::ShowBanner(const std::string& unit) {
    calls_.Add("banner.show", {{"unit", unit}});
    if (banner_ && banner_->unit == unit)
        banner_->shown = true;
}

void MediationViews::HideBanner(const std::string& unit) {
    calls_.Add("banner.hide", {{"unit", unit}});
    if (banner_ && banner_->unit == unit)
        banner_->shown = false;
}

void MediationViews::CreateMRec(const std::string& unit, const MediationPosition& position) {
    calls_.Add("mrec.create", {{"unit", unit}, {"position", position}});
    mrec_ = MediationView{unit, position};
    Load(mrec_, mrecScript_, false);
}

void MediationViews::UpdateMRecPosition(const std::string& unit, const MediationPosition& position) {
    calls_.Add("mrec.position", {{"unit", unit}, {"position", position}});
    if (mrec_ && mrec_->unit == unit) {
        mrec_->position = position;
        // Dropping the coordinates makes the named position count again. The dp overload leaves
        // the name in place, so a filled dpPosition means that coordinates were set last.
        mrec_->dpPosition.reset();
    }
}

void MediationViews::UpdateMRecPosition(const std::string& unit, float xDp, float yDp) {
    calls_.Add("mrec.positionDp", {{"unit", unit}, {"x", xDp}, {"y", yDp}});
    if (mrec_ && mrec_->unit == unit)
        mrec_->dpPosition = std::make_pair(xDp, yDp);
}

void MediationViews::ShowMRec(const std::string& unit) {
    calls_.Add("mrec.show", {{"unit", unit}});
    if (mrec_ && mrec_->unit == unit)
        mrec_->shown = true;
}

void MediationViews::HideMRec(const std::string& unit) {
    calls_.Add("mrec.hide", {{"unit", unit}});
    if (mrec_ && mrec_->unit == unit)
        mrec_->shown = false;
}

void MediationViews::Click(const std::string& unit) {
    calls_.Add("click", {{"unit", unit}});
    std::weak_ptr<int> alive = alive_;
    // Which event to raise is settled at the tap, so replacing the banner before the timer fires
    // does not redirect the click.
    bool banner = banner_ && banner_->unit == unit;
    timer_.After(0, [this, alive, unit, banner] {
        if (!alive.expired())
            (banner ? OnBannerClicked : OnMRecClicked).Invoke(unit);
    });
}

}  // namespace el
