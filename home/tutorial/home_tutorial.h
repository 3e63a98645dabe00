#pragma once
// The first-run tutorial: an animated hand shows the one gesture of the game in two steps, list
// entry 0 onto the board, then list entry 1 onto the tile just placed. The player's real drags drive
// it; it takes no input of its own (the hand lets every tap through) and ends after the second
// drag whatever it made. "FirstTutorial" turns false only once both steps are over, so a quit
// half-way runs the tutorial again on the next start, on a board that starts afresh.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace el {

class GameController;
class GameGUI;

class TutorialHandClick : public Component {
public:
    // --- scene data
    Ref<ui::RectTransform> clickFX;  // the ring that pulses under the finger
    Ref<ui::Image> hand;

    void OnClick();      // "click"
    void OnClickIdle();  // "clickIdle"
    void FadeHand(float fadeValue, float duration, float delay, std::function<void()> onAnimationComplete);
    const std::string& LastTrigger() const { return lastTrigger_; }

private:
    std::string lastTrigger_;
};

class HomeTutorial : public Component {
public:
    static constexpr const char* kFirstTutorialKey = "FirstTutorial";

    // --- scene data
    Ref<GameController> _controller;
    Ref<GameGUI> _gameGUI;
    Ref<ui::RectTransform> secondPoint;  // at start: the marker on the board
    Ref<GameObject> hand;
    Ref<TutorialHandClick> handClick;
    float duration = 2;

    void StartTutorial();
    void DeactiveTutorial();

    // 0 before the tutorial, 1 and 2 during its steps, 3 once done.
    int Step() const { return step_; }
    bool IsActing() const { return isActing; }
    const Ref<ui::RectTransform>& FirstPoint() const { return firstPoint; }
    const Ref<ui::RectTransform>& SecondPoint() const { return secondPoint; }

protected:
    void Start() override;
    void Update() override;

private:
    void HideHand();
    Co<> TutorialCoro(int index);
    Co<> WaitPlaceItem();
    Co<> DragCoro();
    void HandDrag();
    ui::RectTransform* Target();

    Ref<ui::RectTransform> firstPoint;
    Ref<ui::RectTransform> _startTarget;
    bool isActing = false;
    bool isDone = false;
    int elemRequire = 0;
    int step_ = 0;
    Coroutine c_drag;
};

}  // namespace el
