/*
 * Runs the explore shops: two that sell themes, one as a grid of cards and one as pages, and a
 * card draw that sells elements of the main game. Purchases go through GameManager, which holds
 * coins, owned themes and the save store; the views read ownership back from its userData and
 * repaint. A grid card passes its Unlock to the shop, which opens the purchase popup; a page buys
 * by itself. The draw checks that a missing element exists before taking payment, then Spin locks
 * the popup until its coroutine has handed over one card. Callbacks that may outlive a view hold a
 * Ref and test it.
 */
#include "explore/explore_shops.h"

#include <algorithm>
#include <random>
#include <type_traits>
#include <unordered_set>

#include "crafting/board/game_controller.h"
#include "crafting/data/data_loader.h"
#include "explore/data_containter.h"
#include "explore/explore_mode.h"
#include "explore/theme_picture.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "platform/store/save_store.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics/event_tracking.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"
#include "shell/widgets/localization_text.h"
#include "shell/widgets/zk_scroll_snap_behaviour.h"

namespace el {
namespace {

// The catalogue's operations, when the tracker runs.
template <class... A>
void Track(void (EventTracking::*op)(A...), std::type_identity_t<A>... values) {
    // type_identity_t keeps the values out of template deduction, so A comes from the member
    // pointer alone. An operation that takes a const reference can then be given a plain string or
    // int without a deduction conflict.
    if (EventTracking* tracking = EventTracking::Instance())
        (tracking->*op)(values...);
}

void Warn(const Ref<ui::Animator>& animator) {
    if (ui::Animator* a = animator.get())
        a->SetTrigger(explore_shop::kWarning);
}

void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get())
        o->SetActive(on);
}

template <class T>
void ShowOf(const Ref<T>& component, bool on) {
    if (T* c = component.get())
        c->gameObject().SetActive(on);
}

void PlayBtnClick() {
    if (SoundFXManager* sound = SoundFXManager::Instance())
        sound->PlayBtnClick();
}

// Without a GameManager the player counts as owning no theme, so the milestone bar stands at 0
// instead of failing. OwnsTheme below answers false in the same case.
int OwnedThemes() {
    GameManager* game = GameManager::Instance();
    return game ? static_cast<int>(game->userData.unlockedExploreDatas.size()) : 0;
}

bool OwnsTheme(const std::string& id) {
    GameManager* game = GameManager::Instance();
    return game && game->userData.HasExploreTheme(id);
}

// Pays `price` and adds the theme; false (nothing charged) when the balance does not reach it.
bool PayAndAdd(const ExploreThemeData& data) {
    GameManager* game = GameManager::Instance();
    // A balance equal to the price is enough: 500 coins buy a theme that costs 500, 499 do not.
    if (!game || game->userData.currentCoin < data.price)
        return false;
    // A free theme skips the coin call altogether. For a priced one the theme is added only after
    // AddCoin has accepted the charge, so a refused charge leaves both the coins and the
    // collection as they were.
    if (data.price > 0 && !game->AddCoin(-data.price, true))
        return false;
    game->AddExploreTheme(data.themeID);
    return true;
}

void PlayTheme(const std::string& id) {
    if (DataContainter* container = DataContainter::Instance())
        container->PlayExplore(id);
    Track(&EventTracking::OnBtnExploreNewPlay, id);
}

// Null until the loader has finished, so callers must treat null as "not yet" and test it on each
// use. ExplorePopup::Init relies on this to put off building its cards.
const IndexTable* MainIndex() {
    DataLoader* loader = DataLoader::Instance();
    return loader && loader->IsLoadFinished() ? &loader->IndexTable() : nullptr;
}

}  // namespace

void KeyedText::Show(const std::string& keyName, const std::string& fallback, ui::Color color) const {
    ui::Text* view = text.get();
    if (!view)
        return;
    // The fallback goes in first, so a view with no LocalizationText linked still has words to
    // show. The key is installed after it; in the other order the fallback would overwrite what
    // the key had set.
    view->SetText(fallback);
    view->SetColor(color);
    if (LocalizationText* keyed = key.get()) {
        keyed->InstallKey(keyName);
        // The colour is given to the keyed component as well as to the text, so both hold the
        // theme's colour.
        keyed->SetColor(color);
    }
}

// --- the theme shop ----------------------------------------------------------------------------------

void ShopExploreItemNew::Init(const ExploreThemeData& data) {
    // The card keeps its own copy of the record, because Play, Unlock and UpdateProgress use it
    // long after this call. It must be set before UpdateProgress, which looks up the save entry by
    // its themeID.
    _data = data;
    if (ui::Image* frame = _frame.get())
        frame->SetColor(data.themeColor.WithAlpha(1));
    if (ThemePictureView* picture = _picture.get())
        picture->Show(data);
    _titleText.Show(explore_shop::kTitleKey + data.themeName, data.themeName, data.titleColor);
    _descriptionText.Show(explore_shop::kDescriptionKey + data.themeName, data.themeDescription,
                          data.desColor);
    UpdateProgress();
}

