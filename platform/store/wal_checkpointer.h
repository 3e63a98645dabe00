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
    void OnCommit(int logPages) {
        if (logPages >= thresholdPages_)
            Request();
    }
    // Checkpoints finished so far.
    std::uint64_t Completed() const { return completed_.load(std::memory_order_acquire); }

private:
    void Run(std::stop_token stop);

    int thresholdPages_;
    SqliteConnection connection_;  // touched only by the thread once it runs
    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool requested_ = false;
    std::atomic<std::uint64_t> completed_{0};
    std::jthread thread_;
};

}  // namespace el
