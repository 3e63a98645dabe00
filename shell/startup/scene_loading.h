#pragma once
// The loading screen behind which later scene switches happen (into and out of explore mode): it
// fades in, loads the scene in the background with its activation held, shows a progress that never
// runs ahead of the load, shows 100%, lets the scene activate and fades out again.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"

namespace el {

class GameObject;
class SceneLoadOperation;
namespace ui {
class CanvasGroup;
class Slider;
class Text;
}  // namespace ui

class SceneLoading : public Component {
public:
    static constexpr const char* kLoading = "Loading";

    // Scene data.
    Ref<GameObject> _loadingCanvas;
    Ref<ui::CanvasGroup> _canvasGroup;
    float _duration = 0.25f;
    Ref<ui::Slider> _slider;
    Ref<ui::Text> _progressText;
    Ref<ui::Text> _loadingText;
    float loadingFakeSpeed = 5;
    std::string _loadingScene = "Main";
    bool _isLoading = false;
    float currentProgress = 0;

    void LoadScene(std::string scene);
    bool IsLoadingScene() const { return _isLoading; }
    void StopLoading();

    const std::shared_ptr<SceneLoadOperation>& operation() const { return operation_; }

protected:
    void Awake() override;

private:
    Co<> LoadRoutine();
    Co<> TextRoutine();
    void ShowProgress(float value);
    void HideCanvas();

    Coroutine c_loadScene;
    Coroutine c_loadingText;
    std::shared_ptr<SceneLoadOperation> operation_;
};

}  // namespace el
