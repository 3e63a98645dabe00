#include "platform/sdk/ads/mobile_ads.h"

#include <cmath>

namespace el {

bool NativeAd::RegisterView(const std::string& view) {
    if (owner_ == nullptr || alive_.expired())
        return false;
    owner_->network_.Record("native.register", {{"view", view}});
    bool ok = owner_->failingRegistrations.count(view) == 0;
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
    iconTexture = adChoicesTexture = 0;
}

std::int64_t MobileAdsService::Micros(AdFormat format) {
    return std::llround(network_.Format(format).revenue * 1e6);
}

void MobileAdsService::Initialize(std::function<void()> completed) {
    network_.Initialize([completed = std::move(completed)](std::optional<AdError> error) {
        if (!error && completed)
            completed();
    });
}

void MobileAdsService::CreateBannerView(const std::string& unit) {
    network_.Record("banner.createView", {{"unit", unit}, {"size", "anchored_adaptive_full_width"}});
    view_ = View{unit};
    view_->generation = nextGeneration_++;
}

void MobileAdsService::LoadBannerView(const std::map<std::string, std::string>& extras) {
    nlohmann::json args = nlohmann::json::object();
    for (auto& [k, v] : extras)
        args[k] = v;
    network_.Record("banner.load", args);
    if (!view_)
        return;
    std::uint64_t generation = view_->generation;
    std::string unit = view_->unit;
    network_.Load(AdFormat::Banner, unit, [this, generation, unit](std::optional<AdError> error) {
        if (!view_ || view_->generation != generation)
            return;  // the view was destroyed meanwhile
        if (error) {
            OnBannerLoadFailed.Invoke(error->message);
            return;
        }
        network_.Take(AdFormat::Banner, unit);
        view_->loaded = true;
        view_->creative = nextCreative_++;
        OnBannerLoaded.Invoke("StandInAdapter");
        if (view_ && view_->shown && expandOnShow)
            OpenExpanded();
        OnBannerImpression.Invoke();
        PayBanner(Micros(AdFormat::Banner), network_.Format(AdFormat::Banner).currency);
    });
}

void MobileAdsService::ShowBannerView() {
    network_.Record("banner.show");
    if (!view_)
        return;
    view_->shown = true;
    if (view_->loaded && expandOnShow && !view_->expanded)
        OpenExpanded();
}

void MobileAdsService::DestroyBannerView() {
    network_.Record("banner.destroy");
    view_.reset();
}

void MobileAdsService::OpenExpanded() {
    if (!view_ || view_->expanded)
        return;
    view_->expanded = true;
    network_.Record("banner.expanded");
    OnBannerFullContentOpened.Invoke();
}

void MobileAdsService::CloseExpanded() {
    if (!view_ || !view_->expanded)
        return;
    view_->expanded = false;
    network_.Record("banner.collapsed");
    OnBannerFullContentClosed.Invoke();
}

void MobileAdsService::ClickBanner() {
    network_.Record("banner.click");
    if (view_)
        OnBannerClicked.Invoke();
}

void MobileAdsService::PayBanner(std::int64_t micros, const std::string& code) {
    if (view_)
        OnBannerPaid.Invoke(micros, code);
}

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
    network_.Record("native.request", {{"unit", unit}});
    network_.Load(
        AdFormat::Native, unit,
        [this, unit, loaded = std::move(loaded), failed = std::move(failed)](std::optional<AdError> error) {
            if (error) {
                network_.Record("native.failed");
                if (failed)
                    failed(error->message);
                return;
            }
            network_.Take(AdFormat::Native, unit);
            auto ad = std::make_shared<NativeAd>();
            ad->content = StandInCreative(nextCreative_++);
            ad->sourceName = "StandInAdapter";
            ad->owner_ = this;
            ad->alive_ = alive_;
            ad->iconTexture = NewTexture();
            ad->adChoicesTexture = NewTexture();
            network_.Record("native.loaded", {{"headline", ad->content.headline}});
            if (loaded)
                loaded(ad);
            else
                ad->ReleaseTextures();
        });
}

void MobileAdsService::SchedulePaid(std::weak_ptr<NativeAd> ad) {
    std::int64_t micros = Micros(AdFormat::Native);
    std::string code = network_.Format(AdFormat::Native).currency;
    network_.After(paidDelaySeconds, [ad, micros, code] {
        if (auto live = ad.lock())
            live->OnPaid.Invoke(micros, code);
    });
}

}  // namespace el
