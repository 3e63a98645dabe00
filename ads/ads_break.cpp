/*
 * Runs the timed ad breaks. AdsBreakBase adds up play time on its updates and starts Call when the
 * remote capping is reached and an interstitial can be shown; while isInProgress is set the count
 * stands still. PopupAdsBreak counts down on a ClockAnimator, spins a reel to a row drawn
 * beforehand, and pays it on skip or doubled after a rewarded ad. PopupAdsBreak_old opens straight
 * away, shows an interstitial and pays fixed coins. AdsBreakManager holds the version whose remote
 * switch is on and answers for its state.
 */
#include "ads/ads_break.h"

#include <cmath>

#include "ads/ads_manager.h"
#include "crafting/board/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/kit/ui_tweens.h"
#include "services/analytics/event_tracking.h"
#include "shell/popups/popup_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/startup/firebase_manager.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

bool RemoteBool(EnumRemoteVarible member) {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    return remote != nullptr && remote->GetBool(member);
}

// Eases from 0 to 1 but overshoots before settling: at t = 0.5 it is already about 1.088, and it
// comes back to 1 at t = 1.
float OutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

// --- reward rows --------------------------------------------------------------------------------

double AllAdsBreakRewardData::TotalRate() const {
    double total = 0;
    for (const auto& row : allData)
        total += row.rate;
    return total;
}

// Gives each row a stretch as long as its rate, closed below and open above. With rates 50, 30 and
// 20, r = 50 falls in row 1 and r = 99 in row 2, while r = 100 lies in no stretch and ends as row
// 0.
int AllAdsBreakRewardData::IndexFor(double r) const {
    double cum = 0;
    for (std::size_t i = 0; i < allData.size(); ++i) {
        if (cum <= r && r < cum + allData[i].rate)
            return static_cast<int>(i);
        cum += allData[i].rate;
    }
    return 0;
}

int AllAdsBreakRewardData::GetRandomItemIndex(std::mt19937& random) const {
    double total = TotalRate();
    // Both ends included.
    std::uniform_real_distribution<double> pick(0, std::nextafter(total, total + 1));
    double r = std::min(pick(random), total);
    Log::Info("Random number is " + std::to_string(r));
    return IndexFor(r);
}

const AdsBreakRewardData* AllAdsBreakRewardData::GetData(int index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &allData[static_cast<std::size_t>(index)];
}

// --- clock -------------------------------------------------------------------------------------

void ClockAnimator::Count(std::function<void()> onCountDone) {
    if (ui::CanvasGroup* backdrop = _loadingCanvas.get()) {
        backdrop->gameObject().SetActive(true);
        backdrop->alpha = 1;
    }
    if (ui::CanvasGroup* clock = _canvas.get()) {
        clock->gameObject().SetActive(true);
        clock->alpha = 0;
        DOFade(*clock, 1, _canvasDuration);
    }
    // Ends a countdown already running, whose callback then does not fire. It must come before
    // counting_ is set, because StopCounting clears that flag.
    StopCounting();
    counting_ = true;
    _countCoro = StartCoroutine(CountRoutine(std::move(onCountDone)));
}

Co<> ClockAnimator::CountRoutine(std::function<void()> onCountDone) {
    // With a _duration of 3 the loop shows 2, 1 and 0 for a second each, so the callback comes
    // after 3 s, as the fill runs out. The fixed "00:0" prefix suits counts of one digit.
    int counter = _duration;
    if (ui::Text* text = _timeText.get())
        text->SetText("00:0" + std::to_string(counter));
    if (ui::Image* fill = _fillImage.get()) {
        KillTweens(*fill);
        fill->fillAmount = 1;
        DOFillAmount(*fill, 0, _duration);
    }
    while (counter > 0) {
        counter -= 1;
        if (ui::Text* text = _timeText.get())
            text->SetText("00:0" + std::to_string(counter));
        if (ui::RectTransform* squash = _squash.get()) {
            KillTweens(*squash);
            squash->SetLocalScale({1.25f, 0.8f, 1});
            DOScale(*squash, 1, 0.3).SetEase(Ease::OutBack);
        }
        if (SoundFXManager* sound = SoundFXManager::Instance())
            sound->PlayBubble();
        co_await WaitSeconds{1};
    }
    // The count is marked finished before the callback, so code inside it that asks Counting() or
    // starts a new count does not find this routine still registered.
    counting_ = false;
    _countCoro = {};
    if (onCountDone)
        onCountDone();
    if (ui::CanvasGroup* backdrop = _loadingCanvas.get())
        DOFade(*backdrop, 0, _canvasDuration).OnComplete([group = backdrop->SelfRef<ui::CanvasGroup>()] {
            if (ui::CanvasGroup* g = group.get())
                g->gameObject().SetActive(false);
        });
}

