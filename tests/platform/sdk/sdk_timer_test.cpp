/*
 * Drives a timer that hands its due calls to a main thread queue, so a callback runs when the
 * queue is drained and not inside the timer. Manual mode moves time with Advance, while the
 * default mode uses a thread and real waiting.
 */
#include "platform/sdk/sdk_timer.h"

#include <gtest/gtest.h>

#include "tests/platform/net/local_http_server.h"

namespace el {
namespace {

using namespace std::chrono_literals;

TEST(SdkTimer, ManualClockRunsCallsInTimeOrderOnlyWhenDue) {
    MainThreadQueue queue;
    SdkTimer timer(queue, SdkTimer::Mode::Manual);
    std::vector<std::string> order;
    timer.After(0.5, [&] { order.push_back("late"); });
    timer.After(0.2, [&] { order.push_back("early"); });
    auto cancelled = timer.After(0.3, [&] { order.push_back("cancelled"); });
    timer.After(0, [&] { order.push_back("now"); });
    queue.Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"now"}));
    timer.Cancel(cancelled);
    // Steps add up: 0.25 passes the 0.2 call only, and the second step reaches exactly 0.5, which
    // counts as due.
    timer.Advance(0.25);
    queue.Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"now", "early"}));
    timer.Advance(0.25);
    queue.Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"now", "early", "late"}));
    EXPECT_EQ(timer.PendingCount(), 0u);
}

TEST(SdkTimer, CancelAfterTheCallWasPostedStillStopsIt) {
    MainThreadQueue queue;
    SdkTimer timer(queue, SdkTimer::Mode::Manual);
    bool ran = false;
    // A zero delay posts at once, without Advance, so Cancel has to reach a call already sitting
    // in the queue.
    auto id = timer.After(0, [&] { ran = true; });
    ASSERT_FALSE(queue.Empty());
    timer.Cancel(id);
    queue.Drain();
    EXPECT_FALSE(ran);
}

TEST(SdkTimer, RealTimeModePostsFromItsThreadAndDropsCallsOnDestruction) {
    MainThreadQueue queue;
    std::vector<std::string> order;
    bool dropped = false;
    {
        SdkTimer timer(queue);
        timer.After(2.0, [&] { order.push_back("long"); });
        // Added later but due first: the sleeping thread must wake for it, not at the 2 s mark.
        timer.After(0.01, [&] { order.push_back("short"); });
        // The flag is set only if this call runs, so it has to stay false after the timer is gone.
        timer.After(60, [&] { dropped = true; });
        ASSERT_TRUE(test::DrainUntil(
            queue, [&] { return !order.empty(); }, 10s));
        EXPECT_EQ(order, (std::vector<std::string>{"short"}));
    }
    test::DrainFor(queue, 20ms);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(order.size(), 1u);
}

}  // namespace
}  // namespace el
