/*
 * Turns a normalised time into progress, by formula for a named curve or through a caller's
 * function. EaseCurve's call operator chooses between the two and replaces Unset before handing
 * over to Evaluate. The power, elastic and bounce families are built by mirroring: f(t) becomes 1
 * - f(1 - t), and their InOut forms join a half-size In curve and a half-size Out curve at 0.5.
 * Evaluate keeps no state and does not clamp t first.
 */
#include "platform/kit/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace el {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of the same steepness, with constants that make neighbours meet at 1. At t = 1 /
// d the first gives 7.5625 / (2.75 * 2.75) = 1 and the second 0.25 + 0.75 = 1; the second then
// dips to 0.75 at t = 1.5 / d, about 0.545.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic with amplitude and period; the phase shift keeps the curve at 0 and 1 at the ends.
float OutElastic(float t, float amplitude, float period) {
    if (t <= 0)
        return 0;
    // The decaying term is still about a thousandth of the amplitude at t = 1, so the end is
    // returned exactly.
    if (t >= 1)
        return 1;
    // asin is defined only up to 1, so an amplitude below 1 would give NaN. With amplitude 1 and
    // period 0.3, s is a quarter period, 0.075; the sine then starts at -1 and the + 1 lifts it to
    // 0.
    float a = amplitude < 1 ? 1 : amplitude;
    float s = period / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float InElastic(float t, float amplitude, float period) {
    return 1 - OutElastic(1 - t, amplitude, period);
}

float Power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float InPow(float t, int n) {
    return Power(t, n);
}
float OutPow(float t, int n) {
    return 1 - Power(1 - t, n);
}
float InOutPow(float t, int n) {
    return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t, const EaseParams& p) {
    const float s = p.overshoot;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            // At t = 0 the power is 2^-10, about 0.001, so the start is pinned to 0; at t = 1 the
            // exponent is 0 and the result is 1 by itself.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0)
                return 0;
            if (t >= 1)
                return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            // The max keeps a t slightly past 1 from giving sqrt a negative number, which would
            // yield NaN.
            return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2
                            : (std::sqrt(std::max(0.0f, 1 - (2 - 2 * t) * (2 - 2 * t))) + 1) / 2;
        case Ease::InElastic:
            // The default must be put in here, because the elastic formula divides by the period.
            return InElastic(t, p.amplitude, p.period > 0 ? p.period : 0.3f);
        case Ease::OutElastic:
            return OutElastic(t, p.amplitude, p.period > 0 ? p.period : 0.3f);
        case Ease::InOutElastic: {
            float period = p.period > 0 ? p.period : 0.45f;
            return t < 0.5f ? InElastic(2 * t, p.amplitude, period) / 2
                            : (1 + OutElastic(2 * t - 1, p.amplitude, period)) / 2;
        }
        case Ease::InBack:
            // With the default s, t = 0.5 gives 0.338 - 0.425, about -0.088: the curve pulls back
            // below 0 first. OutBack mirrors it and is at about 1.088 at the same time.
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // s2 changes how far the halves swing out, not where they meet: at t = 0.5 the first
            // formula gives ((s2 + 1) - s2) / 2 = 0.5 and the second (-(s2 + 1) + s2 + 2) / 2 =
            // 0.5.
            float s2 = s * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((s2 + 1) * u - s2) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is none of the enumerators; it behaves as Linear.
    return t;
}

float EaseCurve::operator()(float t, Ease fallback) const {
    // A custom function wins over the named curve, the parameters and the fallback, and gets t
    // alone.
    if (custom)
        return custom(t);
    return Evaluate(ease == Ease::Unset ? fallback : ease, t, params);
}

// The results are string literals: they stay valid for the whole run and must not be freed.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Unset:
            return "Unset";
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}

}  // namespace el
