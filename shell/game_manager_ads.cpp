// GameManager's ad facade, the rating trigger and element image addresses.
#include <cstdio>

#include "ads/ads_manager.h"
#include "platform/core/log.h"
#include "shell/game_manager.h"
#include "shell/remote_config_control.h"

namespace el {
namespace {

// Looked up anew at each request, so no pointer to the manager is kept between calls. Callers must
// handle null, which has already been logged here.
AdsManager* Ads() {
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr)
        Log::Error("Ad request dropped, the ads manager is missing: " + std::string("AdsManager"));
    return ads;
}

// The code points of UTF-8 text; a malformed sequence reads as U+FFFD and resumes at the next byte.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length. A continuation byte (0x80 to 0xBF)
        // matches no row and gets 0, which marks it as malformed at this position.
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        // Keeps only the payload bits of the lead byte. For E2 9D A4 that is 2; the loop below
        // adds six bits per byte, giving 0x9D and then 0x2764.
        char32_t cp = length == 1   ? byte
                      : length == 2 ? byte & 0x1F
                      : length == 3 ? byte & 0x0F
                                    : byte & 0x07;
        // The length test also keeps the loop from reading past the end when the text stops inside
        // a sequence.
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not code points.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by sequence length and holds the smallest value that needs that many
        // bytes. C0 80 decodes to 0, which is below 0x80, so it is rejected.
        if (ok && (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a cut-off E2 9D at the end yields two U+FFFD, one for
            // each byte.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// "1f600", "2764-fe0f": lower-case hexadecimal of at least four digits, joined by "-".
std::string CodePointName(std::string_view emoji) {
    std::string out;
    for (char32_t cp : CodePoints(emoji)) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(cp));
        if (!out.empty())
            out += '-';
        out += digits;
    }
    return out;
}

// At 480 dpi the divisor is 3, so 1080 pixels become 360 dp.
float PixelsToDp(float pixels, float dpi) {
    // A display that reports no density counts as the baseline one.
    return dpi > 0 ? pixels / (dpi / 160.0f) : pixels;
}

}  // namespace

// With ads switched off the reward is granted at once without an ad. With ads on the callback is
// handed to the manager, and if the manager is missing it is dropped after the error is logged.
void GameManager::ShowRewardAds(std::function<void()> successCallBack, std::function<void()> failCallback,
                                std::string placement) {
    (void)failCallback;  // never called: no ad means no reward and no call
    if (!isAdsEnable) {
        if (successCallBack)
            successCallBack();
        return;
    }
    if (AdsManager* ads = Ads())
        ads->ShowRewarded(std::move(successCallBack), std::move(placement));
}

// The ad is requested after a delay, and a new request replaces one still waiting: the earlier
// placement and callback are dropped. When ads are off or the first trigger is not reached,
// successCallback is not called, so callers must not hang essential work on it.
void GameManager::ShowInterAds(std::string placement, std::function<void()> successCallback) {
    if (!isAdsEnable || !ReachFirstTrigger())
        return;
    if (c_interDelay)
        StopCoroutine(c_interDelay);
    c_interDelay = StartCoroutine(InterDelay(std::move(placement), std::move(successCallback)));
}

// Parameters are taken by value because the coroutine runs on after ShowInterAds has returned.
Co<> GameManager::InterDelay(std::string placement, std::function<void()> successCallback) {
    co_await WaitSeconds{kInterDelay};
    // Cleared before the ad call, so a request made from inside that call finds no wait to stop.
    c_interDelay = {};
    if (AdsManager* ads = Ads())
        ads->ShowInterstitial(std::move(successCallback), std::move(placement), false);
}

void GameManager::ShowBanner() {
    if (!isAdsEnable)
        return;
    if (AdsManager* ads = Ads()) {
        // The banner takes the place of the MREC here; ShowMrec is the call that can have both on
        // screen.
        ads->HideMRec();
        ads->ShowBanner();
    }
}

