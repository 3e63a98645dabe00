#pragma once
// A small fixed pool of worker threads. Every job receives the pool's stop token; the destructor
// requests stop and joins, so no worker outlives its owner.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace el {

class ThreadPool {
public:
    using Job = std::function<void(std::stop_token)>;

    explicit ThreadPool(unsigned threads = 0);  // 0: hardware concurrency, at least 2
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Submit(Job job);
    // Requests stop, drops jobs not yet started and joins the workers. Idempotent.
    void Shutdown();
    unsigned Size() const { return static_cast<unsigned>(workers_.size()); }

private:
    void WorkerLoop(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    std::stop_source stop_;
    std::vector<std::jthread> workers_;
};

}  // namespace el
