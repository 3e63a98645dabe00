#pragma once
// A curve of keyed values over time, cubic between keys with per-key tangents (an infinite tangent
// holds the value until the next key). Outside its keys it clamps, loops or ping-pongs.
#include <initializer_list>
#include <vector>

namespace el::ui {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    enum class WrapMode { Clamp, Loop, PingPong };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line; ease in and out (flat ends); a held value.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;
    void AddKey(Keyframe key);
    // Sets every key's tangents to the slopes of straight lines between neighbours.
    void MakeLinear();
    const std::vector<Keyframe>& keys() const { return keys_; }
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace el::ui
