#pragma once
// The one way for worker threads (loaders, HTTP transfers, SDK stand-ins) to hand work back to the
// main thread: Post from any thread, the frame loop drains it once per frame.
#include <functional>
#include <mutex>
#include <vector>

namespace el {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted so far, on the calling (main) thread. Work posted while draining waits
    // for the next drain, so a job that re-posts itself cannot spin a frame forever.
    int Drain();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace el
