/*
 * The panel keeps its rated state in the SaveStore, so it outlasts the component, while the review
 * requester keeps a single registered instance and borrows its service as a plain pointer.
 */
#pragma once
// Two older rating components the game carries and never calls: a self-contained five-star panel
// with its own save flags, and a second store-review requester without the store-page fallback.
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"
#include "shell/state/singleton.h"

namespace el {

class SaveStore;
class StoreReview;
namespace ui {
class Button;
}

class PanelRating : public Component {
public:
    // Renaming a key orphans the saved value: IsRated would fall back to false and rated players
    // would be asked again.
    static constexpr const char* kIsRatedKey = "PanelRating_IsRated";
    static constexpr const char* kIsCallShowRateKey = "PanelRating_IsCallShowRate";

    // Held by reference, so the store must outlive the panel.
    explicit PanelRating(SaveStore& store) : store_(store) {}

    // --- scene data
    bool _isForceRateWhenSelect5Star = true;
    Ref<GameObject> _step1, _step2;
    std::vector<Ref<ui::Button>> _btnArray;
    ui::Sprite _goldStar, _silverStar;
    Ref<ui::Button> _btnRate, _btnLater, _btnNever, _btnNoThanks, _btnGiveFeedback;
    // Holds the zero-based index of the last star tapped: the fourth star gives 3.
    int _rateCount = 0;

    // Adds the remote level threshold, then defers to the overload below.
    bool ShowIfSatisfiedCondition(int level, bool isShowImmediate);
    bool ShowIfSatisfiedCondition(bool isShowImmediate);
    void Show();
    void Hide();
    void ChooseStar(int index);
    void Rate(int index);
    bool IsRated() const;

protected:
    void Awake() override;

private:
    Co<> LightStars(int index);
    void SetStar(int index, bool gold);
    void MarkRated();

    SaveStore& store_;
};

class InGameReviewManager : public Component {
public:
    // A null service is accepted; Request then returns at once.
    explicit InGameReviewManager(StoreReview* review) : review_(review) {}

    static InGameReviewManager* Instance() { return instance_.get(); }
    bool isDontDestroyOnLoad = true;

    void Request();

protected:
    void Awake() override;

private:
    // Being a Ref, it reads as null once the manager is destroyed, so a later one can register.
    static inline Ref<InGameReviewManager> instance_;
    StoreReview* review_;
};

}  // namespace el
