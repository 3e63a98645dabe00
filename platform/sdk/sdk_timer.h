#pragma once
// Delayed answers of the stand-in services ("the service replies after 0.3 s"). In real-time mode a
// thread posts each due call to the main-thread queue; in manual mode nothing moves until Advance,
// so tests control time exactly. Calls always run on the main thread, during a drain.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/core/main_thread_queue.h"

namespace el {

class SdkTimer {
public:
    enum class Mode { RealTime, Manual };
    using Id = std::uint64_t;

    explicit SdkTimer(MainThreadQueue& queue, Mode mode = Mode::RealTime);
    ~SdkTimer();  // pending calls are dropped
    SdkTimer(const SdkTimer&) = delete;
    SdkTimer& operator=(const SdkTimer&) = delete;

    // Runs call on the main thread once `seconds` have passed (0: at the next drain).
    Id After(double seconds, std::function<void()> call);
    void Cancel(Id id);
    // Manual mode: moves the clock on and posts the calls that became due.
    void Advance(double seconds);
    std::size_t PendingCount() const;
    double Now() const;  // seconds on this timer's clock

private:
    struct Entry {
        Id id;
        std::function<void()> call;
    };
    void Run(std::stop_token stop);
    void PostDue(std::unique_lock<std::mutex>& lock);

    MainThreadQueue& queue_;
    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::multimap<double, Entry> due_;
    // Shared with posted calls, so a cancel after posting still stops them.
    std::shared_ptr<std::set<Id>> live_ = std::make_shared<std::set<Id>>();
    std::shared_ptr<std::mutex> liveMutex_ = std::make_shared<std::mutex>();
    Id nextId_ = 1;
    std::uint64_t generation_ = 0;  // bumped by After, so the thread re-plans its sleep
    double manualNow_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::jthread thread_;
};

}  // namespace el
