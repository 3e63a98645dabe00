/*
 * Exercises named delayed calls on a component: single, repeating, cancelled, and changed from
 * within a running call. Callbacks append to a list, and the tests step frames by hand to see when
 * each one fires. Delays follow scaled time and end with the owning object.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/recorder.h"

namespace el::test {
namespace {

class DelayedCalls : public ::testing::Test {
protected:
    DelayedCalls() : owner(engine.activeScene().CreateObject("Owner").AddComponent<Recorder>(j, "o")) {
        // Uses up the first frame, so the later steps count in full towards the delays.
        engine.Step(0);
    }
    Journal j;
    Lines calls;
    Engine engine;
    Recorder& owner;
};

TEST_F(DelayedCalls, RunsOnceAfterDelayOnScaledTime) {
    owner.Invoke("CallRate", 0.5, [&] { calls.push_back("CallRate"); });
    EXPECT_TRUE(owner.IsInvoking("CallRate"));
    engine.StepFrames(29, 1.0 / 60);
    EXPECT_TRUE(calls.empty());
    engine.StepFrames(1, 1.0 / 60);
    EXPECT_EQ(calls, (Lines{"CallRate"}));
    EXPECT_FALSE(owner.IsInvoking("CallRate"));
}

TEST_F(DelayedCalls, CancelByNameRemovesAllWithThatName) {
    owner.Invoke("LoadInterstitial", 0.1, [&] { calls.push_back("a"); });
    owner.Invoke("LoadInterstitial", 0.2, [&] { calls.push_back("b"); });
    owner.Invoke("FetchAd", 0.2, [&] { calls.push_back("fetch"); });
    // Both entries under the name go; the one named "FetchAd" stays, so IsInvoking without a name
    // is still true.
    owner.CancelInvoke("LoadInterstitial");
    EXPECT_FALSE(owner.IsInvoking("LoadInterstitial"));
    EXPECT_TRUE(owner.IsInvoking());
    engine.StepFrames(30);
    EXPECT_EQ(calls, (Lines{"fetch"}));
}

TEST_F(DelayedCalls, RepeatingUntilCancelled) {
    // The first number is the delay before the first call, the second the gap between calls. A
    // fifth call would come at 1.1 s, past the 60 frames stepped.
    owner.InvokeRepeating("RefreshBanner", 0.1, 0.25, [&] { calls.push_back("tick"); });
    engine.StepFrames(60, 1.0 / 60);  // 1 s: fires at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(calls.size(), 4u);
    owner.CancelInvoke();
    engine.StepFrames(60, 1.0 / 60);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(DelayedCalls, FrozenAtTimeScaleZeroAndDroppedWithOwner) {
    engine.SetTimeScale(0);
    owner.Invoke("EndProgress", 0.1, [&] { calls.push_back("end"); });
    engine.StepFrames(60);
    EXPECT_TRUE(calls.empty());
    // The owner goes while the call is still pending, so once time runs again the 0.1 s passes and
    // nothing fires.
    engine.Destroy(owner.gameObject());
    engine.SetTimeScale(1);
    engine.StepFrames(60);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayedCalls, CallMayScheduleAndCancelDuringDispatch) {
    // All three calls have zero delay. A runs first and cancels B, which was due in the same
    // frame, so B must not run. C is added during dispatch and waits for the next frame, so a call
    // that keeps rescheduling itself with no delay cannot hold up a frame.
    owner.Invoke("A", 0.0, [&] {
        calls.push_back("A");
        owner.CancelInvoke("B");
        owner.Invoke("C", 0.0, [&] { calls.push_back("C"); });
    });
    owner.Invoke("B", 0.0, [&] { calls.push_back("B"); });
    engine.StepFrames(1);
    EXPECT_EQ(calls, (Lines{"A"}));
    engine.StepFrames(1);
    EXPECT_EQ(calls, (Lines{"A", "C"}));
}

}  // namespace
}  // namespace el::test
