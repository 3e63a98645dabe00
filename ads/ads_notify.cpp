/*
 * Drives two pieces of ad feedback, the loading overlay and the not-ready hint, and does nothing
 * for a scene reference that is unset.
 */
#include "ads/ads_notify.h"

#include "platform/kit/ui_tweens.h"

namespace el {

void AdsNotify::LoadingAds() {
    ui::CanvasGroup* group = _canvas.get();
    if (group == nullptr)
        return;
    group->gameObject().SetActive(true);
    group->alpha = 0;
    // SetUpdate(true) lets the fade run while the time scale is 0.
    DOFade(*group, 1, _duration).SetUpdate(true);
}

void AdsNotify::LoadingDone() {
    if (ui::CanvasGroup* group = _canvas.get())
        group->gameObject().SetActive(false);
}

void AdsNotify::OnRewardNotReady() {
    if (ui::Animator* hint = _adsNotReady.get())
        hint->SetTrigger(kAlertTrigger);
}

bool AdsNotify::IsLoadingShown() const {
    ui::CanvasGroup* group = _canvas.get();
    return group != nullptr && group->gameObject().activeSelf();
}

}  // namespace el
