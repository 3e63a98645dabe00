#pragma once
// The splash canvas: the status line, the progress bar with its whole percent, and the error popup
// that offers a retry when the recipe data cannot be prepared.
#include <string>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace el {

namespace ui {
class Slider;
class Text;
}  // namespace ui
class DataErrorPopup;

class CanvasSplashController : public Component {
public:
    // Scene data.
    bool isCanvasLoadDone = false;
    Ref<ui::Text> descriptionText;
    Ref<ui::Text> progressText;
    float loadingFakeSpeed = 1;
    Ref<ui::Slider> loadingFillImage;
    float currentProgress = 0;
    float maxProgress = 0.9f;
    Ref<DataErrorPopup> errorPopup;

    // The bar shows value; the text its whole percent ("45%" for 0.456).
    void SetProgress(float value);
    void SetDescription(std::string text);
    void SetMaxProgress(float value) { maxProgress = value; }
    // Fake progress towards maxProgress at loadingFakeSpeed, done once it reaches 1.
    void StartLoading();

    // The recipe data could not be prepared: the popup with its retry button.
    void ShowDataError(const std::string& message);
    void HideDataError();
    bool IsShowingDataError() const;

    // The integer part of value x 100, with float noise forgiven (0.29f is 29, not 28).
    static int WholePercent(float value);

private:
    Co<> FakeLoading();
    Coroutine loading_;
};

}  // namespace el