void ShopExploreItemNew::UpdateProgress() {
    ExploreProgressCounter* progress = _progress.get();
    if (!progress)
        return;
    GameManager* game = GameManager::Instance();
    // A theme with no save entry yet counts as nothing found: with a totalCount of 120 the card
    // shows 0 of 120. With an entry, the number is the size of its unlockedElements.
    const auto* entry = game ? game->userData.GetExploreData(_data.themeID) : nullptr;
    progress->CountProgress(entry ? static_cast<int>(entry->unlockedElements.size()) : 0, _data.totalCount);
}

void ShopExploreItemNew::SetLock() {
    ShowOf(_playButton, false);
    ShowOf(_lockButton, true);
}

void ShopExploreItemNew::SetUnlock() {
    ShowOf(_playButton, true);
    ShowOf(_lockButton, false);
}

void ShopExploreItemNew::Play() {
    PlayTheme(_data.themeID);
}

void ShopExploreItemNew::Unlock() {
    // The card charges nothing itself. ShopExploreNew listens here and hands the record to
    // PopupBuyExploreTheme::OrderTheme.
    OnBuyTheme.Invoke(_data);
}

void PopupBuyExploreTheme::OrderTheme(const ExploreThemeData& data) {
    // The order is kept until the next OrderTheme call; both ways of paying read the theme and
    // price from it, not from the labels.
    _currentData = data;
    PopupBase::OpenPopup();
    if (ThemePictureView* picture = _picture.get())
        picture->Show(data);
    if (ui::Image* frame = _frame.get())
        frame->SetColor(data.themeColor.WithAlpha(1));
    _titleText.Show(explore_shop::kTitleKey + data.themeName, data.themeName, data.titleColor);
    _descriptionText.Show(explore_shop::kDescriptionKey + data.themeName, data.themeDescription,
                          data.desColor);
    if (ui::Image* close = _closeIcon.get())
        close->SetColor(data.titleColor);
    if (ui::Text* price = _priceText.get())
        price->SetText(std::to_string(data.price));
}

// True tells the caller to stop: the theme is owned, listeners have been told and the popup is
// closed. Both buying methods ask this first, before any coin or ad is spent.
bool PopupBuyExploreTheme::AlreadyOwned() {
    if (!OwnsTheme(_currentData.themeID))
        return false;
    // Bought meanwhile (another page, an ad that paid late): the shop catches up, nothing is charged.
    OnPurchaseSuccess.Invoke();
    ClosePopup();
    return true;
}

void PopupBuyExploreTheme::BuyWithCoin() {
    if (AlreadyOwned())
        return;
    // The popup stays open after a refused payment, with the coin warning played, so the player
    // can still choose the ad.
    if (!PayAndAdd(_currentData)) {
        Warn(_coinAlert);
        return;
    }
    OnBuyThemeSuccess();
    Track(&EventTracking::OnBtnExploreNewCoin, _currentData.themeID);
}

void PopupBuyExploreTheme::BuyWithAds() {
    if (AlreadyOwned())
        return;
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    // The record is copied because the popup can be given another order, or be destroyed, before
    // the ad pays out. The reward must go to the theme the ad was started for.
    const ExploreThemeData data = _currentData;
    game->ShowRewardAds(
        [self = SelfRef<PopupBuyExploreTheme>(), data] {
            if (GameManager* manager = GameManager::Instance())
                manager->AddExploreTheme(data.themeID);
            Track(&EventTracking::OnBtnExploreNewAds, data.themeID);
            // The theme has been added by now whether or not the popup still exists; only the
            // refresh and the closing need it.
            if (PopupBuyExploreTheme* popup = self.get()) {
                popup->OnPurchaseSuccess.Invoke();
                // Closes only the order that was paid for. If the ad was for theme "1" and the
                // popup now offers theme "2", it stays open.
                if (popup->isOpening && popup->_currentData.themeID == data.themeID)
                    popup->ClosePopup();
            }
        },
        nullptr, explore_shop::kBuyPlacement);
}

void PopupBuyExploreTheme::OnBuyThemeSuccess() {
    if (GameManager* game = GameManager::Instance())
        game->AddExploreTheme(_currentData.themeID);
    // Listeners run before the popup closes, so the shop behind it already shows the theme as
    // owned when it comes into view.
    OnPurchaseSuccess.Invoke();
    ClosePopup();
}

// --- milestones

void ExploreUnlockRewardItem::Still() {
    // Switching the animator off leaves the item in whatever pose the animation had reached, so
    // scale and rotation are put back by hand. Without that a claimed or locked reward could stay
    // tilted or enlarged.
    if (ui::Animator* animator = _animator.get())
        animator->SetEnabled(false);
    ui::RectTransform& rect = ui::RectOf(gameObject());
    rect.SetLocalScale({1, 1, 1});
    rect.SetRotation(0);
}

void ExploreUnlockRewardItem::SetLock() {
    _currentState = State::Lock;
    Still();
    Show(_tickIcon, false);
    Show(_shineImage, false);
}

void ExploreUnlockRewardItem::SetClaimable() {
    _currentState = State::Claimable;
    // Only the claimable state runs the animator; the other two go through Still, which turns it
    // off again.
    if (ui::Animator* animator = _animator.get())
        animator->SetEnabled(true);
    Show(_tickIcon, false);
    Show(_shineImage, true);
}

