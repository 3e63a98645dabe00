#include "ads/ads_manager.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_break.h"
#include "ads/ads_notify.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/full_screen_ads.h"
#include "platform/sdk/settings.h"
#include "platform/store/save_store.h"
#include "services/analytics/adjust_manager.h"
#include "services/analytics/analytics_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

constexpr double kGap = 3;
constexpr double kReloadDelay = 0.5;
constexpr double kReturnBlock = 2;
constexpr int kMaxRetryExponent = 6;

#ifdef NDEBUG
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

bool RemoteBool(EnumRemoteVarible member, bool fallback) {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    return remote ? remote->GetBool(member) : fallback;
}

std::int64_t RemoteLong(EnumRemoteVarible member, std::int64_t fallback) {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    return remote ? remote->GetLong(member) : fallback;
}

double RetryDelay(int attempt) {
    return std::pow(2.0, std::min(kMaxRetryExponent, attempt));
}

}  // namespace

AdUnits AdUnits::From(const Settings& settings) {
    AdUnits units;
    units.sdkKey = settings.GetString("ads.mediation_sdk_key");
    units.interstitial = settings.GetString("ads.interstitial_unit_id");
    units.rewarded = settings.GetString("ads.rewarded_unit_id");
    units.appOpen = settings.GetString("ads.app_open_unit_id");
    units.banner = settings.GetString("ads.banner_unit_id");
    units.mrec = settings.GetString("ads.mrec_unit_id");
    return units;
}

AdsManager::AdsManager(Setup setup) : setup_(std::move(setup)) {}

FullScreenAds* AdsManager::FullScreen() const {
    return setup_.network ? &setup_.network->Use<FullScreenAds>() : nullptr;
}

// --- start-up ---------------------------------------------------------------------------------

void AdsManager::Awake() {
    instance_ = SelfRef<AdsManager>();
    if (AdNetwork* network = setup_.network) {
        initialized_ = network->OnInitialized.Subscribe([this] { OnSdkInitialized(); });
        network->SetKey(setup_.units.sdkKey);
    }
    InitializeAdjust();
}

void AdsManager::InitializeAdjust() {
    // The run's one attribution start.
    AdjustManager::InitializeAdjust();
}

void AdsManager::Start() {
    _timer = kGap;  // the gap rule passes at once
    _timeCloseAds = 0;
    SetCountOpenGame(CountOpenGame() + 1);
    _isCanShowAOAWhenBackToGame = true;
}

int AdsManager::CountOpenGame() const {
    GameManager* game = GameManager::Instance();
    return game ? game->saveStore().Load(kCountOpenGameKey, 0) : 0;
}

void AdsManager::SetCountOpenGame(int value) {
    if (GameManager* game = GameManager::Instance())
        game->saveStore().Save(kCountOpenGameKey, value);
}

bool AdsManager::CheckInternet() const {
    return !setup_.online || setup_.online();
}

void AdsManager::TryToReInit() {
    AdNetwork* network = setup_.network;
    if (network == nullptr || !CheckInternet() || network->IsInitialized() || initRequested_)
        return;
    initRequested_ = true;
    network->Initialize([](std::optional<AdError> error) {
        if (error)
            Log::Warning("The mediation network did not start; no ads this run (code " +
                         std::to_string(error->code) + ")");
    });
    if (startMobileAds)
        startMobileAds();
}

void AdsManager::OnSdkInitialized() {
    Log::Info("Mediation network initialised");
    GameManager* game = GameManager::Instance();
    if (game && OpensTestScreen(game->isTestMode, kReleaseBuild))
        setup_.network->Record("ShowTestScreen");
    revenue_ = setup_.network->OnRevenuePaid.Subscribe(
        [this](const AdImpression& impression) { OnAdRevenuePaidEvent(impression); });
    if (setup_.typeAds & Inters)
        LoadInterstitial();
    if (setup_.typeAds & Rewarded)
        After("LoadRewardedAd", kReloadDelay, [this] { LoadRewardedAd(); });
    // The banner and MREC formats start with the banner rules. App-open ads always load.
    if (BannerAds* banner = bannerAds.get()) {
        if (setup_.typeAds & Banner)
            banner->InitializeBannerAds();
        if (setup_.typeAds & Mrec)
            banner->InitializeMRecAds();
    }
    setup_.network->Load(AdFormat::AppOpen, setup_.units.appOpen, [](std::optional<AdError> error) {
        if (error)
            Log::Info("App-open ad failed to load: " + error->message);
        else
            Log::Info("App-open ad loaded");
    });
}

// --- clocks -----------------------------------------------------------------------------------

