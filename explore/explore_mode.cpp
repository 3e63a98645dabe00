/*
 * Runs the explore mode: it loads the chosen theme, answers the board's questions about it and
 * reacts to what the player finds. The loader reads the theme table when it wakes, and the
 * controller serves start elements, names and merge results from that table together with the
 * saved game. When the board reports a new element, the controller saves it, updates the progress
 * and, at the last one, starts the completion popup; merges without a new element feed the hint's
 * alert. Singletons and linked views are checked before use, so a missing one skips its step and
 * the rest goes on.
 */
#include "explore/explore_mode.h"

#include <algorithm>
#include <unordered_set>

#include "crafting/board/game_controller.h"
#include "crafting/list/main_gui.h"
#include "explore/data_containter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/kit/tween_system.h"
#include "platform/kit/ui_particles.h"
#include "platform/kit/ui_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "services/analytics/event_tracking.h"
#include "shell/helpers/idle_count.h"
#include "shell/interfaces/ad_service.h"
#include "shell/state/game_manager.h"
#include "shell/widgets/ui_element.h"

namespace el {
namespace {

// The loader and the controller both take the ID from here, so they agree on the theme as long as
// the container's ID is not changed while the scene is open.
std::string ChosenTheme() {
    DataContainter* container = DataContainter::Instance();
    return container ? container->currentThemeID : DataContainter::kDefaultTheme;
}

}  // namespace

// --- the loaded theme ------------------------------------------------------------------------------

void ExploreLoader::OnAwake() {
    const std::string id = ChosenTheme();
    // An ID missing from the catalogue leaves current_ empty, which ReadData turns into the error
    // text logged below.
    if (const ExploreThemeData* theme = listThemeData.GetThemeData(id))
        current_ = *theme;
    ReadData();
    if (!Loaded())
        Log::Error("Explore theme " + id + " is refused: " + error_);
}

// Drops the old table first, so a failed read never leaves the previous theme's data in use.
// error_ is empty exactly when a table was read.
void ExploreLoader::ReadData() {
    table_.reset();
    if (!current_) {
        error_ = "the theme " + ChosenTheme() + " is not in the catalogue";
        return;
    }
    std::string error;
    table_ = ThemeTable::Read(packageDir, current_->fileName, &error);
    error_ = table_ ? std::string() : error;
}

std::optional<ThemeRecipe> ExploreLoader::GetMergeResultRecipe(const std::string& key1,
                                                               const std::string& key2) const {
    return IndexTable().GetMergeResultRecipe(key1, key2);
}

// --- progress --------------------------------------------------------------------------------------

void ExploreProgressCounter::CountProgress(int current, int total) {
    // Both counts are cast before dividing, as integer division would give 0 until the end. 3 of
    // 12 fills 0.25, a total of 0 gives an empty bar, and a count above the total is capped at a
    // full bar although the text still shows it.
    if (ui::Image* bar = _fillBar.get())
        bar->fillAmount =
            total > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(total), 0.0f, 1.0f)
                      : 0.0f;
    if (ui::Text* text = _countText.get())
        text->SetText(std::to_string(current) + "/" + std::to_string(total));
}

void ExploreProgressCounter::OnCollectComplete() {
    if (GameObject* shine = _shineFX.get())
        shine->SetActive(true);
}

// --- completion ------------------------------------------------------------------------------------

void ExplorePopupComplete::OnComplete() {
    if (UIParticleEmitter* confetti = _confentiFX.get()) {
        // The object is built inactive, so it has to be activated before the effect can play.
        confetti->gameObject().SetActive(true);
        confetti->Play();
    }
    // The reward and the completion mark are part of OpenPopup, so they follow after kOpenDelay
    // and not at the moment of the last find.
    Invoke("OpenPopup", kOpenDelay, [this] { OpenPopup(); });
}