void ExploreUnlockRewardItem::SetClaimed() {
    _currentState = State::Claimed;
    Still();
    Show(_tickIcon, true);
    Show(_shineImage, false);
}

void ExploreUnlockRewardItem::OnClaim() {
    // Clicks on a locked or claimed item end here. The item only reports the claim;
    // ExploreUnlockReward::OnClaimItem pays it and records it.
    if (_currentState == State::Claimable)
        OnClaimReward.Invoke(*this);
}

int ExploreUnlockReward::Owned() {
    return OwnedThemes();
}

float ExploreUnlockReward::FillValue(int owned, int themes) {
    // A negative count is treated as 0 and gives an empty bar.
    const float n = static_cast<float>(std::max(owned, 0));
    float fill = 0;
    if (n <= 1)
        fill = 0.25f * n;
    else if (n <= 3)
        fill = 0.5f - 0.125f * (3 - n);
    else if (n <= 7)
        fill = 0.75f - 0.0625f * (7 - n);
    else if (themes > 7)
        fill = 1 - (0.25f / static_cast<float>(themes - 7)) * static_cast<float>(themes - owned);
    else
        fill = 1;  // beyond the last quarter of a catalogue too short to have one
    // Catches an owned count above the catalogue size: 14 owned of 13 comes to about 1.04 and is
    // cut to 1.
    return std::clamp(fill, 0.0f, 1.0f);
}

float ExploreUnlockReward::CaculateFillValue() const {
    return FillValue(Owned(), _themeCount);
}

void ExploreUnlockReward::Start() {
    claims_.clear();
    // One subscription is kept for each item that exists. The handler holds a Ref to the bar, so a
    // claim raised after the bar is gone does nothing.
    for (const Ref<ExploreUnlockRewardItem>& ref : _items)
        if (ExploreUnlockRewardItem* item = ref.get())
            claims_.push_back(item->OnClaimReward.Subscribe(
                [self = SelfRef<ExploreUnlockReward>()](ExploreUnlockRewardItem& claimed) {
                    if (ExploreUnlockReward* bar = self.get())
                        bar->OnClaimItem(claimed);
                }));
    if (ui::Text* text = _totalCountText.get())
        text->SetText(std::to_string(Owned()));
    if (ui::Slider* slider = _progressSlider.get()) {
        // On the first showing the value is set at once; UpdateTotal animates later changes. A
        // tween still running would overwrite the value set here, so it is ended first.
        KillTweens(*slider);
        slider->SetValue(CaculateFillValue());
    }
    UpdateStatus();
}

void ExploreUnlockReward::UpdateTotal() {
    if (ui::Text* text = _totalCountText.get())
        text->SetText(std::to_string(Owned()));
    if (ui::Slider* slider = _progressSlider.get()) {
        // The earlier tween is ended so that two of them do not pull the slider to different
        // values when themes arrive in quick succession. The new one starts from where the slider
        // stands.
        KillTweens(*slider);
        DOValue(*slider, CaculateFillValue(), _duration);
    }
    UpdateStatus();
}

// True means the reward of this milestone has already been taken, as saved under kClaimedKey plus
// its count. Callers use it to show the tick and to refuse a second payout.
bool ExploreUnlockReward::CanClaimItem(int total) const {
    GameManager* game = GameManager::Instance();
    return game && game->saveStore().Load<bool>(kClaimedKey + std::to_string(total), false);
}

void ExploreUnlockReward::UpdateStatus() {
    const int n = Owned();
    for (const Ref<ExploreUnlockRewardItem>& ref : _items) {
        ExploreUnlockRewardItem* item = ref.get();
        if (!item)
            continue;
        // The saved claim is tested before the count, so a taken reward stays ticked whatever the
        // count says. With 4 themes owned and only milestone 1 taken, 1 is claimed, 3 is
        // claimable, and 7 and 13 are locked.
        if (CanClaimItem(item->totalCount))
            item->SetClaimed();
        else if (n < item->totalCount)
            item->SetLock();
        else
            item->SetClaimable();
    }
}

void ExploreUnlockReward::OnClaimItem(ExploreUnlockRewardItem& item) {
    GameManager* game = GameManager::Instance();
    // The item's own state is not enough, since it is only as fresh as the last UpdateStatus; the
    // saved flag decides.
    if (!game || CanClaimItem(item.totalCount))
        return;
    const int m = item.totalCount;
    // The claim is recorded before the reward is handed out, so a second claim arriving during the
    // payout is stopped by the check above.
    game->saveStore().Save<bool>(kClaimedKey + std::to_string(m), true);
    std::string notice;
    switch (m) {
        case 1:
            game->AddCoin(1000, true);
            notice = "+1000";
            break;
        case 3:
            game->AddTicket(1, true);
            notice = "+1";
            break;
        case 7:
        case 13:
            // These two milestones pay in main-game elements, placed by the board: 10 for seven
            // themes, 50 for thirteen.
            if (GameController* board = _controller.get())
                board->SpawnRandomNotOwnedDragElement(m == 7 ? 10 : 50);
            notice = m == 7 ? "+10 elements" : "+50 elements";
            break;
        default:
            break;
    }
    if (!notice.empty() && notify) {
        ui::Image* icon = item.rewardIcon.get();
        notify(icon ? icon->sprite() : ui::Sprite{}, notice);
    }
    UpdateStatus();
    Track(&EventTracking::OnAchievementUnlock, m);
}

