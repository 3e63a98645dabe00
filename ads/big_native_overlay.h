#pragma once
// Large native ads of the second native-ads network, drawn into holders: the gameplay overlay shows
// while no popup is open, popups show their own while on top. An active overlay unhides its holder
// and fetches a new ad every 15 s; an off one hides the holder and its listed rectangles grow by
// `distance` to take the space. At most one set is active: a popup opening turns every active
// overlay off before its own come on; the gameplay overlay comes back 0.05 s after a popup change
// that leaves none open. ad_native_bigsize_on switches the feature.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_card.h"
#include "ads/ad_formats.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_types.h"
#include "shell/popups/popup_base.h"
#include "shell/state/singleton.h"

namespace el {

class BigNativeHolder;
struct BigNativeAd;
namespace ui {
class RectTransform;
}

class PubScaleNativeAds : public Component, public PopupNativeAd {
public:
    explicit PubScaleNativeAds(AdFormatServices services) : services_(std::move(services)) {}

    static constexpr double kFetchInterval = 15;

    struct TransformToChange {
        Ref<ui::RectTransform> tranform;
        ui::Vector2 originOffsetMin{};  // the lower edge when recorded; the height grows downwards
        ui::Vector2 originSize{};
    };

    // --- scene data
    std::shared_ptr<BigNativeHolder> adsHolder;
    Ref<GameObject> holderView;  // where the holder's ad is drawn
    AdCard card;
    Ref<GameObject> activeGroup;
    std::vector<TransformToChange> transformsToChange;
    float distance = 322;

    // --- status, from the network's events
    bool _isAdLoaded = false;
    bool _isRequesting = false;
    bool _isImpressionRecorded = false;
    int _displayCount = 0;

    virtual void Init();
    bool CanShowAd() const;
    void OnAdActiveOverlay() override;
    void OnAdDeactive() override;
    void DeactiveAds();
    void HideAds();
    void FetchAd();
    bool isActive() const { return _isAdActiveOverlay; }
    bool isInit() const { return _isInit; }

    void RecordObjectSize();
    void ChangeToHasAdSize();
    void ChangeToNoAdSize();

    // The full-screen rules' block of app-open ads after a click.
    std::function<void()> disableAOAWhenBackGame;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    AdFormatServices services_;

private:
    void Subscribe();
    void SetHolderShown(bool shown);

    bool _isAdActiveOverlay = false;
    bool _isInit = false;
    bool _isRecordedObjSize = false;
    std::vector<Subscription> handlers_;
};

class GameplayNativeAd : public PubScaleNativeAds {
public:
    using PubScaleNativeAds::PubScaleNativeAds;
    static constexpr double kActivationDelay = 0.05;

    // --- scene data: when the overlay stays off at wake
    std::function<bool()> firstLanguagePending;
    std::function<bool()> canClaimDay2;

    void ActiveNative();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Co<> DelayedActivation();
    Subscription popupChanged_;
};

class PubScaleNativeManager : public Singleton<PubScaleNativeManager> {
public:
    explicit PubScaleNativeManager(AdFormatServices services) : services_(std::move(services)) {}

    void CheckRemoteConfig();
    void AddAdObject(PubScaleNativeAds& ad);
    void RemoveAdObject(PubScaleNativeAds& ad);
    void OnEnableNativeAds();
    std::size_t Count() const;

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    AdFormatServices services_;
    std::vector<Ref<PubScaleNativeAds>> _listAdBObjects;
    Subscription fetchDone_;
    Subscription enableNative_;
};

// Frees the previous ad's pictures when a new one has loaded, leaving those the new ad still uses.
class NativeTextureReferences : public Component {
public:
    explicit NativeTextureReferences(AdFormatServices services) : services_(std::move(services)) {}
    std::shared_ptr<BigNativeHolder> nativeAdHolder;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnNewNativeAdRequested();
    void OnNativeAdLoaded(const BigNativeAd& ad);

    AdFormatServices services_;
    std::vector<std::uint64_t> previous_;
    Subscription requested_;
    Subscription loaded_;
};

// An overlay in `box` (the holder, with its texture watcher); `T` is PubScaleNativeAds or
// GameplayNativeAd. `resized` grow by the distance while the overlay is off.
template <class T>
T& BuildBigNativeOverlay(ui::RectTransform& box, const AdFormatServices& services, std::string tag,
                         std::vector<ui::RectTransform*> resized,
                         const std::function<void(T&)>& configure = {});

// The gameplay overlay under the rectangle `above` (the board), in its lower 322 units.
GameplayNativeAd& BuildGameplayNativeAd(GameObject& canvas, ui::RectTransform& above,
                                        const AdFormatServices& services,
                                        std::function<bool()> firstLanguagePending,
                                        std::function<bool()> canClaimDay2, std::function<void()> disableAOA);

}  // namespace el