// Each call pays out kReward and reports the completion, so it must run once per completed theme
// and not merely to show the popup again.
void ExplorePopupComplete::OpenPopup() {
    PopupBase::OpenPopup();
    if (ui::Text* coins = _coinText.get())
        coins->SetText("+" + std::to_string(kReward));
    if (GameManager* manager = GameManager::Instance())
        manager->AddCoin(kReward, true);
    if (DataContainter* container = DataContainter::Instance()) {
        container->isModeCompleted = true;
        if (EventTracking* tracking = EventTracking::Instance())
            tracking->OnExploreThemeComplete(container->currentThemeID);
    }
}

// Leaves isModeCompleted set, so that "Main" opens on its explore page and can still see that the
// theme was completed. The flag has to be set before ReturnMain starts the scene change.
void ExplorePopupComplete::NewMode() {
    DataContainter* container = DataContainter::Instance();
    if (container)
        container->isPlayedExplore = true;
    if (GameManager* manager = GameManager::Instance())
        manager->ShowInterAds("");
    if (container)
        container->ReturnMain();
}

void ExplorePopupComplete::ReturnHome() {
    if (GameManager* manager = GameManager::Instance())
        manager->ShowInterAds("");
    if (DataContainter* container = DataContainter::Instance()) {
        container->isPlayedExplore = false;
        // Home opens plainly: nothing of this completion is left for the next visit.
        container->isModeCompleted = false;
        container->ReturnMain();
    }
}

// --- the hint --------------------------------------------------------------------------------------

void ExploreHint::OpenPopup() {
    // Replaces the plain opening with a chain: draw a recipe, then show a reward ad, and only its
    // callback opens the popup. The recipe comes first so that nobody is shown an ad when there is
    // nothing left to hint at.
    if (!controller.get() || !ExploreLoader::Instance())
        return;
    if (!LoadingData()) {
        OnUnlockedAll();
        return;
    }
    // The ad may end after this scene is gone, so the callback holds a weak ref. The isOpening
    // check ignores a second callback while the popup is already open.
    Ref<ExploreHint> self = SelfRef<ExploreHint>();
    auto open = [self] {
        if (ExploreHint* hint = self.get(); hint && !hint->isOpening) {
            // The qualified call reaches the base class directly; a plain OpenPopup would start
            // this chain and another ad again.
            hint->PopupBase::OpenPopup();
            DataContainter* container = DataContainter::Instance();
            EventTracking* tracking = EventTracking::Instance();
            if (container && tracking)
                tracking->OnBtnHintExploreMode(container->currentThemeID);
        }
    };
    if (GameManager* manager = GameManager::Instance())
        manager->ShowRewardAds(open, nullptr, "ExploreHint");
}

// Draws a random recipe whose result is still missing and shows it on the three cards. When none
// is found it returns false and leaves the last recipe and the cards as they were.
bool ExploreHint::LoadingData() {
    ExploreController* board = controller.get();
    ExploreLoader* loader = ExploreLoader::Instance();
    std::optional<ThemeRecipe> found = board ? board->GetRandomNotOwnedElement() : std::nullopt;
    if (!found || !loader)
        return false;
    _recipeResult = found;
    const ThemeTable& theme = loader->IndexTable();
    auto show = [&theme](const Ref<UIElement>& view, const std::string& key) {
        // A key the theme does not know leaves its card unchanged.
        const ThemeElement* element = theme.Find(key);
        if (UIElement* v = view.get(); v && element)
            v->Create(key, element->name, element->icon);
    };
    show(_first, found->key1);
    show(_second, found->key2);
    show(_result, found->result);
    return true;
}

void ExploreHint::OnClaim() {
    // The element must be spawned before closing, because ClosePopup draws the next recipe and
    // overwrites _recipeResult.
    if (_recipeResult && !_recipeResult->result.empty())
        if (ExploreController* board = controller.get())
            board->SpawnNewDragElement(_recipeResult->result, true);
    ClosePopup();
}

void ExploreHint::ClosePopup() {
    PopupBase::ClosePopup();
    // Prepares a fresh recipe at once, so the claimed one does not linger. The result can be
    // ignored, since OpenPopup draws again and shows the notice if nothing is left.
    LoadingData();
}

