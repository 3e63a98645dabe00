/*
 * Runs a popup's open and close as paired tweens on its canvas group and panel, with isProcessing
 * as the lock that turns away a new animation while one runs. The fade, not the scale, marks the
 * end of an animation: its completion callback releases the lock. Registration with PopupManager,
 * the pause flag and the native ads change at the start, without waiting for the tweens.
 */
#include "shell/popups/popup_base.h"

#include "platform/kit/ui_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "shell/interfaces/ad_service.h"
#include "shell/popups/popup_manager.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

void SetInput(ui::CanvasGroup* group, bool takesInput) {
    if (group != nullptr)
        group->interactable = takesInput;
}

}  // namespace

void PopupBase::OpenPopup() {
    if (isProcessing)
        return;
    isOpening = true;
    isProcessing = true;
    ui::CanvasGroup* group = canvas.get();
    ui::RectTransform* panel = popup.get();
    // Input stays off until the fade completes, so a tap cannot reach a half-open popup.
    SetInput(group, false);
    if (panel != nullptr)
        panel->SetLocalScale({0, 0, 0});
    if (group != nullptr)
        group->gameObject().SetActive(true);
    if (panel != nullptr)
        panel->gameObject().SetActive(true);

    // The fade can outlast the popup, so the callback holds a Ref and checks it rather than
    // capturing this.
    auto self = SelfRef<PopupBase>();
    if (group != nullptr) {
        DOFade(*group, 1, duration).OnComplete([self] {
            if (PopupBase* p = self.get()) {
                p->isProcessing = false;
                SetInput(p->canvas.get(), true);
            }
        });
    } else {
        // With no canvas group there is no fade to release the lock, and a popup left locked would
        // refuse the next open or close.
        isProcessing = false;
    }
    if (panel != nullptr)
        DOScale(*panel, 1, duration).SetEase(openEase);

    if (GameManager* game = GameManager::Instance())
        game->isPaused = true;
    if (PopupManager* manager = PopupManager::Instance())
        manager->OnOpenPopup(this);
    if (SoundFXManager* sound = SoundFXManager::Instance())
        sound->PlayPopupOpen();
    EnableNativeAd(true);
}

void PopupBase::ClosePopup() {
    if (!isProcessing) {
        isProcessing = true;
        ui::CanvasGroup* group = canvas.get();
        ui::RectTransform* panel = popup.get();
        SetInput(group, false);
        if (panel != nullptr)
            DOScale(*panel, 0, duration).SetEase(closeEase);
        auto self = SelfRef<PopupBase>();
        auto hide = [self] {
            if (PopupBase* p = self.get()) {
                if (ui::CanvasGroup* g = p->canvas.get())
                    g->gameObject().SetActive(false);
                p->isProcessing = false;
                SetInput(p->canvas.get(), true);
                p->isOpening = false;
            }
        };
        if (group != nullptr)
            DOFade(*group, 0, duration).OnComplete(hide);
        else
            hide();
        if (PopupManager* manager = PopupManager::Instance())
            manager->OnClosePopup(this);
        // With a canvas group the fade is normally still running here, so listeners see isOpening
        // as true; without one, hide() has already cleared it.
        OnClosePopup.Invoke();
        // Any close clears it, also while other popups stay open: the game's readers expect that.
        if (GameManager* game = GameManager::Instance())
            game->isPaused = false;
    }
    if (AdService* ads = AdService::Installed())
        ads->OnClosePopup();
    EnableNativeAd(false);
}

void PopupBase::SetDefault() {
    if (ui::CanvasGroup* group = canvas.get()) {
        group->gameObject().SetActive(false);
        // OpenPopup resets the scale but not the alpha, so without this the next fade-in would
        // start from an opaque group.
        group->alpha = 0;
    }
    if (ui::RectTransform* panel = popup.get())
        panel->SetLocalScale({0, 0, 0});
    isOpening = false;
    if (PopupManager* manager = PopupManager::Instance())
        manager->OnClosePopup(this);
    EnableNativeAd(false);
}

void PopupBase::OnForcus() {
    EnableNativeAd(true);
}

void PopupBase::EnableNativeAd(bool enable) {
    if (enable)
        OnEnableNativeAds.Invoke();
    for (auto& weak : popupNativeAds) {
        // The holders are owned elsewhere; an expired one is skipped and its entry stays in the
        // list.
        auto holder = weak.lock();
        if (!holder)
            continue;
        if (enable)
            holder->OnAdActiveOverlay();
        else
            holder->OnAdDeactive();
    }
}

void PopupBase::OnDestroy() {
    // Covers a popup destroyed while open. After a normal close this does nothing, as the popup is
    // no longer registered.
    if (PopupManager* manager = PopupManager::Instance())
        manager->OnClosePopup(this);
}

}  // namespace el
