/*
 * Takes audio ads from consent to display through a network object that may be absent, in which
 * case nothing is shown. Awake waits for the consent event, Initialize starts the network, and its
 * finished callback creates the icon placement and hooks that placement's events. ShowAd then
 * either requests the icon or parks the request in one coroutine until the ads break ends. Network
 * handlers are added once, and placement subscriptions are kept in a list that OnDestroy empties.
 */
#include "ads/audio_ads_manager.h"

#include "ads/format_events.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sdk/consent_service.h"
#include "shell/startup/gdpr_script.h"

namespace el {

void AudioAdsManager::Awake() {
    // A duplicate leaves before it subscribes, so only the surviving instance reacts to the
    // consent event.
    if (AudioAdsManager* first = instance_.get(); first != nullptr && first != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance_ = SelfRef<AudioAdsManager>();
    engine().DontDestroyOnLoad(gameObject());
    consentFinished_ = GDPRScript::OnConsentFinished.Subscribe([this] { Initialize(); });
}

void AudioAdsManager::Log(const std::string& message) {
    el::Log::Info("AudioAds: " + message);
}

bool AudioAdsManager::IsInitialized() const {
    return services_.audio != nullptr && services_.audio->IsInitialized();
}

void AudioAdsManager::Initialize() {
    AudioAdsService* audio = services_.audio;
    if (audio == nullptr)
        return;
    // _isInitializing covers the time between the call and either callback. Both callbacks clear
    // it, so after a failure another Initialize call can mark a new attempt, while handlersAdded_
    // keeps that attempt from adding the handlers twice and running CreateAd twice.
    if (!audio->IsInitialized() && !_isInitializing) {
        if (!handlersAdded_) {
            handlersAdded_ = true;
            auto owner = shared_from_this();
            audio->OnInitializationFinished.Add(owner, [this] {
                _isInitializing = false;
                Log("Initialization Completed");
                CreateAd();
            });
            audio->OnInitializationFailed.Add(owner, [this](int, std::string text) {
                _isInitializing = false;
                Log("Initialization Failed: " + text);
            });
        }
        _isInitializing = true;
    }
    audio->SetLogLevel("debug");
    audio->Initialize(services_.audioAppKey);
    // The player's decision from the consent step; unknown counts as no consent.
    bool consent = services_.consent != nullptr && services_.consent->UserConsent().value_or(false);
    audio->SetConsent(consent);
    _adType = AudioPlacementType::AudioIcon;
}

// Only the plain icon has a configured placement; the other types give an empty id.
std::string AudioAdsManager::GetID(AudioPlacementType type) const {
    return type == AudioPlacementType::AudioIcon ? services_.audioIconPlacement : std::string();
}

void AudioAdsManager::CreateAd() {
    CreateAd(services_.audioIconPlacement);
}

void AudioAdsManager::CreateAd(const std::string& placementId) {
    AudioAdsService* audio = services_.audio;
    if (audio == nullptr)
        return;
    // A repeated call ends here, before SubscribePlacement. A second set of handlers would report
    // each show twice.
    if (audio->PlacementExists(placementId)) {
        Log("This placement already exists.");
        return;
    }
    audio->CreatePlacement(_adType, placementId);
    SubscribePlacement(placementId);
}

// With no isAdsBreakOpening link set, no break is assumed and the icon is requested at once.
void AudioAdsManager::ShowAd() {
    if (isAdsBreakOpening && isAdsBreakOpening()) {
        // One wait at most: requests that meet the same open break show one ad after it.
        if (!waiting_) {
            waiting_ = true;
            StartCoroutine(WaitForAdsBreak());
        }
        return;
    }
    ShowIconAds();
}

Co<> AudioAdsManager::WaitForAdsBreak() {
    co_await WaitWhile{[this] { return isAdsBreakOpening && isAdsBreakOpening(); }};
    // Cleared once the break is over, so a request during a later break can start a wait of its
    // own.
    waiting_ = false;
    ShowIconAds();
}

// Position and size are sent before the show, so they are in place when the icon appears. They
// replace the field defaults: top left, offsets 0 and 150, size 70. AudioAdsCallShow counts the
// request and is logged even when ShowAd finds no ad; AudioAdsShowed, sent from the OnShow
// callback, counts a real display.
void AudioAdsManager::ShowIconAds() {
    SetIconPosition(AudioPlacementType::AudioIcon, AudioIconPosition::TopLeft, 0, 150);
    SetIconSize(AudioPlacementType::AudioIcon, 70);
    ShowAd(services_.audioIconPlacement);
    FormatEvents::AudioAdsCallShow();
}

// A request that fails one of these checks is dropped without a retry; the next chance is the next
// ShowAd call.
void AudioAdsManager::ShowAd(const std::string& placementId) {
    AudioAdsService* audio = services_.audio;
    if (audio != nullptr && audio->IsInitialized() && audio->IsAdAvailable(placementId))
        audio->Show(placementId);
}

void AudioAdsManager::SetIconPosition(AudioPlacementType type, AudioIconPosition position, int offsetX,
                                      int offsetY) {
    // Position applies to icon types only, so a banner type leaves the stored values and the
    // network untouched.
    if (type != AudioPlacementType::AudioIcon && type != AudioPlacementType::RewardedAudioIcon)
        return;
    _adIconPosition = position;
    _iconOffsetX = offsetX;
    _iconOffsetY = offsetY;
    if (services_.audio != nullptr)
        services_.audio->SetIconPosition(GetID(type), position, offsetX, offsetY);
}

void AudioAdsManager::SetIconSize(AudioPlacementType type, int size) {
    if (type != AudioPlacementType::AudioIcon && type != AudioPlacementType::RewardedAudioIcon)
        return;
    _iconSize = size;
    if (services_.audio != nullptr)
        services_.audio->SetIconSize(GetID(type), size);
}

void AudioAdsManager::RemoveAds(const std::string& placementId) {
    AudioAdsService* audio = services_.audio;
    if (audio != nullptr && audio->PlacementExists(placementId) && audio->IsAdPlaying(placementId))
        audio->RemoveAd(placementId);
}

// IsAnyAdPlaying spares the loop when nothing plays; RemoveAds then checks each placement by
// itself, so idle ones are skipped.
void AudioAdsManager::RemoveAllAds() {
    if (services_.audio == nullptr || !services_.audio->IsAnyAdPlaying())
        return;
    for (auto type : {AudioPlacementType::AudioBanner, AudioPlacementType::RewardedAudioBanner,
                      AudioPlacementType::AudioIcon, AudioPlacementType::RewardedAudioIcon})
        RemoveAds(GetID(type));
}

// CreateAd calls this after CreatePlacement, because the callbacks are looked up by placement id.
void AudioAdsManager::SubscribePlacement(const std::string& placementId) {
    AudioPlacementCallbacks* cb =
        services_.audio != nullptr ? services_.audio->Callbacks(placementId) : nullptr;
    if (cb == nullptr)
        return;
    auto& h = placementHandlers_;
    h.push_back(cb->OnAvailabilityChanged.Subscribe([](bool available) {
        Log(std::string("AdOnAvailabilityChanged callback isAvailable: ") + (available ? "True" : "False"));
    }));
    h.push_back(cb->OnShow.Subscribe([] {
        Log("AdOnShow callback");
        FormatEvents::AudioAdsShowed();
    }));
    h.push_back(
        cb->OnClose.Subscribe([](std::string reason) { Log("AdOnClose callback with reason: " + reason); }));
    // This is the one placement handler that uses the object itself, through a bare this; the
    // others only log or report. It must not outlive the object, so its subscription is held in a
    // member that OnDestroy clears.
    h.push_back(cb->OnClick.Subscribe([this] {
        Log("AdOnClick callback");
        if (disableAOAWhenBackGame)
            disableAOAWhenBackGame();
    }));
    h.push_back(
        cb->OnPause.Subscribe([](std::string reason) { Log("AdOnPause callback with reason: " + reason); }));
    h.push_back(cb->OnResume.Subscribe(
        [](std::string reason) { Log("AdOnResume callback with reason: " + reason); }));
    h.push_back(cb->OnMute.Subscribe([] { Log("AdOnMute callback"); }));
    h.push_back(cb->OnShowFailed.Subscribe([](std::string, std::string reason, std::string description) {
        Log("AdOnShowFailed with reason: " + reason + ", and description: " + description);
    }));
    h.push_back(cb->OnReward.Subscribe(
        [](float amount) { Log("AdOnReward callback with amount: " + std::to_string(amount)); }));
    h.push_back(cb->OnRewardedPopupAppear.Subscribe([] { Log("AdOnRewardedPopupAppear callback"); }));
    h.push_back(cb->OnRewardedPopupClosed.Subscribe(
        [](std::string reason) { Log("AdOnRewardedPopupClosed callback with reason: " + reason); }));
    h.push_back(cb->OnImpression.Subscribe([](AudioImpression data) {
        // Session, country and transaction ids are hidden in the player's build.
        Log("AdOnImpression callback ->\n SessionID: " + el::Log::Personal(data.sessionId) +
            "\n PlacementType: " + data.placementType + "\n PlacementID: " + data.placementId +
            "\n Country: " + el::Log::Personal(data.country) +
            "\n PayableAmount: " + std::to_string(data.payableAmount) +
            "\n TransactionID: " + el::Log::Personal(data.transactionId) + "\n CustomTag: " + data.customTag);
    }));
}

void AudioAdsManager::UnsubscribePlacement(const std::string& placementId) {
    if (services_.audio != nullptr && services_.audio->PlacementExists(placementId))
        placementHandlers_.clear();
}

void AudioAdsManager::OnApplicationPause(bool paused) {
    if (services_.audio != nullptr)
        services_.audio->OnApplicationPause(paused);
}

void AudioAdsManager::OnDestroy() {
    // Only our own subscriptions go: the network may already be gone at shutdown.
    consentFinished_.Disconnect();
    audioDue_.Disconnect();
    placementHandlers_.clear();
}

}  // namespace el
