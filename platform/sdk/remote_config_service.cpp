/*
 * Serves named text values from two maps, active values first and defaults second, and refreshes
 * them over HTTP in two steps. Fetch either settles without a request (throttle, cache, missing
 * endpoint) or starts one whose reply reaches OnReply. A good reply fills fetched_ and sets
 * fetchedPending_; Activate later copies it to active_, where GetValue sees it. Finish ends a
 * fetch by clearing running_ and answering the callbacks gathered in waiting_. Load restores
 * values and time stamps in the constructor, and Save writes them after a reply, a failure or an
 * activation.
 */
#include "platform/sdk/remote_config_service.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/core/log.h"
#include "platform/sdk/sdk_files.h"

namespace el {
namespace {

using SysClock = std::chrono::system_clock;

// Gives a typed default the text form that remote values have, so the readers treat both alike. A
// double goes through the JSON writer, which keeps a decimal part: 3.0 becomes "3.0".
std::string BoxText(const RemoteValue& value) {
    struct Visitor {
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(double v) const { return nlohmann::json(v).dump(); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

// A string is taken out before dump, which would add quotes and escapes. A null becomes an empty
// text rather than a missing key, so once active it still hides the default of that name.
std::string JsonText(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    if (value.is_null())
        return "";
    return value.dump();  // numbers in their shortest exact form, nested values as JSON text
}

nlohmann::json MapJson(const std::map<std::string, std::string>& values) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, text] : values)
        out[key] = text;
    return out;
}

// A missing member is accepted and leaves out as it was; a wrong type fails. On failure out may
// already hold some entries, so the caller must discard it, as ReadState does.
bool ReadMap(const nlohmann::json& state, const char* name, std::map<std::string, std::string>& out) {
    auto it = state.find(name);
    if (it == state.end())
        return true;
    if (!it->is_object())
        return false;
    for (auto& [key, value] : it->items()) {
        if (!value.is_string())
            return false;
        out[key] = value.get<std::string>();
    }
    return true;
}

// Missing, not a string and unparsable all give nothing, and ReadState then keeps the epoch, which
// stands for "never".
std::optional<SysClock::time_point> ReadTime(const nlohmann::json& state, const char* name) {
    auto it = state.find(name);
    if (it == state.end() || !it->is_string())
        return std::nullopt;
    return ParseUtcText(it->get<std::string>());
}

// The whole fetch's time limit; a negative one means none, a huge one a year.
std::chrono::milliseconds TimeoutOf(double seconds) {
    constexpr double kYear = 365.0 * 24 * 3600;
    // Negated so that NaN, for which the comparison is false, lands here too.
    if (!(seconds > 0))
        return std::chrono::milliseconds(0);
    // Capped before the cast, since a huge double does not fit the integer. 1.5 gives 1500 ms.
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::min(seconds, kYear) * 1000));
}

}  // namespace

// Only ASCII letters are lowered, whatever the locale, and nothing is trimmed: "YES" is true, "
// yes" is false.
bool RemoteConfigValue::AsBool() const {
    std::string lowered;
    for (char c : text)
        lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lowered == "1" || lowered == "true" || lowered == "t" || lowered == "yes" || lowered == "y" ||
           lowered == "on";
}

