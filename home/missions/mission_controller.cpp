/*
 * Runs a mission through waiting, offered and in progress, with _isOffered and _isInProgress
 * marking where it stands. CheckMission counts new elements while idle and starts OfferMission,
 * which waits, searches the board and fills the offer popup. Accepting starts the countdown that
 * Update drives through Tick, while skipping puts everything back to waiting. Success, failure and
 * skipping share OnFinishMission, which keeps _missionKey and _missionElemData because the result
 * popups are filled from them afterwards.
 */
#include "home/missions/mission_controller.h"

#include "home/home_common.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shell/helpers/game_tool_text.h"
#include "shell/remote/remote_config_control.h"

namespace el {

void MissionController::SetUp(GameController& controller) {
    _controller = controller.SelfRef<GameController>();
}

void MissionController::Start() {
    _isOffered = false;
    // The counter starts full, so the first offer depends on the element count alone.
    _cooldownCounter = _cooldown;
    // Closing a result popup restarts both conditions, so the cool-down runs from that moment and
    // not from the end of the mission.
    auto reset = [this] {
        _mergeCounter = 0;
        _cooldownCounter = 0;
    };
    if (PopupMissionFail* fail = _popupMissionFail.get())
        failClosed_ = fail->OnClosePopup.Subscribe(reset);
    if (PopupMissionComplete* complete = _popupMissionComplete.get())
        completeClosed_ = complete->OnClosePopup.Subscribe(reset);
    if (PopupHint* hint = _popupHint.get())
        hint->Setup(*this);
    if (GameObject* button = _hintButton.get())
        button->SetActive(false);
    if (GameObject* bar = _missionProgress.get())
        bar->SetActive(false);
}

void MissionController::Update() {
    const double delta = time().deltaTime;
    if (!_isInProgress) {
        // The cool-down comes before the popup check, so unlike the countdown it also advances
        // while a popup is open.
        if (_cooldownCounter < _cooldown)
            _cooldownCounter += static_cast<float>(delta);
        return;
    }
    // Only time without a popup counts, so the countdown stops and resumes where it was.
    if (home::PopupShowing())
        return;
    sinceTick_ += delta;
    // The small tolerance lets frame times that add up to just under 1.0 still count as a second.
    // A frame of 2.5 seconds gives two steps and leaves 0.5; _isInProgress is tested again because
    // Tick can end the mission.
    while (_isInProgress && sinceTick_ >= 1.0 - 1e-9) {
        sinceTick_ -= 1.0;
        Tick();
    }
}

void MissionController::CheckMission(std::string_view key) {
    if (!_isInProgress) {
        ++_mergeCounter;
        // A refused offer leaves the counter as it is, so once it has reached _countCondition each
        // further new element tries again.
        if (_mergeCounter >= _countCondition && !home::AdsBreakInProgress())
            StartCoroutine(OfferMission());
        return;
    }
    if (key == _missionKey) {
        OnFinishMission();
        OnMissionComplete();
    }
}

Co<> MissionController::OfferMission() {
    if (_isInProgress || _cooldownCounter < _cooldown || _isOffered)
        co_return;
    // Set before the wait, so another new element during the delay or the search cannot start a
    // second offer.
    _isOffered = true;
    co_await WaitSeconds{kSearchDelay};
    GameController* board = _controller.get();
    GameController::CoupleMergeResult found;
    if (board) {
        Co<GameController::CoupleMergeResult> search = board->GetRandomNotOwnedElement();
        found = co_await search;
    }
    std::optional<ElementData> data = found.success ? home::IndexEntry(found.resultElement) : std::nullopt;
    PopupMission* offer = _popupOfferMission.get();
    if (!data || !offer) {
        // Nothing to offer now: the next new element tries again.
        Log::Info("No mission element found");
        _isOffered = false;
        co_return;
    }
    _missionMergeData = found;
    _missionKey = found.resultElement;
    _missionElemData = *data;
    if (ui::Button* accept = offer->acceptBtn.get())
        accept_ = accept->onClick.Subscribe([this] { OnAcceptChallenge(); });
    if (ui::Button* skip = offer->skipBtn.get())
        skip_ = skip->onClick.Subscribe([this] { OnSkipChallenge(); });
    if (GameObject* button = _hintButton.get())
        button->SetActive(home::RemoteSwitch(EnumRemoteVarible::shop_IAP_on, true));
    if (UIElement* tile = _progressElem.get())
        tile->Create(_missionKey, data->name, data->emoji);
    offer->Offer(_missionKey, data->name, data->emoji, _reward, _missionTime);
    // The flag reads true until an offer has been shown; that first offer hides its skip button.
    const bool first = home::LoadFlag(kFirstMissionKey, true);
    if (first)
        home::SaveFlag(kFirstMissionKey, false);
    if (ui::Button* skip = offer->skipBtn.get())
        skip->gameObject().SetActive(!first);
}

void MissionController::OnAcceptChallenge() {
    _isInProgress = true;
    _timeCounter = _missionTime;
    sinceTick_ = 0;
    // The immediate step shows 119 of 120 seconds at once. Zero is reached after 119 seconds and
    // the next step fails the mission, so the player gets the full 120.
    Tick();
    if (GameObject* bar = _missionProgress.get())
        bar->SetActive(true);
    CloseOfferMission();
    home::PlayBtnClick();
}

void MissionController::CloseOfferMission() {
    if (PopupMission* offer = _popupOfferMission.get())
        offer->ClosePopup();
    accept_.Disconnect();
    skip_.Disconnect();
    _isOffered = false;
}

void MissionController::OnSkipChallenge() {
    home::InterstitialUnlessAdsBreak();
    CloseOfferMission();
    _mergeCounter = 0;
    _cooldownCounter = 0;
    home::PlayBtnClick();
    OnFinishMission();
}

void MissionController::ResetCooldown() {
    // Zero means the whole cool-down is still ahead, not that it is over.
    _mergeCounter = 0;
    _cooldownCounter = 0;
}

// One step of the countdown: the time left is shown, and the mission fails a step after "00:00".
void MissionController::Tick() {
    if (_timeCounter <= 0) {
        OnFinishMission();
        OnMissionFailed();
        return;
    }
    --_timeCounter;
    if (ui::Text* text = _countText.get())
        text->SetText(GameTool::SecondsToMinute(_timeCounter));
}

void MissionController::OnFinishMission() {
    _missionMergeData = {};
    _isInProgress = false;
    sinceTick_ = 0;
    if (GameObject* bar = _missionProgress.get())
        bar->SetActive(false);
    if (GameObject* button = _hintButton.get())
        button->SetActive(false);
    if (PopupHint* hint = _popupHint.get())
        hint->OnMissionFinish();
}

void MissionController::OnMissionComplete() {
    if (PopupMissionComplete* complete = _popupMissionComplete.get()) {
        if (UIElement* tile = complete->_missionElement.get())
            tile->Create(_missionKey, _missionElemData.name, _missionElemData.emoji);
        complete->OnChallengeComplete(_reward);
    }
    // Only the element count restarts here; the cool-down follows when the popup closes.
    _mergeCounter = 0;
}

void MissionController::OnMissionFailed() {
    if (PopupMissionFail* fail = _popupMissionFail.get())
        fail->Offer(_missionKey, _missionElemData.name, _missionElemData.emoji, _reward, _missionTime);
}

}  // namespace el
