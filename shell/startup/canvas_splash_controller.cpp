/*
 * Drives the splash bar, its texts and the error popup. Progress is either set directly through
 * SetProgress or advanced by the FakeLoading coroutine, which works on currentProgress and waits
 * at maxProgress until that is raised. Scene references are checked before use, so a canvas
 * without some of them still works.
 */
#include "shell/startup/canvas_splash_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/startup/data_error_popup.h"

namespace el {

int CanvasSplashController::WholePercent(float value) {
    // Without the small addition 0.29f would give 28.9999992 and be floored to 28.
    double percent = std::clamp(static_cast<double>(value), 0.0, 1.0) * 100.0;
    return static_cast<int>(std::floor(percent + 1e-3));
}

void CanvasSplashController::SetProgress(float value) {
    if (ui::Slider* bar = loadingFillImage.get())
        bar->SetValue(value);
    if (ui::Text* text = progressText.get())
        text->SetText(std::to_string(WholePercent(value)) + "%");
}

void CanvasSplashController::SetDescription(std::string text) {
    if (ui::Text* line = descriptionText.get())
        line->SetText(std::move(text));
}

// A restart carries on from currentProgress instead of going back to 0.
void CanvasSplashController::StartLoading() {
    if (loading_)
        StopCoroutine(loading_);
    if (ui::Slider* bar = loadingFillImage.get())
        bar->SetValue(currentProgress);
    isCanvasLoadDone = false;
    loading_ = StartCoroutine(FakeLoading());
}

Co<> CanvasSplashController::FakeLoading() {
    while (currentProgress < 1) {
        // With the default limit of 0.9 the bar stops there and the loop idles, one frame at a
        // time. After SetMaxProgress(1) it climbs on to 1 and the loop ends.
        if (currentProgress <= maxProgress) {
            currentProgress += static_cast<float>(time().deltaTime) * loadingFakeSpeed;
            currentProgress = std::clamp(currentProgress, 0.0f, maxProgress);
            if (ui::Slider* bar = loadingFillImage.get())
                bar->SetValue(currentProgress);
        }
        if (currentProgress >= 1)
            break;
        co_await NextFrame{};
    }
    isCanvasLoadDone = true;
    loading_ = {};
}

void CanvasSplashController::ShowDataError(const std::string& message) {
    if (DataErrorPopup* popup = errorPopup.get())
        popup->Show(message);
}

// Skips a popup that is not open or is still processing, so it is not closed twice.
void CanvasSplashController::HideDataError() {
    if (DataErrorPopup* popup = errorPopup.get(); popup && popup->isOpening && !popup->isProcessing)
        popup->ClosePopup();
}

bool CanvasSplashController::IsShowingDataError() const {
    DataErrorPopup* popup = errorPopup.get();
    return popup != nullptr && popup->isOpening;
}

}  // namespace el
