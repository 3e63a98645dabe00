/*
 * Ties getters and setters of canvas components to the tween system, so that a property moves to a
 * given end value. Each component shortcut hands Make its component, the end and two captureless
 * lambdas, and Make joins them to DOTo; the uniform DOScale goes through the vector overload.
 * Nothing is kept here, the caller gets the Tween. EaseFromCurve stands apart and turns an
 * animation curve into an ease.
 */
#include "platform/kit/ui_tweens.h"

#include <algorithm>

namespace el {
namespace {

// The tween's target is `c`; the lambdas run only while it lives.
template <class T, class C, class Get, class Set>
Tween Make(C& c, T end, double duration, Get get, Set set) {
    // The lambdas run after Make has returned, so they hold the component's address by value.
    C* p = &c;
    return DOTo<T>(
        c, [p, get] { return get(*p); }, [p, set](const T& v) { set(*p, v); }, end, duration);
}

}  // namespace

// The colour is read afresh at each step, so red, green and blue set by other code during the fade
// are kept.
Tween DOFade(ui::Graphic& graphic, float alpha, double duration) {
    return Make<float>(
        graphic, alpha, duration, [](ui::Graphic& g) { return g.color().a; },
        [](ui::Graphic& g, float a) { g.SetColor(g.color().WithAlpha(a)); });
}

// Alpha travels with the other channels; beside a DOFade on the same graphic, the last write in a
// frame wins.
Tween DOColor(ui::Graphic& graphic, ui::Color color, double duration) {
    return Make<ui::Color>(
        graphic, color, duration, [](ui::Graphic& g) { return g.color(); },
        [](ui::Graphic& g, const ui::Color& c) { g.SetColor(c); });
}

Tween DOFade(ui::CanvasGroup& group, float alpha, double duration) {
    return Make<float>(
        group, alpha, duration, [](ui::CanvasGroup& g) { return g.alpha; },
        [](ui::CanvasGroup& g, float a) { g.alpha = a; });
}

Tween DOScale(ui::RectTransform& rect, float scale, double duration) {
    return DOScale(rect, ui::Vector3{scale, scale, scale}, duration);
}

Tween DOScale(ui::RectTransform& rect, ui::Vector3 scale, double duration) {
    return Make<ui::Vector3>(
        rect, scale, duration, [](ui::RectTransform& r) { return r.localScale(); },
        [](ui::RectTransform& r, const ui::Vector3& s) { r.SetLocalScale(s); });
}

Tween DOAnchorPos(ui::RectTransform& rect, ui::Vector2 position, double duration) {
    return Make<ui::Vector2>(
        rect, position, duration, [](ui::RectTransform& r) { return r.anchoredPosition(); },
        [](ui::RectTransform& r, const ui::Vector2& p) { r.SetAnchoredPosition(p); });
}

// Only x is driven. y is read back at each step, so a DOAnchorPosY can run on the same rect at the
// same time.
Tween DOAnchorPosX(ui::RectTransform& rect, float x, double duration) {
    return Make<float>(
        rect, x, duration, [](ui::RectTransform& r) { return r.anchoredPosition().x; },
        [](ui::RectTransform& r, float v) {
            r.SetAnchoredPosition({v, r.anchoredPosition().y});
        });
}

Tween DOAnchorPosY(ui::RectTransform& rect, float y, double duration) {
    return Make<float>(
        rect, y, duration, [](ui::RectTransform& r) { return r.anchoredPosition().y; },
        [](ui::RectTransform& r, float v) {
            r.SetAnchoredPosition({r.anchoredPosition().x, v});
        });
}

Tween DOSizeDelta(ui::RectTransform& rect, ui::Vector2 size, double duration) {
    return Make<ui::Vector2>(
        rect, size, duration, [](ui::RectTransform& r) { return r.sizeDelta(); },
        [](ui::RectTransform& r, const ui::Vector2& s) { r.SetSizeDelta(s); });
}

Tween DOMove(ui::RectTransform& rect, ui::Vector3 position, double duration) {
    return Make<ui::Vector3>(
        rect, position, duration, [](ui::RectTransform& r) { return r.position(); },
        [](ui::RectTransform& r, const ui::Vector3& p) { r.SetPosition(p); });
}

Tween DOLocalMove(ui::RectTransform& rect, ui::Vector3 position, double duration) {
    return Make<ui::Vector3>(
        rect, position, duration, [](ui::RectTransform& r) { return r.localPosition(); },
        [](ui::RectTransform& r, const ui::Vector3& p) { r.SetLocalPosition(p); });
}

// Degrees are blended as a plain number, not along the shorter arc: from 350 to 10 the rect turns
// back through 180.
Tween DORotate(ui::RectTransform& rect, float degrees, double duration) {
    return Make<float>(
        rect, degrees, duration, [](ui::RectTransform& r) { return r.rotation(); },
        [](ui::RectTransform& r, float d) { r.SetRotation(d); });
}

// An ease may overshoot: a step of 1.1 is stored as 1, one of -0.1 as 0.
Tween DOFillAmount(ui::Image& image, float amount, double duration) {
    return Make<float>(
        image, amount, duration, [](ui::Image& i) { return i.fillAmount; },
        [](ui::Image& i, float v) { i.fillAmount = std::clamp(v, 0.0f, 1.0f); });
}

Tween DOValue(ui::Slider& slider, float value, double duration) {
    return Make<float>(
        slider, value, duration, [](ui::Slider& s) { return s.value(); },
        [](ui::Slider& s, float v) { s.SetValue(v); });
}

// Stretches t over the keys' time range: with keys from 2 to 6, t = 0.25 reads the curve at 2 + 4
// * 0.25 = 3. The ease owns its curve.
EaseCurve EaseFromCurve(ui::AnimationCurve curve) {
    return EaseCurve([curve = std::move(curve)](float t) {
        float start = curve.startTime(), end = curve.endTime();
        return curve.Evaluate(start + (end - start) * t);
    });
}

}  // namespace el