void ShopExploreNew::Start() {
    Init();
    // The popup's own event also covers the case where the theme turned out to be owned already
    // and nothing new was added.
    if (PopupBuyExploreTheme* buy = _popupBuy.get())
        purchase_ = buy->OnPurchaseSuccess.Subscribe([self = SelfRef<ShopExploreNew>()] {
            if (ShopExploreNew* shop = self.get())
                shop->UpdateStatus();
        });
    // A theme bought on another page shows here at once.
    exploreChange_ = GameManager::OnExploreChange.Subscribe([self = SelfRef<ShopExploreNew>()] {
        if (ShopExploreNew* shop = self.get())
            shop->UpdateStatus();
    });
}

void ShopExploreNew::Init() {
    // Runs again as a full rebuild: listeners and old cards go first, so no card is listed twice.
    cardListeners_.clear();
    for (const Ref<ShopExploreItemNew>& ref : _listItems)
        if (ShopExploreItemNew* card = ref.get())
            engine().Destroy(card->gameObject());
    _listItems.clear();
    ui::RectTransform* holder = _contentHolder.get();
    if (holder && makeCard) {
        for (std::size_t i = 0; i < _themesData.allThemeData.size(); ++i) {
            ShopExploreItemNew& card = makeCard(holder->gameObject(), i);
            card.Init(_themesData.allThemeData[i]);
            card.gameObject().SetActive(true);
            _listItems.push_back(card.SelfRef<ShopExploreItemNew>());
            cardListeners_.push_back(
                card.OnBuyTheme.Subscribe([self = SelfRef<ShopExploreNew>()](const ExploreThemeData& data) {
                    // The record arrives by reference from the card and is copied by OrderTheme,
                    // so it need not live beyond the call.
                    if (ShopExploreNew* shop = self.get())
                        shop->BuyExploreTheme(data);
                }));
        }
    }
    // Lets OpenPopup refresh from now on. An opening before this point skips the refresh, because
    // Init ends with one itself.
    built_ = true;
    UpdateStatus();
}

void ShopExploreNew::UpdateStatus() {
    for (const Ref<ShopExploreItemNew>& ref : _listItems) {
        ShopExploreItemNew* card = ref.get();
        if (!card)
            continue;
        if (OwnsTheme(card->GetID()))
            card->SetUnlock();
        else
            card->SetLock();
        // Progress is read again even when ownership has not changed, since playing a theme moves
        // its count.
        card->UpdateProgress();
    }
    if (ExploreUnlockReward* bar = _unlockReward.get())
        bar->UpdateTotal();
}

void ShopExploreNew::OpenPopup() {
    PopupBase::OpenPopup();
    if (built_)
        UpdateStatus();
}

void ShopExploreNew::BuyExploreTheme(const ExploreThemeData& data) {
    if (PopupBuyExploreTheme* buy = _popupBuy.get())
        buy->OrderTheme(data);
}

void ShopExploreNew::OnBtnXClick() {
    ClosePopup();
    if (GameManager* game = GameManager::Instance())
        game->ShowInterAds("");
}

// --- the element card draw ---------------------------------------------------------------------------

void ExploreElementItem::Paint(bool back, ui::Color backTint, ui::Color frameColor, ui::Color borderColor) {
    // The back and the front are shown in turn, never together. The back is tinted even while
    // hidden, so its colour is right when the card is turned again.
    if (ui::Image* lock = _lockFrame.get()) {
        lock->gameObject().SetActive(back);
        lock->SetColor(backTint);
    }
    Show(_frontCard, !back);
    if (ui::Image* f = frame.get())
        f->SetColor(frameColor);
    if (ui::Image* b = border.get())
        b->SetColor(borderColor);
}

void ExploreElementItem::SetLock() {
    Paint(true, lightColor, lightColor, darkColor);
}

// The card stays face down and changes only its colours; it is the look of the one frame between
// the pick and the reveal.
void ExploreElementItem::SetSellecting() {
    Paint(true, _frameSellectColor, _frameSellectColor, _borderSellectColor);
}

void ExploreElementItem::SetUnlocked() {
    Paint(false, lightColor, _frameUnlockedColor, darkColor);
}

void ExploreElementItem::SetNew() {
    ui::RectTransform& rect = ui::RectOf(gameObject());
    // A tween left from an earlier reveal would fight the new one over the scale, so it ends
    // before the card is shrunk to half size and springs back to full.
    KillTweens(rect);
    rect.SetLocalScale({0.5f, 0.5f, 1});
    DOScale(rect, 1.0f, duration).SetEase(Ease::OutBack);
    SetUnlocked();
    Paint(false, lightColor, _frameSellectColor, _borderSellectColor);
}