double RemoteConfigValue::AsDouble() const {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12px" parses as 12 but stops before the end, so it reads
    // as 0, as does a number out of range.
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

std::int64_t RemoteConfigValue::AsLong() const {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

RemoteConfigService::RemoteConfigService(MainThreadQueue& queue, HttpClient& http, const Settings& settings,
                                         std::filesystem::path dataFolder, Clock clock)
    : queue_(queue),
      http_(http),
      dataFolder_(std::move(dataFolder)),
      clock_(clock ? std::move(clock) : Clock([] { return SysClock::now(); })),
      endpoint_(settings.GetString("remote_config.endpoint")),
      timeout_(TimeoutOf(settings.GetDouble("remote_config.timeout_seconds", 30))),
      maxFetchesPerHour_(settings.GetInt("remote_config.max_fetches_per_hour", 0)),
      throttleWait_(settings.GetInt("remote_config.throttle_seconds", 60)) {
    // Needs dataFolder_, and fills the throttle and cache times that the first Fetch checks.
    Load();
}

// Replaces the earlier defaults as a whole. They are not part of the saved state, so they must be
// set again after a restart.
void RemoteConfigService::SetDefaults(const std::map<std::string, RemoteValue>& defaults) {
    nlohmann::json args = nlohmann::json::object();
    defaults_.clear();
    for (auto& [key, value] : defaults) {
        defaults_[key] = BoxText(value);
        // A structured binding is captured through a name of its own (clang 14 cannot capture one).
        std::visit([&args, &name = key](const auto& v) { args[name] = v; }, value);
    }
    calls_.Add("SetDefaults", {{"defaults", args}});
}

void RemoteConfigService::Fetch(std::chrono::seconds cacheLifetime,
                                std::function<void(FetchTaskOutcome)> done) {
    calls_.Add("Fetch", {{"cache_lifetime_seconds", cacheLifetime.count()}});
    // Queued before the running check, so a joining caller gets the outcome of the fetch under
    // way; its own cacheLifetime is not looked at.
    waiting_.push_back(std::move(done));
    if (running_)
        return;
    running_ = true;
    info_.status = LastFetchStatus::Pending;
    auto now = Now();
    // Checked before the cache, so during a throttle even fresh values end in a Throttled failure.
    if (now < info_.throttledEndTime) {
        Fail(FetchFailureReason::Throttled, "fetches are throttled");
        return;
    }
    bool haveFetched = info_.fetchTime != SysClock::time_point{};
    // With a lifetime of 3600 s and values fetched 30 minutes ago, no request is sent. haveFetched
    // keeps the epoch from being taken for a real fetch time.
    if (cacheLifetime.count() > 0 && haveFetched && now - info_.fetchTime < cacheLifetime) {
        info_.status = LastFetchStatus::Success;
        info_.reason = FetchFailureReason::None;
        PostFinish(FetchTaskOutcome::Completed);
        return;
    }
    // A sliding window of one hour. With a limit of 3 and requests at 10:00, 10:20 and 10:40, a
    // fetch at 10:50 is refused until 11:00, when the oldest entry is an hour old and is dropped
    // here. min_element has an entry to find, since the size has reached a limit above zero.
    std::erase_if(recentFetches_, [now](auto t) { return now - t >= std::chrono::hours(1); });
    if (maxFetchesPerHour_ > 0 && static_cast<std::int64_t>(recentFetches_.size()) >= maxFetchesPerHour_) {
        info_.throttledEndTime =
            *std::min_element(recentFetches_.begin(), recentFetches_.end()) + std::chrono::hours(1);
        Fail(FetchFailureReason::Throttled, "too many fetches in the last hour");
        return;
    }
    if (endpoint_.empty()) {
        Fail(FetchFailureReason::Error, "no connection to the service");
        return;
    }
    // Counted when sent, so a request that later fails uses up the limit too, while one refused by
    // the checks above does not.
    recentFetches_.push_back(now);
    HttpOptions options;
    options.timeout = timeout_;
    options.maxBodyBytes = std::size_t{1} << 20;
    options.tag = "Remote config fetch";
    transfer_ =
        http_.GetJson(endpoint_, options, [this](const HttpResponse& response) { OnReply(response); });
}

void RemoteConfigService::OnReply(const HttpResponse& response) {
    if (response.Ok()) {
        if (!response.json.is_object()) {
            Log::Error(std::string("Remote config reply is not a JSON object: ") + response.json.type_name());
            Fail(FetchFailureReason::Error, "reply is not a JSON object");
            return;
        }
        // The object check above guarantees that ReplyValues returns a map.
        fetched_ = *ReplyValues(response.json);
        fetchedPending_ = true;
        info_.status = LastFetchStatus::Success;
        info_.reason = FetchFailureReason::None;
        info_.failureMessage.clear();
        info_.fetchTime = Now();
        // State is complete and saved before Finish, because a callback may call Info or Activate
        // straight away.
        Save();
        Finish(FetchTaskOutcome::Completed);
        return;
    }
    if (response.status == 429) {
        // Set before Fail, which saves it, so the wait still holds after a restart.
        info_.throttledEndTime = ThrottleEnd(Now(), response.Header("Retry-After"), throttleWait_);
        Fail(FetchFailureReason::Throttled, "the service asked to wait");
        return;
    }
    // These statuses count as Invalid; other failures, such as 404 or 500, fall through to Error.
    if (response.status == 400 || response.status == 401 || response.status == 403) {
        Fail(FetchFailureReason::Invalid, response.message);
        return;
    }
    Fail(FetchFailureReason::Error, response.message);
}

// running_ stays true until the posted Finish runs, so a Fetch made before then joins the waiting
// list instead of starting a request.
void RemoteConfigService::CancelFetch() {
    if (!running_)
        return;
    calls_.Add("CancelFetch");
    transfer_.Cancel();
    info_.status = LastFetchStatus::Failure;
    info_.reason = FetchFailureReason::Error;
    info_.failureMessage = "cancelled";
    PostFinish(FetchTaskOutcome::Cancelled);
}

// Leaves fetched_, active_ and fetchTime alone, so the last good values stay usable. Save is
// needed for throttledEndTime and recentFetches_, which the caller may just have changed.
void RemoteConfigService::Fail(FetchFailureReason reason, std::string message) {
    info_.status = LastFetchStatus::Failure;
    info_.reason = reason;
    info_.failureMessage = std::move(message);
    Save();
    PostFinish(FetchTaskOutcome::Faulted);
}

// Going through the queue lets a Fetch that fails early or hits the cache return before its
// callback runs. The lambda holds a raw this, so it tests alive first: the shared pointer goes
// with the service, and the weak one then reads as expired.
void RemoteConfigService::PostFinish(FetchTaskOutcome outcome) {
    queue_.Post([alive = std::weak_ptr<int>(alive_), this, outcome] {
        if (alive.expired())
            return;
        Finish(outcome);
    });
}

// running_ is cleared and the list taken over before the callbacks run, so one of them may call
// Fetch again: that starts a new fetch, and its entry goes into waiting_ without disturbing this
// loop.
void RemoteConfigService::Finish(FetchTaskOutcome outcome) {
    running_ = false;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting)
        if (done)
            done(outcome);
}

void RemoteConfigService::Activate(std::function<void(bool)> done) {
    calls_.Add("Activate");
    // Compared before the copy below makes the maps equal. A reply with unchanged values reports
    // false, as does a second Activate with no fetch in between.
    bool changed = fetchedPending_ && fetched_ != active_;
    if (fetchedPending_) {
        // Replaces the whole map, so a key missing from the reply falls back to its default.
        active_ = fetched_;
        fetchedPending_ = false;
        Save();
    }
    queue_.Post([alive = std::weak_ptr<int>(alive_), done = std::move(done), changed] {
        if (!alive.expired() && done)
            done(changed);
    });
}

// An active value wins even when its text is empty; the Static source marks a key found in neither
// map.
RemoteConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    std::string name(key);
    if (auto it = active_.find(name); it != active_.end())
        return {it->second, RemoteValueSource::Remote};
    if (auto it = defaults_.find(name); it != defaults_.end())
        return {it->second, RemoteValueSource::Default};
    return {"", RemoteValueSource::Static};
}

