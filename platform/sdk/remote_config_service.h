#pragma once
// Stand-in for the remote-configuration service. A fetch asks a configurable HTTP endpoint for a JSON
// object of values; with no endpoint set it fails as it would offline. Fetched values only reach
// readers after Activate. Active and fetched values, the fetch time and the throttle survive restarts
// in "remote_config.json" in the data folder, as the real service keeps them.
//
// Settings: remote_config.endpoint, remote_config.timeout_seconds (30),
// remote_config.max_fetches_per_hour (0: no limit), remote_config.throttle_seconds (60: the wait
// after a 429 reply that names none).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/net/http_client.h"
#include "platform/sdk/call_record.h"
#include "platform/sdk/settings.h"

namespace el {

using RemoteValue = std::variant<bool, double, std::int64_t, std::string>;

enum class FetchTaskOutcome { Completed, Faulted, Cancelled };
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };
enum class RemoteValueSource { Static, Default, Remote };

// One value as the service holds it: text, read through lenient conversions like the real service's
// (a text that is not a number reads as 0, anything but a yes-word reads as false).
struct RemoteConfigValue {
    std::string text;
    RemoteValueSource source = RemoteValueSource::Static;

    bool AsBool() const;  // "1", "true", "t", "yes", "y", "on" in any letter case
    double AsDouble() const;
    std::int64_t AsLong() const;
    const std::string& AsString() const { return text; }
};

struct RemoteFetchInfo {
    LastFetchStatus status = LastFetchStatus::NoFetchYet;
    FetchFailureReason reason = FetchFailureReason::None;
    std::chrono::system_clock::time_point throttledEndTime{};  // epoch when never throttled
    std::chrono::system_clock::time_point fetchTime{};         // last successful fetch
    std::string failureMessage;                                // for logs; never the endpoint
};

class RemoteConfigService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    RemoteConfigService(MainThreadQueue& queue, HttpClient& http, const Settings& settings,
                        std::filesystem::path dataFolder, Clock clock = nullptr);

    void SetDefaults(const std::map<std::string, RemoteValue>& defaults);
    // A zero lifetime always asks the server; otherwise values fetched within the lifetime are
    // reused. The outcome arrives on the main thread; a second Fetch while one runs joins it.
    void Fetch(std::chrono::seconds cacheLifetime, std::function<void(FetchTaskOutcome)> done);
    // Ends a running fetch; its callbacks run with Cancelled.
    void CancelFetch();
    // Fetched values become active at once; done(true when anything was new) runs on the main thread.
    void Activate(std::function<void(bool)> done = nullptr);

    RemoteFetchInfo Info() const { return info_; }
    RemoteConfigValue GetValue(std::string_view key) const;
    std::vector<std::string> Keys() const;  // active and default keys, sorted

    // What a fetch reply gives: each member's value as text. Nothing when it is not a JSON object.
    static std::optional<std::map<std::string, std::string>> ReplyValues(const nlohmann::json& reply);
    // When fetches may start again after a 429 reply: its Retry-After seconds from now, or the
    // fallback wait when it names none.
    static std::chrono::system_clock::time_point ThrottleEnd(std::chrono::system_clock::time_point now,
                                                             std::string_view retryAfter,
                                                             std::chrono::seconds fallback);
    // The state "remote_config.json" keeps. Nothing when its contents are unexpected.
    struct SavedState {
        std::map<std::string, std::string> active;
        std::map<std::string, std::string> fetched;
        bool fetchedPending = false;
        std::chrono::system_clock::time_point fetchTime{};
        std::chrono::system_clock::time_point throttledEndTime{};
        std::vector<std::chrono::system_clock::time_point> recentFetches;
    };
    static std::optional<SavedState> ReadState(const nlohmann::json& state);

    // Tests and debug tools point the stand-in somewhere else.
    void SetEndpoint(std::string endpoint) { endpoint_ = std::move(endpoint); }
    const CallRecord& Calls() const { return calls_; }
    std::filesystem::path StateFile() const { return dataFolder_ / "remote_config.json"; }

private:
    void Finish(FetchTaskOutcome outcome);
    void PostFinish(FetchTaskOutcome outcome);
    void Fail(FetchFailureReason reason, std::string message);
    void OnReply(const HttpResponse& response);
    void Load();
    void Save() const;
    std::chrono::system_clock::time_point Now() const { return clock_(); }

    MainThreadQueue& queue_;
    HttpClient& http_;
    std::filesystem::path dataFolder_;
    Clock clock_;
    std::string endpoint_;
    std::chrono::milliseconds timeout_;
    std::int64_t maxFetchesPerHour_;
    std::chrono::seconds throttleWait_;

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::map<std::string, std::string> fetched_;
    bool fetchedPending_ = false;  // fetched values not activated yet
    std::vector<std::chrono::system_clock::time_point> recentFetches_;
    RemoteFetchInfo info_;
    HttpTransfer transfer_;
    std::vector<std::function<void(FetchTaskOutcome)>> waiting_;
    bool running_ = false;
    CallRecord calls_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // posted work checks it before touching this
};

}  // namespace el
