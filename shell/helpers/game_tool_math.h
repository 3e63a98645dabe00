#pragma once
// GameTool vector and random helpers. Random draws take the caller's generator, so a caller that
// needs repeatable draws seeds its own.
#include <algorithm>
#include <cmath>
#include <random>

#include "platform/ui/ui_types.h"

namespace el::GameTool {

// (cos, sin) of z degrees.
ui::Vector2 ZRotationToVector2(float z);
// distance / time, and 0 when no time passed.
float CalculateVelocity(float distance, float time);
// deltaVelocity / deltaTime, and 0 when no time passed.
float CalculateAcceleration(float deltaVelocity, float deltaTime);

// A uniform value between the smaller and the larger bound.
template <class Rng>
float GetRandomInRange(float value1, float value2, Rng& rng) {
    float lo = std::min(value1, value2), hi = std::max(value1, value2);
    if (lo == hi)
        return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// A unit vector: x uniform in -1..1, y = 1 - |x| or |x| - 1 by a second draw, then normalised; the
// zero vector when it is too short to normalise.
template <class Rng>
ui::Vector2 GetRandomDirection(Rng& rng) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float x = unit(rng) * 2 - 1;
    float y = unit(rng) < 0.5f ? 1 - std::fabs(x) : std::fabs(x) - 1;
    ui::Vector2 v{x, y};
    float length = v.Magnitude();
    if (length <= 0.00001f)
        return {};
    return v / length;
}

}  // namespace el::GameTool
