/*
 * Fetches native ads into holders and tracks the picture handles that come with them. A holder
 * passes its fetch to the service, which loads under the holder's tag, builds the ad, stores it in
 * the holder and raises the holder's events in order. Each side has a shared token that the other
 * watches weakly, since either may be destroyed first.
 */
#include "platform/sdk/ads/big_native_ads.h"

#include <cmath>

namespace el {

void BigNativeHolder::Fetch() {
    service_->Fetch(*this);
}

void BigNativeHolder::Hide() {
    service_->network_.Record("hide", {{"tag", tag_}});
    // Only a flag: the ad and its picture handles stay as they are.
    hidden_ = true;
}

void BigNativeHolder::Unhide() {
    service_->network_.Record("unhide", {{"tag", tag_}});
    hidden_ = false;
}

void BigNativeHolder::DestroyTexture(std::uint64_t id) {
    // The token is tested before service_ is touched, because that raw pointer may dangle.
    if (!serviceAlive_.expired())
        service_->DestroyTexture(id);
}

bool BigNativeHolder::IsTextureLive(std::uint64_t id) const {
    return !serviceAlive_.expired() && service_->IsTextureLive(id);
}

void BigNativeHolder::Click() {
    service_->network_.Record("click", {{"tag", tag_}});
    if (ad_)
        OnClicked.Invoke(ad_->content.advertiser);
}

void BigNativeAdsService::SetUp() {
    network_.Record("setUp");
    setUp_ = true;
    network_.Initialize([](std::optional<AdError>) {});
}

std::shared_ptr<BigNativeHolder> BigNativeAdsService::CreateHolder(std::string tag) {
    network_.Record("holder", {{"tag", tag}});
    auto holder = std::make_shared<BigNativeHolder>(*this, std::move(tag));
    holder->serviceAlive_ = alive_;
    return holder;
}

std::uint64_t BigNativeAdsService::NewTexture() {
    // Ids start at 1, so 0, the default in BigNativeAd, is never a live handle.
    std::uint64_t id = nextTexture_++;
    live_.insert(id);
    return id;
}

void BigNativeAdsService::DestroyTexture(std::uint64_t id) {
    network_.Record("destroyTexture", {{"id", id}});
    if (live_.erase(id) == 0)
        ++badFrees_;
}

void BigNativeAdsService::Fetch(BigNativeHolder& holder) {
    network_.Record("fetch", {{"tag", holder.tag_}});
    holder.OnRequest.Invoke();
    std::weak_ptr<int> alive = holder.alive_;
    BigNativeHolder* raw = &holder;
    std::string unit = holder.tag_;
    network_.Load(AdFormat::Native, unit, [this, alive, raw, unit](std::optional<AdError> error) {
        if (alive.expired())
            return;  // the holder went with its overlay
        if (error) {
            raw->OnLoadFailed.Invoke(error->message);
            return;
        }
        network_.Take(AdFormat::Native, unit);
        BigNativeAd ad;
        ad.content = StandInCreative(nextCreative_++);
        // With reuseIcon the new ad shares its icon handle with the ad it replaces, so freeing the
        // old icon also kills the new one.
        ad.iconTexture = reuseIcon && raw->ad_ ? raw->ad_->iconTexture : NewTexture();
        ad.mainTexture = NewTexture();
        ad.adChoicesTexture = NewTexture();
        // Replacing the ad frees nothing; the previous handles stay live until DestroyTexture is
        // called.
        raw->ad_ = ad;
        raw->OnLoaded.Invoke(ad);
        // A handler may have destroyed the holder, so the token is tested again after each event
        // before raw is used.
        if (alive.expired())
            return;
        raw->OnImpression.Invoke(ad.content.headline);
        if (alive.expired())
            return;
        const AdFormatBehaviour& format = network_.Format(AdFormat::Native);
        // Micros are millionths: a revenue of 0.0123 is reported as 12300.
        raw->OnPaid.Invoke(std::llround(format.revenue * 1e6), format.currency);
    });
}

}  // namespace el
