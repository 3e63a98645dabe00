#pragma once
// The mission's popups: the offer, the failed and the complete popups, the complete popup's moving
// multiplier, and the mission hint with the popup that sells it.
#include <string>
#include <vector>

#include "home/recipe_row.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/kit/ui_particles.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/popups/popup_base.h"
#include "shell/widgets/ui_element.h"

namespace el {

class MissionController;

class PopupMission : public PopupBase {
public:
    Ref<ui::Button> acceptBtn;
    Ref<ui::Button> skipBtn;
    Ref<UIElement> _missionElement;
    Ref<ui::Text> _rewardText;
    Ref<ui::Text> _timeText;

    virtual void Offer(std::string key, std::string name, std::string icon, int reward, int time);
};

// Shared by both result popups: the first "no thanks" on either is free of an interstitial.
void ApplyNoThanksRule(const char* ownFlag);
inline constexpr const char* kFirstMissionKey = "FirstMission";
inline constexpr const char* kFirstMissionCompleteKey = "FirstMissionComplete";
inline constexpr const char* kFirstMissionFailKey = "FirstMissionFail";

class PopupMissionFail : public PopupMission {
public:
    int _rewardCoin = 0;
    Ref<ui::RectTransform> _icon;  // where the coin flight starts

    void Offer(std::string key, std::string name, std::string icon, int reward, int time) override;
    void OnClaim();
    void OnSkip();
};

// Moves its multiplier through a timeline while on; the level shown is the level paid.
class MultipleRewardBar : public Component {
public:
    // --- scene data: the levels in order and how long each is shown
    std::vector<int> levels{2, 3, 4, 5, 4, 3};
    float stepSeconds = 0.22f;
    Ref<ui::RectTransform> pointer;                // slides over the segments
    std::vector<Ref<ui::RectTransform>> segments;  // one per distinct level, x2 first

    void EnableAnim(bool enable);
    bool Animating() const { return _animating; }
    void SetMultipleLevel(int level);
    int GetLevel() const { return _level; }

protected:
    void Update() override;

private:
    void PlacePointer();

    int _level = 2;
    bool _animating = false;
    double elapsed_ = 0;
};

class PopupMissionComplete : public PopupBase {
public:
    static constexpr double kOpenDelay = 1.5;

    int _rewardCoin = 0;
    Ref<MultipleRewardBar> _rewardBar;
    Ref<ui::Text> _rewardText;
    Ref<ui::Text> _multipleText;
    Ref<UIParticleEmitter> _confentiFX;
    Ref<ui::RectTransform> _icon;
    Ref<UIElement> _missionElement;
    bool _isClaimed = false;

    void OnChallengeComplete(int reward);
    void OnClaim();
    void OnSkip();
    void ClosePopup() override;

protected:
    void Update() override;

private:
    void StopInput();
};

class PopupHint : public PopupBase {
public:
    static constexpr int kFailedHintCoins = 1000;

    Ref<UIElement> uiElement;
    Ref<RecipeRow> recipe;
    Ref<GameObject> failedNotify;
    Ref<GameObject> unlockedIcon;

    void Setup(MissionController& controller);
    // Unlocks and shows the running mission's recipe; nothing when no mission runs.
    void CreateNewHint();
    void OnMissionFinish();
    void OnClickButtonOK();
    bool IsHintUnlocked() const { return _isUnlocked; }

private:
    void CreateHint();

    Ref<MissionController> _missionController;
    bool _isUnlocked = false;
};

class PopupNeedHint : public PopupBase {
public:
    Ref<PopupHint> popupHint;

    void OpenPopup() override;
    void ClosePopup() override;
    void OnForcus() override;
    // The mission bar's hint button.
    void OnButtonHintClick();
    void OnButtonAdsClick();
    void OnButtonTicketClick();
};

}  // namespace el
