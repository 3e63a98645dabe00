#pragma once
// The Shop page: one free element a day, then more for rewarded ads, up to five a day, and the
// reward popup every claim opens. The day's count lives in the player record; "LastDayLogin" keeps
// the local calendar date ("2026-12-31") of the last reset, so a new day is a later date, across a
// year's end too, and a clock set back grants nothing.
#include <chrono>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/popups/popup_base.h"

namespace el {

class GameController;
class IconResize;
class Localization;

struct ShopItemData {
    enum class RewardType { Element = 0, Cash = 1, Ticket = 2 };
    RewardType rewardType = RewardType::Element;
    int rewardCount = 1;
    ui::Sprite avatar;
};
const char* RewardTypeName(ShopItemData::RewardType type);

class ShopDailyItem : public Component {
public:
    static constexpr const char* kLastDayLoginKey = "LastDayLogin";
    static constexpr const char* kPlacement = "ShopDailyElement";
    using Clock = std::function<std::chrono::year_month_day()>;

    // --- scene data
    int maxClaim = 5;
    ShopItemData data;
    Ref<GameController> controller;
    Ref<ui::Text> totalText;
    Ref<GameObject> dailyBanner;
    Ref<ui::Button> buttonClaimFree;
    Ref<ui::Button> buttonClaimAds;
    Ref<GameObject> buttonMax;
    Clock today;  // the local date; tests set their own
    Event<const ShopItemData&> onBuySuccess;

    void Init();
    void UpdateTotal();
    void UpdateStatus();
    void SetClaimFree();
    void SetClaimByAds();
    void SetMaxState();
    void OnClaimFree();
    void OnClaimByAds();
    int Count() const;

protected:
    void Start() override;

private:
    void Show(bool banner, bool free, bool ads, bool max);
};

class PopupBuySuccess : public PopupBase {
public:
    // --- scene data
    Ref<IconResize> icon;
    Ref<ui::Text> description;
    Localization* texts = nullptr;  // names the reward in the player's language

    void OnSuccess(const ShopItemData& data);
    void Notify(const ui::Sprite& picture, std::string text);
};

class ShopController : public PopupBase {
public:
    // --- scene data
    Ref<ShopDailyItem> dailyItem;
    Ref<PopupBuySuccess> popupBuySuccess;
    Ref<GameObject> newNoti;

    void Init();
    void UpdateNotiIcon();
    void OpenPurchaseSuccess(const ShopItemData* data);

protected:
    void Start() override { Init(); }
    void OnDestroy() override;

private:
    Event<const ShopItemData&>::Id buyListener_ = 0;
};

}  // namespace el