void ExploreHint::OnUnlockedAll() {
    ui::CanvasGroup* notice = _unlockNoti.get();
    if (!notice)
        return;
    notice->gameObject().SetActive(true);
    // Stops a fade still running from an earlier tap and restarts at full alpha. A second tap
    // after 1.5 seconds thus keeps the notice fully visible until 3.5 seconds, and the old fade
    // cannot hide it early.
    KillTweens(*notice);
    notice->alpha = 1;
    Ref<ui::CanvasGroup> ref = notice->SelfRef<ui::CanvasGroup>();
    DOFade(*notice, 0, duration).SetDelay(2).OnComplete([ref] {
        if (ui::CanvasGroup* n = ref.get())
            n->gameObject().SetActive(false);
    });
}

// Failures count only while alerts are allowed. During a pause the count still grows without an
// alert, so the first failure after the pause can raise it at once.
void ExploreHint::OnCreateNewFail() {
    if (!_canAlert)
        return;
    ++_failCount;
    GameManager* manager = GameManager::Instance();
    if (_failCount >= kFailsToAlert && !(manager && manager->isPaused))
        ShowAlert();
}

void ExploreHint::Update() {
    if (!_canAlert)
        return;
    // The second way to an alert: no input for _interactiveThreshold, whatever the number of
    // failed merges.
    if (CountIdle(engine(), _timeCounter, time().deltaTime, _interactiveThreshold))
        ShowAlert();
}

void ExploreHint::ShowAlert() {
    // The handle doubles as a lock: while it is set, further failures or idle time cannot start a
    // second alert over the first.
    if (!c_showAlert)
        c_showAlert = StartCoroutine(AlertCoro(SelfRef<ExploreHint>()));
}

// Takes a weak ref and fetches the pointer anew after each wait, because the hint may be destroyed
// while the coroutine is suspended.
Co<> ExploreHint::AlertCoro(Ref<ExploreHint> self) {
    ExploreHint* hint = self.get();
    if (!hint)
        co_return;
    hint->_timeCounter = 0;
    // Closes both triggers at once. EnableThreshold is scheduled separately from the waits below,
    // so the length of the quiet time does not depend on the animation.
    hint->_canAlert = false;
    hint->_failCount = 0;
    hint->Invoke("EnableThreshold", hint->_alertThreshold, [self] {
        if (ExploreHint* h = self.get())
            h->EnableThreshold();
    });
    co_await WaitSeconds{0.5};
    if ((hint = self.get()) == nullptr)
        co_return;
    if (ui::CanvasGroup* bubble = hint->_notiGroup.get()) {
        ui::RectTransform& rect = ui::RectOf(bubble->gameObject());
        // Alpha goes to 0 before the bubble is activated, so it does not flash at full strength
        // before fading in.
        bubble->alpha = 0;
        bubble->gameObject().SetActive(true);
        DOFade(*bubble, 1, hint->duration);
        rect.SetLocalScale({0, 0, 1});
        DOScale(rect, 1, 2 * hint->duration).SetEase(hint->openEase);
    }
    // Counted from the start of the opening animation, so the time the bubble rests fully open is
    // somewhat shorter than 5 seconds.
    co_await WaitSeconds{5};
    if ((hint = self.get()) == nullptr)
        co_return;
    if (ui::CanvasGroup* bubble = hint->_notiGroup.get()) {
        ui::RectTransform& rect = ui::RectOf(bubble->gameObject());
        // Ends whatever is left of the opening and sets the fully open state, so that closing
        // always starts from full size.
        KillTweens(rect);
        KillTweens(*bubble);
        bubble->alpha = 1;
        rect.SetLocalScale({1, 1, 1});
        Ref<ui::CanvasGroup> ref = bubble->SelfRef<ui::CanvasGroup>();
        DOScale(rect, 0, 2 * hint->duration).SetEase(hint->closeEase).OnComplete([ref] {
            if (ui::CanvasGroup* b = ref.get())
                b->gameObject().SetActive(false);
        });
    }
    // Released when the closing animation starts, not when it ends; a new alert is then held back
    // by _canAlert alone.
    hint->c_showAlert = {};
}

// --- dark mode -------------------------------------------------------------------------------------

