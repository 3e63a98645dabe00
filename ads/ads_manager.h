#pragma once
// The app-wide decision point for every mediated full-screen ad, the shell's AdService: it starts
// the mediation network and attribution, applies the show rules (the remote switches, the 3 s gap,
// the interstitial and app-open cappings, readiness, the block on the way back from an ad), keeps
// interstitials and rewarded ads loaded with growing retry delays, pays a reward only when the
// network grants it, asks for an audio ad after a number of interstitials and reports every paid
// impression.
//
// Clocks:
//   play time (_timer, and the delayed calls "LoadInterstitial", "LoadRewardedAd",
//   "EnableAOAWhenBackGame"): the frames' scaled time, only while the app is not paused; a
//   full-screen ad holds the game's frames (time scale 0), so its time does not count;
//   real time (_timeCloseAds, the interstitial capping): the engine's unscaled time since start,
//   which runs on under a full-screen ad and while paused;
//   wall clock (TimeCloseAOA, the app-open capping): UTC, so time outside the app counts.
// Without a network (none configured) nothing is ever ready and every request ends at once.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads/banner_ads.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "services/analytics/event_catalogue.h"
#include "shell/interfaces/ad_service.h"

namespace el {

class AdNetwork;
class FullScreenAds;
class Settings;
struct AdImpression;

// The build's ad settings: the mediation key, the unit ids.
struct AdUnits {
    std::string sdkKey;
    std::string interstitial;
    std::string rewarded;
    std::string appOpen;
    std::string banner;
    std::string mrec;

    static AdUnits From(const Settings& settings);
};

class AdsManager : public Component, public AdService {
public:
    enum TypeAds : int { Banner = 1, Inters = 2, Rewarded = 4, Mrec = 8 };
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    struct Setup {
        AdNetwork* network = nullptr;  // the mediation network
        AdUnits units;
        int typeAds = Inters | Rewarded | Banner;
        std::function<bool()> online;  // device reachability; absent: online
        WallClock utcNow;              // absent: the system clock
    };

    AdsManager() = default;
    explicit AdsManager(Setup setup);
    ~AdsManager() override = default;

    // Set when the object wakes (a plain component: no duplicate check, nothing kept alive).
    static AdsManager* Instance() { return instance_.get(); }

    // --- AdService
    void ShowInterstitial(std::function<void()> actionDone, std::string placement,
                          bool ignoreCapping) override;
    void ShowRewarded(std::function<void()> callBack, std::string placement) override;
    void ShowAOA(bool isFirstTime) override;
    void TryToReInit() override;
    bool IsAdsBreakInProgress() override;

    // --- the banner and MREC side (banner_ads.h) and the mobile-ads network's start, set by the app
    Ref<BannerAds> bannerAds;
    std::function<void()> startMobileAds;
    void ShowBanner() override {
        if (BannerAds* b = bannerAds.get())
            b->ShowBanner();
    }
    void HideBanner() override {
        if (BannerAds* b = bannerAds.get())
            b->HideBanner();
    }
    void RefreshBanner() override {
        if (BannerAds* b = bannerAds.get())
            b->RefreshBanner();
    }
    void ShowMRec(AdViewPosition position) override {
        if (BannerAds* b = bannerAds.get())
            b->ShowMRec(position);
    }
    void HideMRec() override {
        if (BannerAds* b = bannerAds.get())
            b->HideMRec();
    }
    bool IsCollapseBannerShowing() override {
        BannerAds* b = bannerAds.get();
        return b != nullptr && b->IsCollapseBannerShowing();
    }
    void OnClosePopup() override {
        if (BannerAds* b = bannerAds.get())
            b->OnClosePopup();
    }

    void DisableAOAWhenBackGame();
    void EnableAOAWhenBackGame() { _isCanShowAOAWhenBackToGame = true; }
    bool IsInterLoaded() const { return _isInterLoaded; }
    bool CanShowAdFullScreen() const;
    bool IsCanShowAOA() const;
    bool IsEnoughCapping() const;
    bool CheckInternet() const;

    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowAppOpen();
    void ShowAudioAds();

    static constexpr const char* kCountOpenGameKey = "CountOpenGame";
    int CountOpenGame() const;
    void SetCountOpenGame(int value);

    // The UTC time of the last app-open close (the smallest value: none yet).
    std::chrono::system_clock::time_point TimeCloseAOA = std::chrono::system_clock::time_point::min();

    // Raised when the audio-ad trigger fires; the audio ads listen.
    Event<> OnAudioAdsDue;

    // The full-screen ads on the network (for the window's card), or nullptr without a network.
    FullScreenAds* FullScreen() const;
    AdNetwork* Network() const { return setup_.network; }

    // --- state, for the debug popup and the tests
    double PlayTimer() const { return _timer; }
    double TimeCloseAds() const { return _timeCloseAds; }
    bool AOAAllowedOnReturn() const { return _isCanShowAOAWhenBackToGame; }
    int InterstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    int RewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    int InterShowCount() const { return _interShowCount; }
    // Pending play-time calls of a name (retries, the end of the return block).
    int Pending(std::string_view name) const;
    // Play time left until the first pending call of a name (-1: none).
    double DueIn(std::string_view name) const;
    // Whether a release build would open the network's test screen in test mode (never).
    static bool OpensTestScreen(bool testMode, bool releaseBuild) { return testMode && !releaseBuild; }

protected:
    // The banner step after a full-screen ad (the banner rules hook in here).
    virtual void OnNormalAdsShowDone() {
        if (BannerAds* b = bannerAds.get())
            b->OnNormalAdsShowDone();
    }
    // A full-screen ad is about to cover the screen: the banner goes, the screen's wish for one stays.
    void HideBannerForFullScreen() {
        if (BannerAds* b = bannerAds.get())
            b->HideForFullScreen();
    }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct PlayCall {
        std::string name;
        double due;
        std::function<void()> call;
    };
    // Delayed calls on the play timer: several may wait under one name.
    void After(std::string name, double delay, std::function<void()> call);
    void CancelPlayCalls(std::string_view name);
    void RunDuePlayCalls();

    void InitializeAdjust();
    void OnSdkInitialized();
    double RealNow() const;
    std::chrono::system_clock::time_point UtcNow() const;
    void LogAdsEvent(EventId event, const std::string& placement);
    void OnAdRevenuePaidEvent(const AdImpression& impression);

    // Interstitial and rewarded answers.
    void OnInterstitialLoaded(bool ok);
    void OnInterstitialEnded(bool closed);
    void OnRewardedLoaded(bool ok);
    void OnRewardReceived();
    void OnRewardedEnded(bool closed);

    static inline Ref<AdsManager> instance_;

    Setup setup_;
    std::function<void()> _callBackReward;
    std::function<void()> _callBackInters;
    int _interstitialRetryAttempt = 0;
    int _rewardedRetryAttempt = 0;
    double _timeCloseAds = 0;
    bool _isCanShowAOAWhenBackToGame = false;
    std::string _intersPlacement;
    std::string _rewardPlacement;
    double _timer = 0;
    double _lastTimeShowNormalAd = 0;
    int _interShowCount = 0;
    bool _isInterLoaded = false;
    bool initRequested_ = false;
    bool rewardGranted_ = false;  // for the rewarded ad on screen
    std::vector<PlayCall> playCalls_;
    Subscription initialized_;
    Subscription revenue_;
};

}  // namespace el
