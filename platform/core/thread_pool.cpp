/*
 * Runs queued jobs on a fixed set of threads. Submit appends under the mutex and wakes one worker,
 * which takes the oldest job and runs it unlocked. Shutdown raises the shared stop, so each loop
 * ends once its current job returns.
 */
#include "platform/core/thread_pool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/log.h"

namespace el {

ThreadPool::ThreadPool(unsigned threads) {
    if (threads == 0)
        threads = std::max(2u, std::thread::hardware_concurrency());
    workers_.reserve(threads);
    // The jthread's own token goes unused: every worker follows stop_, the one Shutdown raises.
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this](std::stop_token) { WorkerLoop(stop_.get_token()); });
}

ThreadPool::~ThreadPool() {
    Shutdown();
}

void ThreadPool::Submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stop_.stop_requested())
            return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stop_.request_stop();
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_)
        if (worker.joinable())
            worker.join();
}

void ThreadPool::WorkerLoop(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
            // A stop also ends the wait with no job queued, so this test must come before front().
            if (stop.stop_requested())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job(stop);
        } catch (const std::exception& e) {
            Log::Error(std::string("Worker job failed: ") + e.what());
        }
    }
}

}  // namespace el