void ExploreDarkView::Start() {
    GameManager* manager = GameManager::Instance();
    dark_ = manager && manager->userData.isDarkMode;
    // Applied without animation, so the scene does not open in light colours and fade to dark.
    ChangeMode(dark_, false);
}

void ExploreDarkView::ChangeMode(bool isDarkMode, bool withAnim) {
    dark_ = isDarkMode;
    auto paint = [withAnim, this](ui::Graphic& graphic, ui::Color colour) {
        // A running colour tween is stopped first, otherwise quick switching would leave two
        // tweens pulling one graphic to different colours. Hidden graphics get their colour
        // directly.
        KillTweens(graphic);
        if (withAnim && graphic.gameObject().activeInHierarchy())
            DOColor(graphic, colour, duration);
        else
            graphic.SetColor(colour);
    };
    for (const Paint& p : paints)
        if (ui::Graphic* graphic = p.graphic.get())
            paint(*graphic, isDarkMode ? p.dark : p.light);
    // The frame's light colour is read from the loaded theme at each switch. With no theme,
    // returning to light leaves the frame's colour as it is.
    if (ui::Graphic* frame = _contentFrame.get()) {
        ExploreLoader* loader = ExploreLoader::Instance();
        const ExploreThemeData* theme = loader ? loader->currentThemeData() : nullptr;
        if (isDarkMode)
            paint(*frame, _contentDark);
        else if (theme)
            paint(*frame, theme->themeColor);
    }
    // Elements and list rows are not in `paints`, as they come and go during play; the board and
    // the list are told the mode and colour them themselves.
    if (GameController* board = engine().FindObjectOfType<GameController>()) {
        board->EnableElementDarkMode(isDarkMode);
        if (MainGUI* gui = board->gui())
            gui->EnableDarkMode(isDarkMode);
    }
}

void ExploreDarkView::SwapMode() {
    if (GameManager* manager = GameManager::Instance()) {
        // Saved before ChangeMode runs, because that call changes dark_ and the negation would
        // then store the old mode.
        manager->userData.isDarkMode = !dark_;
        manager->QuickSave();
    }
    ChangeMode(!dark_, true);
}

// --- the board's rules -----------------------------------------------------------------------------

const ThemeTable& ExploreController::Theme() const {
    // Static, so the returned reference stays valid without a loader. Callers then see an empty
    // theme: no elements, no recipes, size 0.
    static const ThemeTable kNone;
    ExploreLoader* loader = ExploreLoader::Instance();
    return loader ? loader->IndexTable() : kNone;
}

// Gives the board its first elements: starters first, then the saved ones in saved order, with
// duplicates and unknown keys left out. A saved list of a starter, "x", "x" and a key not in the
// theme adds just one "x". An empty theme gives no elements, not even the starters.
std::vector<std::string> ExploreController::StartKeys() {
    // Set here as well as in Start, so the ID is right when new elements are saved no matter which
    // of the two runs first.
    _currentThemeID = ChosenTheme();
    const ThemeTable& theme = Theme();
    if (theme.Empty())
        return {};
    GameManager* manager = GameManager::Instance();
    const UserData::UnlockedExploreData* entry =
        manager ? manager->userData.GetExploreData(_currentThemeID) : nullptr;
    // A copy, so moving keys out of it below leaves the player's saved data untouched.
    std::vector<std::string> saved =
        entry ? entry->unlockedElements : UserData::UnlockedExploreData::StartingElements();
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    // The starters are always there, whatever a damaged entry says.
    for (const char* starter : ThemeTable::kStarters)
        if (seen.insert(starter).second)
            keys.emplace_back(starter);
    for (std::string& key : saved) {
        if (!theme.Contains(key)) {
            Log::Error("Saved element " + key + " of explore theme " + _currentThemeID +
                       " is not in the theme, skipped");
            continue;
        }
        if (seen.insert(key).second)
            keys.push_back(std::move(key));
    }
    return keys;
}

std::optional<BoardElement> ExploreController::Element(const std::string& key) const {
    const ThemeElement* element = Theme().Find(key);
    if (!element)
        return std::nullopt;
    return BoardElement{element->name, element->icon};
}