std::vector<std::string> RemoteConfigService::Keys() const {
    std::vector<std::string> keys;
    for (auto& [key, text] : active_)
        keys.push_back(key);
    // Skipping keys already taken avoids duplicates: active {b, d} and defaults {a, b} give b, d,
    // a, sorted to a, b, d.
    for (auto& [key, text] : defaults_)
        if (!active_.contains(key))
            keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<std::map<std::string, std::string>> RemoteConfigService::ReplyValues(
    const nlohmann::json& reply) {
    if (!reply.is_object())
        return std::nullopt;
    std::map<std::string, std::string> values;
    for (auto& [key, value] : reply.items())
        values[key] = JsonText(value);
    return values;
}

SysClock::time_point RemoteConfigService::ThrottleEnd(SysClock::time_point now, std::string_view retryAfter,
                                                      std::chrono::seconds fallback) {
    // Only a whole positive number replaces the fallback: "120" gives two minutes, while "0", a
    // missing number or the date form of Retry-After keeps it.
    auto wait = fallback;
    std::int64_t seconds = 0;
    auto [end, error] = std::from_chars(retryAfter.data(), retryAfter.data() + retryAfter.size(), seconds);
    if (error == std::errc() && end == retryAfter.data() + retryAfter.size() && seconds > 0)
        wait = std::chrono::seconds(seconds);
    // A wait past the clock's end (years of nanoseconds) throttles until that end instead.
    const auto last = std::chrono::duration_cast<std::chrono::seconds>(SysClock::duration::max()).count() - 1;
    const auto from = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // Compared in seconds, because adding first could overflow the clock. With from at
    // 1,700,000,000 and last at 9,223,372,035, room is 7,523,372,035. The inner min matters before
    // 1970, where last - from would exceed last.
    const auto room = std::max<std::int64_t>(0, std::min(last, last - from));
    if (wait.count() > room)
        wait = std::chrono::seconds(room);
    return now + wait;
}

// Strict about the two value maps, lenient about the rest: a flag or time of the wrong type keeps
// its default, and a bad entry in recent_fetches is skipped.
std::optional<RemoteConfigService::SavedState> RemoteConfigService::ReadState(const nlohmann::json& state) {
    SavedState saved;
    if (!state.is_object() || !ReadMap(state, "active", saved.active) ||
        !ReadMap(state, "fetched", saved.fetched))
        return std::nullopt;
    if (auto it = state.find("fetched_pending"); it != state.end() && it->is_boolean())
        saved.fetchedPending = it->get<bool>();
    if (auto t = ReadTime(state, "fetch_time"))
        saved.fetchTime = *t;
    if (auto t = ReadTime(state, "throttled_until"))
        saved.throttledEndTime = *t;
    if (auto it = state.find("recent_fetches"); it != state.end() && it->is_array()) {
        for (auto& item : *it)
            if (item.is_string())
                if (auto t = ParseUtcText(item.get<std::string>()))
                    saved.recentFetches.push_back(*t);
    }
    return saved;
}

void RemoteConfigService::Load() {
    auto state = ReadJsonFile(StateFile());
    if (!state)
        return;
    auto saved = ReadState(*state);
    if (!saved) {
        Log::Error("Remote config state has unexpected contents, starting afresh: " +
                   StateFile().filename().string());
        return;
    }
    // Members change only once ReadState has accepted the state, so a rejected file leaves them as
    // constructed. The status is not restored: Info reports NoFetchYet after a restart, though
    // fetchTime already serves the cache check.
    active_ = std::move(saved->active);
    fetched_ = std::move(saved->fetched);
    fetchedPending_ = saved->fetchedPending;
    info_.fetchTime = saved->fetchTime;
    info_.throttledEndTime = saved->throttledEndTime;
    recentFetches_ = std::move(saved->recentFetches);
}

// Member names and types must match what ReadState expects. Times at the epoch are left out, and
// their absence reads back as the epoch.
void RemoteConfigService::Save() const {
    nlohmann::json recent = nlohmann::json::array();
    for (auto t : recentFetches_)
        recent.push_back(UtcText(t));
    nlohmann::json state = {{"active", MapJson(active_)},
                            {"fetched", MapJson(fetched_)},
                            {"fetched_pending", fetchedPending_},
                            {"recent_fetches", recent}};
    if (info_.fetchTime != SysClock::time_point{})
        state["fetch_time"] = UtcText(info_.fetchTime);
    if (info_.throttledEndTime != SysClock::time_point{})
        state["throttled_until"] = UtcText(info_.throttledEndTime);
    WriteJsonFile(StateFile(), state);
}

}  // namespace el
