#pragma once
// A screen transition by a mask that opens and closes over the screen, and by fades of an overlay.
// The overlay takes input while closed or faded in, and lets it through while open or faded out.
#include <functional>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/kit/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "shell/state/singleton.h"

namespace el::Quorvan {

class ScreenTransitionManager : public Singleton<ScreenTransitionManager> {
public:
    using OnOpenCompleted = std::function<void()>;
    using OnCloseCompleted = std::function<void()>;
    using OnHighLightCompleted = std::function<void()>;

    // --- scene data
    Ref<ui::CanvasGroup> canvasGroup;
    Ref<ui::RectTransform> currentMask;
    float maxDeltaSize = 1300;
    float loadSceneAnimDuration = 1;
    float endSceneAnimDuration = 0.5f;
    ui::Vector3 currentHighLightSize;

    Event<> OnOpenTransitionAnimationCompleted;
    Event<> OnCloseTransitionAnimationCompleted;

    // Opens the mask over the whole screen, then lets input through.
    void StartScene(OnOpenCompleted logEventOK);
    // Closes the mask, then takes input again.
    void EndScene(OnCloseCompleted logEventOK);
    // Closes the mask down to the highlight's size, then takes input again.
    void HighLightArea(OnHighLightCompleted onHighLightCompleted);
    // A running fade stops where it is (its completion never runs).
    void Fade(float endValue, float duration, std::function<void()> onEnd);
    void FadeIn(float duration);
    void FadeOut(float duration);

private:
    void Close(ui::Vector2 size, std::function<void()> done);
    // Animates the mask to `size`; at the end, input is taken or refused and `completed` fires.
    void Resize(ui::Vector2 size, float duration, bool takesInput,
                Event<> ScreenTransitionManager::*completed, std::function<void()> done);
    void SetInput(bool takesInput);

    Tween fadeTween;
};

}  // namespace el::Quorvan
