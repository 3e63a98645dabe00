/*
 * KitTest owns the engine and offers helpers that make a Holder, tween its value and advance time
 * in frames of 1/60 second, so tests need no real clock.
 */
#pragma once
// A headless engine stepped with a fixed clock, and a component carrying plain values to tween.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/kit/tween_system.h"

namespace el::test {

struct Vec2d {
    float x = 0, y = 0;
    friend Vec2d operator+(Vec2d a, Vec2d b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2d operator-(Vec2d a, Vec2d b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2d operator*(Vec2d a, float k) { return {a.x * k, a.y * k}; }
};

class Holder : public Component {
public:
    float value = 0;
    Vec2d point;
};

class KitTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    KitTest() {
        engine.Step(0);  // the first frame has no delta anyway
    }
    Holder& MakeHolder(const std::string& name = "Holder") {
        return engine.activeScene().CreateObject(name).AddComponent<Holder>();
    }
    // The lambdas keep a plain pointer to the holder, so the tween must not call them once the
    // holder is gone.
    Tween TweenValue(Holder& h, float end, double duration) {
        Holder* p = &h;
        return DOTo<float>(
            h, [p] { return p->value; }, [p](const float& v) { p->value = v; }, end, duration);
    }
    void Frames(int n) { engine.StepFrames(n, kFrame); }
    // Rounds to the nearest whole frame, since a plain cast could lose one to floating-point
    // error: 0.25 seconds gives 15 frames.
    void Seconds(double s) { engine.StepFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }

    Engine engine{EngineOptions{1, 60}};
    std::vector<std::string> journal;
};

}  // namespace el::test
