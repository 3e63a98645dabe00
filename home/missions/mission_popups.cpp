/*
 * Shows the offer, result and hint popups of a mission and pays out their coins. MissionController
 * fills the offer and result popups, and their claim buttons pay through PayCoins once a rewarded
 * ad calls back. The win popup multiplies its reward by the level at which MultipleRewardBar was
 * stopped. PopupNeedHint sells the hint for an ad or a ticket and then has PopupHint build it from
 * the running mission's pair. Delayed callbacks hold a Ref and look the popup up again, since it
 * may be gone by the time they run.
 */
#include "home/missions/mission_popups.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "home/counters/balance_counters.h"
#include "home/home_common.h"
#include "home/missions/mission_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "services/analytics/event_tracking.h"
#include "shell/helpers/game_tool_text.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

// Gives the point the coins fly from: the given rect, or the popup's own object when that
// reference is empty.
ui::Vector3 WorldOf(const Ref<ui::RectTransform>& rect, const GameObject& fallback) {
    if (ui::RectTransform* r = rect.get())
        return r->position();
    return ui::RectOf(const_cast<GameObject&>(fallback)).position();
}

// Pays coins flying into the coin counter; without a counter they are paid at once and `done` runs.
void PayCoins(ui::Vector3 from, int coins, std::function<void()> done) {
    if (CoinManager* counter = CoinManager::Instance()) {
        counter->AddCoin(from, coins, std::move(done));
        return;
    }
    if (GameManager* game = GameManager::Instance())
        game->AddCoin(coins, true);
    // Callers may pass nullptr, and calling an empty std::function throws.
    if (done)
        done();
}

void StopTakingInput(PopupBase& popup) {
    if (ui::CanvasGroup* group = popup.canvas.get())
        group->interactable = false;
}

}  // namespace

// --- offer -------------------------------------------------------------------------------------------

void PopupMission::Offer(std::string key, std::string name, std::string icon, int reward, int time) {
    if (UIElement* tile = _missionElement.get())
        tile->Create(std::move(key), std::move(name), std::move(icon));
    if (ui::Text* text = _rewardText.get())
        text->SetText(std::to_string(reward));
    if (ui::Text* text = _timeText.get())
        text->SetText(GameTool::SecondsToMinute(time));
    // Opened last, so the popup appears with its texts already filled in.
    OpenPopup();
}

void ApplyNoThanksRule(const char* ownFlag) {
    // Both flags read true until they are cleared, so only the very first refusal over the two
    // result popups goes without an interstitial. For example, refusing after a failure clears the
    // fail flag, and a later refusal after a win then asks for the ad although its own flag is
    // still true.
    if (home::LoadFlag(kFirstMissionCompleteKey, true) && home::LoadFlag(kFirstMissionFailKey, true)) {
        home::SaveFlag(ownFlag, false);
        return;
    }
    home::InterstitialUnlessAdsBreak();
}

// --- failed ------------------------------------------------------------------------------------------

void PopupMissionFail::Offer(std::string key, std::string name, std::string icon, int reward, int time) {
    // Kept for OnClaim, which pays it after the ad, long after this call has returned.
    _rewardCoin = reward;
    PopupMission::Offer(std::move(key), std::move(name), std::move(icon), reward, time);
}

void PopupMissionFail::OnClaim() {
    home::PlayBtnClick();
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    Ref<PopupMissionFail> self = SelfRef<PopupMissionFail>();
    game->ShowRewardAds(
        [self] {
            PopupMissionFail* popup = self.get();
            // The popup may have been destroyed or closed while the ad was up; then nothing is
            // paid.
            if (!popup || !popup->isOpening)
                return;
            // Input stops before the payment because the popup stays open for another second while
            // the coins fly.
            StopTakingInput(*popup);
            PayCoins(WorldOf(popup->_icon, popup->gameObject()), popup->_rewardCoin, nullptr);
            popup->Invoke("ClosePopup", 1.0, [self] {
                if (PopupMissionFail* p = self.get())
                    p->ClosePopup();
            });
            if (EventTracking* tracking = EventTracking::Instance())
                tracking->OnBtnMissionLoseSkip();
        },
        nullptr, "MissionFailReward");
}

