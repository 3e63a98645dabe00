/*
 * Runs the daily free element and the popup that announces it. The count of today's claims in the
 * player record decides which button shows, and both the free button and a finished rewarded ad
 * end in OnClaimFree, which grants, counts, saves and raises onBuySuccess. ShopController listens
 * to that event to open the reward popup and refresh the notification dot. Its Init must run the
 * item's Init first, since that may reset the count the dot depends on.
 */
#include "home/shop/shop_daily.h"

#include <string>

#include "crafting/board/game_controller.h"
#include "home/home_common.h"
#include "home/offers/merge_offers.h"
#include "platform/core/game_object.h"
#include "platform/sdk/localization.h"
#include "platform/store/save_store.h"
#include "services/analytics/event_tracking.h"
#include "shell/state/game_manager.h"
#include "shell/widgets/icon_resize.h"

namespace el {

// The returned text also ends the translation key in PopupBuySuccess::OnSuccess, so changing a
// word here breaks that lookup.
const char* RewardTypeName(ShopItemData::RewardType type) {
    switch (type) {
        case ShopItemData::RewardType::Cash:
            return "Cash";
        case ShopItemData::RewardType::Ticket:
            return "Ticket";
        case ShopItemData::RewardType::Element:
            break;
    }
    return "Element";
}

// --- ShopDailyItem ----------------------------------------------------------------------------------

void ShopDailyItem::Start() {
    if (ui::Button* free = buttonClaimFree.get())
        free->onClick.Add(shared_from_this(), [this] { OnClaimFree(); });
    if (ui::Button* ads = buttonClaimAds.get())
        ads->onClick.Add(shared_from_this(), [this] { OnClaimByAds(); });
}

// Without a game manager the count reads as 0, so the item shows its free state, though
// OnClaimFree then grants nothing.
int ShopDailyItem::Count() const {
    GameManager* game = GameManager::Instance();
    return game ? game->userData.dailyElementCount : 0;
}

void ShopDailyItem::Init() {
    GameManager* game = GameManager::Instance();
    SaveStore* store = home::Saves();
    if (game != nullptr && store != nullptr) {
        using namespace std::chrono;
        const year_month_day now = today ? today() : PopupDay2Element::LocalToday();
        // Never saved: as if two days ago, so the first start resets.
        const std::string saved =
            store->Load<std::string>(kLastDayLoginKey, PopupDay2Element::DateText(sys_days(now) - days(2)));
        const std::optional<year_month_day> last = PopupDay2Element::ParseDate(saved);
        // Only a later date resets: a clock set back keeps the day's count (an unreadable date is
        // taken as a new day).
        if (!last || sys_days(now) > sys_days(*last)) {
            // The date is stored along with the reset, so a second Init on the same day finds an
            // equal date and leaves the count alone. With 2026-03-10 stored, a clock reading
            // 2026-03-09 changes neither the date nor the count.
            store->Save<std::string>(kLastDayLoginKey, PopupDay2Element::DateText(now));
            game->userData.dailyElementCount = 0;
            game->QuickSave();
        }
    }
    // The display is refreshed even when the day did not change, as the loaded count may be
    // anything up to the limit.
    UpdateTotal();
    UpdateStatus();
}

void ShopDailyItem::UpdateTotal() {
    if (ui::Text* total = totalText.get())
        total->SetText(std::to_string(Count()) + "/" + std::to_string(maxClaim));
}

void ShopDailyItem::Show(bool banner, bool free, bool ads, bool max) {
    if (GameObject* b = dailyBanner.get())
        b->SetActive(banner);
    if (ui::Button* f = buttonClaimFree.get())
        f->gameObject().SetActive(free);
    if (ui::Button* a = buttonClaimAds.get())
        a->gameObject().SetActive(ads);
    if (GameObject* m = buttonMax.get())
        m->SetActive(max);
}

void ShopDailyItem::SetClaimFree() {
    Show(true, true, false, false);
}
void ShopDailyItem::SetClaimByAds() {
    Show(false, false, true, false);
}
void ShopDailyItem::SetMaxState() {
    Show(false, false, false, true);
}

// With maxClaim at 5, a count of 0 shows the free button, 1 to 4 the ad button, and 5 or more the
// max mark.
void ShopDailyItem::UpdateStatus() {
    const int count = Count();
    if (count == 0)
        SetClaimFree();
    else if (count < maxClaim)
        SetClaimByAds();
    else
        SetMaxState();
}

void ShopDailyItem::OnClaimByAds() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr)
        return;
    // The ad may end after this item is gone, so the callback holds a reference it checks instead
    // of `this`. The limit is tested again in OnClaimFree, when the reward arrives.
    game->ShowRewardAds(
        [self = SelfRef<ShopDailyItem>()] {
            if (ShopDailyItem* item = self.get())
                item->OnClaimFree();
        },
        nullptr, kPlacement);
}

