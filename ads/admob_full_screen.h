#pragma once
// The mobile-ads network's own full-screen ads: an interstitial and a rewarded ad, and an app-open
// ad that may be shown for four hours after its load. Nothing in the game starts them (every
// full-screen ad the player sees comes through the ads manager); they are a plain load, show and
// log cycle without the show rules, no revenue report and no banner step. A closed app-open ad of
// this path stamps the ads manager's app-open close time.
#include <chrono>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace el {

class AdNetwork;
enum class AdFormat;

class AdmobFullScreenAds : public Component {
public:
    struct Units {
        std::string interstitial;
        std::string rewarded;
    };
    AdmobFullScreenAds(AdNetwork* network, Units units) : network_(network), units_(std::move(units)) {}

    void ShowInterstitial(std::function<void()> callBackInters, std::function<void()> callBackCloseInters);
    void LoadInterstitial();
    void DestroyInterstitial();
    void ShowRewarded(std::function<void()> callBack, std::function<void()> callBackClose);
    void LoadRewarded();
    void DestroyRewarded();

    bool HasInterstitial() const { return _interstitialAd; }
    bool HasRewarded() const { return _rewardedAd; }

protected:
    void Start() override;

private:
    void Destroy(AdFormat format, const std::string& unit, bool& loaded, const char* kind);
    void Load(AdFormat format, const std::string& unit, bool AdmobFullScreenAds::*loaded, const char* kind,
              const char* Kind);

    AdNetwork* network_;
    Units units_;
    bool _interstitialAd = false;
    bool _rewardedAd = false;
    std::function<void()> _callBackInters;
    std::function<void()> _callBackIntersClose;
    std::function<void()> _callBackRewardClose;
    Subscription paid_;
};

class AdmobAOAManager : public Component {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::chrono::hours TIMEOUT{4};

    AdmobAOAManager(AdNetwork* network, Clock now = nullptr) : network_(network), now_(std::move(now)) {}

    static AdmobAOAManager* I() { return instance_.get(); }

    // The app-open unit: the remote open_ad_id, read at each load.
    std::string GetID() const;
    void LoadAd();
    void ShowAd();
    void DestroyAd();
    void LogResponseInfo() const;
    bool HasAd() const { return _appOpenAd; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::chrono::system_clock::time_point Now() const;

    static inline Ref<AdmobAOAManager> instance_;
    AdNetwork* network_;
    Clock now_;
    bool _appOpenAd = false;
    std::string unit_;
    std::chrono::system_clock::time_point _expireTime{};
    Subscription paid_;
};

}  // namespace el