void ClockAnimator::StopCounting() {
    if (_countCoro)
        StopCoroutine(_countCoro);
    _countCoro = {};
    counting_ = false;
    if (ui::Image* fill = _fillImage.get())
        KillTweens(*fill);
}

void ClockAnimator::HideClock() {
    auto hide = [](Ref<ui::CanvasGroup> ref, float duration) {
        if (ui::CanvasGroup* group = ref.get())
            DOFade(*group, 0, duration).OnComplete([ref] {
                if (ui::CanvasGroup* g = ref.get())
                    g->gameObject().SetActive(false);
            });
    };
    hide(_canvas, _canvasDuration);
    hide(_loadingCanvas, _canvasDuration);
}

// --- element reward ----------------------------------------------------------------------------

void ElementReward::SpawnElements(int count) {
    if (GameController* controller = _controller.get())
        controller->SpawnRandomNotOwnedDragElement(count);
}

// --- base ----------------------------------------------------------------------------------------

void AdsBreakBase::Start() {
    Init();
    if (PopupManager* popups = PopupManager::Instance())
        sceneChanged_ = popups->OnChangeScene.Subscribe([this] { OnChangeScene(); });
}

void AdsBreakBase::OnDestroy() {
    sceneChanged_.Disconnect();
    PopupBase::OnDestroy();
}

void AdsBreakBase::Init() {
    isAdBreakOn = CheckAdsBreakOn();
    isInProgress = false;
    playTimeCounter = 0;
    GetRemoteCapping();
}

bool AdsBreakBase::IsHomeScreen() {
    PopupManager* popups = PopupManager::Instance();
    return popups != nullptr && popups->IsInHomeScene();
}

// The threshold differs between the home screen and the rest, so it is read again on a scene
// change. Without a config the previous value stays.
void AdsBreakBase::GetRemoteCapping() {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    if (remote == nullptr)
        return;
    adsBreakCapping =
        static_cast<float>(remote->GetLong(IsHomeScreen() ? EnumRemoteVarible::capping_ad_break_home
                                                          : EnumRemoteVarible::capping_ad_break_explore));
}

void AdsBreakBase::OnChangeScene() {
    playTimeCounter = 0;
    GetRemoteCapping();
}

void AdsBreakBase::Update() {
    HandleTimeCall();
}

// Outside a break there are three cases: with no popup open the time counts; a gameplay popup
// stops the count and keeps at least kGameplayHold seconds in hand; another popup sends the count
// back to zero.
void AdsBreakBase::HandleTimeCall() {
    if (isOpening || isInProgress)
        return;
    PopupManager* popups = PopupManager::Instance();
    if (popups == nullptr || !popups->HasPopupOpening()) {
        playTimeCounter += static_cast<float>(time().deltaTime);
    } else if (popups->IsOpeningGameplayPopup()) {
        // Assume a capping of 60 and a hold of 10: a count of 55 drops to 50, so the break cannot
        // start the moment the gameplay popup closes, while a count of 30 stays.
        if (adsBreakCapping - playTimeCounter <= kGameplayHold)
            playTimeCounter = adsBreakCapping - kGameplayHold;
    } else {
        playTimeCounter = 0;
    }
    // If CanShowPopup refuses, the count is not reset, so later updates test again and the break
    // starts once an ad may be shown.
    if (isAdBreakOn && playTimeCounter >= adsBreakCapping && CanShowPopup())
        Call();
}

