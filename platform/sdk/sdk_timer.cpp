/*
 * Holds delayed calls in due_, sorted by time, and hands those that are due to the main-thread
 * queue, from its own thread in real time or from After and Advance in manual mode. live_ holds
 * the ids that may still run; a posted call must remove its id from there first, which is how
 * Cancel and the destructor stop it.
 */
#include "platform/sdk/sdk_timer.h"

namespace el {

SdkTimer::SdkTimer(MainThreadQueue& queue, Mode mode) : queue_(queue), mode_(mode) {
    if (mode_ == Mode::RealTime)
        thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

SdkTimer::~SdkTimer() {
    {
        // Cleared before the join: a call the thread still posts meanwhile finds its id missing
        // and does nothing.
        std::lock_guard lock(*liveMutex_);
        live_->clear();  // calls already posted find themselves gone
    }
    if (thread_.joinable()) {
        thread_.request_stop();
        changed_.notify_all();
        thread_.join();
    }
}

double SdkTimer::Now() const {
    if (mode_ == Mode::Manual) {
        std::lock_guard lock(mutex_);
        return manualNow_;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

SdkTimer::Id SdkTimer::After(double seconds, std::function<void()> call) {
    // Read before locking, since Now takes mutex_ itself in manual mode. Negative delays and NaN
    // count as 0.
    double at = Now() + (seconds > 0 ? seconds : 0);
    std::unique_lock lock(mutex_);
    Id id = nextId_++;
    {
        // The id must be live before PostDue can post the call, or the call would drop itself.
        // mutex_ is the outer lock here; Cancel takes the two in turn, not nested, so they cannot
        // deadlock.
        std::lock_guard liveLock(*liveMutex_);
        live_->insert(id);
    }
    due_.emplace(at, Entry{id, std::move(call)});
    ++generation_;
    if (mode_ == Mode::Manual)
        PostDue(lock);
    else
        changed_.notify_all();
    return id;
}

void SdkTimer::Cancel(Id id) {
    {
        std::lock_guard liveLock(*liveMutex_);
        live_->erase(id);
    }
    std::lock_guard lock(mutex_);
    std::erase_if(due_, [id](const auto& item) { return item.second.id == id; });
}

void SdkTimer::Advance(double seconds) {
    std::unique_lock lock(mutex_);
    manualNow_ += seconds;
    PostDue(lock);
}

std::size_t SdkTimer::PendingCount() const {
    std::lock_guard lock(mutex_);
    // Calls already posted but not yet run are not counted.
    return due_.size();
}

// The caller must hold mutex_, so the time is worked out here instead of through Now, which would
// lock again. Calls due at the same time go out in the order they were added.
void SdkTimer::PostDue(std::unique_lock<std::mutex>& lock) {
    double now = mode_ == Mode::Manual
                     ? manualNow_
                     : std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    while (!due_.empty() && due_.begin()->first <= now) {
        Entry entry = std::move(due_.begin()->second);
        due_.erase(due_.begin());
        queue_.Post([live = live_, liveMutex = liveMutex_, id = entry.id, call = std::move(entry.call)] {
            {
                std::lock_guard liveLock(*liveMutex);
                if (live->erase(id) == 0)
                    return;
            }
            // Runs with the lock released, so the call may itself use After or Cancel.
            call();
        });
    }
    (void)lock;
}

void SdkTimer::Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        PostDue(lock);
        // Read under the lock after posting, so an After that arrives during the wait changes
        // generation_ and wakes the thread, even if its call is due sooner than the planned
        // wake-up.
        auto seen = generation_;
        auto planChanged = [this, seen] { return generation_ != seen; };
        if (due_.empty()) {
            changed_.wait(lock, stop, planChanged);
        } else {
            auto wakeAt = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(due_.begin()->first));
            changed_.wait_until(lock, stop, wakeAt, planChanged);
        }
    }
}

}  // namespace el
