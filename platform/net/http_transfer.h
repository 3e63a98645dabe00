#pragma once
// The handle of one HTTP transfer. Destroying it (or Cancel) stops the transfer and guarantees its
// callbacks never run, so an owner that keeps the handle as a member can die mid-transfer safely.
#include <cstdint>
#include <memory>

namespace el {

namespace detail {
struct HttpTransferState;
}

class HttpTransfer {
public:
    HttpTransfer() = default;
    explicit HttpTransfer(std::shared_ptr<detail::HttpTransferState> state);
    HttpTransfer(HttpTransfer&& other) noexcept = default;
    HttpTransfer& operator=(HttpTransfer&& other) noexcept;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer();

    // Main thread. No callback of this transfer runs after this returns; a partial download is removed.
    void Cancel();
    // Lets the transfer run on and deliver without this handle (fire-and-forget posts).
    void Detach();

    // Started and neither delivered nor cancelled.
    bool Pending() const;
    // The completion callback has run.
    bool Finished() const;
    // 0..1 of the announced size; 0 while the size is unknown, 1 once finished.
    float Progress() const;
    std::uint64_t BytesReceived() const;
    std::uint64_t TotalBytes() const;

private:
    std::shared_ptr<detail::HttpTransferState> state_;
};

}  // namespace el
