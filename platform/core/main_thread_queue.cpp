/*
 * Passes jobs from any thread to the one that drains them; the mutex guards only the list, never a
 * running job.
 */
#include "platform/core/main_thread_queue.h"

#include <exception>
#include <string>

#include "platform/core/log.h"

namespace el {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Emptying the list before running anything lets a job call Post without deadlocking on
        // this mutex.
        batch.swap(pending_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread job failed: ") + e.what());
        }
    }
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace el
