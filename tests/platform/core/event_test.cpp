/*
 * Checks that an Event tolerates changes to its handler list while it is being raised, and that
 * handlers end with whatever they are tied to. Handlers can be removed by id, by a Subscription
 * leaving scope, or by the death of a component passed to Add. Counters and logs show which
 * handlers ran in which raise.
 */
#include <gtest/gtest.h>

#include "platform/core/event.h"
#include "tests/platform/core/recorder.h"

namespace el::test {
namespace {

TEST(Event, HandlerMayUnsubscribeAnotherDuringDispatch) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference; the real id is filled in
    // by the later Add and read only at Invoke.
    Event<int>::Id second = 0;
    event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second);
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    event.Invoke(1);
    // This raise removes the same id again, which must do no harm.
    event.Invoke(2);
    EXPECT_EQ(calls, (Lines{"first 1", "first 2"}));
}

TEST(Event, HandlerAddedDuringDispatchWaitsForNextRaise) {
    Event<> event;
    int late = 0;
    bool added = false;
    event.Add([&] {
        if (!added) {
            added = true;
            event.Add([&] { ++late; });
        }
    });
    event.Invoke();
    EXPECT_EQ(late, 0);
    event.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(Event, HandlerMayRemoveItselfAndSubscriptionsAreRaii) {
    Event<> event;
    int calls = 0;
    Event<>::Id self = 0;
    // The handler reads self by reference when it runs, by which time Add has returned the id.
    self = event.Add([&] {
        ++calls;
        event.Remove(self);
    });
    {
        // Leaving the block ends this subscription. The first raise adds 1 and 10, the second
        // finds no handlers, so the total is 11.
        Subscription sub = event.Subscribe([&] { calls += 10; });
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, OwnerBoundHandlerDiesWithItsComponent) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    // Static, so it outlives the engine and the component; a handler left behind would remain in
    // it.
    static Event<> shared;
    auto& object = engine.activeScene().CreateObject("Listener");
    auto& rec = object.AddComponent<Recorder>(j, "r");
    int calls = 0;
    // Passing the component's shared pointer ties the handler to its life, with no Remove needed.
    shared.Add(rec.shared_from_this(), [&] { ++calls; });
    shared.Invoke();
    engine.Destroy(object);
    engine.Step(0.016);
    shared.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shared.Count(), 0u);
}

TEST(Event, DestroyingObjectsInsideHandlerIsSafe) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    Event<> event;
    auto& a = engine.activeScene().CreateObject("A");
    auto& rec = a.AddComponent<Recorder>(j, "a");
    event.Add(rec.shared_from_this(), [&] { engine.Destroy(a); });
    // Bound to the same component, this handler must still run in the raise where the one before
    // it called Destroy on their object. The object is gone from Find after the next step.
    event.Add(rec.shared_from_this(), [&] { j.Add("second handler ran"); });
    event.Invoke();
    engine.Step(0.016);
    EXPECT_NE(std::find(j.lines.begin(), j.lines.end(), "second handler ran"), j.lines.end());
    EXPECT_EQ(engine.Find("A"), nullptr);
}

TEST(Subscription, OutlivingTheEventIsSafe) {
    // Declared outside the block so that it outlives the event; Disconnect then has to cope with
    // an event that no longer exists.
    Subscription sub;
    {
        Event<> event;
        sub = event.Subscribe([] {});
    }
    sub.Disconnect();
    EXPECT_FALSE(sub.Connected());
}

}  // namespace
}  // namespace el::test