bool AdsBreakBase::CanShowPopup() const {
    GameManager* game = GameManager::Instance();
    AdsManager* ads = AdsManager::Instance();
    // The master ad switch turns the break off with every other ad.
    return game != nullptr && game->isAdsEnable && game->ReachFirstTrigger() && ads != nullptr &&
           ads->IsInterLoaded() && ads->CanShowAdFullScreen();
}

void AdsBreakBase::Track(const std::function<void(EventTracking&)>& report) {
    if (EventTracking* tracking = EventTracking::Instance())
        report(*tracking);
}

// The end of the break trails the close by kEndProgressDelay. Both versions of OpenPopup cancel a
// pending call, so the end of one break cannot fall into the next.
void AdsBreakBase::ScheduleEndProgress() {
    Invoke("EndProgress", kEndProgressDelay, [this] { EndProgress(); });
}

// --- version 2 -----------------------------------------------------------------------------------

bool PopupAdsBreak::CheckAdsBreakOn() {
    return RemoteBool(EnumRemoteVarible::ads_break_ver2_on);
}

void PopupAdsBreak::Init() {
    AdsBreakBase::Init();
    LayOutCells();
}

void PopupAdsBreak::OnChangeScene() {
    AdsBreakBase::OnChangeScene();
    ClockAnimator* clock = _clock.get();
    if (clock != nullptr && clock->Counting()) {
        clock->StopCounting();
        clock->HideClock();
        // The popup will not open: the break ends here, or missions would wait for ever.
        isInProgress = false;
        CancelInvoke("EndProgress");
    }
}

void PopupAdsBreak::Call() {
    isAdBreakOn = CheckAdsBreakOn();
    if (!isAdBreakOn)
        return;
    // Tested before isInProgress is set, so an empty break leaves no state to undo. Zeroing the
    // counter spaces the error out by a full capping instead of logging it on one update after
    // another.
    if (_allData.allData.empty() && _backfillData.allData.empty()) {
        Log::Error("The ads break has no reward rows; no break starts");
        playTimeCounter = 0;
        return;
    }
    // Set before the clock starts, because the popup is not open during the countdown and play
    // time would otherwise keep counting towards a second Call.
    isInProgress = true;
    playTimeCounter = 0;
    if (ClockAnimator* clock = _clock.get())
        clock->Count([this] { OpenPopup(); });
    else
        OpenPopup();
}

void PopupAdsBreak::OpenPopup() {
    AdsBreakBase::OpenPopup();
    // Off the home screen the backfill rows are used. Either table stands in for an empty one;
    // Call has made sure that at least one has rows.
    _currentData = IsHomeScreen() ? _allData : _backfillData;
    if (_currentData.allData.empty())
        _currentData = _allData.allData.empty() ? _backfillData : _allData;
    position_ = 0;
    LayOutCells();
    Spin();
    CancelInvoke("EndProgress");
    if (ui::Button* b = _buttonReward.get())
        b->gameObject().SetActive(false);
    if (ui::Button* b = _textSkip.get())
        b->gameObject().SetActive(false);
    if (GameObject* fx = _confenttiFX.get())
        fx->SetActive(false);
    Track([](EventTracking& t) { t.OnAdsBreakShow(); });
}

void PopupAdsBreak::Spin() {
    // Both flags must be at rest, which ShowButton restores at the end of a spin. While
    // _isScrollDone is false, Skip and ClosePopup refuse too.
    if (_isScrolling || !_isScrollDone)
        return;
    _isScrolling = true;
    _isScrollDone = false;
    // The row is settled before the reel moves; the spin just displays it. A draw function, when
    // set, replaces the random engine and receives the rate total.
    if (draw) {
        double r = draw(_currentData.TotalRate());
        Log::Info("Random number is " + std::to_string(r));
        _randomIndex = _currentData.IndexFor(r);
    } else {
        _randomIndex = _currentData.GetRandomItemIndex(random);
    }
    StartCoroutine(SpinCoro());
}

float PopupAdsBreak::ViewWidth() const {
    ui::RectTransform* view = _scroller.get();
    return view ? view->rect().width : kCellSize * 3;
}

