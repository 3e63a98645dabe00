/*
 * Runs a five-star panel on zero-based star indexes and, apart from it, a bare request for the
 * store's review. A star tap stores its index and starts a coroutine that lights the row and then
 * unlocks the rate button. Rate sends low indexes to the panel's second step and high ones to
 * InAppReview. The rated flag lives in the save store, and the condition checks read it before
 * they open the panel.
 */
#include "services/rating/panel_rating.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sdk/store_review.h"
#include "platform/store/save_store.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "services/rating/in_app_review.h"
#include "shell/remote/remote_config_control.h"

namespace el {

void PanelRating::Awake() {
    Ref<PanelRating> self = SelfRef<PanelRating>();
    // Unset buttons are skipped. The handler resolves the panel at click time, so a click that
    // outlives the panel does nothing.
    auto bind = [&](Ref<ui::Button>& button, std::function<void(PanelRating&)> action) {
        if (ui::Button* b = button.get())
            b->onClick.Add([self, action] {
                if (PanelRating* panel = self.get())
                    action(*panel);
            });
    };
    for (std::size_t i = 0; i < _btnArray.size(); ++i)
        bind(_btnArray[i], [i](PanelRating& p) { p.ChooseStar(static_cast<int>(i)); });
    bind(_btnRate, [](PanelRating& p) {
        p.Rate(p._rateCount);
        p.MarkRated();
    });
    bind(_btnLater, [](PanelRating& p) { p.Hide(); });
    for (Ref<ui::Button>* closing : {&_btnNever, &_btnNoThanks, &_btnGiveFeedback})
        bind(*closing, [](PanelRating& p) {
            p.MarkRated();
            p.Hide();
        });
}

bool PanelRating::IsRated() const {
    return store_.Load(kIsRatedKey, false);
}

void PanelRating::MarkRated() {
    store_.Save(kIsRatedKey, true);
}

// Without remote config the threshold stays 0. With a threshold of 5, level 4 returns false before
// the call flag is saved, while level 5 goes on to the other overload.
bool PanelRating::ShowIfSatisfiedCondition(int level, bool isShowImmediate) {
    std::int64_t from = 0;
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance())
        from = remote->GetLong(EnumRemoteVarible::level_show_rate);
    if (level < from)
        return false;
    return ShowIfSatisfiedCondition(isShowImmediate);
}

// The result tells whether the player is still unrated, not whether the panel opened: an unrated
// player with isShowImmediate false gives true and shows nothing.
bool PanelRating::ShowIfSatisfiedCondition(bool isShowImmediate) {
    store_.Save(kIsCallShowRateKey, true);
    bool rated = IsRated();
    if (!rated && isShowImmediate)
        Show();
    return !rated;
}

void PanelRating::SetStar(int index, bool gold) {
    if (index < 0 || index >= static_cast<int>(_btnArray.size()))
        return;
    if (ui::Button* button = _btnArray[index].get())
        if (auto* image = button->GetComponent<ui::Image>())
            image->SetSprite(gold ? _goldStar : _silverStar);
}

// Starts again from silver stars and step one. The rate button stays locked until LightStars has
// run to its end.
void PanelRating::Show() {
    gameObject().SetActive(true);
    for (std::size_t i = 0; i < _btnArray.size(); ++i)
        SetStar(static_cast<int>(i), false);
    if (ui::Button* rate = _btnRate.get())
        rate->SetInteractable(false);
    if (GameObject* step = _step1.get())
        step->SetActive(true);
    if (GameObject* step = _step2.get())
        step->SetActive(false);
}

void PanelRating::Hide() {
    gameObject().SetActive(false);
}

void PanelRating::ChooseStar(int index) {
    _rateCount = index;
    for (std::size_t i = 0; i < _btnArray.size(); ++i)
        SetStar(static_cast<int>(i), false);
    StartCoroutine(LightStars(index));
}

// Waits 0.1 s after each star, so index 2 lights three stars and unlocks the button after about
// 0.3 s. Index 4 with the force flag on also rates and saves the flag without a button press.
Co<> PanelRating::LightStars(int index) {
    for (int i = 0; i <= index; ++i) {
        SetStar(i, true);
        co_await WaitSeconds{0.1};
    }
    if (ui::Button* rate = _btnRate.get())
        rate->SetInteractable(true);
    if (_isForceRateWhenSelect5Star && index == 4) {
        Rate(4);
        MarkRated();
    }
}

// The index is zero-based, so 3 means four stars and still leads to the second step; the fifth
// star, index 4, reaches the review.
void PanelRating::Rate(int index) {
    if (index <= 3) {
        if (GameObject* step = _step1.get())
            step->SetActive(false);
        if (GameObject* step = _step2.get())
            step->SetActive(true);
        return;
    }
    if (InAppReview* review = InAppReview::Instance())
        review->StartRequestReview();
    // The delay grows with the index: 4 gives 0.5 + 0.4 = 0.9 s before the panel hides.
    Invoke("Hide", 0.5 + 0.1 * index, [this] { Hide(); });
}

void InGameReviewManager::Awake() {
    // A later duplicate destroys its own whole object and leaves the first manager registered.
    if (InGameReviewManager* current = instance_.get(); current != nullptr && current != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance_ = SelfRef<InGameReviewManager>();
    if (isDontDestroyOnLoad)
        engine().DontDestroyOnLoad(gameObject());
}

void InGameReviewManager::Request() {
    if (review_ == nullptr)
        return;
    // The callbacks capture the service instead of this, so the flow goes on if the manager is
    // destroyed; the service itself must outlive the flow.
    StoreReview* review = review_;
    review->RequestReviewFlow([review](std::optional<ReviewInfo> info, std::optional<std::string> error) {
        if (error || !info) {
            Log::Warning("In game review : " + error.value_or("NoToken"));
            return;
        }
        Log::Info("In game review : Launch review flow");
        review->LaunchReviewFlow(*info, [](std::optional<std::string> launchError) {
            if (launchError)
                Log::Warning("In game review : " + *launchError);
        });
    });
}

}  // namespace el
