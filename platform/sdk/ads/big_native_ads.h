#pragma once
// The second native-ads network's large ads, a format on the network core: holders that fetch one
// ad at a time (the network's native behaviour) and show it while not hidden. A fetch reports
// request started, then loaded or load failed, then an impression and a paid event (the format's
// revenue in micros, its currency). Each loaded ad brings picture handles (icon, main, ad choices);
// the stand-in counts the live ones, so a test sees a leak or a double free. The network starts
// with SetUp (the SDK's manager object).
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/sdk/ads/ad_creatives.h"
#include "platform/sdk/ads/ad_network.h"

namespace el {

class BigNativeAdsService;

struct BigNativeAd {
    AdCreative content;
    std::uint64_t iconTexture = 0;
    std::uint64_t mainTexture = 0;
    std::uint64_t adChoicesTexture = 0;
};

class BigNativeHolder {
public:
    BigNativeHolder(BigNativeAdsService& service, std::string tag)
        : service_(&service), tag_(std::move(tag)) {}

    void Fetch();
    void Hide();
    void Unhide();
    void Click();
    // Frees a picture handle of this holder's ads; nothing once the network is gone.
    void DestroyTexture(std::uint64_t id);
    bool IsTextureLive(std::uint64_t id) const;
    bool hidden() const { return hidden_; }
    const std::string& tag() const { return tag_; }
    // The ad on show, when one has loaded.
    const std::optional<BigNativeAd>& ad() const { return ad_; }

    Event<> OnRequest;
    Event<BigNativeAd> OnLoaded;
    Event<std::string> OnLoadFailed;
    Event<std::string> OnImpression;
    Event<std::int64_t, std::string> OnPaid;
    Event<std::string> OnClicked;

private:
    friend class BigNativeAdsService;
    BigNativeAdsService* service_;
    std::weak_ptr<int> serviceAlive_;
    std::string tag_;
    bool hidden_ = false;
    std::optional<BigNativeAd> ad_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class BigNativeAdsService {
public:
    explicit BigNativeAdsService(AdNetwork& network) : network_(network) {}

    // The network's manager object, made once the feature is on.
    void SetUp();
    bool setUp() const { return setUp_; }
    std::shared_ptr<BigNativeHolder> CreateHolder(std::string tag);

    // Frees a picture handle; freeing one twice or one never handed out is recorded as a fault.
    void DestroyTexture(std::uint64_t id);
    bool IsTextureLive(std::uint64_t id) const { return live_.count(id) > 0; }
    std::size_t LiveTextures() const { return live_.size(); }
    std::size_t BadFrees() const { return badFrees_; }
    // A new ad keeps the previous icon handle, as a network with an icon cache does.
    bool reuseIcon = false;

    AdNetwork& network() { return network_; }
    const CallRecord& Calls() const { return network_.Calls(); }

private:
    friend class BigNativeHolder;
    void Fetch(BigNativeHolder& holder);
    std::uint64_t NewTexture();

    AdNetwork& network_;
    bool setUp_ = false;
    std::size_t nextCreative_ = 2;
    std::uint64_t nextTexture_ = 1;
    std::set<std::uint64_t> live_;
    std::size_t badFrees_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace el