// Distance to the far edge of the drawn cell plus whole turns. Taking cells of 100, five rows, row
// 2 and one turn: 300 + 500 = 800 from position 0.
float PopupAdsBreak::CaculateDistance(int spins) {
    float farEdge = (static_cast<float>(_randomIndex) + 1) * kCellSize;
    float strip = kCellSize * static_cast<float>(_currentData.GetCount());
    return farEdge - position_ + strip * static_cast<float>(spins);
}

// position_ is the strip offset at the view's left edge, so centring takes the cell's middle less
// half the view. With cells of 100, a view of 300, five rows and row 2, copy 0 is at 250 - 150 =
// 100 and copy 1 at 600. Row 0 gives -100, which LayOutCells allows for.
float PopupAdsBreak::CentredPosition(int copy) const {
    float strip = kCellSize * static_cast<float>(_currentData.GetCount());
    return static_cast<float>(copy) * strip + (static_cast<float>(_randomIndex) + 0.5f) * kCellSize -
           ViewWidth() / 2;
}

Co<> PopupAdsBreak::SpinCoro() {
    position_ = 0;
    std::uniform_int_distribution<int> spins(1, 2);
    const float distance = CaculateDistance(spins(random));
    float travelled = 0;
    while (travelled < distance) {
        co_await EndOfFrame{};
        float step = static_cast<float>(Component::time().deltaTime) * _speed;
        position_ += step;
        travelled += step;
        LayOutCells();
    }
    co_await EndOfFrame{};
    // Land on the copy of the drawn row towards the start of the strip.
    float strip = kCellSize * static_cast<float>(std::max(1, _currentData.GetCount()));
    // Finds the nearest copy at or before the current position. From 800, with copies at 100 and
    // 600 and a strip of 500, floor(700 / 500) gives copy 1, so the reel settles back from 800 to
    // 600, dipping to about 580 on the way.
    int copy = static_cast<int>(std::floor((position_ - CentredPosition(0)) / strip));
    const float from = position_;
    const float to = CentredPosition(copy);
    float elapsed = 0;
    while (elapsed < time) {
        co_await NextFrame{};
        elapsed += static_cast<float>(Component::time().deltaTime);
        // The share is capped at 1, so a long last frame still lands on the target. Here time is
        // the length of the landing, which is why the engine clock is written Component::time().
        position_ = from + (to - from) * OutBack(std::min(1.0f, elapsed / time));
        LayOutCells();
    }
    OnScrollDone();
}

// Spreads the few cells over an endless strip and fills each with its row. At position 620 with
// cells of 100 and five rows, the offset is 120 and the first slot 1, so the first cell has its
// centre at 100 - 120 + 50 = 30 and shows row 1.
void PopupAdsBreak::LayOutCells() {
    const int rows = _currentData.GetCount();
    if (rows == 0 || _cells.empty())
        return;
    const float strip = kCellSize * static_cast<float>(rows);
    const float offset = std::fmod(position_, strip);
    const int first = static_cast<int>(std::floor(offset / kCellSize));
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        ui::RectTransform* cell = _cells[i].get();
        if (cell == nullptr)
            continue;
        int slot = first + static_cast<int>(i);
        // The second modulo handles slots before the start: at position -100 the first slot is -1,
        // and -1 % 5 is -1, which becomes row 4.
        int row = ((slot % rows) + rows) % rows;
        cell->SetAnchoredPosition({static_cast<float>(slot) * kCellSize - offset + kCellSize / 2, 0});
        const AdsBreakRewardData& data = _currentData.allData[static_cast<std::size_t>(row)];
        GameObject& object = cell->gameObject();
        if (GameObject* icon = object.Find("Icon"))
            if (auto* text = icon->GetComponent<ui::Text>())
                text->SetText(data.icon);
        if (GameObject* amount = object.Find("Amount"))
            if (auto* text = amount->GetComponent<ui::Text>())
                text->SetText(std::to_string(data.amount));
    }
}

