/*
 * Plays a scale pulse as a coroutine that samples a curve once a frame and writes the target's
 * local scale. Awake records the resting scale; pulses multiply from it and resets return to it,
 * so repeated pulses do not build on each other. Start, Setup, direct calls and the shared event
 * all lead to CheckForAndStartRoutine, which stops a running pulse before beginning another.
 * Disabling ends the routine and leaves the shared event.
 */
#include "shell/widgets/squash_and_stretch.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace el::Squishbay::Animations {

// The end slopes are rise over run: 1 / 0.25 = 4 on the way up and -1 / 0.75 = -4/3 on the way
// down.
ui::AnimationCurve SquashAndStretch::DefaultCurve() {
    // Keys (0, 0), (0.25, 1), (1, 0): straight slopes at the ends, flat at the peak.
    return ui::AnimationCurve({{0, 0, 0, 4}, {0.25f, 1, 0, 0}, {1, 0, -4.0f / 3.0f, 0}});
}

ui::RectTransform* SquashAndStretch::Target() {
    if (!transformToAffect)
        transformToAffect = ui::RectOf(gameObject()).SelfRef<ui::RectTransform>();
    return transformToAffect.get();
}

void SquashAndStretch::Awake() {
    if (ui::RectTransform* target = Target())
        _initialScaleVector = target->localScale();
}

void SquashAndStretch::OnEnable() {
    auto self = SelfRef<SquashAndStretch>();
    allObjects_ = _squashAndStretchAllObjectsLikeThis.Subscribe([self] {
        if (SquashAndStretch* effect = self.get())
            effect->PlaySquashAndStretch();
    });
}

void SquashAndStretch::Start() {
    if (playOnStart)
        CheckForAndStartRoutine();
}

void SquashAndStretch::OnDisable() {
    // Read before the flag is cleared below, since the reset at the end depends on it.
    bool wasPlaying = playing_;
    StopCoroutine(_squashAndStretchRoutine);
    _squashAndStretchRoutine = {};
    playing_ = false;
    allObjects_.Disconnect();
    // A pulse cut short would leave the object distorted until the next one.
    if (wasPlaying && resetToInitialScaleAfterAnimation)
        if (ui::RectTransform* target = Target())
            target->SetLocalScale(_initialScaleVector);
}

void SquashAndStretch::SquashAndStretchAllObjectsLikeThis() {
    if (_squashAndStretchAllObjectsLikeThis.Count() > 0)
        _squashAndStretchAllObjectsLikeThis.Invoke();
}

void SquashAndStretch::PlaySquashAndStretch() {
    // Tests the looping setting, not playing_, so a looping effect that is not running yet is
    // refused as well; playOnStart and Setup do not pass through this check.
    if (looping && !canBeOverwritten)
        return;
    CheckForAndStartRoutine();
}

void SquashAndStretch::Setup(SquashStretchAxis axis, float time, float zeroMap, float oneMap,
                             ui::AnimationCurve curve, bool loop, float delay, bool playImmediately) {
    axisToAffect = axis;
    animationDuration = time;
    initialScale = zeroMap;
    maximumScale = oneMap;
    squashAndStretchCurve = std::move(curve);
    looping = loop;
    loopingDelay = delay;
    if (playImmediately)
        CheckForAndStartRoutine();
}

void SquashAndStretch::CheckForAndStartRoutine() {
    if (axisToAffect == SquashStretchAxis::None) {
        Log::Warning(std::string(kNoAxisMessage) + " " + gameObject().Path());
        return;
    }
    if (playing_) {
        StopCoroutine(_squashAndStretchRoutine);
        _squashAndStretchRoutine = {};
        playing_ = false;
        if (playsEveryTime && resetToInitialScaleAfterAnimation)
            if (ui::RectTransform* target = Target())
                target->SetLocalScale(_initialScaleVector);
    }
    if (!isActiveAndEnabled())
        return;
    _squashAndStretchRoutine = StartCoroutine(SquashAndStretchEffect());
}

void SquashAndStretch::ApplyScale(ui::Vector3 base, float s) {
    ui::RectTransform* target = Target();
    if (target == nullptr)
        return;
    // Axes not chosen are divided by the factor: 1.3 on Y turns (1, 1, 1) into about (0.77, 1.3,
    // 0.77).
    target->SetLocalScale({affectX() ? base.x * s : base.x / s, affectY() ? base.y * s : base.y / s,
                           affectZ() ? base.z * s : base.z / s});
}

Co<> SquashAndStretch::SquashAndStretchEffect() {
    playing_ = true;
    while (true) {
        if (!playsEveryTime) {
            float roll = std::uniform_real_distribution<float>(0, 100)(random_);
            // With a chance of 30, a roll of 45 skips the pulse. A looping effect rolls again on
            // the next frame without waiting loopingDelay; the wait for that frame keeps the loop
            // from spinning.
            if (roll > chanceToPlay) {
                co_await NextFrame{};
                if (looping)
                    continue;
                break;
            }
        }
        // Flipped before the pulse, so the first one already runs the curve backwards.
        if (reverseAnimationCurveAfterPlaying)
            _isReversed = !_isReversed;
        const ui::Vector3 base = _initialScaleVector;
        float elapsed = 0;
        while (elapsed < animationDuration) {
            // Time is added before sampling, so the last sample can lie past the end: 0.26 of 0.25
            // seconds gives t = 1.04.
            elapsed += static_cast<float>(time().deltaTime);
            float t = animationDuration > 0 ? elapsed / animationDuration : 1;
            float v = squashAndStretchCurve.Evaluate(_isReversed ? 1 - t : t);
            float s = initialScale + v * (maximumScale - initialScale);
            // Keeps ApplyScale from dividing by zero on the axes that squash; a tiny negative
            // factor becomes the positive minimum.
            if (std::fabs(s) < kMinimumScale)
                s = kMinimumScale;
            ApplyScale(base, s);
            co_await NextFrame{};
        }
        if (resetToInitialScaleAfterAnimation)
            if (ui::RectTransform* target = Target())
                target->SetLocalScale(base);
        if (!looping)
            break;
        co_await WaitSeconds{loopingDelay};
        // SetLooping may have switched the loop off during the delay.
        if (!looping)
            break;
    }
    playing_ = false;
}

}  // namespace el::Squishbay::Animations
