#pragma once
// The home screen's explore pages: the theme shop with its buy popup and milestone bar, the element
// card draw, and the paged theme shop. Which one the Explore tab opens is remote configuration's
// choice (the tab bar's). The cards and pages are built by the scene's builder: each page holds a
// factory for its cards in place of a template to copy.
//
// A theme owned already is never sold again, whichever page bought it: both buy paths look at the
// record first, and every page refreshes when it opens and whenever a theme is added anywhere.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "explore/theme_data.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "shell/popups/popup_base.h"
#include "shell/widgets/ui_element.h"

namespace el {

class ExploreProgressCounter;
class ThemePictureView;
class GameController;
class LocalizationText;
class ZkScrollSnapBehaviour;
namespace ui {
class Animator;
class Button;
class Slider;
class Text;
}  // namespace ui

namespace explore_shop {
inline constexpr const char* kTitleKey = "Popup.ShopExplore.Title.";
inline constexpr const char* kDescriptionKey = "Popup.ShopExplore.Description.";
inline constexpr const char* kRequireKey = "Popup.ShopExplore.UnlockReqire.";
inline constexpr const char* kWarning = "warning";
inline constexpr const char* kBuyPlacement = "BuyExploreTheme";
}  // namespace explore_shop

// A text that shows a keyed UI text (or `fallback` without a library), in a colour.
struct KeyedText {
    Ref<ui::Text> text;
    Ref<LocalizationText> key;
    void Show(const std::string& keyName, const std::string& fallback, ui::Color color) const;
};

// --- the theme shop ----------------------------------------------------------------------------------

class ShopExploreItemNew : public Component {
public:
    Event<const ExploreThemeData&> OnBuyTheme;

    // --- scene data
    Ref<ui::Image> _frame;
    Ref<ui::Image> _thumnail;
    Ref<ui::Text> _thumbnailIcon;
    Ref<ThemePictureView> _picture;
    KeyedText _titleText;
    KeyedText _descriptionText;
    Ref<ExploreProgressCounter> _progress;
    Ref<ui::Button> _playButton;
    Ref<ui::Button> _lockButton;

    void Init(const ExploreThemeData& data);
    void SetLock();
    void SetUnlock();
    // The owned count of the theme's save entry over the catalogue's total.
    void UpdateProgress();
    void Play();
    void Unlock();
    const std::string& GetID() const { return _data.themeID; }
    const ExploreThemeData& data() const { return _data; }

private:
    ExploreThemeData _data;
};

class PopupBuyExploreTheme : public PopupBase {
public:
    Event<> OnPurchaseSuccess;

    // --- scene data
    Ref<ui::Image> _thumnail;
    Ref<ui::Text> _thumbnailIcon;
    Ref<ThemePictureView> _picture;
    Ref<ui::Image> _closeIcon;
    Ref<ui::Image> _frame;
    Ref<ui::Text> _priceText;
    KeyedText _titleText;
    KeyedText _descriptionText;
    Ref<ui::Animator> _coinAlert;

    void OrderTheme(const ExploreThemeData& data);
    void BuyWithCoin();
    void BuyWithAds();
    const ExploreThemeData& currentData() const { return _currentData; }

private:
    void OnBuyThemeSuccess();
    // True (and the popup closes) when the theme is owned already: nothing is charged.
    bool AlreadyOwned();
    ExploreThemeData _currentData;
};

class ExploreUnlockRewardItem : public Component {
public:
    enum class State { Lock = 0, Claimable = 1, Claimed = 2 };

    Event<ExploreUnlockRewardItem&> OnClaimReward;

    // --- scene data
    int totalCount = 0;
    Ref<ui::Image> rewardIcon;
    Ref<ui::Animator> _animator;
    Ref<GameObject> _tickIcon;
    Ref<GameObject> _shineImage;

    void SetLock();
    void SetClaimable();
    void SetClaimed();
    void OnClaim();
    State state() const { return _currentState; }

private:
    void Still();
    State _currentState = State::Lock;
};

class ExploreUnlockReward : public Component {
public:
    static constexpr const char* kClaimedKey = "ExploreUnlockClaimed_";

    // --- scene data
    int _themeCount = 0;  // the catalogue's length
    Ref<ui::Slider> _progressSlider;
    Ref<ui::Text> _totalCountText;
    float _duration = 0.5f;
    std::vector<Ref<ExploreUnlockRewardItem>> _items;
    Ref<GameController> _controller;
    // The reward notice (the home screen's reward popup): picture and text.
    std::function<void(const ui::Sprite&, std::string)> notify;

    void UpdateTotal();
    void UpdateStatus();
    float CaculateFillValue() const;
    // The fill of `owned` themes on a catalogue of `themes`: four equal quarters ending at 1, 3, 7
    // and the catalogue's length, always within [0, 1].
    static float FillValue(int owned, int themes);
    bool CanClaimItem(int total) const;
    void OnClaimItem(ExploreUnlockRewardItem& item);

protected:
    void Start() override;

private:
    static int Owned();
    std::vector<Subscription> claims_;
};

class ShopExploreNew : public PopupBase {
public:
    // --- scene data
    ListExploreThemeData _themesData;
    Ref<ui::RectTransform> _contentHolder;
    // Builds one card under the holder.
    std::function<ShopExploreItemNew&(GameObject& holder, std::size_t index)> makeCard;
    Ref<PopupBuyExploreTheme> _popupBuy;
    Ref<ExploreUnlockReward> _unlockReward;

