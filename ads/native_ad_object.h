#pragma once
// A list row that shows one native ad of the mobile-ads network: icon, headline, body, call to
// action, the ad-choices logo and a star rating. Each cell requests its own ad on its first frame,
// retries after 2, 4, 8, 16 and then every 16 s, refreshes 3.5 s after each paid impression (one
// refresh pending at most) and reports the revenue. Its clickable regions take taps only while they
// lie wholly inside the visible part of the list. A cell destroyed mid-load is never called back,
// and the ad's pictures are released with the cell (or when a newer ad replaces them).
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_card.h"
#include "ads/ad_formats.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "shell/interfaces/native_ad_slots.h"

namespace el {

class NativeAd;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui

class UIStar : public Component {
public:
    Ref<ui::Image> _fill;
    void SetFill(float fill);
};

class UIStarController : public Component {
public:
    std::vector<Ref<UIStar>> _stars;  // five
    // Empty for no rating (<= 0), full from 5, else whole stars, one part-filled, the rest empty.
    void ApplyRating(double rating);
};

// One clickable region of a cell.
class NativeBound : public Component {
public:
    Ref<ui::RectTransform> _topLimit;
    Ref<ui::RectTransform> _bottomLimit;
    Ref<ui::RectTransform> _top;
    Ref<ui::RectTransform> _bottom;
    Ref<ui::Image> _rawImage;
    Ref<ui::Text> _text;
    Ref<ui::Button> _boxCollider;

    void SetEnableSelf(bool isEnable);
    void Active();
    void Disable();
    bool clickable() const { return clickable_; }

protected:
    void Update() override;

private:
    bool clickable_ = false;
};

class NativeAdObject : public Component {
public:
    explicit NativeAdObject(AdFormatServices services) : services_(std::move(services)) {}

    static constexpr double kRefreshDelay = 3.5;
    static constexpr int kMaxBackoffPower = 4;

    // --- scene data
    Ref<GameObject> activeGroup;
    Ref<GameObject> inactiveGroup;
    AdCard card;
    Ref<UIStarController> starController;
    std::vector<Ref<NativeBound>> _nativeBounds;

    void AdRequest();
    void SetEnableBounds(bool isEnable);

    // --- reading
    bool isRequesting() const { return _isRequesting; }
    bool isScheduling() const { return _isScheduling; }
    int retryAttempt() const { return _retryAttemptInter; }
    const std::shared_ptr<NativeAd>& ad() const { return _ad; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Co<> FirstRequest();
    void OnLoaded(std::shared_ptr<NativeAd> ad);
    void OnFailed(const std::string& message);
    void OnPaid(std::int64_t micros, const std::string& currency);
    void Refresh();
    void Draw();

    AdFormatServices services_;
    bool _adIsLoaded = false;
    bool _isRequesting = false;
    std::shared_ptr<NativeAd> _ad;
    int _retryAttemptInter = 0;
    bool _isScheduling = false;
    Subscription paid_;
};

// The native-ad rows of the game's lists, installed as the shell's NativeAdSlots.
class NativeListCells : public Component, public NativeAdSlots {
public:
    explicit NativeListCells(AdFormatServices services) : services_(std::move(services)) {}
    static constexpr float kCellHeight = 230;
    float ListCellHeight() const override { return kCellHeight; }
    void FillListCell(ui::RectTransform& cell, ui::RectTransform& viewport) override;

private:
    AdFormatServices services_;
};

// A native cell in `cell`, its regions clickable inside `viewport`.
NativeAdObject& BuildNativeAdCell(ui::RectTransform& cell, ui::RectTransform& viewport,
                                  const AdFormatServices& services);

}  // namespace el
