/*
 * Runs small coroutines on a Recorder component and checks in which frame each one resumes, stops
 * or fails. The routines write to a shared Journal; the fixture steps the engine by hand and
 * Events() drains what was written since the last call. Between them the tests cover scaled and
 * real time, nested results, cancelling by handle or through the owner, and exceptions.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/recorder.h"

namespace el::test {
namespace {

// Routines are free functions taking values, never references kept across a suspension.
Co<> Steps(Journal* j, double seconds) {
    // Written inside StartCoroutine itself, before any frame is stepped.
    j->Add("start");
    co_await WaitSeconds{seconds};
    j->Add("after seconds");
    co_await NextFrame{};
    j->Add("next frame");
}

Co<int> Answer(Journal* j) {
    co_await NextFrame{};
    j->Add("child done");
    co_return 42;
}

// Stays suspended until Answer finishes, then goes on in that same frame with the returned value.
Co<> Parent(Journal* j) {
    int value = co_await Answer(j);
    j->Add("parent got " + std::to_string(value));
}

Co<> Realtime(Journal* j) {
    co_await WaitRealtime{0.1};
    j->Add("realtime");
}

Co<> Until(Journal* j, bool* flag) {
    // The lambda copies the pointer, so the bool it points to must outlive the routine.
    co_await WaitUntil{[flag] { return *flag; }};
    j->Add("until");
}

Co<> EndFrame(Journal* j) {
    co_await EndOfFrame{};
    j->Add("end of frame");
}

Co<> Throws(Journal* j) {
    // Suspending first makes the throw happen while the engine steps a frame, not inside
    // StartCoroutine.
    co_await NextFrame{};
    j->Add("about to throw");
    throw std::runtime_error("boom");
}

// Member order matters: the journal is declared before the engine and so is destroyed after it,
// and owner comes last because its initialiser uses both.
class Routines : public ::testing::Test {
protected:
    Routines() : owner(engine.activeScene().CreateObject("Owner").AddComponent<Recorder>(j, "o")) {
        engine.Step(0);  // first frame has no delta anyway
        j.Take();
    }
    // Empties the journal and leaves out the Recorder's own lines, which start with "o."; rfind
    // with position 0 matches only at the front. A bare call serves to discard earlier lines.
    Lines Events() {
        Lines out;
        for (auto& line : j.Take())
            if (line.rfind("o.", 0) != 0)
                out.push_back(line);
        return out;
    }
    Journal j;
    Engine engine;
    Recorder& owner;
};

TEST_F(Routines, FirstStepRunsAtOnceThenWaitsScaledSeconds) {
    owner.StartCoroutine(Steps(&j, 0.5));
    EXPECT_EQ(Events(), (Lines{"start"}));
    // 29 frames of 1/60 s make about 0.483 s, just short of 0.5; the 30th reaches it.
    engine.StepFrames(29, 1.0 / 60);
    EXPECT_TRUE(Events().empty());
    engine.StepFrames(1, 1.0 / 60);
    EXPECT_EQ(Events(), (Lines{"after seconds"}));
    // NextFrame was awaited during frame 30, so it resumes in frame 31, not in the same one.
    engine.StepFrames(1, 1.0 / 60);
    EXPECT_EQ(Events(), (Lines{"next frame"}));
    EXPECT_EQ(engine.RunningRoutines(), 0u);
}

TEST_F(Routines, TimeScaleZeroFreezesScaledWaitsButNotRealtime) {
    engine.SetTimeScale(0);
    owner.StartCoroutine(Steps(&j, 0.05));
    owner.StartCoroutine(Realtime(&j));
    Events();
    // Half a second of real time passes, enough for the 0.1 s realtime wait, while scaled time
    // stands still.
    engine.StepFrames(30, 1.0 / 60);
    EXPECT_EQ(Events(), (Lines{"realtime"}));
    engine.SetTimeScale(1);
    // Three frames cover the 0.05 s wait and the fourth serves NextFrame.
    engine.StepFrames(4, 1.0 / 60);
    EXPECT_EQ(Events(), (Lines{"after seconds", "next frame"}));
}

TEST_F(Routines, NestedRoutineReturnsItsValue) {
    owner.StartCoroutine(Parent(&j));
    engine.StepFrames(1);
    EXPECT_EQ(Events(), (Lines{"child done", "parent got 42"}));
}

TEST_F(Routines, WaitUntilAndEndOfFrame) {
    bool flag = false;
    owner.StartCoroutine(Until(&j, &flag));
    owner.StartCoroutine(EndFrame(&j));
    engine.StepFrames(3);
    EXPECT_EQ(Events(), (Lines{"end of frame"}));
    flag = true;
    engine.StepFrames(1);
    EXPECT_EQ(Events(), (Lines{"until"}));
}

TEST_F(Routines, StopByHandleAndStopAll) {
    auto first = owner.StartCoroutine(Steps(&j, 0.1));
    owner.StartCoroutine(Steps(&j, 0.1));
    Events();
    owner.StopCoroutine(first);
    engine.StepFrames(10);
    // One pair of lines, not two: the second routine ran on and the stopped one wrote nothing.
    EXPECT_EQ(Events(), (Lines{"after seconds", "next frame"}));
    owner.StartCoroutine(Steps(&j, 0.1));
    owner.StopAllCoroutines();
    engine.StepFrames(10);
    // "start" is there because the first step had already run before StopAllCoroutines.
    EXPECT_EQ(Events(), (Lines{"start"}));
}

TEST_F(Routines, StopWhenOwnerDisabledOrDestroyed) {
    owner.StartCoroutine(Steps(&j, 0.1));
    owner.gameObject().SetActive(false);
    // Switching the object back on does not revive the routine; deactivation ended it for good.
    // Disabling just the component does the same below.
    owner.gameObject().SetActive(true);
    engine.StepFrames(10);
    EXPECT_EQ(Events(), (Lines{"start"}));
    owner.StartCoroutine(Steps(&j, 0.1));
    owner.SetEnabled(false);
    owner.SetEnabled(true);
    engine.StepFrames(10);
    EXPECT_EQ(Events(), (Lines{"start"}));
    owner.StartCoroutine(Steps(&j, 0.1));
    engine.Destroy(owner.gameObject());
    engine.StepFrames(10);
    EXPECT_EQ(Events(), (Lines{"start"}));
    EXPECT_EQ(engine.RunningRoutines(), 0u);
}

TEST_F(Routines, InactiveOwnerCannotStart) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    owner.gameObject().SetActive(false);
    auto handle = owner.StartCoroutine(Steps(&j, 0.1));
    Log::SetConsoleEnabled(true);
    // The handle tests false and not even the first step has run.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Routines, ExceptionEndsRoutineWithErrorLine) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    owner.StartCoroutine(Throws(&j));
    engine.StepFrames(2);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(Events(), (Lines{"about to throw"}));
    // The text after the colon is the exception's what().
    EXPECT_TRUE(log.Contains("Coroutine failed: boom", LogLevel::Error));
    EXPECT_EQ(engine.RunningRoutines(), 0u);
}

TEST_F(Routines, LongStallIsClamped) {
    owner.StartCoroutine(Steps(&j, 1.0));
    Events();
    // The step is cut to maximumDeltaTime, so the 1 s wait is still pending after a 10 s gap.
    engine.Step(10.0);
    EXPECT_NEAR(engine.time().deltaTime, engine.time().maximumDeltaTime, 1e-9);
    EXPECT_TRUE(Events().empty()) << "a 10 s stall counts as a third of a second";
}

}  // namespace
}  // namespace el::test