void GameManager::HideBanner() {
    if (!isAdsEnable)
        return;
    if (AdsManager* ads = Ads())
        ads->HideBanner();
}

void GameManager::HideMrec() {
    if (!isAdsEnable)
        return;
    if (AdsManager* ads = Ads())
        ads->HideMRec();
}

// Does nothing while a collapse banner is showing, and then leaves the ordinary banner as it was
// too.
void GameManager::ShowMrec(MrecPosition mrecPosition, float xPos, float yPos, bool enableBanner) {
    AdsManager* ads = isAdsEnable ? Ads() : nullptr;
    if (ads == nullptr || ads->IsCollapseBannerShowing())
        return;
    ScreenMetrics screen = links_.screen ? links_.screen() : ScreenMetrics{};
    int width = static_cast<int>(PixelsToDp(static_cast<float>(screen.width), screen.dpi));
    int height = static_cast<int>(PixelsToDp(static_cast<float>(screen.height), screen.dpi));
    // Top-left corner in dp of a box 300 wide and 250 high. On 1080 x 1920 pixels at 480 dpi the
    // screen is 360 x 640 dp, so the default is (30, 390) and MiddleCenter gives (30, 195).
    int x = width / 2 - 150;
    int y = height - 250;
    if (mrecPosition == MrecPosition::MiddleCenter) {
        y = height / 2 - 125;
    } else if (mrecPosition == MrecPosition::Custom) {
        x = static_cast<int>(PixelsToDp(xPos, screen.dpi) - 150);
        // yPos counts up from the bottom edge while the result counts down from the top, hence the
        // subtraction from the height.
        y = static_cast<int>(static_cast<float>(height) - PixelsToDp(yPos, screen.dpi) - 125);
    }
    Log::Info("Mrec show at (" + std::to_string(x) + "," + std::to_string(y) + ")");
    // Requested at the bottom centre whatever the position; the log line carries the computed one.
    ads->ShowMRec(AdViewPosition::BottomCenter);
    if (enableBanner)
        ads->ShowBanner();
    else
        ads->HideBanner();
}

// The order of the tests matters: a cleared _AOAAvailable uses up one request and is set again
// before any delay is considered, so a skipped request starts no coroutine.
void GameManager::ShowOAA(bool isFirstShow) {
    if (!isAdsEnable)
        return;
    if (!_AOAAvailable) {
        _AOAAvailable = true;  // this request is the one skipped
        return;
    }
    if (_delayAOA) {
        StartCoroutine(DelayedAOA(isFirstShow));
        return;
    }
    if (AdsManager* ads = Ads())
        ads->ShowAOA(isFirstShow);
}

// The checks in ShowOAA are made before the wait; only the manager is looked up after it.
Co<> GameManager::DelayedAOA(bool isFirstShow) {
    co_await WaitSeconds{kAOADelay};
    if (AdsManager* ads = Ads())
        ads->ShowAOA(isFirstShow);
}

// Coming back to the foreground counts as a show that is not the first.
void GameManager::OnApplicationPause(bool paused) {
    if (!paused)
        ShowOAA(false);
}

// A player who has already rated is not asked again.
void GameManager::CallRate() {
    if (userData.isRated)
        return;
    currentRate = 0;
    if (links_.showRateDialog)
        links_.showRateDialog();
    else
        Log::Warning("Rating dialog is not wired, nothing opened: " + std::string("CallRate"));
    if (links_.changeCurrentPopup)
        links_.changeCurrentPopup("Popup_Rate", 0);
}

// The name is appended straight to the base, so the base must bring its own trailing separator. A
// heart of U+2764 U+FE0F becomes the base followed by "2764-fe0f.png"; with no remote config the
// file name stands alone.
std::string GameManager::EmojiToURL(std::string_view emoji) {
    std::string base;
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance())
        base = remote->GetString(EnumRemoteVarible::icon_storage_link);
    else
        Log::Error("Remote config is missing, image address without a base: " + std::string(emoji));
    return base + CodePointName(emoji) + ".png";
}

}  // namespace el
