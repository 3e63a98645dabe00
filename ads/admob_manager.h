#pragma once
// The mobile-ads network's side of the banner: the collapsible banner view (requested with the extra
// "collapsible" = "bottom"), its expanded state, and the native-ad requests of the list cells.
// A plain component: it sets Instance when it wakes; its object must live for the whole run.
#include <functional>
#include <memory>
#include <string>

#include "ads/ad_formats.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace el {

class NativeAd;

class AdmobManager : public Component {
public:
    explicit AdmobManager(AdFormatServices services) : services_(std::move(services)) {}

    static AdmobManager* Instance() { return instance_.get(); }

    // The last collapsible load succeeded (kept when the view is destroyed).
    bool IsCollapseBannerAvailable = false;
    // The view was shown and not destroyed since.
    bool isCollapseShowing = false;
    // A collapsible banner loaded and has not opened its expanded content yet.
    bool isExtendable = false;
    int openCount = 0;
    int closeCount = 0;
    // Counts as expanded: from its first open after a load until 0.2 s after the next close.
    bool isCollabExtend = false;
    float lastCollabExtend = 0;  // game time of the last open
    // The click's block of app-open ads on the return (the full-screen rules own it).
    std::function<void()> disableAOAWhenBackGame;

    static constexpr double kExtendOffDelay = 0.2;
    static constexpr double kShowNewWindow = 0.15;

    // Starts the network; on completion the banner view is created on the next update.
    void Init();
    void CreateBannerView();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    bool HasBannerView() const;

    // One native ad for a list cell: a new request each call.
    void RequestNativeAd(std::function<void(std::shared_ptr<NativeAd>)> loadHandler,
                         std::function<void(std::string)> loadFail);
    const std::string& GetNativeID() const { return services_.nativeUnit; }
    const AdFormatServices& services() const { return services_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ListenToAdEvents();
    void DestroyBanner();
    void OnPaid(std::int64_t micros, const std::string& currency);
    void OnClicked();
    void OnFullContentOpened();
    void OnFullContentClosed();
    Co<> DelayExtendOff();

    static inline Ref<AdmobManager> instance_;
    AdFormatServices services_;
    bool listening_ = false;
    Coroutine c_extendOff;
};

}  // namespace el
