#pragma once
// Shared between the handle, the worker thread and the deliveries posted to the main thread.
// Internal to platform/net.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/net/http_types.h"

namespace el::detail {

// Lets a Cancel on the main thread wake the worker that polls the transfers; cleared at shutdown.
struct HttpWaker {
    std::mutex mutex;
    std::function<void()> wake;
};

struct HttpTransferState {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> progressPosted{false};  // one progress delivery waits in the queue at a time
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> total{0};
    bool finished = false;  // main thread only
    HttpCallback onDone;    // run on the main thread only
    HttpProgressCallback onProgress;
    std::weak_ptr<HttpWaker> waker;
};

}  // namespace el::detail
