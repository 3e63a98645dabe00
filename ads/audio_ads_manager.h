#pragma once
// Audio ads behind a small icon: the consent step starts the network (with the player's consent
// decision, false while unknown), one audio-icon placement is made once it is up, and an ad is
// shown when the ads manager asks (after every n-th interstitial), waiting while an ads break is
// open. A click blocks app-open ads on the way back. The first instance survives scene loads; later
// ones destroy themselves.
#include <functional>
#include <string>

#include "ads/ad_formats.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/sdk/ads/audio_ads.h"

namespace el {

class AudioAdsManager : public Component {
public:
    explicit AudioAdsManager(AdFormatServices services) : services_(std::move(services)) {}

    static AudioAdsManager* Instance() { return instance_.get(); }

    static constexpr int ICON_SIZE_DEFAULT = 70;
    static constexpr int ICON_OFFSET_X_DEFAULT = 10;
    static constexpr int ICON_OFFSET_Y_DEFAULT = 10;

    AudioIconPosition _adIconPosition = AudioIconPosition::BottomRight;
    int _iconSize = ICON_SIZE_DEFAULT;
    int _iconOffsetX = ICON_OFFSET_X_DEFAULT;
    int _iconOffsetY = ICON_OFFSET_Y_DEFAULT;
    AudioPlacementType _adType = AudioPlacementType::AudioIcon;
    bool _isInitializing = false;

    // Links: an ads break is open; the click's block of app-open ads.
    std::function<bool()> isAdsBreakOpening;
    std::function<void()> disableAOAWhenBackGame;

    void Initialize();
    void ShowAd();
    void ShowIconAds();
    bool IsInitialized() const;
    std::string GetID(AudioPlacementType type) const;
    void CreateAd();
    void CreateAd(const std::string& placementId);
    void ShowAd(const std::string& placementId);
    void SetIconPosition(AudioPlacementType type, AudioIconPosition position, int offsetX, int offsetY);
    void SetIconSize(AudioPlacementType type, int size);
    void RemoveAds(const std::string& placementId);
    void RemoveAllAds();
    bool waiting() const { return waiting_; }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    virtual void SubscribePlacement(const std::string& placementId);
    virtual void UnsubscribePlacement(const std::string& placementId);

private:
    static void Log(const std::string& message);
    Co<> WaitForAdsBreak();

    static inline Ref<AudioAdsManager> instance_;
    AdFormatServices services_;
    bool waiting_ = false;
    bool handlersAdded_ = false;
    std::vector<Subscription> placementHandlers_;
    Subscription consentFinished_;
    Subscription audioDue_;
};

}  // namespace el