void PopupMissionFail::OnSkip() {
    ApplyNoThanksRule(kFirstMissionFailKey);
    ClosePopup();
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnBtnMissionLoseNoThanks();
    home::PlayBtnClick();
}

// --- multiplier --------------------------------------------------------------------------------------

void MultipleRewardBar::EnableAnim(bool enable) {
    _animating = enable;
    if (enable) {
        // Each start begins again at the first level. Stopping leaves _level untouched, so the
        // level reached can still be read and paid.
        elapsed_ = 0;
        SetMultipleLevel(levels.empty() ? 2 : levels.front());
    }
}

void MultipleRewardBar::SetMultipleLevel(int level) {
    _level = level;
    PlacePointer();
}

void MultipleRewardBar::Update() {
    // An empty list or a zero step would otherwise lead to a division by zero below.
    if (!_animating || levels.empty() || stepSeconds <= 0)
        return;
    elapsed_ += time().deltaTime;
    // The level follows from the total elapsed time, so a long frame skips steps instead of
    // lagging behind. With levels 2, 3, 4 and a step of 0.5 seconds, 1.7 seconds gives step 3,
    // which wraps to 0 and shows level 2.
    const auto step = static_cast<std::size_t>(elapsed_ / stepSeconds) % levels.size();
    if (levels[step] != _level)
        SetMultipleLevel(levels[step]);
}

void MultipleRewardBar::PlacePointer() {
    ui::RectTransform* marker = pointer.get();
    if (!marker || segments.empty())
        return;
    const int lowest = *std::min_element(levels.begin(), levels.end());
    // Segments are expected in rising order, one for each whole level from the lowest up. With a
    // lowest level of 2, level 4 picks index 2, the third segment; levels beyond the last segment
    // stay on the last one.
    const std::size_t at =
        static_cast<std::size_t>(std::clamp(_level - lowest, 0, static_cast<int>(segments.size()) - 1));
    if (ui::RectTransform* segment = segments[at].get()) {
        // Only x is taken from the segment, so the marker keeps its own height.
        ui::Vector2 p = marker->anchoredPosition();
        p.x = segment->anchoredPosition().x;
        marker->SetAnchoredPosition(p);
    }
}

// --- complete ----------------------------------------------------------------------------------------

void PopupMissionComplete::OnChallengeComplete(int reward) {
    _rewardCoin = reward;
    // The bar starts before the texts are set, so the multiplied amount is worked out from its
    // starting level and not from where an earlier win left it.
    if (MultipleRewardBar* bar = _rewardBar.get())
        bar->EnableAnim(true);
    if (ui::Text* text = _rewardText.get())
        text->SetText(std::to_string(reward));
    if (ui::Text* text = _multipleText.get())
        text->SetText(std::to_string(reward * (_rewardBar ? _rewardBar->GetLevel() : 1)));
    _isClaimed = false;
    Ref<PopupMissionComplete> self = SelfRef<PopupMissionComplete>();
    // The opening is delayed by kOpenDelay, while the texts and the claim state above are already
    // set for the new win.
    Invoke("OpenPopup", kOpenDelay, [self] {
        PopupMissionComplete* popup = self.get();
        if (!popup)
            return;
        popup->OpenPopup();
        if (UIParticleEmitter* confetti = popup->_confentiFX.get()) {
            confetti->gameObject().SetActive(true);
            confetti->Play();
        }
    });
}

