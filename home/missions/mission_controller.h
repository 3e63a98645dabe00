#pragma once
// Timed missions on the main board: after a number of new elements (with the cool-down over) the
// game picks an element the player can make from two owned ones but does not own, and offers to
// make it within a time limit for coins. The countdown counts only time without a popup open.
//
// A search that finds nothing clears the offer, so the next new element tries again. The search,
// the countdown and every delayed step belong to this component and end with "Main".
#include <string>

#include "crafting/board/board_offers.h"
#include "crafting/board/game_controller.h"
#include "crafting/data/element_data.h"
#include "home/missions/mission_popups.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace el {

class MissionController : public Component, public IMissionController {
public:
    // --- tunables
    int _countCondition = 5;
    int _missionTime = 120;
    int _reward = 100;
    float _cooldown = 30;
    static constexpr double kSearchDelay = 1.0;

    // --- scene data
    Ref<ui::Text> _countText;
    Ref<PopupMission> _popupOfferMission;
    Ref<PopupMissionFail> _popupMissionFail;
    Ref<PopupMissionComplete> _popupMissionComplete;
    Ref<PopupHint> _popupHint;
    Ref<GameObject> _missionProgress;
    Ref<UIElement> _progressElem;
    Ref<GameObject> _hintButton;

    // --- the board's view
    void SetUp(GameController& controller) override;
    void CheckMission(std::string_view key) override;
    bool IsOffered() const override { return _isOffered; }
    // The current mission's key; the last mission's after it ended, "" before the first.
    std::string GetCurrentKey() const override { return _missionKey; }

    bool InProgress() const { return _isInProgress; }
    const GameController::CoupleMergeResult& GetMissionMergeData() const { return _missionMergeData; }
    void OnAcceptChallenge();
    void OnSkipChallenge();
    void ResetCooldown();

    // --- reading (tests, the mission bar)
    int TimeLeft() const { return _timeCounter; }
    int MergeCounter() const { return _mergeCounter; }
    float CooldownCounter() const { return _cooldownCounter; }

protected:
    void Start() override;
    void Update() override;

private:
    Co<> OfferMission();
    void CloseOfferMission();
    void Tick();
    void OnFinishMission();
    void OnMissionComplete();
    void OnMissionFailed();

    Ref<GameController> _controller;
    int _timeCounter = 0;
    int _mergeCounter = 0;
    float _cooldownCounter = 0;
    std::string _missionKey;
    bool _isInProgress = false;
    bool _isOffered = false;
    ElementData _missionElemData;
    GameController::CoupleMergeResult _missionMergeData;
    double sinceTick_ = 0;  // popup-free seconds since the last countdown step
    Subscription accept_, skip_, failClosed_, completeClosed_;
};

}  // namespace el
