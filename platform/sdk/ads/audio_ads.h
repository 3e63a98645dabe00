#pragma once
// The audio-ads network's placements, a format on the network core: start-up with an app key
// (finished or failed, the network's start behaviour), placements by id and type, an icon placed at
// a corner with offsets and a size, availability (the network's audio loads), and a show that plays
// for ad_seconds (with a short sound of ours when the app gives it a player). It keeps the consent
// flag and the pause hook it was given, so tests can read them. Callbacks come on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/sdk/ads/ad_network.h"

namespace el {

enum class AudioPlacementType {
    AudioBanner = 0,
    RewardedAudioBanner = 1,
    AudioIcon = 2,
    RewardedAudioIcon = 3
};
enum class AudioIconPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

struct AudioImpression {
    std::string sessionId;
    std::string placementType;
    std::string placementId;
    std::string country;
    double payableAmount = 0;
    std::string transactionId;
    std::string customTag;
};

// The twelve callbacks of one placement.
struct AudioPlacementCallbacks {
    Event<bool> OnAvailabilityChanged;
    Event<> OnShow;
    Event<std::string> OnClose;  // reason
    Event<> OnClick;
    Event<std::string> OnPause;
    Event<std::string> OnResume;
    Event<> OnMute;
    Event<std::string, std::string, std::string> OnShowFailed;  // id, reason, description
    Event<float> OnReward;
    Event<> OnRewardedPopupAppear;
    Event<std::string> OnRewardedPopupClosed;
    Event<AudioImpression> OnImpression;
};

struct AudioPlacement {
    AudioPlacementType type = AudioPlacementType::AudioIcon;
    AudioIconPosition iconPosition = AudioIconPosition::BottomRight;
    int offsetX = 0;
    int offsetY = 0;
    int iconSize = 0;
    bool available = false;
    bool playing = false;
    std::size_t creative = 0;
    std::unique_ptr<AudioPlacementCallbacks> callbacks = std::make_unique<AudioPlacementCallbacks>();
};

class AudioAdsService {
public:
    explicit AudioAdsService(AdNetwork& network) : network_(network) {}

    void Initialize(const std::string& appKey);
    bool IsInitialized() const { return initialized_; }
    Event<> OnInitializationFinished;
    Event<int, std::string> OnInitializationFailed;

    void SetLogLevel(const std::string& level);
    void SetConsent(bool consent);
    std::optional<bool> consent() const { return consent_; }

    bool PlacementExists(const std::string& id) const { return placements_.count(id) > 0; }
    void CreatePlacement(AudioPlacementType type, const std::string& id);
    AudioPlacementCallbacks* Callbacks(const std::string& id);
    const AudioPlacement* Placement(const std::string& id) const;
    void SetIconPosition(const std::string& id, AudioIconPosition position, int dx, int dy);
    void SetIconSize(const std::string& id, int size);
    bool IsAdAvailable(const std::string& id) const;
    void Show(const std::string& id);
    bool IsAdPlaying(const std::string& id) const;
    bool IsAnyAdPlaying() const;
    void RemoveAd(const std::string& id);
    void Click(const std::string& id);
    void OnApplicationPause(bool paused);
    std::optional<bool> lastPause() const { return lastPause_; }

    AdNetwork& network() { return network_; }
    // Plays our own short jingle when an ad starts; the app wires it to its audio.
    std::function<void()> playSound;
    const CallRecord& Calls() const { return network_.Calls(); }

private:
    void Fill(const std::string& id);

    AdNetwork& network_;
    bool initialized_ = false;
    bool starting_ = false;
    std::optional<bool> consent_;
    std::optional<bool> lastPause_;
    std::map<std::string, AudioPlacement> placements_;
    std::size_t nextCreative_ = 0;
};

}  // namespace el
