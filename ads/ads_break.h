#pragma once
// The ads break: a play-time counter runs while the player plays without popups; when it reaches
// the remote capping and an interstitial could follow, a break starts. Version 2 counts five
// seconds down on a clock, then opens a popup whose strip of rewards spins and lands on one drawn
// by weight (taken with the skip button, which also asks for an interstitial, or doubled by a
// rewarded ad). Version 1 opens a popup, fills a border for two seconds, asks for an interstitial
// and pays 100 coins when it closes. AdsBreakManager holds the version in force.
//
// Clock: the counter, the countdown, the spin and "EndProgress" run on the frames' scaled time, so a
// full-screen ad (which holds the game's frames) stops them.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/popups/popup_base.h"
#include "shell/state/singleton.h"

namespace el {

class EventTracking;

class GameController;

struct AdsBreakRewardData {
    enum class RewardType { Element = 0, Coin = 1, Ticket = 2 };
    RewardType rewardType = RewardType::Coin;
    int amount = 0;
    float rate = 1;    // the row's weight in the draw
    std::string icon;  // the picture: an emoji
};

struct AllAdsBreakRewardData {
    std::vector<AdsBreakRewardData> allData;

    // The row of a draw r in [0, total of the rates]: the first row with cum <= r < cum + rate;
    // 0 when none matches (r at the total, or no rows).
    int IndexFor(double r) const;
    double TotalRate() const;
    int GetRandomItemIndex(std::mt19937& random) const;
    const AdsBreakRewardData* GetData(int index) const;
    int GetCount() const { return static_cast<int>(allData.size()); }
};

// The countdown clock of version 2: "00:04" to "00:00" a second apart, then the callback.
class ClockAnimator : public Component {
public:
    Ref<ui::CanvasGroup> _canvas;         // the clock
    Ref<ui::CanvasGroup> _loadingCanvas;  // the dimmed backdrop
    Ref<ui::RectTransform> _squash;       // squashed at every second
    Ref<ui::Text> _timeText;
    Ref<ui::Image> _fillImage;
    int _duration = 5;
    float _canvasDuration = 0.25f;

    void Count(std::function<void()> onCountDone);
    void StopCounting();
    void HideClock();
    bool Counting() const { return counting_; }

private:
    Co<> CountRoutine(std::function<void()> onCountDone);
    Coroutine _countCoro;
    bool counting_ = false;
};

// Drops elements the player does not own onto the main board.
class ElementReward : public Singleton<ElementReward> {
public:
    Ref<GameController> _controller;
    void SpawnElements(int count);
};

class AdsBreakBase : public PopupBase {
public:
    bool isInProgress = false;
    bool isAdBreakOn = false;
    float playTimeCounter = 0;
    float adsBreakCapping = 30;

    virtual bool CheckAdsBreakOn() { return true; }
    void ResetCapping() { playTimeCounter = 0; }
    void EndProgress() { isInProgress = false; }
    void HandleTimeCall();
    bool CanShowPopup() const;
    bool IsInProgress() const { return isInProgress; }
    bool IsEnoughCapping() const { return playTimeCounter >= adsBreakCapping; }

protected:
    virtual void Init();
    virtual void GetRemoteCapping();
    virtual void OnChangeScene();
    virtual void Call() = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Analytics through the app's one sink.
    static void Track(const std::function<void(EventTracking&)>& report);
    static bool IsHomeScreen();
    void ScheduleEndProgress();

    static constexpr double kEndProgressDelay = 5;
    static constexpr float kGameplayHold = 10;

private:
    Subscription sceneChanged_;
};

// Version 2: the countdown, then the spinning strip of rewards.
class PopupAdsBreak : public AdsBreakBase {
public:
    static constexpr float kCellSize = 277;

    float _speed = 4000;
    float time = 0.5f;
    AllAdsBreakRewardData _allData;       // on the home screen
    AllAdsBreakRewardData _backfillData;  // elsewhere
    Ref<ui::RectTransform> _scroller;     // the strip's viewport; its cells are children
    std::vector<Ref<ui::RectTransform>> _cells;
    Ref<ClockAnimator> _clock;
    Ref<ui::Button> _buttonReward;
    Ref<ui::Button> _textSkip;
    Ref<GameObject> _confenttiFX;

    // The draw; tests replace it (r from 0 to the total, both ends included).
    std::function<double(double total)> draw;
    std::mt19937 random{std::random_device{}()};

    bool CheckAdsBreakOn() override;
    void OpenPopup() override;
    void ClosePopup() override;

    void Spin();
    void OnScrollDone();
    void ClaimNormalReward();
    void ClaimDoubleReward();
    void GetReward(AdsBreakRewardData::RewardType type, int amount);
    void GetBigger();
    void Skip();
    float CaculateDistance(int spins);

    bool IsScrolling() const { return _isScrolling; }
    bool IsScrollDone() const { return _isScrollDone; }
    int DrawnIndex() const { return _randomIndex; }
    float ScrollPosition() const { return position_; }
    const AllAdsBreakRewardData& CurrentData() const { return _currentData; }

protected:
    void Init() override;
    void OnChangeScene() override;
    void Call() override;
    void Update() override;

private:
    Co<> SpinCoro();
    Co<> ShowButton();
    void LayOutCells();
    float ViewWidth() const;
    float CentredPosition(int copy) const;

    bool _isScrolling = false;
    int _randomIndex = 0;
    bool _isScrollDone = true;
    AllAdsBreakRewardData _currentData;
    float position_ = 0;
};

// Version 1: a border fills, an interstitial is asked for, closing pays 100 coins.
class PopupAdsBreak_old : public AdsBreakBase {
public:
    int rewardMoney = 100;
    Ref<ui::Text> rewardText;
    Ref<ui::Button> claimButton;
    Ref<ui::Image> claimBorder;
    Ref<ui::RectTransform> claimText;

    bool CheckAdsBreakOn() override;
    void OpenPopup() override;
    void ClosePopup() override;
    void OnClaim();
    int ClaimCount() const { return _claimCount; }

protected:
    void Start() override;
    void Call() override;

private:
    Co<> OpenRoutine();
    int _claimCount = 0;
    bool paidThisBreak_ = true;
    Subscription claim_;
};

class AdsBreakManager : public Singleton<AdsBreakManager> {
public:
    std::vector<Ref<AdsBreakBase>> _popupsAdsBreak;  // in order of preference

    void ResetCapping();
    bool IsAdsBreakOpening() const;
    bool IsInProgress() const;
    AdsBreakBase* Current() const { return _currentAdsBreak.get(); }

protected:
    void Start() override;

private:
    Ref<AdsBreakBase> _currentAdsBreak;
};

}  // namespace el