void ExplorePopup::Start() {
    Init();
}

void ExplorePopup::OpenPopup() {
    PopupBase::OpenPopup();
    if (!_initialized)
        Init();  // the index was not there on the first frame
    // The repaint waits for the end of the frame. The popup is passed as a parameter because
    // parameters are copied into the coroutine, while captures would belong to the temporary
    // lambda, which is gone by the time the coroutine resumes.
    StartCoroutine([](Ref<ExplorePopup> self) -> Co<> {
        co_await EndOfFrame{};
        if (ExplorePopup* popup = self.get())
            popup->UpdateDisplay();
    }(SelfRef<ExplorePopup>()));
    Show(_shineFX, false);
    if (ui::Text* price = _priceText.get())
        price->SetText(std::to_string(_price));
}

void ExplorePopup::OnClickX() {
    if (GameManager* game = GameManager::Instance())
        game->ShowInterAds("");
    ClosePopup();
    PlayBtnClick();
}

// May return fewer keys than asked for, and none without a board. If the board offers a, b, a and
// the player owns b, the result is just a; callers must size the grid by the result, not by count.
std::vector<std::string> ExplorePopup::DrawKeys(int count) const {
    GameController* board = controller.get();
    if (!board)
        return {};
    // With fewer elements left than cards the pick repeats an owned key: a list holds each element
    // the player lacks once, and nothing else.
    GameManager* game = GameManager::Instance();
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    for (std::string& key : board->GetRandomListNotOwnedKey(count))
        if (!(game && game->userData.HasElement(key)) && seen.insert(key).second)
            keys.push_back(std::move(key));
    return keys;
}

void ExplorePopup::Save() const {
    if (GameManager* game = GameManager::Instance())
        game->saveStore().Save<std::vector<std::string>>(kProgressKey, _listKey);
}

// A key the index does not know leaves the card as it was, so Init removes such keys from the list
// before it builds cards.
void ExplorePopup::ShowKey(ExploreElementItem& item, const std::string& key) const {
    const IndexTable* index = MainIndex();
    std::optional<ElementData> data = index ? index->Get(key) : std::nullopt;
    if (data)
        item.Create(key, data->name, data->emoji);
}

void ExplorePopup::Init() {
    const IndexTable* index = MainIndex();
    GameManager* game = GameManager::Instance();
    if (!index || !game)
        return;  // without the index no card can be shown; the first opening tries again
    // Set only once both the index and the game are there; until then OpenPopup and PrepareDraw
    // keep calling Init again.
    _initialized = true;
    _listKey = game->saveStore().Load<std::vector<std::string>>(kProgressKey, {});
    // Keys the index no longer holds (a data update) are dropped and drawn anew.
    const std::size_t saved = _listKey.size();
    std::erase_if(_listKey, [index](const std::string& key) { return !index->Get(key).has_value(); });
    if (_listKey.size() != saved) {
        Log::Error("ExploreProgress held " + std::to_string(saved - _listKey.size()) +
                   " element(s) the index lacks; drawn anew");
        // A fresh draw can repeat a key that is still in the saved list, because DrawKeys leaves
        // out owned elements only. With 10 places and 2 keys dropped, up to 2 new ones are
        // appended and the other 8 keep their places.
        std::unordered_set<std::string> have(_listKey.begin(), _listKey.end());
        for (const std::string& key : DrawKeys(_maxItem)) {
            if (static_cast<int>(_listKey.size()) >= _maxItem)
                break;
            if (have.insert(key).second)
                _listKey.push_back(key);
        }
        Save();
    }
    // Reached on the first run, when nothing has been saved, and also when the repair above found
    // nothing to put in. A list with keys in it is kept, so the player meets the same cards next
    // time.
    if (_listKey.empty()) {
        _listKey = DrawKeys(_maxItem);
        Save();
    }
    for (const Ref<ExploreElementItem>& ref : _listItem)
        if (ExploreElementItem* item = ref.get())
            engine().Destroy(item->gameObject());
    _listItem.clear();
    _listItemNotOwned.clear();
    // The old cards are being destroyed, so the pick and the list of missing ones must not go on
    // pointing at them.
    _currentItem = {};
    ui::RectTransform* holder = _contentHolder.get();
    if (holder && makeItem)
        for (std::size_t i = 0; i < _listKey.size(); ++i) {
            ExploreElementItem& item = makeItem(holder->gameObject(), i);
            ShowKey(item, _listKey[i]);
            item.gameObject().SetActive(true);
            _listItem.push_back(item.SelfRef<ExploreElementItem>());
        }
    Log::Info("Index Count " + std::to_string(index->Count()));
    UpdateDisplay();
}

void ExplorePopup::UpdateDisplay() {
    GameManager* game = GameManager::Instance();
    for (const Ref<ExploreElementItem>& ref : _listItem)
        if (ExploreElementItem* item = ref.get()) {
            // The save decides which side a card shows, so an element found on the board since the
            // last opening is turned face up here.
            if (game && game->userData.HasElement(item->Key()))
                item->SetUnlocked();
            else
                item->SetLock();
        }
}

