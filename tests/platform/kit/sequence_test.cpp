/*
 * Checks timelines built from tweens, intervals and callbacks: when each part starts, what it
 * starts from and which callbacks run. Each test adds parts to a sequence, advances the engine by
 * whole frames and reads a holder's value or the fixture's journal. At 60 frames per second 0.25 s
 * is 15 frames, which gives most of the expected fractions.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/kit/kit_fixture.h"

namespace el::test {
namespace {

class Sequences : public KitTest {
protected:
    // A linear ease makes the value proportional to time, so expected values can be read straight
    // off the frame count.
    Tween Linear(Holder& h, float end, double duration) {
        return TweenValue(h, end, duration).SetEase(Ease::Linear);
    }
    std::function<void()> Note(std::string what) {
        // The text is captured by copy because the callback runs long after Note has returned. The
        // frame is read at that moment; with the minus one, a callback at 0.1 s is noted as frame
        // 6.
        return [this, what] { journal.push_back(what + "@" + std::to_string(engine.time().frameCount - 1)); };
    }
};

TEST_F(Sequences, AppendedTweensRunOneAfterAnotherFromWhereThePreviousEnded) {
    auto& h = MakeHolder();
    Sequence seq = NewSequence(h);
    seq.Append(Linear(h, 10, 0.5)).Append(Linear(h, 20, 0.5));
    Frames(15);
    EXPECT_NEAR(h.value, 5, 1e-3f);
    Frames(30);  // 0.75 s: halfway through the second, which started from 10
    EXPECT_NEAR(h.value, 15, 1e-3f);
    Frames(15);
    EXPECT_FLOAT_EQ(h.value, 20);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, JoinInsertIntervalAndCallbacksKeepTheirTimes) {
    auto& a = MakeHolder("A");
    auto& b = MakeHolder("B");
    auto& c = MakeHolder("C");
    int done = 0;
    // Join starts b together with a, the last appended tween. The interval runs from 0.5 to 0.75 s
    // and the callback sits at its end. Insert puts c at 0.25 to 0.5 s, inside the existing
    // length, so the duration stays 0.75.
    Sequence seq = NewSequence(a);
    seq.Append(Linear(a, 1, 0.5))
        .Join(Linear(b, 1, 0.25))
        .AppendInterval(0.25)
        .AppendCallback(Note("callback"))
        .Insert(0.25, Linear(c, 1, 0.25))
        .InsertCallback(0.1, Note("early"));
    seq.OnComplete([&] { ++done; });
    EXPECT_NEAR(seq.Duration(), 0.75, 1e-9);
    Frames(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"early@6"}));
    Frames(9);  // 0.25 s
    EXPECT_FLOAT_EQ(b.value, 1);
    EXPECT_NEAR(a.value, 0.5f, 1e-4f);
    EXPECT_NEAR(c.value, 0, 1e-4f);
    Frames(15);  // 0.5 s
    EXPECT_FLOAT_EQ(c.value, 1);
    EXPECT_FLOAT_EQ(a.value, 1);
    EXPECT_EQ(done, 0);
    Frames(15);  // 0.75 s: the callback after the interval, then the end
    EXPECT_EQ(journal, (std::vector<std::string>{"early@6", "callback@45"}));
    EXPECT_EQ(done, 1);
}

TEST_F(Sequences, NestedCompletionsRunOnceInOrder) {
    auto& h = MakeHolder();
    Sequence seq = NewSequence(h);
    seq.Append(Linear(h, 1, 0.1).OnComplete(Note("first")))
        .Append(Linear(h, 2, 0.1).OnComplete(Note("second")))
        .OnComplete(Note("sequence"));
    Seconds(1);
    // The second tween and the sequence end on the same frame, and the nested callback comes
    // first. The rest of the second shows that nothing is called again.
    EXPECT_EQ(journal, (std::vector<std::string>{"first@6", "second@12", "sequence@12"}));
}

TEST_F(Sequences, RestartLoopsRewindTheNestedTweens) {
    auto& h = MakeHolder();
    h.value = 0;
    int calls = 0;
    Sequence seq = NewSequence(h);
    seq.Append(Linear(h, 1, 0.25)).AppendCallback([&] { ++calls; });
    seq.SetLoops(2);
    Frames(15 + 3);  // into the second loop: back at the start and moving up again
    // Three of 15 frames into the second loop. The tween runs from its recorded start of 0 again,
    // not from the 1 where the first loop ended.
    EXPECT_NEAR(h.value, 3.0f / 15, 1e-4f);
    EXPECT_EQ(calls, 1);
    Frames(12);
    EXPECT_FLOAT_EQ(h.value, 1);
    EXPECT_EQ(calls, 2);
}

TEST_F(Sequences, YoyoPlaysTheTimelineBackwards) {
    auto& h = MakeHolder();
    Sequence seq = NewSequence(h);
    seq.Append(Linear(h, 1, 0.25)).Append(Linear(h, 3, 0.25));
    seq.SetLoops(2, LoopType::Yoyo);
    Frames(30);
    EXPECT_FLOAT_EQ(h.value, 3);
    Frames(15);  // back through the second tween to its start
    // The second tween plays back to the 1 it started from, then the first takes the value down to
    // 0.
    EXPECT_NEAR(h.value, 1, 1e-4f);
    Frames(15);
    EXPECT_NEAR(h.value, 0, 1e-4f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, KillingTheTargetsSequenceCallsNothing) {
    auto& h = MakeHolder();
    int calls = 0;
    Sequence seq = NewSequence(h);
    seq.Append(Linear(h, 1, 0.25)).AppendCallback([&] { ++calls; });
    seq.OnComplete([&] { ++calls; });
    Frames(5);
    // The count is 1 although the nested tween has the same target: the sequence counts as a
    // whole.
    EXPECT_EQ(KillTweens(h), 1);
    Frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(Sequences, DestroyedOwnerEndsTheSequenceSilently) {
    auto& owner = MakeHolder("Owner");
    int calls = 0;
    Sequence seq = NewSequence(owner);
    seq.Append(Linear(owner, 1, 0.25)).AppendCallback([&] { ++calls; });
    Frames(5);
    engine.Destroy(owner.gameObject());
    Frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, ATweenThatAlreadyRunsIsRefused) {
    auto& h = MakeHolder();
    Tween running = Linear(h, 1, 1);
    Frames(1);
    LogCapture log;
    Sequence seq = NewSequence(h);
    seq.Append(running);
    // The refused tween adds nothing to the timeline, so the duration below is 0. One frame before
    // and 59 after make up its own full second.
    EXPECT_TRUE(log.Contains("already runs elsewhere", LogLevel::Warning));
    EXPECT_DOUBLE_EQ(seq.Duration(), 0);
    Frames(59);
    EXPECT_FLOAT_EQ(h.value, 1);  // it carried on by itself
}

TEST_F(Sequences, EasedSequenceMapsTheWholeTimeline) {
    auto& h = MakeHolder();
    Sequence seq = NewSequence(h);
    seq.Append(Linear(h, 1, 0.5));
    seq.SetEase(Ease::InQuad);
    Frames(15);
    // Halfway through, InQuad maps 0.5 to 0.25 of the timeline, and the linear tween inside shows
    // that directly.
    EXPECT_NEAR(h.value, 0.25f, 1e-4f);
}

TEST_F(Sequences, UnscaledSequenceRunsAtTimeScaleZero) {
    auto& h = MakeHolder();
    Sequence seq = NewSequence(h);
    // Set on the sequence alone; the nested tween follows the sequence's clock.
    seq.Append(Linear(h, 1, 0.5)).SetUpdate(true);
    engine.SetTimeScale(0);
    Frames(30);
    EXPECT_FLOAT_EQ(h.value, 1);
}

}  // namespace
}  // namespace el::test