void PopupAdsBreak::OnScrollDone() {
    // Each copy of the row looks the same, so the position can go back to copy 0: 600 and 100 both
    // leave an offset of 100 on a strip of 500.
    position_ = CentredPosition(0);
    LayOutCells();
    if (GameObject* fx = _confenttiFX.get())
        fx->SetActive(true);
    StartCoroutine(ShowButton());
    if (SoundFXManager* sound = SoundFXManager::Instance()) {
        sound->PlaySpin_2();
        sound->Vibrate(VibrateMode::Light);
    }
    if (const AdsBreakRewardData* row = _currentData.GetData(_randomIndex))
        Log::Info("Index is " + std::to_string(_randomIndex) + ": " + std::to_string(row->amount));
}

Co<> PopupAdsBreak::ShowButton() {
    co_await WaitSeconds{0.25};
    if (ui::Button* b = _buttonReward.get())
        b->gameObject().SetActive(true);
    co_await WaitSeconds{0.5};
    _isScrollDone = true;
    if (ui::Button* b = _textSkip.get())
        b->gameObject().SetActive(true);
    _isScrolling = false;
}

void PopupAdsBreak::Update() {
    AdsBreakBase::Update();
}

void PopupAdsBreak::GetReward(AdsBreakRewardData::RewardType type, int amount) {
    GameManager* game = GameManager::Instance();
    switch (type) {
        case AdsBreakRewardData::RewardType::Ticket:
            if (game)
                game->AddTicket(amount);
            break;
        case AdsBreakRewardData::RewardType::Coin:
            if (game)
                game->AddCoin(amount);
            break;
        case AdsBreakRewardData::RewardType::Element:
            if (ElementReward* elements = ElementReward::Instance())
                elements->SpawnElements(amount);
            break;
    }
}

void PopupAdsBreak::ClaimNormalReward() {
    if (const AdsBreakRewardData* row = _currentData.GetData(_randomIndex))
        GetReward(row->rewardType, row->amount);
}

void PopupAdsBreak::ClaimDoubleReward() {
    if (const AdsBreakRewardData* row = _currentData.GetData(_randomIndex))
        GetReward(row->rewardType, row->amount * 2);
}

void PopupAdsBreak::Skip() {
    if (!_isScrollDone)
        return;
    if (SoundFXManager* sound = SoundFXManager::Instance())
        sound->PlayBtnClick();
    GameManager* game = GameManager::Instance();
    if (AdsManager* ads = AdsManager::Instance(); ads && game && game->isAdsEnable)
        ads->ShowInterstitial(nullptr, "ads_break", true);
    // The reward is not tied to the interstitial: it is paid without waiting for the ad, and also
    // when ads are off.
    ClaimNormalReward();
    ClosePopup();
    Track([](EventTracking& t) { t.OnAdsBreakSkip(); });
}

void PopupAdsBreak::GetBigger() {
    if (!isOpening)
        return;
    if (SoundFXManager* sound = SoundFXManager::Instance())
        sound->PlayBtnClick();
    GameManager* game = GameManager::Instance();
    if (game == nullptr)
        return;
    auto self = SelfRef<PopupAdsBreak>();
    game->ShowRewardAds(
        [self] {
            // The ad may end long after the request, so the popup is reached through a Ref and
            // must still be open, or nothing is paid.
            PopupAdsBreak* popup = self.get();
            if (popup == nullptr || !popup->isOpening)
                return;
            popup->ClaimDoubleReward();
            // The reward button appears half a second before ShowButton sets _isScrollDone, and
            // ClosePopup refuses until then, so the flag is set here first.
            popup->_isScrollDone = true;
            popup->ClosePopup();
            Track([](EventTracking& t) { t.OnAdsBreakGetBigger(); });
        },
        nullptr, "MoreRewardAdsBreak");
}

void PopupAdsBreak::ClosePopup() {
    if (!_isScrollDone)
        return;
    AdsBreakBase::ClosePopup();
    if (ClockAnimator* clock = _clock.get())
        clock->HideClock();
    ScheduleEndProgress();
}

// --- version 1 -----------------------------------------------------------------------------------