void ExplorePopup::UpdateListNotOwned() {
    GameManager* game = GameManager::Instance();
    _listItemNotOwned.clear();
    for (const Ref<ExploreElementItem>& ref : _listItem)
        if (ExploreElementItem* item = ref.get(); item && !(game && game->userData.HasElement(item->Key())))
            _listItemNotOwned.push_back(ref);
    // The list is replaced while a few cards are still closed: with _countToReset at 2, three
    // missing cards keep the list and two ask for a new one.
    if (_countToReset >= static_cast<int>(_listItemNotOwned.size()))
        RequestNewList();
}

void ExplorePopup::RequestNewList() {
    // A new list holds only elements the player lacks (DrawKeys); an empty one leaves the old list be.
    std::vector<std::string> fresh = DrawKeys(_maxItem);
    if (fresh.empty()) {
        // The empty list is the signal PrepareDraw uses to refuse the draw before anything is
        // paid.
        _listItemNotOwned.clear();
        return;
    }
    _listKey = std::move(fresh);
    // Must come before the possible Init below, which reads the list back from the save store;
    // unsaved, the new keys would be replaced by the old ones.
    Save();
    // The grid changes size when the board can supply fewer keys than before. With equal sizes the
    // existing cards are reused and only relabelled.
    if (_listItem.size() != _listKey.size())
        Init();  // the grid again from the saved list
    for (std::size_t i = 0; i < _listItem.size(); ++i)
        if (ExploreElementItem* item = _listItem[i].get()) {
            ShowKey(*item, _listKey[i]);
            item->SetLock();
        }
    // Every card of a new list is face down.
    _listItemNotOwned = _listItem;
}

// Answers whether a closed card can be drawn, building or renewing the list on the way. Both
// payment methods call it before charging, and Spin calls it again because elements may have been
// found in between, such as while an ad was running.
bool ExplorePopup::PrepareDraw() {
    if (!_initialized)
        Init();
    if (!_initialized)
        return false;
    UpdateListNotOwned();
    if (_listItemNotOwned.empty()) {
        Log::Warning(kNothingToDraw);
        return false;
    }
    return true;
}

void ExplorePopup::UnlockWithMoney() {
    PlayBtnClick();
    // A draw that runs takes no second payment; it ends within a frame.
    if (_isSpinning)
        return;
    GameManager* game = GameManager::Instance();
    // Spending the last coins is allowed: 100 coins against a price of 100 leaves 0 and passes.
    if (!game || game->userData.currentCoin - _price < 0) {
        Warn(_warningAnim);
        return;
    }
    // Comes before the charge, so a player who already owns everything loses no coins.
    if (!PrepareDraw())
        return;
    if (!game->AddCoin(-_price, true))
        return;
    Spin();
    Track(&EventTracking::OnBtnExploreCoin);
}

void ExplorePopup::UnlockWithAds() {
    if (_isSpinning)
        return;
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    // Tested before the ad starts, so nobody watches one for a draw that cannot take place.
    if (!PrepareDraw()) {
        PlayBtnClick();
        return;
    }
    game->ShowRewardAds(
        [self = SelfRef<ExplorePopup>()] {
            if (ExplorePopup* popup = self.get()) {
                popup->Spin();
                Track(&EventTracking::OnBtnExploreAds);
            }
        },
        nullptr, kPlacement);
    PlayBtnClick();
}

void ExplorePopup::Spin() {
    if (_isSpinning)
        return;
    // Forgets the card of the last draw; otherwise NextItem would turn that card, now won, face
    // down again.
    _currentItem = {};
    if (!PrepareDraw())
        return;
    // Turns up the cards owned by now, including the last win, which still wears its selection
    // colours from SetNew.
    UpdateDisplay();
    _isSpinning = true;
    Show(_shineFX, false);
    // Input is shut off for the length of the draw. SpinTheWheel must turn it on again, together
    // with clearing _isSpinning, or the popup would stay dead.
    if (ui::CanvasGroup* group = canvas.get()) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    spin_ = StartCoroutine(SpinTheWheel(SelfRef<ExplorePopup>()));
}

void ExplorePopup::NextItem() {
    if (ExploreElementItem* previous = _currentItem.get())
        previous->SetLock();
    const int count = static_cast<int>(_listItemNotOwned.size());
    _currentIndex = count > 0 ? (_currentIndex + 1) % count : 0;
    GameController* board = controller.get();
    int pick = 0;
    // The board's randomRange, when set, supplies the number and is called with an upper end of
    // count, while the standard distribution includes its upper end and so gets count - 1. The
    // clamp keeps an outside function from indexing past the list. With one card left no number is
    // drawn.
    if (count > 1)
        pick = board && board->randomRange ? board->randomRange(0, count)
                                           : std::uniform_int_distribution<int>(0, count - 1)(random_);
    _currentItem = count > 0 ? _listItemNotOwned[std::clamp(pick, 0, count - 1)] : Ref<ExploreElementItem>{};
    if (ExploreElementItem* item = _currentItem.get())
        item->SetSellecting();
}

