#pragma once
// The offers that follow the player's merges and the calendar on the main board:
//  - GetElementPopup, the gameplay hint: for a rewarded ad, an element the player can make next with
//    its recipe, to take onto the board; its alert bubble points at the button after an idle
//    stretch or a run of merges that made nothing new.
//  - PopupGet5Element: after a run of fruitless merges, five new elements (free the first time).
//  - PopupDay2Element: on the calendar day after the first start, one new element for an ad.
#include <chrono>
#include <functional>
#include <string>

#include "crafting/board/board_offers.h"
#include "crafting/board/game_controller.h"
#include "home/recipe_row.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas_group.h"
#include "shell/popups/popup_base.h"
#include "shell/widgets/ui_element.h"

namespace el {

class SaveStore;

// The hint searches before it asks for the ad: the ad is offered only for an element that exists,
// and a claim takes only the element this popup shows, while the player still lacks it.
class GetElementPopup : public PopupBase, public IGetElementPopup {
public:
    static constexpr int kAlertFailCount = 5;

    // --- tunables and scene data
    float _alertThreshold = 15;
    float _interactiveThreshold = 10;
    Ref<RecipeRow> _recipeItem;
    Ref<UIElement> _newElement;
    Ref<ui::CanvasGroup> _notiGroup;     // the alert bubble
    Ref<ui::RectTransform> _hintButton;  // shakes when there is nothing to hint

    void SetUp(GameController& controller) override;
    void ResetAlertFailCount() override { _failCount = 0; }
    void OnCreateNewFail() override;
    // The hint button.
    void OpenPopup() override;
    void OnClaim();
    void EnableThreshold() { _canAlert = true; }

    bool Searching() const { return searching_; }
    bool AlertShowing() const { return alertRunning_; }
    int FailCount() const { return _failCount; }
    const GameController::CoupleMergeResult& Offered() const { return _recipeResult; }

protected:
    void Start() override;
    void Update() override;

private:
    Co<> LoadingData();
    void ShowAlert();
    Co<> AlertCoro();
    void NothingToHint();

    Ref<GameController> _controller;
    GameController::CoupleMergeResult _recipeResult;
    int _failCount = 0;
    bool _canAlert = true;
    float _timeCounter = 0;
    bool alertRunning_ = false;
    bool searching_ = false;
};

class PopupGet5Element : public PopupBase, public IPopupGet5Element {
public:
    static constexpr double kOpenDelay = 0.75;
    static constexpr double kRateDelay = 5.0;
    static constexpr const char* kFirstKey = "First5Element";

    // --- tunables and scene data
    int _newElemCount = 5;
    int _minElementCount = 50;
    int _mergeFailTarget = 5;
    float _coolDown = 30;
    Ref<GameObject> _btnClaimFree;
    Ref<GameObject> _btnClaimAds;
    Ref<GameObject> _btnSkip;

    void SetUp(GameController& controller) override;
    void Call() override;
    bool IsOffered() const override { return _isOffered; }
    void OpenPopup() override;
    void ClosePopup() override;
    void OnClaim();
    void OnClaimFree();
    void OnSkip();
    void CallRate();
    void ResetCount() { _mergeFailCount = 0; }

    int MergeFailCount() const { return _mergeFailCount; }

protected:
    void Start() override;
    void Update() override;

private:
    Co<> DelayOpen();

    Ref<GameController> _controller;
    float _timeCounter = 30;
    int _mergeFailCount = 0;
    bool _isOffered = false;
};

// The first start is kept as a local calendar date ("2026-12-31"), so the day after is the next
// date, across a year's end too.
class PopupDay2Element : public PopupBase, public IPopupDay2Element {
public:
    static constexpr const char* kFirstLoginKey = "FirstLogin";
    static constexpr const char* kClaimKey = "ClaimDay2";
    static constexpr int kDraws = 8;
    using Clock = std::function<std::chrono::year_month_day()>;

    // --- scene data
    Ref<UIElement> _element;
    Clock today;  // the local date; tests set their own

    // Runs the day check as soon as the board is handed over.
    void SetUp(GameController& controller) override;
    static bool CanClaimDay2(SaveStore& store, std::chrono::year_month_day today);
    bool CanClaimDay2() const;
    void OpenPopup() override;
    void OnClaim();
    void OnSkip();

    const std::string& CurrentKey() const { return _currentKey; }
    static std::string DateText(std::chrono::year_month_day date);
    static std::optional<std::chrono::year_month_day> ParseDate(const std::string& text);
    static std::chrono::year_month_day LocalToday();

private:
    std::chrono::year_month_day Today() const { return today ? today() : LocalToday(); }
    void CheckDay();

    Ref<GameController> _controller;
    std::string _currentKey;
};

}  // namespace el