void AdsManager::Update() {
    if (engine().applicationPaused())
        return;
    _timer += time().deltaTime;
    RunDuePlayCalls();
}

double AdsManager::RealNow() const {
    return awoken() ? time().unscaledTime : 0;
}

std::chrono::system_clock::time_point AdsManager::UtcNow() const {
    return setup_.utcNow ? setup_.utcNow() : std::chrono::system_clock::now();
}

void AdsManager::After(std::string name, double delay, std::function<void()> call) {
    playCalls_.push_back({std::move(name), _timer + delay, std::move(call)});
}

void AdsManager::CancelPlayCalls(std::string_view name) {
    std::erase_if(playCalls_, [name](const PlayCall& c) { return c.name == name; });
}

void AdsManager::RunDuePlayCalls() {
    std::vector<PlayCall> due;
    for (auto it = playCalls_.begin(); it != playCalls_.end();) {
        if (it->due <= _timer) {
            due.push_back(std::move(*it));
            it = playCalls_.erase(it);
        } else {
            ++it;
        }
    }
    for (PlayCall& call : due)
        call.call();
}

int AdsManager::Pending(std::string_view name) const {
    return static_cast<int>(std::count_if(playCalls_.begin(), playCalls_.end(),
                                          [name](const PlayCall& c) { return c.name == name; }));
}

double AdsManager::DueIn(std::string_view name) const {
    double best = -1;
    for (const PlayCall& c : playCalls_)
        if (c.name == name && (best < 0 || c.due - _timer < best))
            best = c.due - _timer;
    return best;
}

// --- rules ------------------------------------------------------------------------------------

bool AdsManager::CanShowAdFullScreen() const {
    return _timer - _lastTimeShowNormalAd >= kGap;
}

bool AdsManager::IsEnoughCapping() const {
    auto capping = static_cast<float>(RemoteLong(EnumRemoteVarible::inter_ad_capping_time, 0));
    return static_cast<float>(RealNow()) >= static_cast<float>(_timeCloseAds) + capping;
}

bool AdsManager::IsCanShowAOA() const {
    return RemoteBool(EnumRemoteVarible::open_ad_on_off, false) && _isCanShowAOAWhenBackToGame;
}

bool AdsManager::IsAdsBreakInProgress() {
    AdsBreakManager* adsBreak = AdsBreakManager::Instance();
    return adsBreak != nullptr && adsBreak->IsInProgress();
}

// --- reports ----------------------------------------------------------------------------------

void AdsManager::LogAdsEvent(EventId event, const std::string& placement) {
    // Straight to the analytics service, also before it reports ready.
    AnalyticsManager::LogAdsEvent(event, placement, "");
}

void AdsManager::OnAdRevenuePaidEvent(const AdImpression& impression) {
    AnalyticsManager::LogAdImpression({"AppLovin", impression.network, impression.unitId,
                                       impression.formatName, impression.placement, impression.revenue,
                                       impression.currency});
    AdjustManager::TrackAdRevenue(AdjustManager::kMaxSource, impression.revenue, impression.currency,
                                  impression.network, impression.unitId, impression.placement);
}

// --- interstitial -----------------------------------------------------------------------------

void AdsManager::ShowInterstitial(std::function<void()> actionDone, std::string placement,
                                  bool ignoreCapping) {
    auto done = [&] {
        if (actionDone)
            actionDone();
    };
    if (!RemoteBool(EnumRemoteVarible::inter_ad_on_off, false) || !CanShowAdFullScreen()) {
        done();
        return;
    }
    _intersPlacement = placement;
    AdjustManager::OnInterShow();
    LogAdsEvent(EventId::IntersCallShow, _intersPlacement);
    _isCanShowAOAWhenBackToGame = false;
    if (ignoreCapping || IsEnoughCapping()) {
        LogAdsEvent(EventId::IntersPassedCappingTime, _intersPlacement);
        AdNetwork* network = setup_.network;
        if (network && network->IsReady(AdFormat::Interstitial, setup_.units.interstitial)) {
            _lastTimeShowNormalAd = _timer;
            _interShowCount += 1;
            if (AdsNotify* notify = AdsNotify::Instance())
                notify->LoadingAds();
            HideBannerForFullScreen();
            LogAdsEvent(EventId::IntersAvailable, _intersPlacement);
            Log::Info("ad ready, show ad");
            _callBackInters = std::move(actionDone);
            FullScreenCallbacks callbacks;
            auto self = SelfRef<AdsManager>();
            callbacks.displayed = [self] {
                if (AdsManager* m = self.get()) {
                    if (AdsNotify* notify = AdsNotify::Instance())
                        notify->LoadingDone();
                    AdjustManager::OnInterDisplayed();
                    m->LogAdsEvent(EventId::IntersDisplayed, m->_intersPlacement);
                }
            };
            callbacks.hidden = [self] {
                if (AdsManager* m = self.get())
                    m->OnInterstitialEnded(true);
            };
            callbacks.displayFailed = [self](AdError) {
                if (AdsManager* m = self.get())
                    m->OnInterstitialEnded(false);
            };
            FullScreen()->Show(AdFormat::Interstitial, setup_.units.interstitial, std::move(callbacks),
                               _intersPlacement);
            return;
        }
        LoadInterstitial();
    }
    _isCanShowAOAWhenBackToGame = true;
    done();
}