void PopupMissionComplete::Update() {
    // Follows the moving bar while a choice is still open; once claimed, the amount shown stays
    // put. A reward of 100 at level 3 reads 300.
    if (!isOpening || _isClaimed)
        return;
    if (ui::Text* text = _multipleText.get())
        text->SetText(std::to_string(_rewardCoin * (_rewardBar ? _rewardBar->GetLevel() : 1)));
}

void PopupMissionComplete::StopInput() {
    if (MultipleRewardBar* bar = _rewardBar.get())
        bar->EnableAnim(false);
    // This flag is what keeps a win from being paid twice: OnClaim and OnSkip both test it, and
    // both come through here before paying.
    _isClaimed = true;
    StopTakingInput(*this);
}

void PopupMissionComplete::OnClaim() {
    home::PlayBtnClick();
    GameManager* game = GameManager::Instance();
    if (!game || _isClaimed)
        return;
    // The level the player pressed on is the level paid: the bar holds still while the ad shows.
    MultipleRewardBar* bar = _rewardBar.get();
    const int level = bar ? bar->GetLevel() : 1;
    if (bar)
        bar->EnableAnim(false);
    Ref<PopupMissionComplete> self = SelfRef<PopupMissionComplete>();
    game->ShowRewardAds(
        [self, level] {
            PopupMissionComplete* popup = self.get();
            // _isClaimed is tested again because the reward may have been taken through OnSkip
            // after the ad was requested.
            if (!popup || !popup->isOpening || popup->_isClaimed)
                return;
            popup->StopInput();
            // Uses the level captured at the press, so 100 coins at level 3 pay 300 whatever the
            // bar does later.
            PayCoins(WorldOf(popup->_icon, popup->gameObject()), popup->_rewardCoin * level, nullptr);
            popup->Invoke("ClosePopup", 1.0, [self] {
                if (PopupMissionComplete* p = self.get())
                    p->ClosePopup();
            });
            if (EventTracking* tracking = EventTracking::Instance())
                tracking->OnBtnMissionWinCoin();
        },
        nullptr, "MissionCompleteReward");
}

void PopupMissionComplete::OnSkip() {
    if (_isClaimed)
        return;
    StopInput();
    Ref<PopupMissionComplete> self = SelfRef<PopupMissionComplete>();
    // Refusing the ad still pays the plain reward. The interstitial rule and the closing wait
    // until PayCoins reports that it is done; without a coin counter that happens within this
    // call.
    PayCoins(WorldOf(_icon, gameObject()), _rewardCoin, [self] {
        if (PopupMissionComplete* popup = self.get()) {
            ApplyNoThanksRule(kFirstMissionCompleteKey);
            popup->ClosePopup();
        }
    });
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnBtnMissionWinNoThanks();
    home::PlayBtnClick();
}

void PopupMissionComplete::ClosePopup() {
    PopupBase::ClosePopup();
    // Undoes the activation made when the popup opened, so the effect does not run on behind a
    // closed popup.
    if (UIParticleEmitter* confetti = _confentiFX.get()) {
        confetti->Stop();
        confetti->gameObject().SetActive(false);
    }
}

// --- hint --------------------------------------------------------------------------------------------

void PopupHint::Setup(MissionController& controller) {
    _missionController = controller.SelfRef<MissionController>();
    // Brings the hint into its locked state, the same one that the end of a mission restores.
    OnMissionFinish();
}

void PopupHint::OnMissionFinish() {
    _isUnlocked = false;
    if (GameObject* icon = unlockedIcon.get())
        icon->SetActive(true);
}

