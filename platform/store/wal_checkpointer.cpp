/*
 * Opens a second SQLite connection to the database and runs passive checkpoints on it from a
 * background thread. Request() sets a flag under the mutex and wakes Run(), which swaps that flag
 * for the running one, checkpoints without holding the lock, and starts over while frames are left
 * to copy. When the constructor gives up, the thread is never started.
 */
#include "platform/store/wal_checkpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/core/log.h"

namespace el {

WalCheckpointer::WalCheckpointer(const std::filesystem::path& database, int thresholdPages)
    : thresholdPages_(thresholdPages) {
    int rc = connection_.Open(database, false);
    if (rc != SQLITE_OK) {
        Log::Warning("Checkpoint connection could not open, checkpoints stay on the main thread: " +
                     ResultCodeText(rc));
        connection_.Close();
        return;
    }
    // A connection only checkpoints once it has seen the file is in log mode.
    std::string mode;
    if (connection_.QueryText("PRAGMA journal_mode", mode) != SQLITE_OK || mode != "wal") {
        Log::Warning(
            "Checkpoint connection does not see a write-ahead log, checkpoints stay on the main thread: " +
            mode);
        connection_.Close();
        return;
    }
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void WalCheckpointer::Request() {
    {
        std::lock_guard lock(mutex_);
        // Requests made before the thread picks one up fold into a single checkpoint.
        if (requested_)
            return;
        requested_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::WaitIdle() {
    std::unique_lock lock(mutex_);
    requested_ = false;
    idle_.wait(lock, [this] { return !running_; });
}

void WalCheckpointer::Run(std::stop_token stop) {
    constexpr int kMaxRetries = 50;
    constexpr auto kRetryDelay = std::chrono::milliseconds(20);
    int retries = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // A stop ends this wait, but a request already pending still gets its checkpoint,
            // since the wait then returns the predicate's value.
            if (!wake_.wait(lock, stop, [this] { return requested_; }))
                return;
            // Both flags change under one lock, so WaitIdle() cannot slip in between a taken
            // request and its checkpoint.
            requested_ = false;
            running_ = true;
        }
        int logFrames = 0;
        int copiedFrames = 0;
        int rc = sqlite3_wal_checkpoint_v2(connection_.Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                           &logFrames, &copiedFrames);
        // SQLite reports -1 frames when the database is not in log mode, which counts as a failure
        // here.
        if (rc == SQLITE_OK && logFrames >= 0) {
            completed_.fetch_add(1, std::memory_order_acq_rel);
        } else if ((rc & 0xff) != SQLITE_BUSY) {
            Log::Warning("Save store checkpoint failed: " + connection_.ErrorMessage());
        }
        // A checkpoint that met a write in progress left frames behind: try again shortly, so the
        // main file does not lag behind the log until the next save comes.
        bool incomplete = (rc & 0xff) == SQLITE_BUSY || (rc == SQLITE_OK && copiedFrames < logFrames);
        retries = incomplete ? retries + 1 : 0;
        {
            std::lock_guard lock(mutex_);
            running_ = false;
        }
        idle_.notify_all();
        // Fifty retries 20 ms apart give a blocked checkpoint about a second before it waits for
        // the next request.
        if (incomplete && retries <= kMaxRetries) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, stop, kRetryDelay, [this] { return requested_; });
            requested_ = true;
        }
    }
}

}  // namespace el
