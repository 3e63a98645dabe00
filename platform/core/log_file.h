#pragma once
// The player's log file: every log line with its time, in a folder of the data folder, so a report
// of a problem can come with what happened. The file is rotated when it grows past a size: the
// current one becomes ".1", the oldest kept one is dropped. The console keeps its own lines
// (errors and warnings on stderr) whether or not the file opens.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/core/log.h"

namespace el {

struct LogFileOptions {
    std::uintmax_t maxBytes = 1u << 20;  // rotate past this size
    int keep = 3;                        // rotated files kept besides the current one
};

class LogFile {
public:
    static constexpr const char* kFileName = "game.log";

    // Opens (appending) folder/game.log and starts taking log lines; a file that cannot be
    // opened is said once on stderr and the game goes on without it.
    explicit LogFile(const std::filesystem::path& folder, LogFileOptions options = {});
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool ok() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    void Write(LogLevel level, std::string_view message);
    void Rotate();
    bool Open();

    std::filesystem::path path_;
    LogFileOptions options_;
    std::mutex mutex_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uintmax_t size_ = 0;
    int sink_ = 0;
};

}  // namespace el
