/*
 * Checks the easing curves on their own, then the tweens that use them to move a holder's value
 * over time. One table of halfway values serves both: first against the curve function, then
 * against a running tween. The tween tests advance the engine by whole frames, 60 to the second,
 * and look at the value and at callback counts on the frames just before and after an expected
 * change. Ways of ending a tween early, by kill, destroyed target or linked owner, are told apart
 * by which callbacks still run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "tests/platform/kit/kit_fixture.h"

namespace el::test {
namespace {

struct EaseCase {
    Ease ease;
    // The back curves are written out as a cubic and a square term. For OutBack at 0.5 the
    // distance from the end is -0.5, so its cube is -0.125 and its square 0.25, which gives about
    // 1.088: already past the end.
    float atHalf;
};

// Values worked out by hand from the curves' formulas.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 1 - std::cos(0.25f * 3.14159265f)},
    {Ease::OutSine, std::sin(0.25f * 3.14159265f)},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuint, 1 - 0.03125f},
    {Ease::InExpo, 0.03125f},
    {Ease::OutExpo, 1 - 0.03125f},
    {Ease::InCirc, 1 - std::sqrt(0.75f)},
    {Ease::OutBack, 1 + 2.70158f * -0.125f + 1.70158f * 0.25f},
    {Ease::InBack, 2.70158f * 0.125f - 1.70158f * 0.25f},
    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBack, 0.5f},
    {Ease::InOutElastic, 0.5f},
};

TEST(Ease, HalfwayValuesMatchTheCurves) {
    for (const auto& c : kEaseCases)
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f) << EaseName(c.ease);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on the values being contiguous. A curve added after
    // InOutBounce would not be covered until the upper bound is moved.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-5f) << EaseName(ease);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-5f) << EaseName(ease);
    }
}

TEST(Ease, BackOvershootGrowsWithItsParameter) {
    float standard = Evaluate(Ease::OutBack, 0.7f);
    // At 0.7 the standard curve gives about 1.08 and an overshoot of 3 about 1.16.
    float stronger = Evaluate(Ease::OutBack, 0.7f, EaseParams{3.0f});
    EXPECT_GT(standard, 1.0f);
    EXPECT_GT(stronger, standard);
}

TEST(Ease, CustomCurveIsUsedAsIs) {
    EaseCurve cubic([](float t) { return t * t * t; });
    EXPECT_FLOAT_EQ(cubic(0.5f), 0.125f);
}

class Tweens : public KitTest {};

TEST_F(Tweens, ValueAtHalfDurationFollowsTheEase) {
    for (const auto& c : kEaseCases) {
        auto& h = MakeHolder();
        // Set before the tween is made, so the run goes from 10 to 20. OutBack then reads about
        // 20.88 halfway and still has to end on exactly 20.
        h.value = 10;
        TweenValue(h, 20, 0.5).SetEase(c.ease);
        Frames(15);  // 0.25 s
        EXPECT_NEAR(h.value, 10 + 10 * c.atHalf, 1e-3f) << EaseName(c.ease);
        Frames(15);
        EXPECT_FLOAT_EQ(h.value, 20) << EaseName(c.ease);
        // Removes each case's holder before the next one starts.
        engine.Destroy(h.gameObject());
    }
}

TEST_F(Tweens, DefaultEaseIsOutQuad) {
    auto& h = MakeHolder();
    TweenValue(h, 1, 1.0);
    Frames(30);
    // No ease is set; OutQuad at half time is 0.75, where a linear tween would give 0.5.
    EXPECT_NEAR(h.value, 0.75f, 1e-4f);
}

TEST_F(Tweens, OutBackOvershootsThenSettlesOnTheEnd) {
    auto& h = MakeHolder();
    float peak = 0;
    TweenValue(h, 1, 0.25).SetEase(Ease::OutBack).OnUpdate([&] { peak = std::max(peak, h.value); });
    Frames(15);
    // The curve tops out near 1.10 at about 58% of its time, so the bounds leave room for sampling
    // it once a frame.
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.15f);
    EXPECT_FLOAT_EQ(h.value, 1);
}

TEST_F(Tweens, CompletesOnceOnTheFrameItsDurationEnds) {
    auto& h = MakeHolder();
    int completed = 0;
    Tween t = TweenValue(h, 1, 0.25).OnComplete([&] { ++completed; });
    // 0.25 s is 15 frames, so frame 14 is the last on which the tween may still be active.
    Frames(14);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, DelayHoldsTheValueAndReadsTheStartWhenItEnds) {
    auto& h = MakeHolder();
    h.value = 5;
    int started = 0;
    TweenValue(h, 1, 0.25).SetDelay(0.1).SetEase(Ease::Linear).OnStart([&] { ++started; });
    Frames(5);
    EXPECT_FLOAT_EQ(h.value, 5);
    EXPECT_EQ(started, 0);
    h.value = 0;  // the tween has not read its start yet
    Frames(1);    // the delay ends
    EXPECT_EQ(started, 1);
    // The frame that ends the delay only reads the start; movement begins on the next one with
    // 1/15. A start of 5 read when the tween was made would give about 4.73 there instead.
    EXPECT_FLOAT_EQ(h.value, 0);
    Frames(1);
    EXPECT_NEAR(h.value, 1.0f / 15, 1e-4f);
    Frames(14);
    EXPECT_FLOAT_EQ(h.value, 1);
}

TEST_F(Tweens, UnscaledTweenRunsWhileTimeIsStopped) {
    auto& scaled = MakeHolder("Scaled");
    auto& real = MakeHolder("Real");
    TweenValue(scaled, 1, 0.5).SetEase(Ease::Linear);
    TweenValue(real, 1, 0.5).SetEase(Ease::Linear).SetUpdate(true);
    engine.SetTimeScale(0);
    Frames(15);
    EXPECT_FLOAT_EQ(scaled.value, 0);
    EXPECT_NEAR(real.value, 0.5f, 1e-4f);
    engine.SetTimeScale(2);
    Frames(8);  // scaled: 16 frames' worth
    // The stopped frames count for nothing and the 8 at double speed count as 16 of 30. The
    // unscaled tween ignores both settings and has run 15 + 8 = 23 frames.
    EXPECT_NEAR(scaled.value, 16.0f / 30, 1e-4f);
    EXPECT_NEAR(real.value, 23.0f / 30, 1e-4f);
}

TEST_F(Tweens, KillWithoutCompleteLeavesTheValueAndCallsNothing) {
    auto& h = MakeHolder();
    auto& other = MakeHolder("Other");
    int completed = 0;
    TweenValue(h, 1, 0.5).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    TweenValue(h, 1, 0.5).OnComplete([&] { ++completed; });
    TweenValue(other, 1, 0.5).SetEase(Ease::Linear);
    Frames(15);
    // Both tweens on this target are counted, and the one on the other holder is left out.
    EXPECT_EQ(KillTweens(h), 2);
    float held = h.value;
    Frames(30);
    EXPECT_FLOAT_EQ(h.value, held);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(IsTweening(h));
    EXPECT_FLOAT_EQ(other.value, 1);  // another target's tween ran on
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEndAndCallsBack) {
    auto& h = MakeHolder();
    int completed = 0;
    TweenValue(h, 3, 0.5).SetDelay(1).OnComplete([&] { ++completed; });
    Frames(2);
    // The tween is still in its one-second delay here, so completing has to work before the start
    // value was ever read.
    EXPECT_EQ(KillTweens(h, true), 1);
    EXPECT_FLOAT_EQ(h.value, 3);
    EXPECT_EQ(completed, 1);
    Frames(60);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, TargetDestroyedMidTweenEndsItSilently) {
    auto& h = MakeHolder();
    int calls = 0;
    // The setter writes through a raw pointer: any call after the destruction is a use after free.
    Tween t = TweenValue(h, 1, 0.5).OnComplete([&] { ++calls; });
    Frames(10);
    engine.Destroy(h.gameObject());
    Frames(40);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    // The tween must be gone from the system, not just inactive through its handle.
    EXPECT_EQ(TweenSystem::Of(engine).ActiveCount(), 0u);
    t.Kill(true);  // a stale handle does nothing
    EXPECT_EQ(calls, 0);
}

TEST_F(Tweens, LinkedOwnerEndsAnotherwiseFreeTween) {
    auto& owner = MakeHolder("Owner");
    auto& h = MakeHolder();
    Tween t = TweenValue(h, 1, 1).SetLink(owner.gameObject());
    Frames(5);
    engine.Destroy(owner.gameObject());
    // The target outlives its linked owner, so nothing else would stop the tween. One frame passes
    // before the value is taken as final.
    Frames(1);
    float held = h.value;
    Frames(10);
    EXPECT_FLOAT_EQ(h.value, held);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, RestartLoopsRunFromTheStartEachTime) {
    auto& h = MakeHolder();
    int steps = 0, completed = 0;
    TweenValue(h, 1, 0.25).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completed;
    });
    Frames(15 + 6);  // into the second loop
    // 21 frames are one full loop and 6 of the next 15.
    EXPECT_NEAR(h.value, 6.0f / 15, 1e-4f);
    EXPECT_EQ(steps, 1);
    Frames(24);
    // The last loop counts as a step as well, so three loops give three steps and a single
    // completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(h.value, 1);
}

TEST_F(Tweens, YoyoLoopsComeBack) {
    auto& h = MakeHolder();
    TweenValue(h, 1, 0.25).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Frames(15);
    EXPECT_FLOAT_EQ(h.value, 1);
    Frames(5);  // a third of the way back: the ease mirrors
    // Five frames back leave 10 of 15 on the same curve: InQuad of 2/3 is about 0.44. Easing the
    // way back afresh would give 1 - 1/9, about 0.89.
    EXPECT_NEAR(h.value, Evaluate(Ease::InQuad, 2.0f / 3), 1e-4f);
    Frames(10);
    EXPECT_NEAR(h.value, 0, 1e-5f);
}

TEST_F(Tweens, InfiniteLoopsRunUntilKilled) {
    auto& h = MakeHolder();
    int steps = 0, completed = 0;
    TweenValue(h, 1, 0.1).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completed; });
    Seconds(2);
    // Two seconds hold 20 loops of 0.1 s; the check leaves one loop of slack.
    EXPECT_GE(steps, 19);
    EXPECT_TRUE(IsTweening(h));
    KillTweens(h);
    // Endless loops have no end of their own, and a plain kill doesn't count as completion.
    EXPECT_EQ(completed, 0);
}

TEST_F(Tweens, VectorValuesInterpolatePerComponent) {
    auto& h = MakeHolder();
    // The getter and setter run on later frames, so they copy this pointer and don't hold a
    // reference to a local.
    Holder* p = &h;
    DOTo<Vec2d>(
        h, [p] { return p->point; }, [p](const Vec2d& v) { p->point = v; }, Vec2d{10, -20}, 0.5)
        .SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(h.point.x, 5, 1e-4f);
    EXPECT_NEAR(h.point.y, -10, 1e-4f);
}

TEST_F(Tweens, TweenMadeInACallbackStartsNextFrame) {
    auto& h = MakeHolder();
    auto& second = MakeHolder("Second");
    Tween follow;
    // The handle is declared outside because the callback fills it in while frame 15 is being
    // processed. The new tween does not move on that frame and reaches 1/15 on frame 16.
    TweenValue(h, 1, 0.25).OnComplete([&] { follow = TweenValue(second, 1, 0.25).SetEase(Ease::Linear); });
    Frames(15);
    EXPECT_TRUE(follow.IsActive());
    EXPECT_FLOAT_EQ(second.value, 0);
    Frames(1);
    EXPECT_NEAR(second.value, 1.0f / 15, 1e-4f);
}

TEST_F(Tweens, VirtualFloatAndDelayedCall) {
    auto& h = MakeHolder();
    std::vector<float> seen;
    int calls = 0;
    DOVirtualFloat(h, 2, 4, 0.5, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    DelayedCall(h, 0.5, [&] { ++calls; });
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(seen.size(), 30u);
    // The setter runs once a frame, 30 times in all. The first value is already one step in, 2 +
    // 2/30, so the start value itself is not reported.
    EXPECT_NEAR(seen.front(), 2 + 2.0f / 30, 1e-4f);
    EXPECT_FLOAT_EQ(seen.back(), 4);
}

TEST_F(Tweens, PausedTweenHoldsAndResumes) {
    auto& h = MakeHolder();
    Tween t = TweenValue(h, 1, 0.5).SetEase(Ease::Linear);
    Frames(6);
    t.Pause();
    Frames(30);
    // Held at 6 of 30 frames. The paused frames don't count, so another 24 finish it.
    EXPECT_NEAR(h.value, 0.2f, 1e-4f);
    t.Play();
    Frames(24);
    EXPECT_FLOAT_EQ(h.value, 1);
}

TEST_F(Tweens, KillInTreeStopsTweensOfChildComponents) {
    auto& root = engine.activeScene().CreateObject("Tile");
    auto& child = root.CreateChild("Image").AddComponent<Holder>();
    auto& outside = MakeHolder("Outside");
    TweenValue(child, 1, 1);
    TweenValue(outside, 1, 1);
    // The tween belongs to a component on a child and not to the root itself. The holder outside
    // the tree isn't counted.
    EXPECT_EQ(KillTweensInTree(root), 1);
    EXPECT_TRUE(IsTweening(outside));
}

}  // namespace
}  // namespace el::test
