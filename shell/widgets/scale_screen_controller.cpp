/*
 * Compares the object's height-to-width ratio with 1920 / 1080 on waking and on every update, and
 * sets the cached scaler's match value to 0, 1 or 0.5.
 */
#include "shell/widgets/scale_screen_controller.h"

#include "platform/ui/rect_transform.h"

namespace el {

void ScaleScreenController::Awake() {
    ui::Rect r = ui::RectOf(gameObject()).rect();
    _currentWidth = r.width;
    _currentHeight = r.height;
    if (auto* scaler = GetComponent<ui::CanvasScaler>()) {
        _canvasScaler = scaler->SelfRef<ui::CanvasScaler>();
        _originScale = scaler->matchWidthOrHeight;
    }
    ScaleScreen();
}

void ScaleScreenController::Update() {
    ScaleScreen();
}

void ScaleScreenController::ScaleScreen() {
    ui::CanvasScaler* scaler = _canvasScaler.get();
    if (scaler == nullptr)
        return;
    ui::Rect r = ui::RectOf(gameObject()).rect();
    // Written as a negation so that a NaN width returns here too, ahead of the division.
    if (!(r.width > 0))
        return;
    const float ratio = r.height / r.width;
    const float reference = HEIGHT_DEFAULT / WIDTH_DEFAULT;  // 16:9 in single precision
    // A 1080 by 2400 rectangle gives 2.22 against 1.78, so the match value becomes 0.
    if (ratio > reference)
        scaler->matchWidthOrHeight = 0;
    else if (ratio < reference)
        scaler->matchWidthOrHeight = 1;
    else
        scaler->matchWidthOrHeight = 0.5f;
}

}  // namespace el
