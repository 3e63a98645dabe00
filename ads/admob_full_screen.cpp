/*
 * Loads and shows full-screen ads through one network object: interstitial and rewarded in
 * AdmobFullScreenAds, app-open in AdmobAOAManager. Each format has a flag that a successful load
 * sets and that a show or destroy clears, so one load serves at most one show. Network callbacks
 * hold a Ref to their owner and look it up when they run, since the owner may be gone by then.
 * With a null network loading stops after its log line and showing takes the not-ready path.
 */
#include "ads/admob_full_screen.h"

#include <cstdio>
#include <utility>

#include "ads/ads_manager.h"
#include "platform/core/log.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/full_screen_ads.h"
#include "shell/remote/remote_config_control.h"

namespace el {
namespace {

// "{kind} ad paid {value} {currency}." with the value in micros, as the network reports it.
void LogPaid(const char* kind, const AdImpression& impression) {
    // A revenue of 0.5 is printed as 500000; the cast drops any fraction of a micro.
    char value[32];
    std::snprintf(value, sizeof value, "%lld", static_cast<long long>(impression.revenue * 1'000'000));
    Log::Info(std::string(kind) + " ad paid " + value + " " + impression.currency + ".");
}

}  // namespace

// --- interstitial and rewarded ---------------------------------------------------------------------

void AdmobFullScreenAds::Start() {
    // This one subscription also logs app-open revenue, as AdmobAOAManager does not subscribe
    // itself. Other formats are ignored.
    if (network_ == nullptr)
        return;
    paid_ = network_->OnRevenuePaid.Subscribe([](const AdImpression& impression) {
        if (impression.format == AdFormat::Interstitial)
            LogPaid("Interstitial", impression);
        else if (impression.format == AdFormat::Rewarded)
            LogPaid("Rewarded", impression);
        else if (impression.format == AdFormat::AppOpen)
            LogPaid("App open", impression);
    });
}

// Takes the flag by reference so that it can clear it for either format. The network is told to
// expire the ad only if one was held.
void AdmobFullScreenAds::Destroy(AdFormat format, const std::string& unit, bool& loaded, const char* kind) {
    Log::Info(std::string("Destroying ") + kind + " ad.");
    if (loaded && network_)
        network_->Expire(format, unit);
    loaded = false;
}

// The flag is passed as a pointer to member, not as a reference, because the answer may arrive
// after this object has gone: the callback first resolves self and only then touches the flag. The
// two name arguments differ only in their capital, for the middle and the start of a log line.
void AdmobFullScreenAds::Load(AdFormat format, const std::string& unit, bool AdmobFullScreenAds::*loaded,
                              const char* kind, const char* Kind) {
    // An ad still held is given up before the new request, so the flag stays false until the new
    // load succeeds.
    if (this->*loaded)
        Destroy(format, unit, this->*loaded, kind);
    Log::Info(std::string("Loading ") + kind + " ad.");
    if (network_ == nullptr)
        return;
    auto self = SelfRef<AdmobFullScreenAds>();
    network_->Load(format, unit, [self, loaded, Kind](std::optional<AdError> error) {
        AdmobFullScreenAds* ads = self.get();
        if (ads == nullptr)
            return;
        // A failed load leaves the flag false and is not retried here; the next request has to
        // come from a caller.
        if (error) {
            Log::Error(std::string(Kind) + " ad failed to load an ad with error : " + error->message);
            return;
        }
        Log::Info(std::string(Kind) + " ad loaded with response : " + ads->network_->Name());
        ads->*loaded = true;
    });
}

void AdmobFullScreenAds::DestroyInterstitial() {
    Destroy(AdFormat::Interstitial, units_.interstitial, _interstitialAd, "interstitial");
}

void AdmobFullScreenAds::LoadInterstitial() {
    Load(AdFormat::Interstitial, units_.interstitial, &AdmobFullScreenAds::_interstitialAd, "interstitial",
         "Interstitial");
}

// callBackInters is the caller's way to carry on: it runs after the ad closes, when the ad fails
// to open, or at once when none is ready. callBackCloseInters runs only after an ad was really
// shown and closed, and then second.
void AdmobFullScreenAds::ShowInterstitial(std::function<void()> callBackInters,
                                          std::function<void()> callBackCloseInters) {
    _callBackInters = std::move(callBackInters);
    _callBackIntersClose = std::move(callBackCloseInters);
    // The flag says that a load made here succeeded, IsReady that the network still has the ad;
    // both are needed.
    if (_interstitialAd && network_ && network_->IsReady(AdFormat::Interstitial, units_.interstitial)) {
        Log::Info("Showing interstitial ad.");
        // Cleared before showing, because the ad is spent from here on and a further call must
        // load a new one.
        _interstitialAd = false;
        auto self = SelfRef<AdmobFullScreenAds>();
        FullScreenCallbacks callbacks;
        callbacks.displayed = [] { Log::Info("Interstitial ad full screen content opened."); };
        callbacks.clicked = [] { Log::Info("Interstitial ad was clicked."); };
        callbacks.hidden = [self] {
            Log::Info("Interstitial ad full screen content closed.");
            AdmobFullScreenAds* ads = self.get();
            if (ads == nullptr)
                return;
            // The exchange empties the member before the callback runs, so a repeated report finds
            // nothing left to call.
            if (auto done = std::exchange(ads->_callBackInters, nullptr))
                done();
            if (auto closed = std::exchange(ads->_callBackIntersClose, nullptr))
                closed();
        };
        callbacks.displayFailed = [self](AdError error) {
            Log::Error("Interstitial ad failed to open full screen content with error : " + error.message);
            if (AdmobFullScreenAds* ads = self.get())
                if (auto done = std::exchange(ads->_callBackInters, nullptr))
                    done();
        };
        network_->Use<FullScreenAds>().Show(AdFormat::Interstitial, units_.interstitial,
                                            std::move(callbacks));
        return;
    }
    // Requests an ad for a later call; the current caller does not wait for it and goes on below.
    LoadInterstitial();
    Log::Error("Interstitial ad is not ready yet.");
    if (auto done = std::exchange(_callBackInters, nullptr))
        done();
}

void AdmobFullScreenAds::DestroyRewarded() {
    Destroy(AdFormat::Rewarded, units_.rewarded, _rewardedAd, "rewarded");
}

void AdmobFullScreenAds::LoadRewarded() {
    Load(AdFormat::Rewarded, units_.rewarded, &AdmobFullScreenAds::_rewardedAd, "rewarded", "Rewarded");
}

// The reward callback travels with this show, while the close callback is kept in the member until
// the ad is hidden. Without a ready ad no reward is given: the call only starts a load and logs.
void AdmobFullScreenAds::ShowRewarded(std::function<void()> callBack, std::function<void()> callBackClose) {
    _callBackRewardClose = std::move(callBackClose);
    if (_rewardedAd && network_ && network_->IsReady(AdFormat::Rewarded, units_.rewarded)) {
        Log::Info("Showing rewarded ad.");
        _rewardedAd = false;
        auto self = SelfRef<AdmobFullScreenAds>();
        FullScreenCallbacks callbacks;
        callbacks.displayed = [] { Log::Info("Rewarded ad full screen content opened."); };
        callbacks.clicked = [] { Log::Info("Rewarded ad was clicked."); };
        // One reward per show, whatever the network reports.
        callbacks.rewarded = [callBack = std::move(callBack), paid = false]() mutable {
            // The flag lives inside the closure, which is mutable for that reason, so each show
            // starts again at false. If the network reports twice, the first report pays and the
            // second returns here.
            if (paid)
                return;
            paid = true;
            if (callBack)
                callBack();
            Log::Info("Rewarded ad granted a reward: 1 Reward");
        };
        callbacks.hidden = [self] {
            Log::Info("Rewarded ad full screen content closed.");
            if (AdmobFullScreenAds* ads = self.get())
                if (auto closed = std::exchange(ads->_callBackRewardClose, nullptr))
                    closed();
        };
        callbacks.displayFailed = [](AdError error) {
            Log::Error("Rewarded ad failed to open full screen content with error : " + error.message);
        };
        network_->Use<FullScreenAds>().Show(AdFormat::Rewarded, units_.rewarded, std::move(callbacks));
        return;
    }
    LoadRewarded();
    Log::Error("Rewarded ad is not ready yet.");
}

// --- app-open --------------------------------------------------------------------------------------

void AdmobAOAManager::Awake() {
    // Makes this object the shared instance; a later one that wakes takes its place.
    instance_ = SelfRef<AdmobAOAManager>();
}

void AdmobAOAManager::Start() {}

// The expiry is both stamped and checked through this function, so a clock set in now_ governs the
// two alike.
std::chrono::system_clock::time_point AdmobAOAManager::Now() const {
    return now_ ? now_() : std::chrono::system_clock::now();
}

// Empty when there is no remote config yet.
std::string AdmobAOAManager::GetID() const {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    return remote ? remote->GetString(EnumRemoteVarible::open_ad_id) : std::string();
}

// Expires the id stored by the last load, not a fresh GetID, since the remote value may have
// changed in between.
void AdmobAOAManager::DestroyAd() {
    Log::Info("Destroying app open ad.");
    if (_appOpenAd && network_)
        network_->Expire(AdFormat::AppOpen, unit_);
    _appOpenAd = false;
}

void AdmobAOAManager::LoadAd() {
    if (_appOpenAd)
        DestroyAd();
    Log::Info("Loading app open ad.");
    if (network_ == nullptr)
        return;
    // Must come after DestroyAd, which still needs the old id. From here to the next load, showing
    // and expiring use this stored id.
    unit_ = GetID();
    auto self = SelfRef<AdmobAOAManager>();
    network_->Load(AdFormat::AppOpen, unit_, [self](std::optional<AdError> error) {
        AdmobAOAManager* aoa = self.get();
        if (aoa == nullptr)
            return;
        if (error) {
            Log::Error("App open ad failed to load an ad with error : " + error->message);
            return;
        }
        Log::Info("App open ad loaded with response : " + aoa->network_->Name());
        aoa->_appOpenAd = true;
        // The lifetime counts from the moment the ad arrived, not from the request.
        aoa->_expireTime = aoa->Now() + TIMEOUT;
    });
}

void AdmobAOAManager::ShowAd() {
    // An ad is refused from the exact moment of _expireTime onwards, even if the network still
    // calls it ready. In that case the method only logs; it does not request another ad.
    if (_appOpenAd && network_ && network_->IsReady(AdFormat::AppOpen, unit_) && Now() < _expireTime) {
        Log::Info("Showing app open ad.");
        _appOpenAd = false;
        auto self = SelfRef<AdmobAOAManager>();
        FullScreenCallbacks callbacks;
        callbacks.displayed = [] { Log::Info("App open ad full screen content opened."); };
        callbacks.clicked = [] { Log::Info("App open ad was clicked."); };
        callbacks.hidden = [self] {
            Log::Info("App open ad full screen content closed.");
            AdmobAOAManager* aoa = self.get();
            if (aoa == nullptr)
                return;
            // The next ad is requested as soon as this one closes, and the closing time is left
            // with the ads manager if there is one.
            aoa->LoadAd();
            if (AdsManager* ads = AdsManager::Instance())
                ads->TimeCloseAOA = std::chrono::system_clock::now();
        };
        callbacks.displayFailed = [](AdError error) {
            Log::Error("App open ad failed to open full screen content with error : " + error.message);
        };
        network_->Use<FullScreenAds>().Show(AdFormat::AppOpen, unit_, std::move(callbacks));
        return;
    }
    Log::Info("App open ad is not ready yet.");
}

// Prints only while a loaded ad is held, so nothing appears once it has been shown or destroyed.
void AdmobAOAManager::LogResponseInfo() const {
    if (_appOpenAd && network_)
        Log::Info("App open ad response : " + network_->Name());
}

}  // namespace el
