/*
 * Checks how curves turn a time into a value, and how an animator picks states and writes their
 * clips' values to a scale or an alpha. Parameters are set between steps, and a step then takes
 * transitions and applies the current state's clip. The expected numbers rest on 60 steps to a
 * second, so changing the fixture's step length would change them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "tests/platform/ui/ui_fixture.h"

namespace el::ui::test {
namespace {

TEST(AnimationCurve, EvaluatesKeysTangentsAndWrapModes) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    // A quarter of the way from time 0 to 2 gives a quarter of 10. Times outside the keys hold the
    // nearest end value.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 10);

    // A cubic that is flat at both ends, 3t² - 2t³, gives 0.5 at the middle, 0.028 at 0.1 and
    // 0.972 at 0.9.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "slow start";
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f) << "slow end";

    // The squash curve: up to 1 a quarter in, back to 0 at the end, flat at the keys.
    AnimationCurve pulse{{0, 0}, {0.25f, 1}, {1, 0}};
    EXPECT_FLOAT_EQ(pulse.Evaluate(0.25f), 1);
    EXPECT_FLOAT_EQ(pulse.Evaluate(1), 0);
    // Halfway between two keys with flat tangents lies halfway between their values.
    EXPECT_NEAR(pulse.Evaluate(0.125f), 0.5f, 1e-5f);
    EXPECT_GT(pulse.Evaluate(0.5f), 0.5f);

    // The infinite tangent makes a step: the first key's value holds right up to the next key
    // instead of blending towards 5.
    AnimationCurve stepped{{0, 1, 0, INFINITY}, {1, 5, 0, 0}};
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 1);

    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.postWrapMode = AnimationCurve::WrapMode::Loop;
    // Two whole rounds are dropped from 2.25, leaving 0.25. With PingPong the second round runs
    // backwards, so 1.25 reads as 2 - 1.25 = 0.75.
    EXPECT_NEAR(loop.Evaluate(2.25f), 0.25f, 1e-5f);
    loop.postWrapMode = AnimationCurve::WrapMode::PingPong;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.75f, 1e-5f);

    // A curve without keys gives 0, and one with a single key gives that key's value even before
    // its time.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(3), 0);
    EXPECT_FLOAT_EQ((AnimationCurve{{2, 7}}).Evaluate(0), 7);
}

// An idle state and a "click" pulse that scales the object up and back, then returns to idle.
struct Pulsing : UiFixture {
    RectTransform* rect;
    Animator* animator;
    Pulsing() {
        rect = &Box(root(), "Tile", {0, 0}, {100, 100});
        animator = &rect->gameObject().AddComponent<Animator>();
        auto idle = std::make_shared<AnimationClip>("idle", true);
        idle->AddCurve("", AnimatedProperty::Scale, AnimationCurve::Constant(0, 1, 1));
        auto click = std::make_shared<AnimationClip>("click");
        click->AddCurve("", AnimatedProperty::Scale, AnimationCurve::Linear(0, 1, 0.5f, 2));
        // The tests expect Idle after the first step without any transition, so it is added first.
        animator->AddState("Idle", idle);
        animator->AddState("Click", click);
        // The empty source name lets the transition start without naming the state it leaves.
        animator->AddTransition({"", "Click", {{AnimatorCondition::Mode::If, "click"}}});
        AnimatorTransition back{"Click", "Idle", {}};
        back.hasExitTime = true;
        // Counted in clip lengths, not seconds: 1 means the end of the half-second click clip.
        // With no conditions, the exit time alone brings Idle back.
        back.exitTime = 1;
        animator->AddTransition(back);
    }
    float scale() const { return rect->localScale().x; }
};

TEST(Animator, TriggerPlaysAClipOnceAndIsConsumed) {
    Pulsing f;
    f.Step();
    EXPECT_TRUE(f.animator->IsInState("Idle"));
    f.animator->SetTrigger("click");
    f.Step();  // the trigger is taken in the same frame's animate phase
    EXPECT_TRUE(f.animator->IsInState("Click"));
    EXPECT_FALSE(f.animator->IsTriggerSet("click"));
    // 15 steps are 0.25 s, half of the clip, so the scale is halfway from 1 to 2. The step that
    // took the trigger added no playing time.
    f.Step(15);  // a quarter second into the half-second clip
    EXPECT_NEAR(f.scale(), 1.5f, 1e-4f);
    // 27 steps in all, 0.45 s: 1 + 0.45 / 0.5 = 1.9.
    f.Step(12);
    EXPECT_NEAR(f.scale(), 1.9f, 1e-4f);
    // 31 steps are about 0.517 s, past the half second, and Idle's constant curve sets the scale
    // back to exactly 1.
    f.Step(4);  // past the end: the exit-time transition returns to idle
    EXPECT_TRUE(f.animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(f.scale(), 1);
}

TEST(Animator, BoolsFloatsAndTimeParameters) {
    UiFixture f;
    auto& r = UiFixture::Box(f.root(), "Page", {0, 0}, {100, 100});
    auto& group = r.gameObject().AddComponent<CanvasGroup>();
    auto& anim = r.gameObject().AddComponent<Animator>();
    auto focus = std::make_shared<AnimationClip>("focus");
    focus->AddCurve("", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 1, 1));
    auto& state = anim.AddState("Focus", focus);
    // The parameter's value replaces the running time as the position in the clip, so 0.75 on a
    // line from 0 to 1 gives an alpha of 0.75.
    state.timeParameter = "t";
    auto off = std::make_shared<AnimationClip>("off");
    off->AddCurve("", AnimatedProperty::Alpha, AnimationCurve::Constant(0, 1, 0.2f));
    anim.AddState("Off", off);
    anim.AddTransition({"Focus", "Off", {{AnimatorCondition::Mode::IfNot, "Focused"}}});
    anim.AddTransition({"Off", "Focus", {{AnimatorCondition::Mode::If, "Focused"}}});
    // Set before the first step, because a false value would satisfy the IfNot transition out of
    // Focus.
    anim.SetBool("Focused", true);
    anim.SetFloat("t", 0.75f);
    f.Step();
    EXPECT_FLOAT_EQ(group.alpha, 0.75f) << "the clip is shown at the parameter, not played";
    // Half a second passes; a clip that was playing would have moved the alpha.
    f.Step(30);
    EXPECT_FLOAT_EQ(group.alpha, 0.75f);
    anim.SetBool("Focused", false);
    // One step is enough both to change state and to show the new state's constant 0.2.
    f.Step();
    EXPECT_TRUE(anim.IsInState("Off"));
    EXPECT_FLOAT_EQ(group.alpha, 0.2f);
    EXPECT_FALSE(anim.GetBool("Focused"));
    EXPECT_FLOAT_EQ(anim.GetFloat("t"), 0.75f);
}

TEST(Animator, ScaledTimeAndDisabledAnimators) {
    Pulsing f;
    f.Step();
    f.animator->SetTrigger("click");
    // The trigger is still taken while time stands still, but Click stays at its first value, 1.
    f.engine.SetTimeScale(0);
    f.Step(10);
    EXPECT_FLOAT_EQ(f.scale(), 1) << "paused game time holds the clip";
    f.animator->updateMode = Animator::UpdateMode::UnscaledTime;
    // 15 unscaled steps reach 1.5 as in a fresh run, so the ten paused steps added nothing to the
    // clip's time.
    f.Step(15);
    EXPECT_NEAR(f.scale(), 1.5f, 1e-4f);
    // Disabling leaves the last written value in place; 15 more steps of playing would have
    // brought the clip to its end.
    f.animator->SetEnabled(false);
    f.Step(15);
    EXPECT_NEAR(f.scale(), 1.5f, 1e-4f);
}

}  // namespace
}  // namespace el::ui::test