void ShopDailyItem::OnClaimFree() {
    GameManager* game = GameManager::Instance();
    // A claim past the day's limit (a late ad reward, a double tap) gives nothing.
    if (game == nullptr || game->userData.dailyElementCount >= maxClaim)
        return;
    if (GameController* board = controller.get())
        board->SpawnRandomNotOwnedDragElement(1);
    // The count goes up before tracking, the buttons and the event, because each of them works
    // from the new value. The listener's dot, for one, goes out because Count() is no longer 0.
    game->userData.dailyElementCount += 1;
    game->QuickSave();
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnShopGetDailyElement(game->userData.dailyElementCount);
    UpdateStatus();
    onBuySuccess.Invoke(data);
    UpdateTotal();
}

// --- PopupBuySuccess --------------------------------------------------------------------------------

void PopupBuySuccess::OnSuccess(const ShopItemData& data) {
    std::string name = RewardTypeName(data.rewardType);
    // A cash reward looks up "Popup.BuySuccess.Cash"; without a library or an entry the English
    // word stays.
    if (texts != nullptr)
        name = texts->TryGet(std::string("Popup.BuySuccess.") + name).value_or(name);
    Notify(data.avatar, "+" + std::to_string(data.rewardCount) + " " + name);
}

void PopupBuySuccess::Notify(const ui::Sprite& picture, std::string text) {
    // An invalid picture leaves the icon as it was.
    if (IconResize* image = icon.get())
        if (picture.valid())
            image->SetSprite(picture);
    if (ui::Text* line = description.get())
        line->SetText(std::move(text));
    // A popup still open from an earlier claim just takes the new picture and text, without a
    // second opening.
    if (!isOpening)
        OpenPopup();
}

// --- ShopController ---------------------------------------------------------------------------------

void ShopController::Init() {
    ShopDailyItem* item = dailyItem.get();
    if (item != nullptr) {
        item->Init();
        // The id is kept so that OnDestroy can remove this listener from the item.
        buyListener_ = item->onBuySuccess.Add(
            shared_from_this(), [this](const ShopItemData& data) { OpenPurchaseSuccess(&data); });
    }
    UpdateNotiIcon();
}

void ShopController::OnDestroy() {
    PopupBase::OnDestroy();
    if (ShopDailyItem* item = dailyItem.get())
        item->onBuySuccess.Remove(buyListener_);
}

void ShopController::UpdateNotiIcon() {
    ShopDailyItem* item = dailyItem.get();
    if (GameObject* dot = newNoti.get())
        dot->SetActive(item != nullptr && item->Count() == 0);
}

// Null data opens no popup but still refreshes the dot.
void ShopController::OpenPurchaseSuccess(const ShopItemData* data) {
    if (data != nullptr)
        if (PopupBuySuccess* reward = popupBuySuccess.get())
            reward->OnSuccess(*data);
    UpdateNotiIcon();
}

}  // namespace el