std::optional<std::string> ExploreController::Merge(const std::string& key1, const std::string& key2) const {
    std::optional<ThemeRecipe> recipe = Theme().GetMergeResultRecipe(key1, key2);
    if (!recipe)
        return std::nullopt;
    return recipe->result;
}

// Asks the live board and not the save, so progress and completion follow what is actually on
// offer to the player.
int ExploreController::OwnedCount() const {
    GameController* board = _board.get();
    return board ? board->GetUnlockedCount() : 0;
}

int ExploreController::TotalCount() const {
    return static_cast<int>(Theme().Size());
}

// The board must have added the element before calling this, since the count is read back from it;
// otherwise the last find of 100 would read 99 and the theme would not complete. Saving comes
// first, ahead of counting and celebrating.
void ExploreController::OnNewElement(GameController& board, const std::string& key) {
    (void)board;
    if (GameManager* manager = GameManager::Instance())
        manager->AddExploreElement(_currentThemeID, key);
    const int owned = OwnedCount();
    const int total = TotalCount();
    if (ExploreProgressCounter* counter = _progressCounter.get())
        counter->CountProgress(owned, total);
    // The check for a positive total keeps an empty theme from counting as complete with 0 of 0.
    if (total > 0 && owned >= total) {
        if (ExplorePopupComplete* complete = _popupComplete.get())
            complete->OnComplete();
        if (ExploreProgressCounter* counter = _progressCounter.get())
            counter->OnCollectComplete();
    }
}

void ExploreController::OnMergeOutcome(bool madeNew) {
    if (ExploreHint* hint = _popupHint.get()) {
        if (madeNew)
            hint->ResetAlertFailCount();
        else
            hint->OnCreateNewFail();
    }
}

// Ownership is tested against the board's current model, so an element found a moment ago is not
// offered as a hint. The captured pointer is used only during this call.
std::optional<ThemeRecipe> ExploreController::GetRandomNotOwnedElement() const {
    GameController* board = _board.get();
    if (!board)
        return std::nullopt;
    return FindThemeHint(Theme(), [board](const std::string& key) { return board->model().Contains(key); });
}

// Name and icon come from the theme, so a key it does not contain spawns nothing.
void ExploreController::SpawnNewDragElement(const std::string& key, bool enableSound) {
    GameController* board = _board.get();
    const ThemeElement* element = Theme().Find(key);
    if (board && element)
        board->SpawnNewDragElement(key, element->name, element->icon, enableSound);
}

// Leaves isPlayedExplore and isModeCompleted as they are, unlike the two buttons of the completion
// popup.
void ExploreController::OnClickReturnHome() {
    if (GameManager* manager = GameManager::Instance())
        manager->ShowInterAds("");
    if (DataContainter* container = DataContainter::Instance())
        container->ReturnMain();
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnBtnReturnHomeExplore();
}

void ExploreController::ClearViewBoard() {
    if (GameController* board = _board.get())
        board->ClearViewBoard();
}

// Relies on the loader having read the theme in its OnAwake. A refused theme ends here, before any
// progress, first-time trigger or banner is touched.
void ExploreController::Start() {
    _currentThemeID = ChosenTheme();
    ExploreLoader* loader = ExploreLoader::Instance();
    if (!loader || !loader->Loaded()) {
        // Refused as a whole: no board to play, only the way home.
        if (GameObject* panel = _themeError.get())
            panel->SetActive(true);
        if (GameController* board = _board.get())
            board->SetEnabled(false);
        return;
    }
    GameController* board = _board.get();
    if (board)
        if (MainGUI* gui = board->gui())
            gui->SetMaxCount(TotalCount());
    // Shows the saved progress directly instead of going through OnNewElement, so reopening a
    // finished theme does not celebrate or pay the reward again.
    if (ExploreProgressCounter* counter = _progressCounter.get())
        counter->CountProgress(OwnedCount(), TotalCount());
    if (GameManager* manager = GameManager::Instance())
        manager->FirstTrigger();
    if (AdService* ads = AdService::Installed())
        ads->RefreshBanner();
}

}  // namespace el
