/*
 * Teaches the drag gesture with cooperating coroutines: TutorialCoro waits for its step's list
 * entry and starts DragCoro, which replays the hand animation, while WaitPlaceItem watches the
 * board for the player's own drag. The flag isActing links them: HandDrag sets it, the end of the
 * tween chain or HideHand clears it, and DragCoro starts a new gesture while it is false. When the
 * first step is over, WaitPlaceItem runs TutorialCoro again for entry 1; after the second it saves
 * the flag.
 */
#include "home/tutorial/home_tutorial.h"

#include "crafting/board/game_controller.h"
#include "crafting/list/drag_element.h"
#include "crafting/list/element_gui.h"
#include "crafting/list/game_gui.h"
#include "home/home_common.h"
#include "platform/core/game_object.h"
#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "shell/popups/popup_manager.h"

namespace el {

// --- TutorialHandClick ------------------------------------------------------------------------------

void TutorialHandClick::OnClick() {
    lastTrigger_ = "click";
    if (ui::RectTransform* ring = clickFX.get()) {
        // A pulse still running from an earlier click would go on changing the scale and alpha set
        // here.
        KillTweens(*ring);
        ring->SetLocalScale({0.4f, 0.4f, 1});
        DOScale(*ring, 1.3f, 0.35).SetEase(Ease::OutQuad);
        if (auto* image = ring->gameObject().GetComponent<ui::Image>()) {
            KillTweens(*image);
            image->SetColor(image->color().WithAlpha(0.9f));
            DOFade(*image, 0, 0.35);
        }
    }
}

// Starts no tween, so the ring rests at scale 0.6 and alpha 0.6 until OnClick lets it burst.
void TutorialHandClick::OnClickIdle() {
    lastTrigger_ = "clickIdle";
    if (ui::RectTransform* ring = clickFX.get()) {
        KillTweens(*ring);
        ring->SetLocalScale({0.6f, 0.6f, 1});
        if (auto* image = ring->gameObject().GetComponent<ui::Image>()) {
            KillTweens(*image);
            image->SetColor(image->color().WithAlpha(0.6f));
        }
    }
}

void TutorialHandClick::FadeHand(float fadeValue, float fadeDuration, float delay,
                                 std::function<void()> onAnimationComplete) {
    ui::Image* image = hand.get();
    // With no image there is no tween to end, so the callback runs at once; otherwise the gesture
    // chain waiting on it would stall and isActing would stay true.
    if (image == nullptr) {
        if (onAnimationComplete)
            onAnimationComplete();
        return;
    }
    KillTweens(*image);
    Tween fade = DOFade(*image, fadeValue, fadeDuration).SetDelay(delay);
    if (onAnimationComplete)
        fade.OnComplete(std::move(onAnimationComplete));
}

// --- HomeTutorial -----------------------------------------------------------------------------------

void HomeTutorial::Start() {
    // WaitPlaceItem later overwrites secondPoint with a tile, so the scene's marker is kept here
    // for restarts and as Target's last resort.
    _startTarget = secondPoint;
    if (GameObject* h = hand.get())
        h->SetActive(false);
    if (home::LoadFlag(kFirstTutorialKey, true))
        StartTutorial();
}

void HomeTutorial::StartTutorial() {
    secondPoint = _startTarget;
    isDone = false;
    elemRequire = 0;
    StartCoroutine(TutorialCoro(0));
}

Co<> HomeTutorial::TutorialCoro(int index) {
    step_ = index + 1;
    co_await WaitSeconds{0.25};
    // The number of tiles WaitPlaceItem looks for: 1 in the first step, 2 in the second.
    elemRequire += 1;
    ElementGUI* entry = nullptr;
    // The list may not be built in the first frames.
    while (true) {
        GameGUI* gui = _gameGUI.get();
        entry = gui ? gui->GetElementGUI(index) : nullptr;
        if (entry != nullptr)
            break;
        co_await EndOfFrame{};
    }
    firstPoint = ui::RectOf(entry->gameObject()).SelfRef<ui::RectTransform>();
    if (c_drag)
        StopCoroutine(c_drag);
    c_drag = StartCoroutine(DragCoro());
    co_await WaitPlaceItem();
}

Co<> HomeTutorial::DragCoro() {
    while (true) {
        co_await WaitWhile{[this] { return isActing || home::PopupShowing(); }};
        HandDrag();
        // HandDrag can return without setting isActing, for example when the list entry is gone;
        // this wait keeps the endless loop from spinning within one frame.
        co_await NextFrame{};
    }
}

// Where the hand goes: the marker or the tile placed in the first step. A tile that has gone back
// to the pool since (dropped off the board, merged away) gives way to the newest tile on the board,
// or to the marker.
ui::RectTransform* HomeTutorial::Target() {
    ui::RectTransform* target = secondPoint.get();
    if (target != nullptr && target->gameObject().activeInHierarchy())
        return target;
    if (GameController* board = _controller.get()) {
        std::vector<DragElement*> tiles = board->GetAllDragElement();
        if (!tiles.empty())
            return &ui::RectOf(tiles.back()->gameObject());
    }
    return _startTarget.get();
}

// One gesture is a chain of callbacks: fade in 0.25 s, rest 0.5 s, move for `duration`, click,
// wait 0.25 s, fade out 0.25 s. With the default duration of 2 that makes 3.25 s, and isActing
// stays true throughout.
void HomeTutorial::HandDrag() {
    if (isActing)
        return;
    GameObject* handObject = hand.get();
    ui::RectTransform* from = firstPoint.get();
    TutorialHandClick* click = handClick.get();
    if (handObject == nullptr || from == nullptr)
        return;
    isActing = true;
    handObject->SetActive(true);
    if (click != nullptr)
        if (ui::RectTransform* ring = click->clickFX.get())
            ring->gameObject().SetActive(true);
    ui::RectTransform& handRect = ui::RectOf(*handObject);
    KillTweens(handRect);
    handRect.SetPosition(from->position());
    // The callbacks can run after this component is gone, so each one looks it up again through
    // the reference and gives up on null.
    auto self = SelfRef<HomeTutorial>();
    auto afterFadeIn = [self] {
        HomeTutorial* tutorial = self.get();
        if (tutorial == nullptr)
            return;
        if (TutorialHandClick* c = tutorial->handClick.get())
            c->OnClickIdle();
        // Looked up after the fade-in, so the move heads for the target as it is now.
        ui::RectTransform* to = tutorial->Target();
        GameObject* h = tutorial->hand.get();
        if (to == nullptr || h == nullptr) {
            if (h != nullptr)
                h->SetActive(false);
            return;  // isActing stays: no further gestures
        }
        DOMove(ui::RectOf(*h), to->position(), tutorial->duration)
            .SetDelay(0.5)
            .SetEase(Ease::InOutQuad)
            .SetLink(*tutorial)
            .OnComplete([self] {
                HomeTutorial* t = self.get();
                if (t == nullptr)
                    return;
                TutorialHandClick* c = t->handClick.get();
                // Without the click component there is no fade-out to wait for, so the gesture
                // ends here.
                if (c == nullptr) {
                    t->isActing = false;
                    return;
                }
                c->OnClick();
                c->FadeHand(0, 0.25f, 0.25f, [self] {
                    if (HomeTutorial* done = self.get())
                        done->isActing = false;
                });
            });
    };
    if (click != nullptr) {
        if (ui::Image* image = click->hand.get())
            image->SetColor(image->color().WithAlpha(0));
        click->FadeHand(1, 0.25f, 0, afterFadeIn);
    } else {
        afterFadeIn();
    }
}

// A step passes as soon as any tile is being dragged or the board holds elemRequire tiles, then
// waits for the drop before moving on.
Co<> HomeTutorial::WaitPlaceItem() {
    auto dragging = [this] {
        GameController* board = _controller.get();
        return board != nullptr && board->GetCurrentDragElem() != nullptr;
    };
    auto tiles = [this] {
        GameController* board = _controller.get();
        return board ? static_cast<int>(board->GetAllDragElement().size()) : 0;
    };
    while (!dragging() && tiles() < elemRequire)
        co_await EndOfFrame{};
    // Before the second step, the tile in hand, or else the last one on the board, becomes the
    // place the next gesture points to.
    if (!isDone) {
        GameController* board = _controller.get();
        if (DragElement* dragged = board ? board->GetCurrentDragElem() : nullptr)
            secondPoint = ui::RectOf(dragged->gameObject()).SelfRef<ui::RectTransform>();
        else if (board != nullptr && !board->GetAllDragElement().empty())
            secondPoint =
                ui::RectOf(board->GetAllDragElement().back()->gameObject()).SelfRef<ui::RectTransform>();
    }
    while (dragging())
        co_await EndOfFrame{};
    co_await WaitSeconds{0.25};
    DeactiveTutorial();
    if (!isDone) {
        // isDone marks the end of the first step, not of the tutorial: the nested WaitPlaceItem
        // finds it true and takes the else branch.
        isDone = true;
        co_await TutorialCoro(1);
    } else {
        step_ = 3;
        home::SaveFlag(kFirstTutorialKey, false);
    }
}

// A page or popup over the board hides the hand; the gesture starts again once it is gone.
void HomeTutorial::Update() {
    // DragCoro also waits while a popup shows, so clearing isActing in HideHand does not bring the
    // hand back too early.
    GameObject* h = hand.get();
    if (h != nullptr && h->activeSelf() && home::PopupShowing())
        HideHand();
}

void HomeTutorial::DeactiveTutorial() {
    HideHand();
    if (c_drag)
        StopCoroutine(c_drag);
    c_drag = {};
    if (PopupManager* popups = PopupManager::Instance())
        popups->ChangeScene(PopupManager::kHomeScreen);
}

// Kills both the move and the fade, whichever link of the chain is running, so that an old gesture
// does not carry on into the next one. HandDrag turns the ring on again.
void HomeTutorial::HideHand() {
    if (GameObject* h = hand.get()) {
        KillTweens(ui::RectOf(*h));
        h->SetActive(false);
    }
    if (TutorialHandClick* click = handClick.get()) {
        if (ui::Image* image = click->hand.get())
            KillTweens(*image);
        if (ui::RectTransform* ring = click->clickFX.get())
            ring->gameObject().SetActive(false);
    }
    isActing = false;
}

}  // namespace el
