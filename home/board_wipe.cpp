/*
 * Runs the wipe as two chained fill tweens. Clear grows the fill to 1; when that completes, the
 * fill changes its origin, the shrink to 0 is started and the board is emptied. The second
 * completion hides the fill and lets the button work again. _isClearing stays set across both
 * tweens, and without a fill image the board is emptied at once.
 */
#include "home/board_wipe.h"

#include "crafting/board/game_controller.h"
#include "platform/kit/ui_tweens.h"
#include "services/analytics/event_tracking.h"
#include "shell/remote/remote_config_control.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

// Horizontal fill origins.
constexpr int kLeft = 0;
constexpr int kRight = 1;

}  // namespace

void ViewBoardClear::Clear() {
    if (!_isClearing) {
        _isClearing = true;
        if (ui::Image* fill = _fillImage.get()) {
            fill->fillAmount = 0;
            fill->fillOrigin = _fromLeft ? kLeft : kRight;
            fill->gameObject().SetAsLastSibling();
            fill->gameObject().SetActive(true);
            Sweep(1, 0, false);
        } else {
            BoardClear();
            _isClearing = false;
        }
        if (EventTracking* tracking = EventTracking::Instance())
            tracking->OnClickBtnHomeClean();
    }
    if (SoundFXManager* sound = SoundFXManager::Instance())
        sound->PlayBtnClick();
}

void ViewBoardClear::Sweep(float amount, float delay, bool leaving) {
    ui::Image* fill = _fillImage.get();
    if (fill == nullptr)
        return;
    KillTweens(*fill);
    DOFillAmount(*fill, amount, _duration)
        .SetDelay(delay)
        .OnComplete([self = SelfRef<ViewBoardClear>(), leaving] {
            ViewBoardClear* wipe = self.get();
            if (!wipe)
                return;
            ui::Image* image = wipe->_fillImage.get();
            if (leaving) {
                wipe->_isClearing = false;
                if (image)
                    image->gameObject().SetActive(false);
                return;
            }
            // At full fill the change of origin is not visible, but it decides where the shrink
            // goes: a fill that grew from the left now empties towards the right.
            if (image)
                image->fillOrigin = image->fillOrigin == kLeft ? kRight : kLeft;
            // With the default times the fill grows for 0.5 s, rests for 0.25 s and leaves in 0.5
            // s, about 1.25 s in all.
            wipe->Sweep(0, wipe->_delay, true);
            wipe->BoardClear();
        });
}

void ViewBoardClear::BoardClear() {
    if (GameController* board = gameController.get())
        board->ClearViewBoard();
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    // An ad needs a remote configuration that is present and has ads_break_on off; without one,
    // none is requested.
    if (remote && !remote->GetBool(EnumRemoteVarible::ads_break_on))
        if (GameManager* manager = GameManager::Instance())
            manager->ShowInterAds("");
}

}  // namespace el