Co<> ExplorePopup::SpinTheWheel(Ref<ExplorePopup> self) {
    if (ExplorePopup* popup = self.get())
        popup->NextItem();
    // Gives the picked card one frame in its selection colours before it is revealed.
    co_await EndOfFrame{};
    // The popup may have been destroyed during the wait, so the pointer is fetched anew rather
    // than carried across it.
    ExplorePopup* popup = self.get();
    if (!popup)
        co_return;
    if (ExploreElementItem* item = popup->_currentItem.get()) {
        item->SetNew();
        if (GameObject* shine = popup->_shineFX.get()) {
            // The glow is one shared object, moved to the winning card before it is switched on so
            // that it does not flash at its old place.
            ui::RectOf(*shine).SetPosition(ui::RectOf(item->gameObject()).position());
            shine->SetActive(true);
        }
        const IndexTable* index = MainIndex();
        std::optional<ElementData> data = index ? index->Get(item->Key()) : std::nullopt;
        // With a board the element goes through the same call as a merge result; without one it is
        // only added to the save. An element missing from the index is not handed out by either
        // branch.
        if (GameController* board = popup->controller.get(); board && data)
            board->OnMergeNewElement(nullptr, item->Key(), data->name, data->emoji, true);
        else if (GameManager* game = GameManager::Instance(); game && data)
            game->AddElement(item->Key());
    }
    // The unlocking stands outside the item check, so the popup becomes usable again even if the
    // picked card has gone.
    popup->_isSpinning = false;
    if (ui::CanvasGroup* group = popup->canvas.get()) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    if (SoundFXManager* sound = SoundFXManager::Instance()) {
        sound->PlaySpin_2();
        sound->Vibrate(VibrateMode::Light);
    }
}

// --- the paged theme shop ----------------------------------------------------------------------------

void ShopExploreItem::Init() {
    if (ThemePictureView* picture = _picture.get())
        picture->Show(data);
    const std::string count = std::to_string(data.elemCountToUnlock);
    // The text keeps the colour it already has; white is used only where no text is linked and so
    // is not seen.
    _requireText.Show(explore_shop::kRequireKey + count, "Own " + count + " elements to unlock",
                      _requireText.text ? _requireText.text->color() : ui::Color::White());
    if (ui::Text* price = _priceText.get())
        price->SetText(std::to_string(data.price));
    // The lambda captures this only for use during Init. The click handlers it creates hold a Ref
    // and the method to call, so a click after the page is gone does nothing.
    auto bind = [this](const Ref<ui::Button>& button, void (ShopExploreItem::*act)(), Subscription& into) {
        if (ui::Button* b = button.get())
            into = b->onClick.Subscribe([self = SelfRef<ShopExploreItem>(), act] {
                if (ShopExploreItem* page = self.get())
                    (page->*act)();
            });
    };
    bind(_coinBtn, &ShopExploreItem::OnBuyWithCoin, coin_);
    bind(_adsBtn, &ShopExploreItem::OnBuyWithAd, ad_);
    bind(_playBtn, &ShopExploreItem::OnPlay, play_);
}

void ShopExploreItem::Show(bool play, bool coin, bool ad, bool require, bool grey) {
    ShowOf(_playBtn, play);
    ShowOf(_coinBtn, coin);
    ShowOf(_adsBtn, ad);
    // The qualifier is needed because the member Show hides the free function of the same name.
    el::Show(_unlockRequire, require);
    if (ThemePictureView* picture = _picture.get())
        picture->SetMaterial(grey ? _grayScaleMat : nullptr);
}

void ShopExploreItem::SetCanPlay() {
    Show(true, false, false, false, false);
}

void ShopExploreItem::SetUnlocked() {
    // Here "unlocked" means open for sale, not owned: the picture stays grey, coins are offered,
    // and the ad button appears only if the theme's buyWithAd allows it.
    Show(false, true, data.buyWithAd, false, true);
}

void ShopExploreItem::SetLock() {
    Show(false, false, false, true, true);
}

void ShopExploreItem::OnBuyWithCoin() {
    // Guards against paying twice when the page still shows its buy buttons although the theme has
    // been added elsewhere.
    if (OwnsTheme(data.themeID))
        return;  // bought already: the page catches up, nothing is charged
    if (!PayAndAdd(data)) {
        Warn(_warning);
        return;
    }
    Track(&EventTracking::OnBtnExploreNewCoin, data.themeID);
}

void ShopExploreItem::OnBuyWithAd() {
    GameManager* game = GameManager::Instance();
    if (!game || OwnsTheme(data.themeID))
        return;
    // Only the id is captured, so the reward does not depend on the page still existing when the
    // ad ends. Repainting is left to ShopExplore, which listens to GameManager::OnExploreChange.
    const std::string id = data.themeID;
    game->ShowRewardAds(
        [id] {
            if (GameManager* manager = GameManager::Instance())
                manager->AddExploreTheme(id);
            Track(&EventTracking::OnBtnExploreNewAds, id);
        },
        nullptr, explore_shop::kBuyPlacement);
}

void ShopExploreItem::OnPlay() {
    PlayTheme(data.themeID);
}

