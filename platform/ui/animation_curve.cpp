/*
 * Evaluates a curve by finding the two keys around a time and blending them with a cubic Hermite
 * polynomial. The constructors that take keys and AddKey() go through Sort(), because the search
 * and the start and end times depend on time order. A time outside the keys is first folded back
 * into their range by Wrap(), using the mode of the side it left on.
 */
#include "platform/ui/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace el::ui {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {
    Sort();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

void AnimationCurve::Sort() {
    // Stable, so keys that share a time keep the order they were added in and form a step: with
    // values 2 then 5 at time 1, Evaluate(1) gives 5.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

void AnimationCurve::AddKey(Keyframe key) {
    keys_.push_back(key);
    Sort();
}

void AnimationCurve::MakeLinear() {
    // The first key's inTangent and the last key's outTangent are left alone, as no segment uses
    // them.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (i > 0) {
            float dt = keys_[i].time - keys_[i - 1].time;
            keys_[i].inTangent = dt != 0 ? (keys_[i].value - keys_[i - 1].value) / dt : 0;
        }
        if (i + 1 < keys_.size()) {
            float dt = keys_[i + 1].time - keys_[i].time;
            keys_[i].outTangent = dt != 0 ? (keys_[i + 1].value - keys_[i].value) / dt : 0;
        }
    }
}

namespace {

float Wrap(float t, float start, float end, AnimationCurve::WrapMode mode) {
    float length = end - start;
    if (length <= 0)
        return start;
    switch (mode) {
        case AnimationCurve::WrapMode::Clamp:
            return std::clamp(t, start, end);
        case AnimationCurve::WrapMode::Loop: {
            // fmod keeps the sign of its first argument, so times before the start need one length
            // added: over 0 to 2, -0.5 becomes 1.5.
            float r = std::fmod(t - start, length);
            return start + (r < 0 ? r + length : r);
        }
        case AnimationCurve::WrapMode::PingPong: {
            float r = std::fmod(t - start, 2 * length);
            if (r < 0)
                r += 2 * length;
            // The second half of the period runs backwards: over 0 to 2, time 3 gives 4 - 3 = 1.
            return start + (r <= length ? r : 2 * length - r);
        }
    }
    return t;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0;
    if (keys_.size() == 1)
        return keys_.front().value;
    float start = keys_.front().time, end = keys_.back().time;
    if (time < start)
        time = Wrap(time, start, end, preWrapMode);
    else if (time > end)
        time = Wrap(time, start, end, postWrapMode);
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys_.begin())
        return keys_.front().value;
    if (it == keys_.end())
        return keys_.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0)
        return b.value;
    // Tested before the polynomial, where an infinite tangent times a zero weight would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are in value per unit of time, so dt scales them to the 0 to 1 span of s.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace el::ui
