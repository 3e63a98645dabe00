#pragma once
// The overlay that covers the screen while a full-screen ad is being opened ("opening ad"), and the
// "no ad ready" hint. Both run on real time: an ad on screen holds the game's frames.
#include "platform/core/ref.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "shell/state/singleton.h"

namespace el {

class AdsNotify : public Singleton<AdsNotify> {
public:
    static constexpr const char* kAlertTrigger = "alert";

    // --- scene data
    Ref<ui::CanvasGroup> _canvas;
    Ref<ui::Animator> _adsNotReady;
    float _duration = 0.1f;

    // Shows the overlay and fades it in.
    void LoadingAds();
    // Hides the overlay at once.
    void LoadingDone();
    void OnRewardNotReady();

    bool IsLoadingShown() const;
};

}  // namespace el
