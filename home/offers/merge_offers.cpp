/*
 * Decides when the board's three offers appear and what they grant: a recipe hint, a batch of new
 * elements and a second-day gift. The board hands itself over through SetUp, and each popup keeps
 * a Ref that it looks up again at use, since coroutines, timers and ad callbacks can outlive it.
 * The hint and the batch count failed merges and elapsed time, while the gift compares calendar
 * dates in the save store. The hint searches, asks for the ad, opens, and grants on claim; the
 * other two open first and grant from the ad callback, or at once for the free batch.
 */
#include "home/offers/merge_offers.h"

#include <cstdio>
#include <ctime>

#include "crafting/data/data_loader.h"
#include "home/home_common.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "platform/store/save_store.h"
#include "platform/ui/ui_system.h"
#include "services/analytics/event_tracking.h"
#include "shell/helpers/idle_count.h"
#include "shell/state/game_manager.h"

namespace el {

// --- gameplay hint -----------------------------------------------------------------------------------

void GetElementPopup::SetUp(GameController& controller) {
    _controller = controller.SelfRef<GameController>();
}

void GetElementPopup::Start() {
    _canAlert = true;
    _timeCounter = 0;
    if (ui::CanvasGroup* bubble = _notiGroup.get())
        bubble->gameObject().SetActive(false);
}

// The idle clock stands still while alerts are paused or another popup is up, because CountIdle is
// not called then.
void GetElementPopup::Update() {
    if (!_canAlert || home::PopupShowing())
        return;
    if (CountIdle(engine(), _timeCounter, time().deltaTime, _interactiveThreshold))
        ShowAlert();
}

// Failures during the alert pause are not counted at all. The count is not cleared by an alert
// either: if a popup hides the fifth failure, the sixth still passes the test and raises the
// alert.
void GetElementPopup::OnCreateNewFail() {
    if (!_canAlert)
        return;
    ++_failCount;
    if (_failCount >= kAlertFailCount && !home::PopupShowing())
        ShowAlert();
}

// The flag keeps a second coroutine from animating the same bubble, which could happen if
// _alertThreshold were set shorter than the bubble's own run.
void GetElementPopup::ShowAlert() {
    if (!alertRunning_)
        StartCoroutine(AlertCoro());
}

Co<> GetElementPopup::AlertCoro() {
    alertRunning_ = true;
    _timeCounter = 0;
    _canAlert = false;
    // The pause is counted from here, not from the bubble's end. With the default 15 seconds, the
    // bubble starts to close after about 5.5, leaving some 9.5 seconds before the next alert is
    // possible.
    Invoke("EnableThreshold", _alertThreshold, [this] { EnableThreshold(); });
    co_await WaitSeconds{0.5};
    ui::CanvasGroup* bubble = _notiGroup.get();
    if (bubble) {
        ui::RectTransform& rect = ui::RectOf(bubble->gameObject());
        bubble->alpha = 0;
        bubble->gameObject().SetActive(true);
        DOFade(*bubble, 1, duration);
        rect.SetLocalScale({0, 0, 1});
        DOScale(rect, 1, 2 * duration).SetEase(openEase);
    }
    co_await WaitSeconds{5};
    // The bubble is looked up anew because it may have gone during the wait. Opening tweens are
    // killed and their end values set, so that the closing tween starts from full size with
    // nothing pulling against it.
    if ((bubble = _notiGroup.get())) {
        ui::RectTransform& rect = ui::RectOf(bubble->gameObject());
        KillTweens(rect);
        KillTweens(*bubble);
        bubble->alpha = 1;
        rect.SetLocalScale({1, 1, 1});
        Ref<ui::CanvasGroup> ref = bubble->SelfRef<ui::CanvasGroup>();
        DOScale(rect, 0, 2 * duration).SetEase(closeEase).OnComplete([ref] {
            if (ui::CanvasGroup* b = ref.get())
                b->gameObject().SetActive(false);
        });
    }
    alertRunning_ = false;
}

// A click only starts the search. The popup itself opens later, from the ad callback in
// LoadingData; until then searching_ and isOpening turn further clicks away.
void GetElementPopup::OpenPopup() {
    if (!DataLoader::Instance() || !_controller || searching_ || isOpening)
        return;
    home::PlayBtnClick();
    StartCoroutine(LoadingData());
}

Co<> GetElementPopup::LoadingData() {
    searching_ = true;
    // The old result is cleared before the search, so a search that fails leaves nothing for
    // OnClaim to grant.
    _recipeResult = {};
    GameController::CoupleMergeResult found;
    if (GameController* board = _controller.get()) {
        Co<GameController::CoupleMergeResult> search = board->GetRandomNotOwnedElement();
        found = co_await search;
    }
    searching_ = false;
    RecipeRow* row = _recipeItem.get();
    // The popup's contents are filled in while it is still closed. If the search, the recipe row
    // or the element tile fails, the button shakes and no ad is requested.
    const bool filled = found.success && row &&
                        row->CreateFromIndex(found.firstElement, found.secondElement, found.resultElement) &&
                        home::ShowElement(_newElement.get(), found.resultElement);
    if (!filled) {
        NothingToHint();
        co_return;
    }
    _recipeResult = found;
    GameManager* game = GameManager::Instance();
    if (!game)
        co_return;
    Ref<GetElementPopup> self = SelfRef<GetElementPopup>();
    game->ShowRewardAds(
        [self] {
            GetElementPopup* popup = self.get();
            if (popup && popup->_recipeResult.success && !popup->isOpening) {
                // The base version is called by name, as this class's own OpenPopup would start
                // another search instead of opening.
                popup->PopupBase::OpenPopup();
                if (EventTracking* tracking = EventTracking::Instance())
                    tracking->OnClickBtnHomeGetElement();
            }
        },
        nullptr, "GameplayHint");
}

// Nothing new can be made from what the player owns: no ad is asked for, the button shakes.
void GetElementPopup::NothingToHint() {
    Log::Info("No element to hint");
    ui::RectTransform* button = _hintButton.get();
    if (!button)
        return;
    // A repeated click restarts the shake from upright. The swing goes from 0 to 10, to -10 and
    // back to 0 degrees in 0.06 + 0.12 + 0.06 = 0.24 seconds; the middle part covers twice the
    // angle in twice the time.
    KillTweens(*button);
    button->SetRotation(0);
    Ref<ui::RectTransform> ref = button->SelfRef<ui::RectTransform>();
    DORotate(*button, 10, 0.06).OnComplete([ref] {
        if (ui::RectTransform* b = ref.get())
            DORotate(*b, -10, 0.12).OnComplete([ref] {
                if (ui::RectTransform* c = ref.get())
                    DORotate(*c, 0, 0.06);
            });
    });
}

void GetElementPopup::OnClaim() {
    home::PlayBtnClick();
    GameController* board = _controller.get();
    // The offer is copied and cleared before anything is spawned, so a second click finds no
    // success flag and grants nothing.
    const GameController::CoupleMergeResult offered = _recipeResult;
    _recipeResult = {};
    if (offered.success && board && !board->model().Contains(offered.resultElement))
        if (auto data = home::IndexEntry(offered.resultElement))
            board->SpawnNewDragElement(offered.resultElement, data->name, data->emoji, true);
    ClosePopup();
}

// --- get five ----------------------------------------------------------------------------------------

void PopupGet5Element::SetUp(GameController& controller) {
    _controller = controller.SelfRef<GameController>();
}

void PopupGet5Element::Start() {
    // With the default cooldown of 30 the clock starts level with it. Call wants strictly more, so
    // the first Update step with time in it makes the offer available.
    _timeCounter = 30;
    _isOffered = false;
}

void PopupGet5Element::Update() {
    if (!isOpening && _timeCounter <= _coolDown)
        _timeCounter += static_cast<float>(time().deltaTime);
}

// Failures count even during the cooldown, so the offer can come on the first failure after it.
// With the defaults it takes at least 51 unlocked elements, 5 failures and more than 30 seconds.
void PopupGet5Element::Call() {
    ++_mergeFailCount;
    GameController* board = _controller.get();
    if (!board || _isOffered)
        return;
    if (board->GetUnlockedCount() > _minElementCount && _mergeFailCount >= _mergeFailTarget &&
        _timeCounter > _coolDown) {
        _timeCounter = 0;
        _mergeFailCount = 0;
        // Raised before the delay, so that failures arriving while DelayOpen waits cannot start a
        // second one. It stays up until ClosePopup.
        _isOffered = true;
        StartCoroutine(DelayOpen());
    }
}

Co<> PopupGet5Element::DelayOpen() {
    co_await WaitSeconds{kOpenDelay};
    co_await WaitWhile{home::AdsBreakInProgress};
    OpenPopup();
}

void PopupGet5Element::OpenPopup() {
    PopupBase::OpenPopup();
    // The free turn is spent when the popup opens, not when it is claimed. That first time only
    // the free button shows; afterwards the ad and skip buttons replace it.
    const bool first = home::LoadFlag(kFirstKey, true);
    if (first)
        home::SaveFlag(kFirstKey, false);
    if (GameObject* free = _btnClaimFree.get())
        free->SetActive(first);
    if (GameObject* ads = _btnClaimAds.get())
        ads->SetActive(!first);
    if (GameObject* skip = _btnSkip.get())
        skip->SetActive(!first);
}

// The cooldown and the failure run both start over at closing, which also drops failures counted
// while the offer was pending.
void PopupGet5Element::ClosePopup() {
    PopupBase::ClosePopup();
    _isOffered = false;
    _timeCounter = 0;
    _mergeFailCount = 0;
}

void PopupGet5Element::OnClaimFree() {
    if (GameController* board = _controller.get())
        board->SpawnRandomNotOwnedDragElement(_newElemCount);
    ClosePopup();
    home::PlayBtnClick();
    GameManager* game = GameManager::Instance();
    // The rating request follows five seconds after a free claim, for a player not marked as rated
    // and only while the rating_soon switch reads false.
    if (game && !game->userData.isRated && !home::RemoteSwitch(EnumRemoteVarible::rating_soon, true))
        Invoke("CallRate", kRateDelay, [this] { CallRate(); });
}

void PopupGet5Element::OnClaim() {
    GameManager* game = GameManager::Instance();
    home::PlayBtnClick();
    if (!game)
        return;
    Ref<PopupGet5Element> self = SelfRef<PopupGet5Element>();
    game->ShowRewardAds(
        [self] {
            PopupGet5Element* popup = self.get();
            // A callback that finds the popup gone or no longer open grants nothing.
            if (!popup || !popup->isOpening)
                return;
            if (GameController* board = popup->_controller.get())
                board->SpawnRandomNotOwnedDragElement(popup->_newElemCount);
            popup->ClosePopup();
            if (EventTracking* tracking = EventTracking::Instance())
                tracking->OnBtnGet5Element();
        },
        nullptr, "Get5NewElement");
}

void PopupGet5Element::OnSkip() {
    home::InterstitialUnlessAdsBreak();
    ClosePopup();
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnBtnGetNoThanks();
    home::PlayBtnClick();
}

void PopupGet5Element::CallRate() {
    if (GameManager* game = GameManager::Instance())
        game->CallRate();
}

// --- second-day gift ---------------------------------------------------------------------------------

std::string PopupDay2Element::DateText(std::chrono::year_month_day date) {
    char text[16];
    // The zero padding matters: ParseDate accepts exactly ten characters, so 5 March must be
    // written as 03-05.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<std::chrono::year_month_day> PopupDay2Element::ParseDate(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    // The extra %c catches leftovers that the length test lets through: "2026-1-31x" has ten
    // characters but yields four conversions instead of three, and is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3)
        return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    // Digits alone do not make a date: "2026-02-30" gets this far and is refused here.
    if (!date.ok())
        return std::nullopt;
    return date;
}

std::chrono::year_month_day PopupDay2Element::LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so December 2026 arrives as 126 and
    // 11.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

bool PopupDay2Element::CanClaimDay2(SaveStore& store, std::chrono::year_month_day today) {
    std::optional<std::chrono::year_month_day> first =
        ParseDate(store.Load<std::string>(kFirstLoginKey, DateText(today)));
    if (!first)
        return false;
    // Both dates become day counts, so month lengths and leap years are accounted for: 28 February
    // to 1 March is 1 day in 2027 but 2 in 2028. Only a difference of exactly 1 qualifies; a
    // player who returns later gets no gift.
    const auto days = std::chrono::sys_days(today) - std::chrono::sys_days(*first);
    return days == std::chrono::days{1} && !store.Load<bool>(kClaimKey, false);
}

bool PopupDay2Element::CanClaimDay2() const {
    SaveStore* store = home::Saves();
    return store && CanClaimDay2(*store, Today());
}

void PopupDay2Element::SetUp(GameController& controller) {
    _controller = controller.SelfRef<GameController>();
    CheckDay();
}

void PopupDay2Element::CheckDay() {
    SaveStore* store = home::Saves();
    if (!store)
        return;
    const std::chrono::year_month_day now = Today();
    const std::string saved = store->Load<std::string>(kFirstLoginKey, DateText(now));
    std::optional<std::chrono::year_month_day> first = ParseDate(saved);
    if (!first) {
        Log::Error("First login date unreadable, counting from today: " + saved);
        store->Save<std::string>(kFirstLoginKey, DateText(now));
        return;
    }
    // On the first run Load has merely handed back today's date as its fallback. Saving it here
    // gives tomorrow's check a date to count from.
    if (*first == now) {
        store->Save<std::string>(kFirstLoginKey, DateText(now));
        return;
    }
    if (CanClaimDay2(*store, now)) {
        OpenPopup();
        // The gift is marked as used once it is on screen, claimed or not. If OpenPopup found no
        // element, the flag stays unset and another SetUp on the same day can try again.
        if (isOpening)
            store->Save<bool>(kClaimKey, true);
    }
}

void PopupDay2Element::OpenPopup() {
    GameController* board = _controller.get();
    if (!board)
        return;
    // A few draws for an element with a cost: the index's "Nothing" is no gift.
    std::string key;
    for (int draw = 0; draw < kDraws; ++draw) {
        key = board->GetRandomNotOwnedElementKey();
        std::optional<ElementData> data = home::IndexEntry(key);
        if (data && data->cost)
            break;
    }
    // With everything owned the draw has nothing new to give.
    if (key.empty() || board->model().Contains(key) || !home::ShowElement(_element.get(), key)) {
        Log::Info("No element for the second-day gift");
        return;
    }
    // The key is stored only after the tile shows it, so OnClaim grants the element on screen. The
    // early returns above leave the popup closed, which CheckDay reads from isOpening.
    _currentKey = std::move(key);
    PopupBase::OpenPopup();
}

void PopupDay2Element::OnClaim() {
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    home::PlayBtnClick();
    Ref<PopupDay2Element> self = SelfRef<PopupDay2Element>();
    game->ShowRewardAds(
        [self] {
            PopupDay2Element* popup = self.get();
            if (!popup || !popup->isOpening)
                return;
            GameController* board = popup->_controller.get();
            // The element is checked against the board again, since the player may have come to
            // own it between the opening and the end of the ad.
            if (auto data = home::IndexEntry(popup->_currentKey);
                data && board && !board->model().Contains(popup->_currentKey))
                board->SpawnNewDragElement(popup->_currentKey, data->name, data->emoji, true);
            popup->ClosePopup();
            if (EventTracking* tracking = EventTracking::Instance())
                tracking->OnBtnGetDailyElement();
        },
        nullptr, "ClaimDay2Element");
}

void PopupDay2Element::OnSkip() {
    ClosePopup();
    home::PlayBtnClick();
}

}  // namespace el
