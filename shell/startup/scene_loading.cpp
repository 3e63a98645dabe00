/*
 * Runs two coroutines for each scene switch: LoadRoutine drives the load and the bar, TextRoutine
 * animates the dots. They share currentProgress, which LoadRoutine sets to 1 when the bar is full
 * and which ends the text loop. LoadScene stops the previous pair and releases a load still held
 * before it starts new ones.
 */
#include "shell/startup/scene_loading.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/kit/ui_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/startup/canvas_splash_controller.h"

namespace el {

void SceneLoading::Awake() {
    // The screen fades out over the scene it brought in, so it outlives every scene switch.
    engine().DontDestroyOnLoad(gameObject());
}

void SceneLoading::ShowProgress(float value) {
    if (ui::Slider* bar = _slider.get())
        bar->SetValue(value);
    if (ui::Text* text = _progressText.get())
        text->SetText(std::to_string(CanvasSplashController::WholePercent(value)) + "%");
}

void SceneLoading::HideCanvas() {
    if (ui::CanvasGroup* layer = _canvasGroup.get())
        layer->gameObject().SetActive(false);
    if (GameObject* canvas = _loadingCanvas.get())
        canvas->SetActive(false);
}

void SceneLoading::LoadScene(std::string scene) {
    // Reset before the coroutines start: TextRoutine would end at once on the 1 left by the
    // previous switch.
    currentProgress = 0;
    ShowProgress(0);
    StopLoading();
    if (operation_ && !operation_->isDone() && !operation_->allowSceneActivation) {
        // A load still held back would keep every later one waiting behind it.
        Log::Warning("Scene switch replaced one still loading: " + operation_->sceneName());
        operation_->allowSceneActivation = true;
    }
    if (GameObject* canvas = _loadingCanvas.get())
        canvas->SetActive(true);
    if (ui::CanvasGroup* layer = _canvasGroup.get()) {
        // A fade-out of the previous switch may still be running; it would work against the
        // fade-in below and hide the canvas at its end.
        KillTweens(*layer);
        layer->alpha = 0;
        layer->gameObject().SetActive(true);
        DOFade(*layer, 1, _duration);
    }
    _loadingScene = std::move(scene);
    c_loadScene = StartCoroutine(LoadRoutine());
    c_loadingText = StartCoroutine(TextRoutine());
}

void SceneLoading::StopLoading() {
    if (c_loadScene)
        StopCoroutine(c_loadScene);
    if (c_loadingText)
        StopCoroutine(c_loadingText);
    c_loadScene = {};
    c_loadingText = {};
}

Co<> SceneLoading::LoadRoutine() {
    _isLoading = true;
    auto load = engine().LoadSceneAsync(_loadingScene);
    load->allowSceneActivation = false;
    operation_ = load;
    ShowProgress(currentProgress);
    while (currentProgress < 0.9f) {
        float loaded = load->progress();
        if (currentProgress <= loaded) {
            currentProgress += static_cast<float>(time().deltaTime) * loadingFakeSpeed;
            // Held down to the real progress. At 60 frames a second and speed 5 a step is about
            // 0.083: from 0.40 with 0.45 loaded, the sum 0.483 becomes 0.45. A load already at 0.9
            // still takes 11 frames to fill the bar.
            currentProgress = std::clamp(currentProgress, 0.0f, loaded);
            ShowProgress(currentProgress);
        }
        if (load->failed()) {
            Log::Error("Scene could not be loaded: " + _loadingScene);
            _isLoading = false;
            HideCanvas();
            co_return;
        }
        co_await EndOfFrame{};
    }
    currentProgress = 1;
    ShowProgress(1);
    // Gives the full bar a frame on screen before the scene may activate.
    co_await EndOfFrame{};

    load->allowSceneActivation = true;
    _isLoading = false;
    if (ui::CanvasGroup* layer = _canvasGroup.get()) {
        auto self = SelfRef<SceneLoading>();
        DOFade(*layer, 0, _duration).OnComplete([self] {
            if (SceneLoading* loading = self.get())
                loading->HideCanvas();
        });
    } else {
        HideCanvas();
    }
    // Outlasts the fade, 0.35 s against 0.25 s by default. StopLoading comes last because it stops
    // this coroutine as well.
    co_await WaitSeconds{_duration + 0.1};
    StopLoading();
}

Co<> SceneLoading::TextRoutine() {
    std::string suffix;
    while (currentProgress < 1) {
        if (ui::Text* text = _loadingText.get())
            text->SetText(kLoading + suffix);
        // The cleared suffix gets a dot before it is next shown, so the bare word appears once and
        // then one, two and three dots repeat.
        if (suffix == " . . .")
            suffix.clear();
        co_await WaitSeconds{1};
        suffix += " .";
    }
}

}  // namespace el
