/*
 * Checks that coroutines started on a component can await work from other threads and continue on
 * the engine's thread. The coroutines write their results to the journal, and the tests step the
 * engine until a line appears or a limit is reached. The last test covers cancellation, where
 * destroying the owner must reach a job that is still running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/task.h"
#include "tests/platform/core/recorder.h"

namespace el::test {
namespace {

Co<> SumInBackground(Engine* engine, Journal* j) {
    auto work = RunInBackground(*engine, [] {
        int sum = 0;
        for (int i = 1; i <= 100; ++i)
            sum += i;
        return sum;
    });
    // The coroutine is suspended here until the job is done, so the journal, which has no lock, is
    // not touched by the worker.
    int value = co_await work;
    j->Add("sum " + std::to_string(value));
}

Co<> AllOf(Engine* engine, Journal* j) {
    std::vector<Async<int>> parts;
    for (int i = 0; i < 4; ++i)
        parts.push_back(RunInBackground(*engine, [i] { return i * i; }));
    WhenAll<int> all{parts};  // a named awaiter: GCC 12 double-destroys temporary ones
    // Values come in the order of parts, whichever job ends first: 0, 1, 4, 9.
    std::vector<int> values = co_await all;
    std::string line;
    for (int v : values)
        line += std::to_string(v) + " ";
    j->Add(line);
}

Co<> AwaitPending(Async<std::string> pending, Journal* j) {
    std::string value = co_await pending;
    j->Add(value);
}

Co<> AwaitLongWork(Engine* engine, std::atomic<bool>* started, std::atomic<bool>* sawStop) {
    auto work = RunInBackground(*engine, [started, sawStop](std::stop_token stop) {
        started->store(true);
        // Ends by itself after 2000 rounds, so a missed stop leaves sawStop false instead of
        // hanging the test.
        for (int i = 0; i < 2000 && !stop.stop_requested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop->store(stop.stop_requested());
        return 0;
    });
    int value = co_await work;
    (void)value;
}

class Tasks : public ::testing::Test {
protected:
    Tasks() : owner(engine.activeScene().CreateObject("Owner").AddComponent<Recorder>(j, "o")) {}
    // Frames resume coroutines and the short sleeps give workers time. The limit of 2000 rounds
    // turns a lost result into a failed check.
    void RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine.Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool Has(const std::string& line) {
        return std::find(j.lines.begin(), j.lines.end(), line) != j.lines.end();
    }
    Journal j;
    // Declared after the journal and before owner, whose initializer uses both.
    Engine engine{EngineOptions{4}};
    Recorder& owner;
};

TEST_F(Tasks, BackgroundResultResumesOnMainThread) {
    owner.StartCoroutine(SumInBackground(&engine, &j));
    RunUntil([&] { return Has("sum 5050"); });
    EXPECT_TRUE(Has("sum 5050"));
}

TEST_F(Tasks, WhenAllGivesValuesInOrder) {
    owner.StartCoroutine(AllOf(&engine, &j));
    RunUntil([&] { return Has("0 1 4 9 "); });
    EXPECT_TRUE(Has("0 1 4 9 "));
}

TEST_F(Tasks, PendingResultResolvedFromMainQueue) {
    auto pending = Async<std::string>::MakePending();
    owner.StartCoroutine(AwaitPending(pending, &j));
    // The worker only posts. Resolve runs when the engine drains its main queue, in the frames
    // stepped below.
    std::thread worker([&] { engine.mainQueue().Post([pending] { pending.Resolve("reply"); }); });
    worker.join();
    engine.StepFrames(2);
    EXPECT_TRUE(Has("reply"));
}

TEST_F(Tasks, OwnerDestroyedStopsTheWork) {
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    owner.StartCoroutine(AwaitLongWork(&engine, &started, &sawStop));
    // Waits until the job is truly running, so that the stop has to reach work in progress.
    for (int i = 0; i < 5000 && !started.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(started.load());
    engine.StepFrames(2);
    engine.Destroy(owner.gameObject());
    engine.StepFrames(2);
    for (int i = 0; i < 2000 && !sawStop.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(sawStop.load()) << "the job saw its stop token once nobody awaited it";
}

}  // namespace
}  // namespace el::test