bool PopupAdsBreak_old::CheckAdsBreakOn() {
    // With both switches on, version 2 wins, so the two versions are not on together.
    return !RemoteBool(EnumRemoteVarible::ads_break_ver2_on) && RemoteBool(EnumRemoteVarible::ads_break_on);
}

void PopupAdsBreak_old::Start() {
    AdsBreakBase::Start();
    if (ui::Text* text = rewardText.get())
        text->SetText("+" + std::to_string(rewardMoney));
    _claimCount = 0;
    if (ui::Button* button = claimButton.get())
        claim_ = button->onClick.Subscribe([this] { ClosePopup(); });
}

void PopupAdsBreak_old::Call() {
    isAdBreakOn = CheckAdsBreakOn();
    if (!isAdBreakOn)
        return;
    isInProgress = true;
    OpenPopup();
    Track([](EventTracking& t) { t.OnAdsBreakStartLoading(); });
}

void PopupAdsBreak_old::OpenPopup() {
    AdsBreakBase::OpenPopup();
    paidThisBreak_ = false;
    if (ui::RectTransform* label = claimText.get()) {
        KillTweens(*label);
        label->SetLocalScale({1, 1, 1});
    }
    StartCoroutine(OpenRoutine());
    CancelInvoke("EndProgress");
}

// The popup takes no input for the 2 s before the interstitial is requested and the 2 s after. The
// interstitial's end closes the popup; the claim button is the second way, usable once this
// routine has finished.
Co<> PopupAdsBreak_old::OpenRoutine() {
    if (ui::CanvasGroup* group = canvas.get())
        group->interactable = false;
    if (ui::Image* border = claimBorder.get()) {
        border->fillAmount = 0;
        DOFillAmount(*border, 1, 2);
    }
    co_await WaitSeconds{2};
    playTimeCounter = 0;
    GameManager* game = GameManager::Instance();
    AdsManager* ads = AdsManager::Instance();
    auto self = SelfRef<PopupAdsBreak_old>();
    auto close = [self] {
        if (PopupAdsBreak_old* popup = self.get())
            popup->ClosePopup();
    };
    if (ads && game && game->isAdsEnable)
        ads->ShowInterstitial(close, "ads_break", true);
    else
        close();
    co_await WaitSeconds{2};
    if (ui::CanvasGroup* group = canvas.get())
        group->interactable = true;
}

void PopupAdsBreak_old::ClosePopup() {
    // The claim button and the interstitial's end both close: one break pays once.
    if (paidThisBreak_)
        return;
    AdsBreakBase::ClosePopup();
    ScheduleEndProgress();
    // Payment hangs on the close, not on the button, so both ways of closing pay; OnClaim sets the
    // flag that stops a second payment.
    OnClaim();
}

void PopupAdsBreak_old::OnClaim() {
    paidThisBreak_ = true;
    if (GameManager* game = GameManager::Instance())
        game->AddCoin(rewardMoney);
    playTimeCounter = 0;
    _claimCount += 1;
    Track([this](EventTracking& t) { t.OnClaimTeaBreak(_claimCount); });
}

// --- manager -------------------------------------------------------------------------------------

void AdsBreakManager::Start() {
    // The choice is made once, and the first version that is on wins. If none is, _currentAdsBreak
    // stays empty and the queries below answer false.
    for (auto& entry : _popupsAdsBreak) {
        AdsBreakBase* adsBreak = entry.get();
        if (adsBreak != nullptr && adsBreak->CheckAdsBreakOn()) {
            _currentAdsBreak = entry;
            return;
        }
    }
}

void AdsBreakManager::ResetCapping() {
    if (AdsBreakBase* current = _currentAdsBreak.get())
        current->ResetCapping();
}

bool AdsBreakManager::IsAdsBreakOpening() const {
    AdsBreakBase* current = _currentAdsBreak.get();
    return current != nullptr && current->isOpening;
}

// Wider than IsAdsBreakOpening: it also covers the countdown before the reel popup opens.
bool AdsBreakManager::IsInProgress() const {
    AdsBreakBase* current = _currentAdsBreak.get();
    return current != nullptr && current->isInProgress;
}

}  // namespace el
