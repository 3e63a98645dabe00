#pragma once
// Ease curves: a normalised time in [0, 1] becomes a normalised progress. Back and elastic curves leave
// [0, 1] on purpose (the overshoot of a popup's pop-in).
#include <functional>

namespace el {

enum class Ease {
    Unset,  // the tween system's default (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Custom curve: normalised time to progress (an animation curve evaluated over its own time range).
using EaseFunction = std::function<float(float)>;

struct EaseParams {
    float overshoot = 1.70158f;  // back curves
    float amplitude = 1;         // elastic curves; below 1 counts as 1
    float period = 0;            // elastic curves; 0: 0.3 (0.45 for InOutElastic)
};

// Unset evaluates as Linear here; tweens resolve it to their default first.
float Evaluate(Ease ease, float t, const EaseParams& params = {});

// What a tween or a list jump keeps: a named curve with its parameters, or a custom function.
struct EaseCurve {
    Ease ease = Ease::Unset;
    EaseParams params;
    EaseFunction custom;

    EaseCurve() = default;
    EaseCurve(Ease e) : ease(e) {}
    EaseCurve(Ease e, EaseParams p) : ease(e), params(p) {}
    EaseCurve(EaseFunction f) : ease(Ease::Linear), custom(std::move(f)) {}

    // `fallback` replaces Unset.
    float operator()(float t, Ease fallback = Ease::OutQuad) const;
};

const char* EaseName(Ease ease);

}  // namespace el
