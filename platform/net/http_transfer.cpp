/*
 * Steers a running transfer through the state it shares with the worker: cancelling sets an atomic
 * flag, while the queries read that state's counters. A handle that is default-made, moved-from,
 * detached or cancelled holds no state and answers false or zero. The callbacks and the finished
 * flag are not atomic, so cancelling, destroying and assigning over a handle belong on the main
 * thread.
 */
#include "platform/net/http_transfer.h"

#include "platform/net/http_transfer_state.h"

namespace el {

HttpTransfer::HttpTransfer(std::shared_ptr<detail::HttpTransferState> state) : state_(std::move(state)) {}

HttpTransfer& HttpTransfer::operator=(HttpTransfer&& other) noexcept {
    if (this != &other) {
        // The transfer held so far must be cancelled first; merely replacing its state would leave
        // its callbacks armed.
        Cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

HttpTransfer::~HttpTransfer() {
    Cancel();
}

void HttpTransfer::Cancel() {
    if (!state_)
        return;
    // Emptying the handle first makes a repeated Cancel, even one reached while the callbacks are
    // being destroyed, return at the top.
    auto state = std::move(state_);
    state_.reset();
    if (state->finished)
        return;
    state->cancelled.store(true);
    // Drop the callbacks now: whatever they captured dies with the owner, not with the worker.
    state->onDone = nullptr;
    state->onProgress = nullptr;
    if (auto waker = state->waker.lock()) {
        std::lock_guard lock(waker->mutex);
        if (waker->wake)
            waker->wake();
    }
}

void HttpTransfer::Detach() {
    state_.reset();
}

bool HttpTransfer::Pending() const {
    return state_ && !state_->finished && !state_->cancelled.load();
}

bool HttpTransfer::Finished() const {
    return state_ && state_->finished;
}

float HttpTransfer::Progress() const {
    if (!state_)
        return 0.0f;
    if (state_->finished)
        return 1.0f;
    auto total = state_->total.load();
    if (total == 0)
        return 0.0f;
    // More bytes than announced are capped: 150 received of 100 gives 1, not 1.5.
    double fraction = static_cast<double>(state_->received.load()) / static_cast<double>(total);
    return static_cast<float>(fraction > 1.0 ? 1.0 : fraction);
}

std::uint64_t HttpTransfer::BytesReceived() const {
    return state_ ? state_->received.load() : 0;
}

std::uint64_t HttpTransfer::TotalBytes() const {
    return state_ ? state_->total.load() : 0;
}

}  // namespace el
