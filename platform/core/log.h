#pragma once
// Developer log: info, warning and error channels. Nothing here reaches the player.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace el {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Adds a sink next to the console (tests capture lines with it); returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Silences the console (tests that expect many error lines); sinks still receive everything.
    static void SetConsoleEnabled(bool enabled);

    // A value that identifies the player or the device (advertising or device ids, session and
    // transaction ids) for a log line: kept in development builds, hidden in the player's build.
    static std::string Personal(std::string_view value);
    static std::string Personal(std::string_view value, bool playerBuild);
    static constexpr const char* kHiddenValue = "<hidden>";
};

// Captures log lines while alive; thread-safe, so worker threads may log too.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() const;
    bool Contains(std::string_view fragment, LogLevel level) const;
    bool Contains(std::string_view fragment) const;

private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace el
