/*
 * Animates a mask's size to open or close the screen and an overlay's alpha to fade it, switching
 * the overlay's input when the motion ends. StartScene, EndScene and HighLightArea all end in
 * Resize, which sets the input, raises the matching event and then calls the caller's callback, in
 * that order. FadeIn and FadeOut go through Fade, which keeps the running tween so that the next
 * fade can replace it.
 */
#include "shell/unreferenced/screen_transition_manager.h"

#include "platform/kit/ui_tweens.h"

namespace el::Quorvan {

void ScreenTransitionManager::SetInput(bool takesInput) {
    if (ui::CanvasGroup* group = canvasGroup.get()) {
        group->interactable = takesInput;
        group->blocksRaycasts = takesInput;
    }
}

void ScreenTransitionManager::StartScene(OnOpenCompleted logEventOK) {
    Resize({maxDeltaSize, maxDeltaSize}, loadSceneAnimDuration, false,
           &ScreenTransitionManager::OnOpenTransitionAnimationCompleted, std::move(logEventOK));
}

void ScreenTransitionManager::EndScene(OnCloseCompleted logEventOK) {
    Close({0, 0}, std::move(logEventOK));
}

void ScreenTransitionManager::HighLightArea(OnHighLightCompleted onHighLightCompleted) {
    // The size is read at the call, so currentHighLightSize must be set beforehand; changing it
    // later does not redirect a running close.
    Close({currentHighLightSize.x, currentHighLightSize.y}, std::move(onHighLightCompleted));
}

void ScreenTransitionManager::Close(ui::Vector2 size, std::function<void()> cb) {
    Resize(size, endSceneAnimDuration, true, &ScreenTransitionManager::OnCloseTransitionAnimationCompleted,
           std::move(cb));
}

void ScreenTransitionManager::Resize(ui::Vector2 size, float duration, bool takesInput,
                                     Event<> ScreenTransitionManager::*completed, std::function<void()> cb) {
    // The tween may finish after this object is gone. The input switch and the event are then
    // skipped, but the caller's callback still runs, so a flow waiting on it goes on.
    auto self = SelfRef<ScreenTransitionManager>();
    auto done = [self, takesInput, completed, cb = std::move(cb)] {
        if (ScreenTransitionManager* m = self.get()) {
            m->SetInput(takesInput);
            (m->*completed).Invoke();
        }
        if (cb)
            cb();
    };
    ui::RectTransform* mask = currentMask.get();
    // With no mask the completion runs at once, before StartScene or EndScene returns to its
    // caller.
    if (mask == nullptr) {
        done();
        return;
    }
    DOSizeDelta(*mask, size, duration).OnComplete(std::move(done));
}

void ScreenTransitionManager::Fade(float endValue, float duration, std::function<void()> onEnd) {
    // The old fade must stop first, or two tweens would write the same alpha.
    fadeTween.Kill(false);
    ui::CanvasGroup* group = canvasGroup.get();
    if (group == nullptr) {
        if (onEnd)
            onEnd();
        return;
    }
    fadeTween = DOFade(*group, endValue, duration).OnComplete(std::move(onEnd));
}

void ScreenTransitionManager::FadeIn(float duration) {
    auto self = SelfRef<ScreenTransitionManager>();
    // Input changes only when the fade reaches its end; a fade replaced midway leaves it as it
    // was.
    Fade(1, duration, [self] {
        if (ScreenTransitionManager* m = self.get())
            m->SetInput(true);
    });
}

void ScreenTransitionManager::FadeOut(float duration) {
    auto self = SelfRef<ScreenTransitionManager>();
    Fade(0, duration, [self] {
        if (ScreenTransitionManager* m = self.get())
            m->SetInput(false);
    });
}

}  // namespace el::Quorvan