void ShopExplore::Start() {
    Initialize();
    // The title and colour are set for the opening page here, since the scroll's page listener is
    // added only in OpenPopup.
    if (ZkScrollSnapBehaviour* scroll = _scroll.get())
        OnScrollToPage(scroll->startingPage);
    exploreChange_ = GameManager::OnExploreChange.Subscribe([self = SelfRef<ShopExplore>()] {
        if (ShopExplore* shop = self.get())
            shop->UpdateShop();
    });
}

void ShopExplore::Initialize() {
    for (const Ref<ShopExploreItem>& ref : _shopItems)
        if (ShopExploreItem* page = ref.get())
            page->Init();
    UpdateShop();
}

void ShopExplore::UpdateShop() {
    GameManager* game = GameManager::Instance();
    // The threshold is measured in main-game elements, not in themes or in elements found inside a
    // theme.
    const int m = game ? static_cast<int>(game->userData.unlockedElements.size()) : 0;
    for (const Ref<ShopExploreItem>& ref : _shopItems) {
        ShopExploreItem* page = ref.get();
        if (!page)
            continue;
        // Ownership is tested first, so an owned theme stays playable even if the element count is
        // below its threshold. Otherwise a theme asking for 50 is locked at 49 and on sale from
        // 50.
        if (OwnsTheme(page->data.themeID))
            page->SetCanPlay();
        else if (m < page->data.elemCountToUnlock)
            page->SetLock();
        else
            page->SetUnlocked();
    }
}

void ShopExplore::OnScrollToPage(int page) {
    // Stored before the range check, so the current page follows the scroll even where no theme
    // page exists; the title is hidden there.
    _currentTabState = page;
    ui::Text* title = _titleText.text.get();
    if (page < 0 || page >= static_cast<int>(_shopItems.size()) || !_shopItems[page].get()) {
        if (title)
            title->gameObject().SetActive(false);
        return;
    }
    const ExploreThemeData& data = _shopItems[page]->data;
    if (title)
        title->gameObject().SetActive(true);
    _titleText.Show(explore_shop::kTitleKey + data.themeName, data.themeName,
                    title ? title->color() : ui::Color::White());
    if (ui::Image* image = _themeImage.get()) {
        KillTweens(*image);
        const ui::Color colour = data.themeColor.WithAlpha(1);
        // The colour fades only while the popup can be seen. When the page is chosen before
        // opening, the colour is set directly, so the shop opens already in the right one.
        if (popup.get() && popup->gameObject().activeInHierarchy())
            DOColor(*image, colour, duration);
        else
            image->SetColor(colour);
    }
}

void ShopExplore::ChangePage(int to) {
    if (to == _currentTabState)
        return;
    // Records the page before the scroll starts to move, so a repeated request for the same page
    // returns at the check above instead of restarting the movement.
    OnScrollToPage(to);
    if (ZkScrollSnapBehaviour* scroll = _scroll.get())
        scroll->LerpToPage(to);
}

Co<> ShopExplore::NextPageLater(Ref<ShopExplore> self) {
    co_await WaitSeconds{kNextPageDelay};
    if (ShopExplore* shop = self.get())
        shop->ChangePage(shop->_currentTabState + 1);
}

void ShopExplore::SetStartPageOpen(const std::string& themeID, bool nextPage) {
    // An id that no page carries falls back to the first page.
    int page = 0;
    for (std::size_t i = 0; i < _shopItems.size(); ++i)
        if (ShopExploreItem* item = _shopItems[i].get(); item && item->data.themeID == themeID) {
            page = static_cast<int>(i);
            break;
        }
    // Both steps are needed: startingPage is the value Start reads later, while OnScrollToPage
    // brings the title and colour up to date now.
    if (ZkScrollSnapBehaviour* scroll = _scroll.get())
        scroll->startingPage = page;
    OnScrollToPage(page);
    if (nextPage) {
        // Replaces a step that is still waiting; two pending ones would move the shop two pages on
        // instead of one.
        if (nextPage_)
            StopCoroutine(nextPage_);
        nextPage_ = StartCoroutine(NextPageLater(SelfRef<ShopExplore>()));
    }
}

void ShopExplore::OpenPopup() {
    PopupBase::OpenPopup();
    // The flag keeps a second opening without a closing from adding the listener twice, which
    // would run the page change twice for each scroll.
    if (ZkScrollSnapBehaviour* scroll = _scroll.get(); scroll && !listening_) {
        pageListener_ = scroll->onScrollToPage.AddListener([self = SelfRef<ShopExplore>()](int page) {
            if (ShopExplore* shop = self.get())
                shop->OnScrollToPage(page);
        });
        listening_ = true;
    }
    UpdateShop();
}

void ShopExplore::ClosePopup() {
    PopupBase::ClosePopup();
    if (ZkScrollSnapBehaviour* scroll = _scroll.get(); scroll && listening_)
        scroll->onScrollToPage.RemoveListener(pageListener_);
    // Cleared even when the scroll has gone, so the next opening can attach the listener afresh.
    listening_ = false;
}

void ShopExplore::OnBtnXClick() {
    ClosePopup();
    if (GameManager* game = GameManager::Instance())
        game->ShowInterAds("");
}

}  // namespace el
