#include "platform/sdk/big_native_ads.h"

namespace el {

void BigNativeHolder::Fetch() {
    service_->Fetch(*this);
}

void BigNativeHolder::Hide() {
    service_->calls_.Add("hide", {{"tag", tag_}});
    hidden_ = true;
}

void BigNativeHolder::Unhide() {
    service_->calls_.Add("unhide", {{"tag", tag_}});
    hidden_ = false;
}

void BigNativeHolder::DestroyTexture(std::uint64_t id) {
    if (!serviceAlive_.expired())
        service_->DestroyTexture(id);
}

bool BigNativeHolder::IsTextureLive(std::uint64_t id) const {
    return !serviceAlive_.expired() && service_->IsTextureLive(id);
}

void BigNativeHolder::Click() {
    service_->calls_.Add("click", {{"tag", tag_}});
    if (ad_)
        OnClicked.Invoke(ad_->content.advertiser);
}

BigNativeAdsService::BigNativeAdsService(SdkTimer& timer, const Settings& settings)
    : timer_(timer), script_(AdScript::From(settings, "ads.big_native")) {
    currency = settings.GetString("ads.revenue_currency", "USD");
}

void BigNativeAdsService::SetUp() {
    calls_.Add("setUp");
    setUp_ = true;
}

std::shared_ptr<BigNativeHolder> BigNativeAdsService::CreateHolder(std::string tag) {
    calls_.Add("holder", {{"tag", tag}});
    auto holder = std::make_shared<BigNativeHolder>(*this, std::move(tag));
    holder->serviceAlive_ = alive_;
    return holder;
}

std::uint64_t BigNativeAdsService::NewTexture() {
    std::uint64_t id = nextTexture_++;
    live_.insert(id);
    return id;
}

void BigNativeAdsService::DestroyTexture(std::uint64_t id) {
    calls_.Add("destroyTexture", {{"id", id}});
    if (live_.erase(id) == 0)
        ++badFrees_;
}

void BigNativeAdsService::Fetch(BigNativeHolder& holder) {
    calls_.Add("fetch", {{"tag", holder.tag_}});
    holder.OnRequest.Invoke();
    AdOutcome outcome = script_.Next();
    if (outcome == AdOutcome::Never)
        return;
    std::weak_ptr<int> alive = holder.alive_;
    BigNativeHolder* raw = &holder;
    std::string error = script_.failMessage;
    timer_.After(script_.latencySeconds, [this, alive, raw, outcome, error] {
        if (alive.expired())
            return;  // the holder went with its overlay
        if (outcome == AdOutcome::Fail) {
            raw->OnLoadFailed.Invoke(error);
            return;
        }
        BigNativeAd ad;
        ad.content = StandInCreative(nextCreative_++);
        ad.iconTexture = reuseIcon && raw->ad_ ? raw->ad_->iconTexture : NewTexture();
        ad.mainTexture = NewTexture();
        ad.adChoicesTexture = NewTexture();
        raw->ad_ = ad;
        raw->OnLoaded.Invoke(ad);
        if (alive.expired())
            return;
        raw->OnImpression.Invoke(ad.content.headline);
        if (alive.expired())
            return;
        raw->OnPaid.Invoke(paidMicros, currency);
    });
}

}  // namespace el
