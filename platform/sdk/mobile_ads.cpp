/*
 * Plays out initialisation, one collapsible banner and any number of native ads from scripted
 * outcomes. Delayed results go through Post, which drops them once the service is gone. A banner
 * must be created before it is loaded or shown; its load callback then raises loaded, expanded,
 * impression and paid in that order. Native ads are handed to the caller but keep a link back to
 * the service for recording, textures and the paid event.
 */
#include "platform/sdk/mobile_ads.h"

namespace el {

bool NativeAd::RegisterView(const std::string& view) {
    // The owner is a plain pointer, so the token is what tells whether the service still exists;
    // without that test a surviving ad would reach into a destroyed object.
    if (owner_ == nullptr || alive_.expired())
        return false;
    owner_->calls_.Add("native.register", {{"view", view}});
    bool ok = owner_->failingRegistrations.count(view) == 0;
    // Only the first successful registration of callToAction schedules payment. Registering it
    // again still succeeds but does not pay twice.
    if (ok && view == "callToAction" && !paidScheduled_) {
        paidScheduled_ = true;
        owner_->SchedulePaid(weak_from_this());
    }
    return ok;
}

void NativeAd::ReleaseTextures() {
    if (owner_ == nullptr || alive_.expired())
        return;
    owner_->ReleaseTexture(iconTexture);
    owner_->ReleaseTexture(adChoicesTexture);
    // Zero marks a texture as given back, and ReleaseTexture ignores zero, so calling this again
    // does no harm.
    iconTexture = adChoicesTexture = 0;
}

MobileAdsService::MobileAdsService(SdkTimer& timer, const Settings& settings)
    : timer_(timer),
      initScript_(AdScript::From(settings, "ads.mobile_ads.init")),
      bannerScript_(AdScript::From(settings, "ads.collapsible_banner")),
      nativeScript_(AdScript::From(settings, "ads.native")) {
    expandOnShow = settings.GetBool("ads.collapsible_banner.expand_on_show", true);
    paidMicros = settings.GetInt("ads.native.paid_micros", 2500);
    currency = settings.GetString("ads.revenue_currency", "USD");
}

// The callback tests the token before running the call, so calls passed in here may capture the
// service itself.
void MobileAdsService::Post(double delay, std::function<void()> call) {
    std::weak_ptr<int> alive = alive_;
    timer_.After(delay, [alive, call = std::move(call)] {
        if (!alive.expired())
            call();
    });
}

void MobileAdsService::Initialize(std::function<void()> completed) {
    calls_.Add("initialize");
    // Only Never holds the completion back; there is no failure callback, and the other outcomes
    // all complete.
    if (initScript_.Next() == AdOutcome::Never)
        return;
    // The real completion may arrive on another thread; the timer hands it to the main thread.
    Post(initScript_.latencySeconds, std::move(completed));
}

void MobileAdsService::CreateBannerView(const std::string& unit) {
    calls_.Add("banner.createView", {{"unit", unit}, {"size", "anchored_adaptive_full_width"}});
    view_ = View{unit};
    // A fresh number tells views of the same unit apart. If view 1 is destroyed and view 2 created
    // while a load runs, the late result carries 1, does not match 2 and is dropped.
    view_->generation = nextGeneration_++;
}

void MobileAdsService::LoadBannerView(const std::map<std::string, std::string>& extras) {
    nlohmann::json args = nlohmann::json::object();
    for (auto& [k, v] : extras)
        args[k] = v;
    calls_.Add("banner.load", args);
    // Without a view the call is recorded but takes no outcome from the script, so the next real
    // load still gets it.
    if (!view_)
        return;
    AdOutcome outcome = bannerScript_.Next();
    if (outcome == AdOutcome::Never)
        return;
    std::uint64_t generation = view_->generation;
    std::string error = bannerScript_.failMessage;
    Post(bannerScript_.latencySeconds, [this, generation, outcome, error] {
        if (!view_ || view_->generation != generation)
            return;  // the view was destroyed meanwhile
        if (outcome == AdOutcome::Fail) {
            OnBannerLoadFailed.Invoke(error);
            return;
        }
        view_->loaded = true;
        view_->creative = nextCreative_++;
        OnBannerLoaded.Invoke("StandInAdapter");
        // The loaded handler may have destroyed the view, hence the new test. It may also have
        // shown it, in which case ShowBannerView has already expanded it and OpenExpanded returns
        // without a second event.
        if (view_ && view_->shown && expandOnShow)
            OpenExpanded();
        OnBannerImpression.Invoke();
        PayBanner(paidMicros, currency);
    });
}

void MobileAdsService::ShowBannerView() {
    calls_.Add("banner.show");
    if (!view_)
        return;
    view_->shown = true;
    // If the load has not finished, only the flag is set and the load callback does the expanding.
    // Showing a loaded view again after it was collapsed expands it again.
    if (view_->loaded && expandOnShow && !view_->expanded)
        OpenExpanded();
}

// Pending loads find no view and end quietly. An expanded view goes without the closed event.
void MobileAdsService::DestroyBannerView() {
    calls_.Add("banner.destroy");
    view_.reset();
}

void MobileAdsService::OpenExpanded() {
    if (!view_ || view_->expanded)
        return;
    // The flag changes before the event, so a handler that calls back in here cannot raise it
    // twice.
    view_->expanded = true;
    calls_.Add("banner.expanded");
    OnBannerFullContentOpened.Invoke();
}

void MobileAdsService::CloseExpanded() {
    if (!view_ || !view_->expanded)
        return;
    view_->expanded = false;
    calls_.Add("banner.collapsed");
    OnBannerFullContentClosed.Invoke();
}

void MobileAdsService::ClickBanner() {
    calls_.Add("banner.click");
    if (view_)
        OnBannerClicked.Invoke();
}

void MobileAdsService::PayBanner(std::int64_t micros, const std::string& code) {
    if (view_)
        OnBannerPaid.Invoke(micros, code);
}

// Issued ids stay in liveTextures_ until released, so the set shows which textures are still held.
std::uint64_t MobileAdsService::NewTexture() {
    std::uint64_t id = nextTexture_++;
    liveTextures_.insert(id);
    return id;
}

void MobileAdsService::ReleaseTexture(std::uint64_t id) {
    if (id != 0)
        liveTextures_.erase(id);
}

void MobileAdsService::RequestNative(const std::string& unit,
                                     std::function<void(std::shared_ptr<NativeAd>)> loaded,
                                     std::function<void(std::string)> failed) {
    calls_.Add("native.request", {{"unit", unit}});
    AdOutcome outcome = nativeScript_.Next();
    if (outcome == AdOutcome::Never)
        return;
    std::string error = nativeScript_.failMessage;
    Post(nativeScript_.latencySeconds,
         [this, outcome, error, loaded = std::move(loaded), failed = std::move(failed)] {
             if (outcome == AdOutcome::Fail) {
                 calls_.Add("native.failed");
                 if (failed)
                     failed(error);
                 return;
             }
             auto ad = std::make_shared<NativeAd>();
             ad->content = StandInCreative(nextCreative_++);
             ad->sourceName = "StandInAdapter";
             ad->owner_ = this;
             // The ad gets only a weak token, so holding an ad does not make a destroyed service
             // look alive.
             ad->alive_ = alive_;
             ad->iconTexture = NewTexture();
             ad->adChoicesTexture = NewTexture();
             calls_.Add("native.loaded", {{"headline", ad->content.headline}});
             if (loaded)
                 loaded(ad);
             else
                 ad->ReleaseTextures();
         });
}

// Amount and currency are fixed at scheduling. The ad is held weakly, so waiting does not prolong
// its life, and no paid event comes if it is gone by then.
void MobileAdsService::SchedulePaid(std::weak_ptr<NativeAd> ad) {
    std::int64_t micros = paidMicros;
    std::string code = currency;
    Post(paidDelaySeconds, [ad, micros, code] {
        if (auto live = ad.lock())
            live->OnPaid.Invoke(micros, code);
    });
}

}  // namespace el