void PopupHint::CreateNewHint() {
    MissionController* missions = _missionController.get();
    // A hint needs a running mission, because its pair is cleared when the mission ends. Otherwise
    // the popup does not even open.
    if (!missions || !missions->InProgress())
        return;
    OpenPopup();
    try {
        CreateHint();
        if (GameObject* notice = failedNotify.get())
            notice->SetActive(false);
    } catch (const std::exception& error) {
        // The player has already paid with an ad or a ticket, so a hint that cannot be built shows
        // the notice and gives kFailedHintCoins in return.
        Log::Error(std::string("Failed to create hint ") + error.what());
        if (GameObject* notice = failedNotify.get())
            notice->SetActive(true);
        UIElement* tile = uiElement.get();
        const ui::Vector3 from = ui::RectOf(tile ? tile->gameObject() : gameObject()).position();
        PayCoins(from, kFailedHintCoins, nullptr);
    }
    // Set after a failure too, since that was made good in coins; the hint button then reopens
    // this popup instead of selling the hint again.
    _isUnlocked = true;
    if (GameObject* icon = unlockedIcon.get())
        icon->SetActive(false);
}

void PopupHint::CreateHint() {
    MissionController* missions = _missionController.get();
    if (!missions)
        throw std::runtime_error("no mission");
    const GameController::CoupleMergeResult& pair = missions->GetMissionMergeData();
    RecipeRow* row = recipe.get();
    // The checks run from left to right, so the row is used only when it exists and the search had
    // succeeded. A failure is thrown for CreateNewHint to catch and compensate.
    if (!pair.success || !row ||
        !row->CreateFromIndex(pair.firstElement, pair.secondElement, pair.resultElement))
        throw std::runtime_error("the mission's recipe is not in the index");
    home::ShowElement(uiElement.get(), pair.resultElement);
}

void PopupHint::OnClickButtonOK() {
    home::PlayBtnClick();
    ClosePopup();
}

// --- selling the hint --------------------------------------------------------------------------------

void PopupNeedHint::OpenPopup() {
    PopupBase::OpenPopup();
    OnForcus();
}

void PopupNeedHint::OnForcus() {
    PopupBase::OnForcus();
    // While this popup is in front, the ticket counter is raised over it with its own button
    // disabled. ClosePopup reverses both, so the two must stay paired.
    if (TicketManager* tickets = TicketManager::Instance()) {
        tickets->BringToFront();
        tickets->EnableButton(false);
    }
}

void PopupNeedHint::ClosePopup() {
    PopupBase::ClosePopup();
    if (TicketManager* tickets = TicketManager::Instance()) {
        tickets->SentToOrigin();
        tickets->EnableButton(true);
    }
}

void PopupNeedHint::OnButtonHintClick() {
    home::PlayBtnClick();
    PopupHint* hint = popupHint.get();
    // A hint already unlocked for this mission is shown again for free; otherwise the popup that
    // sells it opens.
    if (hint && hint->IsHintUnlocked())
        hint->OpenPopup();
    else
        OpenPopup();
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnClickBtnHomeHint();
}

void PopupNeedHint::OnButtonAdsClick() {
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    home::PlayBtnClick();
    Ref<PopupNeedHint> self = SelfRef<PopupNeedHint>();
    game->ShowRewardAds(
        [self] {
            PopupNeedHint* popup = self.get();
            // If the popup was closed in the meantime, the callback unlocks nothing.
            if (!popup || !popup->isOpening)
                return;
            // Closed before the hint is created, so the ticket counter is back in its place when
            // the hint popup opens.
            popup->ClosePopup();
            if (PopupHint* hint = popup->popupHint.get())
                hint->CreateNewHint();
        },
        nullptr, "NeedHint");
}

void PopupNeedHint::OnButtonTicketClick() {
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    home::PlayBtnClick();
    // Without a ticket the event is raised and this popup stays open, leaving the ad as the other
    // way to pay.
    if (game->userData.currentTicket <= 0) {
        GameManager::OnNotEnoughTicket.Invoke();
        return;
    }
    // The ticket is spent before the hint is built; if building fails, CreateNewHint pays coins
    // instead of returning the ticket.
    game->AddTicket(-1, true);
    ClosePopup();
    if (PopupHint* hint = popupHint.get())
        hint->CreateNewHint();
}

}  // namespace el
