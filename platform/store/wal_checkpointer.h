#pragma once
// Copies the write-ahead log back into the database on its own thread and connection, so a
// checkpoint's writes and sync never land inside a frame.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/store/sqlite_connection.h"

namespace el {

class WalCheckpointer {
public:
    // Opens a second connection to an existing database; Running() is false when that fails.
    // A commit that leaves at least thresholdPages in the log wakes a checkpoint.
    WalCheckpointer(const std::filesystem::path& database, int thresholdPages);
    ~WalCheckpointer() = default;  // the thread is declared last: it stops and joins first
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool Running() const { return thread_.joinable(); }
    // Asks for one passive checkpoint; cheap enough to call after every commit.
    void Request();
    // Called by the writer after each commit with the log's size. Returns true when the log has
    // outgrown the thread (saves back to back leave it no moment to catch up), so the writer
    // should checkpoint inline once.
    bool OnCommit(int logPages) {
        if (logPages < thresholdPages_)
            return false;
        if (logPages >= thresholdPages_ * kInlineFactor)
            return true;
        Request();
        return false;
    }
    static constexpr int kInlineFactor = 4;
    // Drops a pending request and waits for a running checkpoint to end, so the caller can take
    // the checkpoint lock itself.
    void WaitIdle();
    // Checkpoints finished so far.
    std::uint64_t Completed() const { return completed_.load(std::memory_order_acquire); }

private:
    void Run(std::stop_token stop);

    int thresholdPages_;
    SqliteConnection connection_;  // touched only by the thread once it runs
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    bool requested_ = false;
    bool running_ = false;
    std::atomic<std::uint64_t> completed_{0};
    std::jthread thread_;
};

}  // namespace el
