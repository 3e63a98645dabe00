/*
 * Sends each message to the console, if enabled, and then to every registered sink, on the calling
 * thread. One state shared by the whole process holds the sinks, their mutex and the console
 * switch. The capture class is itself a sink that copies lines under a mutex of its own.
 */
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace el {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    // Starts at 1, so an id of 0 never names a sink and LogFile can test its id as a flag.
    int nextId = 1;
    std::atomic<bool> console{true};
};

LogState& State() {
    // Built on first use, so logging works even from the initialisers of other static objects.
    static LogState state;
    return state;
}

}  // namespace

std::string Log::Personal(std::string_view value, bool playerBuild) {
    return playerBuild ? kHiddenValue : std::string(value);
}

std::string Log::Personal(std::string_view value) {
#ifdef NDEBUG
    return Personal(value, true);
#else
    return Personal(value, false);
#endif
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    if (state.console.load(std::memory_order_relaxed)) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        const char* tag =
            level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
        // A string_view need not end in a zero, so the precision limits how much is read.
        std::fprintf(out, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
        std::fflush(out);
    }
    // Held while the sinks run, so a sink must not log or add or remove sinks: the mutex is not
    // recursive.
    std::lock_guard lock(state.mutex);
    for (auto& [id, sink] : state.sinks)
        sink(level, message);
}

int Log::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console.store(enabled);
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Waits for the mutex, so no call into this object is still running when its members go.
    Log::RemoveSink(id_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    std::lock_guard lock(mutex_);
    for (auto& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

}  // namespace el
