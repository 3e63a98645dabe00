#pragma once
// Tween shortcuts on the canvas's components. Each tween's target is the component it moves, so
// KillTweens(component) stops it and it dies with the component.
#include "platform/kit/tween_system.h"
#include "platform/ui/animation_curve.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_types.h"

namespace el {

template <>
struct detail::Interpolate<ui::Color> {
    static ui::Color Apply(const ui::Color& a, const ui::Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Colour alpha of an image or a text.
Tween DOFade(ui::Graphic& graphic, float alpha, double duration);
Tween DOColor(ui::Graphic& graphic, ui::Color color, double duration);
Tween DOFade(ui::CanvasGroup& group, float alpha, double duration);

Tween DOScale(ui::RectTransform& rect, float scale, double duration);
Tween DOScale(ui::RectTransform& rect, ui::Vector3 scale, double duration);
Tween DOAnchorPos(ui::RectTransform& rect, ui::Vector2 position, double duration);
Tween DOAnchorPosX(ui::RectTransform& rect, float x, double duration);
Tween DOAnchorPosY(ui::RectTransform& rect, float y, double duration);
Tween DOSizeDelta(ui::RectTransform& rect, ui::Vector2 size, double duration);
// World position of the pivot (screen pixels on an overlay canvas).
Tween DOMove(ui::RectTransform& rect, ui::Vector3 position, double duration);
Tween DOLocalMove(ui::RectTransform& rect, ui::Vector3 position, double duration);
Tween DORotate(ui::RectTransform& rect, float degrees, double duration);

Tween DOFillAmount(ui::Image& image, float amount, double duration);
// Sets the slider's value every frame (its onValueChanged listeners hear each step).
Tween DOValue(ui::Slider& slider, float value, double duration);

// An ease read from a curve: its keys' time range is the tween's, its values the progress.
EaseCurve EaseFromCurve(ui::AnimationCurve curve);

}  // namespace el