    void Init();
    void UpdateStatus();
    void BuyExploreTheme(const ExploreThemeData& data);
    void OpenPopup() override;
    void OnBtnXClick();
    const std::vector<Ref<ShopExploreItemNew>>& items() const { return _listItems; }

protected:
    void Start() override;

private:
    std::vector<Ref<ShopExploreItemNew>> _listItems;
    std::vector<Subscription> cardListeners_;
    Subscription purchase_, exploreChange_;
    bool built_ = false;
};

// --- the element card draw ---------------------------------------------------------------------------

class ExploreElementItem : public UIElement {
public:
    // --- scene data
    Ref<ui::Image> _lockFrame;
    Ref<GameObject> _frontCard;
    ui::Color _frameUnlockedColor{0.5f, 0.5f, 0.5f, 1};
    ui::Color _borderSellectColor{0, 1, 0, 1};
    ui::Color _frameSellectColor{0, 1, 0, 1};

    void SetLock();
    void SetSellecting();
    void SetUnlocked();
    void SetNew();

private:
    void Paint(bool back, ui::Color backTint, ui::Color frameColor, ui::Color borderColor);
};

class ExplorePopup : public PopupBase {
public:
    static constexpr const char* kProgressKey = "ExploreProgress";
    static constexpr const char* kPlacement = "ExploreUnlock";
    static constexpr const char* kNothingToDraw = "Every element is owned: nothing left to draw.";

    // --- scene data
    Ref<GameController> controller;
    int _maxItem = 24;
    int _price = 1000;
    int _countToReset = 0;
    Ref<ui::Text> _priceText;
    Ref<ui::Animator> _warningAnim;
    Ref<ui::RectTransform> _contentHolder;
    std::function<ExploreElementItem&(GameObject& holder, std::size_t index)> makeItem;
    Ref<GameObject> _shineFX;

    void OpenPopup() override;
    void OnClickX();
    void UnlockWithMoney();
    void UnlockWithAds();
    void Init();
    void UpdateDisplay();

    // --- reading
    bool isSpinning() const { return _isSpinning; }
    const std::vector<std::string>& keys() const { return _listKey; }
    const std::vector<Ref<ExploreElementItem>>& items() const { return _listItem; }
    ExploreElementItem* currentItem() const { return _currentItem.get(); }

protected:
    void Start() override;

private:
    // Makes sure a face-down card is there to draw (a new list when none is left); false when even a
    // new list has nothing the player lacks.
    bool PrepareDraw();
    void Spin();
    void UpdateListNotOwned();
    void RequestNewList();
    void NextItem();
    static Co<> SpinTheWheel(Ref<ExplorePopup> self);
    std::vector<std::string> DrawKeys(int count) const;
    void Save() const;
    void ShowKey(ExploreElementItem& item, const std::string& key) const;

    bool _isSpinning = false;
    bool _initialized = false;
    std::vector<Ref<ExploreElementItem>> _listItem;
    std::vector<Ref<ExploreElementItem>> _listItemNotOwned;
    std::vector<std::string> _listKey;
    Ref<ExploreElementItem> _currentItem;
    int _currentIndex = 0;
    Coroutine spin_;
    std::mt19937 random_{std::random_device{}()};
};

// --- the paged theme shop ----------------------------------------------------------------------------

class ShopExploreItem : public Component {
public:
    // --- scene data
    ExploreThemeData data;
    Ref<ui::Image> _thumbnail;
    Ref<ui::Text> _thumbnailIcon;
    Ref<ThemePictureView> _picture;
    Ref<ui::Button> _playBtn, _coinBtn, _adsBtn;
    std::shared_ptr<ui::Material> _grayScaleMat;
    Ref<GameObject> _unlockRequire;
    Ref<ui::Text> _priceText;
    KeyedText _requireText;
    Ref<ui::Animator> _warning;

    void Init();
    void SetCanPlay();
    void SetUnlocked();
    void SetLock();
    void OnBuyWithCoin();
    void OnBuyWithAd();
    void OnPlay();

private:
    void Show(bool play, bool coin, bool ad, bool require, bool grey);
    Subscription play_, coin_, ad_;
};

class ShopExplore : public PopupBase {
public:
    static constexpr double kNextPageDelay = 1.0;

    // --- scene data
    std::vector<Ref<ShopExploreItem>> _shopItems;
    KeyedText _titleText;
    Ref<ZkScrollSnapBehaviour> _scroll;
    Ref<ui::Image> _themeImage;

    void Initialize();
    void UpdateShop();
    void OnScrollToPage(int page);
    void SetStartPageOpen(const std::string& themeID, bool nextPage);
    void ChangePage(int to);
    void OpenPopup() override;
    void ClosePopup() override;
    void OnBtnXClick();
    int currentPage() const { return _currentTabState; }

protected:
    void Start() override;

private:
    static Co<> NextPageLater(Ref<ShopExplore> self);
    int _currentTabState = 0;
    bool listening_ = false;
    std::uint64_t pageListener_ = 0;
    Subscription exploreChange_;
    Coroutine nextPage_;
};

}  // namespace el
