// GameManager's ad facade, the rating trigger and element image addresses.
#include "platform/core/log.h"
#include "shell/helpers/game_tool_device.h"
#include "shell/helpers/game_tool_text.h"
#include "shell/interfaces/ad_service.h"
#include "shell/remote/remote_config_control.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

// Null comes back only after the error line is written, so callers just test the pointer and the
// request ends there. They look at isAdsEnable first, which keeps the log quiet when ads are
// switched off.
AdService* Ads() {
    AdService* ads = AdService::Installed();
    if (ads == nullptr)
        Log::Error("Ad request dropped, the ads manager is missing: " + std::string("AdsManager"));
    return ads;
}

}  // namespace

void GameManager::ShowRewardAds(std::function<void()> successCallBack, std::function<void()> failCallback,
                                std::string placement) {
    (void)failCallback;  // never called: no ad means no reward and no call
    // With ads switched off the reward is granted at once. With ads on but no service installed,
    // neither callback runs, so a caller must not wait for an answer.
    if (!isAdsEnable) {
        if (successCallBack)
            successCallBack();
        return;
    }
    if (AdService* ads = Ads())
        ads->ShowRewarded(std::move(successCallBack), std::move(placement));
}

// A request refused by either test is dropped and successCallback is not run.
void GameManager::ShowInterAds(std::string placement, std::function<void()> successCallback) {
    if (!isAdsEnable || !ReachFirstTrigger())
        return;
    // A newer request replaces the one still waiting: two calls within kInterDelay lead to one ad,
    // with the second placement and callback, and the first callback is lost.
    if (c_interDelay)
        StopCoroutine(c_interDelay);
    c_interDelay = StartCoroutine(InterDelay(std::move(placement), std::move(successCallback)));
}

// The parameters are taken by value so that the coroutine owns them across the wait; references
// could dangle by then.
Co<> GameManager::InterDelay(std::string placement, std::function<void()> successCallback) {
    co_await WaitSeconds{kInterDelay};
    // Cleared before the ad call, so InterRequestPending reads false by then and a new request
    // made from inside that call does not try to stop this running coroutine.
    c_interDelay = {};
    if (AdService* ads = Ads())
        ads->ShowInterstitial(std::move(successCallback), std::move(placement), false);
}

void GameManager::ShowBanner() {
    if (!isAdsEnable)
        return;
    if (AdService* ads = Ads()) {
        ads->HideMRec();
        ads->ShowBanner();
    }
}

void GameManager::HideBanner() {
    if (!isAdsEnable)
        return;
    if (AdService* ads = Ads())
        ads->HideBanner();
}

void GameManager::HideMrec() {
    if (!isAdsEnable)
        return;
    if (AdService* ads = Ads())
        ads->HideMRec();
}

void GameManager::ShowMrec(MrecPosition mrecPosition, float xPos, float yPos, bool enableBanner) {
    AdService* ads = isAdsEnable ? Ads() : nullptr;
    if (ads == nullptr || ads->IsCollapseBannerShowing())
        return;
    ScreenMetrics screen = links_.screen ? links_.screen() : ScreenMetrics{};
    int width = static_cast<int>(GameTool::ConvertPixelsToDp(static_cast<float>(screen.width), screen.dpi));
    int height = static_cast<int>(GameTool::ConvertPixelsToDp(static_cast<float>(screen.height), screen.dpi));
    // With a converted size of 400 by 800, BottomCenter gives (50, 550) and MiddleCenter gives
    // (50, 275).
    int x = width / 2 - 150;
    int y = height - 250;
    if (mrecPosition == MrecPosition::MiddleCenter) {
        y = height / 2 - 125;
    } else if (mrecPosition == MrecPosition::Custom) {
        x = static_cast<int>(GameTool::ConvertPixelsToDp(xPos, screen.dpi) - 150);
        // yPos counts up from the bottom edge while y counts down from the top: height 800 and a
        // converted yPos of 300 give 375.
        y = static_cast<int>(static_cast<float>(height) - GameTool::ConvertPixelsToDp(yPos, screen.dpi) -
                             125);
    }
    Log::Info("Mrec show at (" + std::to_string(x) + "," + std::to_string(y) + ")");
    // Requested at the bottom centre whatever the position; the log line carries the computed one.
    ads->ShowMRec(AdViewPosition::BottomCenter);
    // Passing false also takes down a banner that was already showing.
    if (enableBanner)
        ads->ShowBanner();
    else
        ads->HideBanner();
}

void GameManager::ShowOAA(bool isFirstShow) {
    if (!isAdsEnable)
        return;
    // DisableAOA skips one request only. This test comes before the delay, so a skipped request
    // starts no wait.
    if (!_AOAAvailable) {
        _AOAAvailable = true;  // this request is the one skipped
        return;
    }
    // The flag is not cleared here, so later requests wait as well.
    if (_delayAOA) {
        StartCoroutine(DelayedAOA(isFirstShow));
        return;
    }
    if (AdService* ads = Ads())
        ads->ShowAOA(isFirstShow);
}

Co<> GameManager::DelayedAOA(bool isFirstShow) {
    co_await WaitSeconds{kAOADelay};
    if (AdService* ads = Ads())
        ads->ShowAOA(isFirstShow);
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused)
        ShowOAA(false);
}

void GameManager::CallRate() {
    if (userData.isRated)
        return;
    // Stars left from an earlier opening are dropped before the dialog appears.
    currentRate = 0;
    if (links_.showRateDialog)
        links_.showRateDialog();
    else
        Log::Warning("Rating dialog is not wired, nothing opened: " + std::string("CallRate"));
    if (links_.changeCurrentPopup)
        links_.changeCurrentPopup("Popup_Rate", 0);
}

std::string GameManager::EmojiToURL(std::string_view emoji) {
    std::string base;
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance())
        base = remote->GetString(EnumRemoteVarible::icon_storage_link);
    else
        Log::Error("Remote config is missing, image address without a base: " + std::string(emoji));
    // Nothing is put between base and code, so the configured base has to end with its own
    // separator. Without remote config the result is the bare file name.
    return base + GameTool::StringToUnicode(emoji) + ".png";
}

}  // namespace el