void AdsManager::OnInterstitialEnded(bool closed) {
    if (auto callback = std::move(_callBackInters)) {
        _callBackInters = nullptr;
        callback();
    }
    if (closed)
        _timeCloseAds = RealNow();
    _isCanShowAOAWhenBackToGame = true;
    After("LoadInterstitial", kReloadDelay, [this] { LoadInterstitial(); });
    if (AdsNotify* notify = AdsNotify::Instance())
        notify->LoadingDone();
    OnNormalAdsShowDone();
    ShowAudioAds();
}

void AdsManager::LoadInterstitial() {
    Log::Info("Load Full Ads");
    AdNetwork* network = setup_.network;
    if (network == nullptr || !network->IsInitialized())
        return;
    if (network->IsReady(AdFormat::Interstitial, setup_.units.interstitial)) {
        Log::Info("Load Full Ads - AdsIsReady - Not Load");
        return;
    }
    // One chain at a time: a load in flight answers for this request too.
    if (network->IsLoading(AdFormat::Interstitial, setup_.units.interstitial))
        return;
    auto self = SelfRef<AdsManager>();
    network->Load(AdFormat::Interstitial, setup_.units.interstitial, [self](std::optional<AdError> error) {
        if (AdsManager* m = self.get())
            m->OnInterstitialLoaded(!error);
    });
}

void AdsManager::OnInterstitialLoaded(bool ok) {
    if (ok) {
        _interstitialRetryAttempt = 0;
        _isInterLoaded = true;
        return;
    }
    _isInterLoaded = false;
    _interstitialRetryAttempt += 1;
    CancelPlayCalls("LoadInterstitial");
    After("LoadInterstitial", RetryDelay(_interstitialRetryAttempt), [this] { LoadInterstitial(); });
}

void AdsManager::ShowAudioAds() {
    std::int64_t n = RemoteLong(EnumRemoteVarible::audio_ads_after_inter, 0);
    if (n <= 0 || _interShowCount < n)
        return;
    _interShowCount = 0;
    OnAudioAdsDue.Invoke();
}

// --- rewarded ---------------------------------------------------------------------------------

void AdsManager::ShowRewarded(std::function<void()> callBack, std::string placement) {
    _rewardPlacement = placement;
    if (!CanShowAdFullScreen())
        return;
    _isCanShowAOAWhenBackToGame = false;
    AdjustManager::OnRewardShow();
    LogAdsEvent(EventId::RewardedCallShow, _rewardPlacement);
    AdNetwork* network = setup_.network;
    if (network && network->IsReady(AdFormat::Rewarded, setup_.units.rewarded)) {
        _lastTimeShowNormalAd = _timer;
        if (AdsBreakManager* adsBreak = AdsBreakManager::Instance())
            adsBreak->ResetCapping();
        if (AdsNotify* notify = AdsNotify::Instance())
            notify->LoadingAds();
        HideBannerForFullScreen();
        LogAdsEvent(EventId::RewardedAvailable, _rewardPlacement);
        _callBackReward = std::move(callBack);
        rewardGranted_ = false;
        FullScreenCallbacks callbacks;
        auto self = SelfRef<AdsManager>();
        callbacks.displayed = [self] {
            if (AdsManager* m = self.get()) {
                m->LogAdsEvent(EventId::RewardedAdDisplayed, m->_rewardPlacement);
                AdjustManager::OnRewardDisplayed();
                if (AdsNotify* notify = AdsNotify::Instance())
                    notify->LoadingDone();
            }
        };
        callbacks.clicked = [] { Log::Info("Rewarded ad clicked"); };
        callbacks.rewarded = [self] {
            if (AdsManager* m = self.get())
                m->OnRewardReceived();
        };
        callbacks.hidden = [self] {
            if (AdsManager* m = self.get())
                m->OnRewardedEnded(true);
        };
        callbacks.displayFailed = [self](AdError) {
            if (AdsManager* m = self.get())
                m->OnRewardedEnded(false);
        };
        FullScreen()->Show(AdFormat::Rewarded, setup_.units.rewarded, std::move(callbacks), _rewardPlacement);
        return;
    }
    _isCanShowAOAWhenBackToGame = true;
    if (AdsNotify* notify = AdsNotify::Instance())
        notify->OnRewardNotReady();
    // An ad that stopped being ready without a failure would otherwise never come back.
    if (network && network->IsInitialized() &&
        !network->IsLoading(AdFormat::Rewarded, setup_.units.rewarded) && Pending("LoadRewardedAd") == 0)
        LoadRewardedAd();
}

