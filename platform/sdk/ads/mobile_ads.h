#pragma once
// The mobile-ads network's collapsible banner view and native ads, formats on the network core.
// The view loads with request extras (the network's banner behaviour); its expanded state is
// reported as full-screen content opened and closed. Native ads (the native behaviour) hand out
// picture handles that must be released; the stand-in counts the live ones. Paid events carry the
// format's revenue in micros and its currency. Calls go to the network's record; callbacks come on
// the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/core/event.h"
#include "platform/sdk/ads/ad_creatives.h"
#include "platform/sdk/ads/ad_network.h"

namespace el {

class MobileAdsService;

// One loaded native ad. Its paid event fires once its views are registered and shown.
class NativeAd : public std::enable_shared_from_this<NativeAd> {
public:
    AdCreative content;
    std::string sourceName;         // the loaded adapter's instance name; may be empty
    std::uint64_t iconTexture = 0;  // picture handles, released with ReleaseTextures
    std::uint64_t adChoicesTexture = 0;
    Event<std::int64_t, std::string> OnPaid;  // micros, currency code

    // "icon", "adChoices", "headline", "body", "callToAction": false when the script says so.
    bool RegisterView(const std::string& view);
    void ReleaseTextures();

private:
    friend class MobileAdsService;
    MobileAdsService* owner_ = nullptr;
    std::weak_ptr<int> alive_;
    bool paidScheduled_ = false;
};

class MobileAdsService {
public:
    explicit MobileAdsService(AdNetwork& network) : network_(network) {}

    // The completion runs only when the network starts.
    void Initialize(std::function<void()> completed);

    // --- collapsible banner view
    void CreateBannerView(const std::string& unit);
    bool HasBannerView() const { return view_.has_value(); }
    void LoadBannerView(const std::map<std::string, std::string>& extras);
    void ShowBannerView();
    void DestroyBannerView();
    bool BannerViewShown() const { return view_ && view_->shown; }
    bool BannerViewExpanded() const { return view_ && view_->expanded; }
    std::size_t BannerCreative() const { return view_ ? view_->creative : 0; }
    // The player opens and collapses the expanded banner, or taps it.
    void OpenExpanded();
    void CloseExpanded();
    void ClickBanner();
    // The view reports a paid impression (the stand-in does it after each load).
    void PayBanner(std::int64_t micros, const std::string& currency);

    Event<std::string> OnBannerLoaded;  // response description
    Event<std::string> OnBannerLoadFailed;
    Event<std::int64_t, std::string> OnBannerPaid;
    Event<> OnBannerImpression;
    Event<> OnBannerClicked;
    Event<> OnBannerFullContentOpened;
    Event<> OnBannerFullContentClosed;

    // --- native ads
    void RequestNative(const std::string& unit, std::function<void(std::shared_ptr<NativeAd>)> loaded,
                       std::function<void(std::string)> failed);
    std::size_t LiveTextures() const { return liveTextures_.size(); }

    AdNetwork& network() { return network_; }
    // Views whose registration fails ("icon", ...), for tests.
    std::set<std::string> failingRegistrations;
    // Opens the expanded content when a loaded view is shown, as the real collapsible banner does.
    bool expandOnShow = true;
    double paidDelaySeconds = 1.0;
    const CallRecord& Calls() const { return network_.Calls(); }

private:
    friend class NativeAd;
    struct View {
        std::string unit;
        bool loaded = false;
        bool shown = false;
        bool expanded = false;
        std::size_t creative = 0;
        std::uint64_t generation = 0;
    };
    std::uint64_t NewTexture();
    std::int64_t Micros(AdFormat format);
    void ReleaseTexture(std::uint64_t id);
    void SchedulePaid(std::weak_ptr<NativeAd> ad);

    AdNetwork& network_;
    std::optional<View> view_;
    std::uint64_t nextGeneration_ = 1;
    std::size_t nextCreative_ = 1;
    std::uint64_t nextTexture_ = 1;
    std::set<std::uint64_t> liveTextures_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace el
