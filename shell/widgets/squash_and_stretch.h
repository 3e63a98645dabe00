#pragma once
// A scale pulse on a curve: the chosen axes stretch by the curve's value mapped from initialScale to
// maximumScale while the others squash by the same factor, once or looping. With the defaults one
// pulse stretches its object to 1.3 times its height and back in a quarter second.
#include <random>
#include <string>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/animation_curve.h"
#include "platform/ui/rect_transform.h"

namespace el::Squishbay::Animations {

enum class SquashStretchAxis { None = 0, X = 1, Y = 2, Z = 4 };
constexpr SquashStretchAxis operator|(SquashStretchAxis a, SquashStretchAxis b) {
    return static_cast<SquashStretchAxis>(static_cast<int>(a) | static_cast<int>(b));
}

class SquashAndStretch : public Component {
public:
    static constexpr float kMinimumScale = 0.0001f;
    static constexpr const char* kNoAxisMessage = "Axis to affect is set to None.";

    // The curve of a pulse: up to its peak a quarter in, back to rest at the end.
    static ui::AnimationCurve DefaultCurve();

    // --- scene data
    std::string notes;
    Ref<ui::RectTransform> transformToAffect;  // this object when not set
    SquashStretchAxis axisToAffect = SquashStretchAxis::Y;
    float animationDuration = 0.25f;
    bool canBeOverwritten = false;
    bool playOnStart = false;
    bool playsEveryTime = true;
    float chanceToPlay = 100;  // percent, when playsEveryTime is off
    float initialScale = 1;
    float maximumScale = 1.3f;
    bool resetToInitialScaleAfterAnimation = true;
    bool reverseAnimationCurveAfterPlaying = false;
    ui::AnimationCurve squashAndStretchCurve = DefaultCurve();
    bool looping = false;
    float loopingDelay = 0.5f;

    bool affectX() const { return (static_cast<int>(axisToAffect) & 1) != 0; }
    bool affectY() const { return (static_cast<int>(axisToAffect) & 2) != 0; }
    bool affectZ() const { return (static_cast<int>(axisToAffect) & 4) != 0; }
    bool isReversed() const { return _isReversed; }
    bool isPlaying() const { return playing_; }
    ui::Vector3 initialScaleVector() const { return _initialScaleVector; }

    // Pulses; a looping effect that may not be overwritten ignores the call.
    void PlaySquashAndStretch();
    void SetLooping(bool shouldLoop) { looping = shouldLoop; }
    void Setup(SquashStretchAxis axis, float time, float zeroMap, float oneMap, ui::AnimationCurve curve,
               bool loop, float delay, bool playImmediately);
    // Pulses every enabled effect.
    static void SquashAndStretchAllObjectsLikeThis();
    void CheckForAndStartRoutine();

    // Seeds the chance roll (tests).
    void SeedRandom(unsigned seed) { random_.seed(seed); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Co<> SquashAndStretchEffect();
    ui::RectTransform* Target();
    void ApplyScale(ui::Vector3 base, float s);

    static inline Event<> _squashAndStretchAllObjectsLikeThis;

    bool _isReversed = false;
    Coroutine _squashAndStretchRoutine;
    bool playing_ = false;
    ui::Vector3 _initialScaleVector{1, 1, 1};
    Subscription allObjects_;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace el::Squishbay::Animations