void AdsManager::OnRewardReceived() {
    // One reward per show: a repeated or late grant pays nothing more.
    if (rewardGranted_) {
        Log::Warning("The network granted a reward twice for one ad; paid once");
        return;
    }
    rewardGranted_ = true;
    if (auto callback = std::move(_callBackReward)) {
        _callBackReward = nullptr;
        callback();
    }
    _isCanShowAOAWhenBackToGame = true;
    LogAdsEvent(EventId::RewardedAdCompleted, _rewardPlacement);
    if (AdsNotify* notify = AdsNotify::Instance())
        notify->LoadingDone();
    OnNormalAdsShowDone();
}

void AdsManager::OnRewardedEnded(bool closed) {
    if (closed)
        _timeCloseAds = RealNow();
    _callBackReward = nullptr;
    After("LoadRewardedAd", kReloadDelay, [this] { LoadRewardedAd(); });
    _isCanShowAOAWhenBackToGame = true;
    if (AdsNotify* notify = AdsNotify::Instance())
        notify->LoadingDone();
    OnNormalAdsShowDone();
}

void AdsManager::LoadRewardedAd() {
    AdNetwork* network = setup_.network;
    if (network == nullptr || !network->IsInitialized())
        return;
    if (network->IsLoading(AdFormat::Rewarded, setup_.units.rewarded))
        return;
    auto self = SelfRef<AdsManager>();
    network->Load(AdFormat::Rewarded, setup_.units.rewarded, [self](std::optional<AdError> error) {
        if (AdsManager* m = self.get())
            m->OnRewardedLoaded(!error);
    });
}

void AdsManager::OnRewardedLoaded(bool ok) {
    if (ok) {
        Log::Info("Rewarded ad loaded");
        _rewardedRetryAttempt = 0;
        return;
    }
    _rewardedRetryAttempt += 1;
    CancelPlayCalls("LoadRewardedAd");
    After("LoadRewardedAd", RetryDelay(_rewardedRetryAttempt), [this] { LoadRewardedAd(); });
}

// --- app-open ---------------------------------------------------------------------------------

void AdsManager::ShowAOA(bool isFirstTime) {
    if (!CanShowAdFullScreen())
        return;
    Log::Info(std::string("Can Show AOA when back game: ") +
              (_isCanShowAOAWhenBackToGame ? "True" : "False"));
    if (!IsCanShowAOA())
        return;
    if (!isFirstTime) {
        if (TimeCloseAOA != std::chrono::system_clock::time_point::min()) {
            double since = std::chrono::duration<double>(UtcNow() - TimeCloseAOA).count();
            if (since < static_cast<double>(RemoteLong(EnumRemoteVarible::open_ad_capping_time, 0)))
                return;
        }
    } else if (CountOpenGame() <= 0) {
        return;
    }
    ShowAppOpen();
}

void AdsManager::ShowAppOpen() {
    AdNetwork* network = setup_.network;
    if (network == nullptr || !network->IsInitialized())
        return;
    if (!network->IsReady(AdFormat::AppOpen, setup_.units.appOpen)) {
        network->Load(AdFormat::AppOpen, setup_.units.appOpen, [](std::optional<AdError> error) {
            if (error)
                Log::Info("App-open ad failed to load: " + error->message);
        });
        return;
    }
    FullScreenCallbacks callbacks;
    auto self = SelfRef<AdsManager>();
    callbacks.hidden = [self] {
        AdsManager* m = self.get();
        if (m == nullptr)
            return;
        m->setup_.network->Load(AdFormat::AppOpen, m->setup_.units.appOpen, nullptr);
        m->TimeCloseAOA = m->UtcNow();
    };
    FullScreen()->Show(AdFormat::AppOpen, setup_.units.appOpen, std::move(callbacks));
}

void AdsManager::DisableAOAWhenBackGame() {
    if (GameManager* game = GameManager::Instance())
        game->DelayAOA();
    _isCanShowAOAWhenBackToGame = false;
    After("EnableAOAWhenBackGame", kReturnBlock, [this] { EnableAOAWhenBackGame(); });
}

}  // namespace el
