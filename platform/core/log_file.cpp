/*
 * Appends timestamped log lines to a file and moves full files aside under numbered names. The
 * constructor opens the file and only then registers as a sink, so messages arrive through Write.
 * A running byte count decides when to rotate, which spares a file system query for each line.
 */
#include "platform/core/log_file.h"

#include <chrono>
#include <ctime>
#include <string>

namespace el {
namespace fs = std::filesystem;

namespace {

// UTC to the millisecond, e.g. "2026-12-29T19:20:01.123Z".
std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

fs::path Numbered(const fs::path& path, int n) {
    return fs::path(path).concat("." + std::to_string(n));
}

}  // namespace

LogFile::LogFile(const fs::path& folder, LogFileOptions options)
    : path_(folder / kFileName), options_(options) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const auto existing = fs::file_size(path_, ec);
    // A missing file sets ec, so a first run does not rotate.
    if (!ec && existing >= options_.maxBytes)
        Rotate();
    if (!Open()) {
        std::fprintf(stderr, "warning: Log file could not be opened, logging to the console only: %s\n",
                     path_.c_str());
        return;
    }
    sink_ = Log::AddSink([this](LogLevel level, std::string_view message) { Write(level, message); });
}

LogFile::~LogFile() {
    if (sink_)
        Log::RemoveSink(sink_);
}

bool LogFile::Open() {
    file_.reset(std::fopen(path_.c_str(), "a"));
    if (!file_)
        return false;
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    // Append mode continues an existing file, so the count starts from its present size.
    size_ = ec ? 0 : size;
    return true;
}

void LogFile::Rotate() {
    file_.reset();
    std::error_code ec;
    // With keep at 3, .3 is deleted, .2 becomes .3, .1 becomes .2 and the current file .1. Going
    // from the highest number down keeps a rename from overwriting a file not yet moved. Errors
    // are ignored, since some numbers may not exist yet.
    fs::remove(Numbered(path_, options_.keep), ec);
    for (int n = options_.keep - 1; n >= 1; --n)
        fs::rename(Numbered(path_, n), Numbered(path_, n + 1), ec);
    if (options_.keep >= 1)
        fs::rename(path_, Numbered(path_, 1), ec);
    else
        fs::remove(path_, ec);
}

void LogFile::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    if (!file_)
        return;
    const std::string line = Timestamp() + " " + Tag(level) + ": " + std::string(message) + "\n";
    // With a limit of 1000 and 950 bytes written, a line of 50 still fits and one of 51 rotates.
    // An empty file takes a line of any length, as rotating would gain nothing.
    if (size_ > 0 && size_ + line.size() > options_.maxBytes) {
        Rotate();
        // A failed open leaves file_ empty, so later calls return at the check above.
        if (!Open())
            return;
    }
    std::fwrite(line.data(), 1, line.size(), file_.get());
    // Errors reach the disk at once: the next thing may be a crash.
    if (level != LogLevel::Info)
        std::fflush(file_.get());
    size_ += line.size();
}

}  // namespace el
