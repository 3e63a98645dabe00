/*
 * Simulates the phone's notification tray: Schedule queues items, Update moves due ones to the
 * displayed list, and SetOpenedBy takes one off as the item that opened the app. Nothing fires on
 * its own, so the owner has to keep calling Update for items to appear. Changes to channels, lists
 * or a permission answer go through Save, and the constructor restores them with Load. Permission
 * has its own path through the timer and does not hold back scheduling or display.
 */
#include "platform/sdk/local_notifications.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "platform/core/log.h"
#include "platform/sdk/sdk_files.h"

namespace el {
namespace {

using SysClock = std::chrono::system_clock;

// Both tables are indexed by enum value and their words are stored in the schedule file, so the
// order must match the enumerators, and a renamed word would no longer be recognised in files
// already saved.
constexpr std::array<const char*, 3> kImportance{"low", "default", "high"};
constexpr std::array<const char*, 6> kPermission{"not_requested",         "allowed",         "denied",
                                                 "denied_dont_ask_again", "request_pending", "blocked"};

// For people reading the file or the call record; FromJson takes only the UTC time, so a change of
// time zone does not shift a notification.
std::string LocalText(SysClock::time_point time) {
    std::time_t seconds = SysClock::to_time_t(time);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Optional fields are left out when unset, and FromJson reads a missing key back as unset.
nlohmann::json ToJson(const ScheduledNotification& item) {
    auto& n = item.notification;
    nlohmann::json json = {
        {"id", item.id},  {"channel", item.channel},          {"title", n.title},
        {"text", n.text}, {"fire_time", UtcText(n.fireTime)}, {"fire_time_local", LocalText(n.fireTime)}};
    if (n.smallIcon)
        json["small_icon"] = *n.smallIcon;
    if (n.largeIcon)
        json["large_icon"] = *n.largeIcon;
    if (n.customData)
        json["custom_data"] = *n.customData;
    if (n.repeatInterval)
        json["repeat_seconds"] = n.repeatInterval->count();
    return json;
}

// A value of the wrong type counts as missing. On a non-object, find returns end(), so Load can
// pass in array entries unchecked.
std::optional<std::string> OptionalText(const nlohmann::json& json, const char* name) {
    auto it = json.find(name);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// Id, channel, title, text and a readable UTC time are required, and without them the entry is
// rejected. Bad icons, custom data or repeat values only lose that field.
std::optional<ScheduledNotification> FromJson(const nlohmann::json& json) {
    if (!json.is_object())
        return std::nullopt;
    auto id = json.find("id");
    auto channel = OptionalText(json, "channel");
    auto title = OptionalText(json, "title");
    auto text = OptionalText(json, "text");
    auto fire = OptionalText(json, "fire_time");
    if (id == json.end() || !id->is_number_integer() || !channel || !title || !text || !fire)
        return std::nullopt;
    auto fireTime = ParseUtcText(*fire);
    if (!fireTime)
        return std::nullopt;
    ScheduledNotification item;
    item.id = id->get<int>();
    item.channel = *channel;
    item.notification.title = *title;
    item.notification.text = *text;
    item.notification.fireTime = *fireTime;
    item.notification.smallIcon = OptionalText(json, "small_icon");
    item.notification.largeIcon = OptionalText(json, "large_icon");
    item.notification.customData = OptionalText(json, "custom_data");
    // A zero or negative interval would keep the catch-up loop in Update from ending, so such an
    // entry loads as a one-time notification. A stored 86400 repeats daily.
    if (auto repeat = json.find("repeat_seconds");
        repeat != json.end() && repeat->is_number_integer() && repeat->get<std::int64_t>() > 0)
        item.notification.repeatInterval = std::chrono::seconds(repeat->get<std::int64_t>());
    return item;
}

// Gives the position, which callers cast back to the enum, or -1 for an unknown name; test for -1
// before casting.
template <std::size_t N>
int IndexOf(const std::array<const char*, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return -1;
}

}  // namespace

LocalNotifications::LocalNotifications(SdkTimer& timer, const Settings& settings,
                                       std::filesystem::path dataFolder, Clock clock)
    : timer_(timer),
      dataFolder_(std::move(dataFolder)),
      clock_(clock ? std::move(clock) : Clock([] { return SysClock::now(); })),
      permissionDelay_(settings.GetDouble("notifications.permission_delay_seconds", 0.0)) {
    std::string answer = settings.GetString("notifications.permission", "allowed");
    // "never" is not a permission state and is missing from kPermission, so it is handled before
    // the lookup.
    if (answer == "never") {
        answerNever_ = true;
    } else {
        int index = IndexOf(kPermission, answer);
        // These two states describe a question not yet answered, so they cannot serve as the
        // answer. A rejected setting leaves configuredAnswer_ at its initial value.
        if (index < 0 || index == static_cast<int>(NotificationPermission::NotRequested) ||
            index == static_cast<int>(NotificationPermission::RequestPending))
            Log::Error("Unknown notification permission setting: " + answer);
        else
            configuredAnswer_ = static_cast<NotificationPermission>(index);
    }
    // Load must come first, so that Update can show what fell due while the app was closed. Those
    // items reach displayed_ before a caller can subscribe to OnDisplayed.
    Load();
    Update();
}

void LocalNotifications::RegisterChannel(NotificationChannel channel) {
    calls_.Add("RegisterChannel", {{"id", channel.id},
                                   {"name", channel.name},
                                   {"description", channel.description},
                                   {"importance", kImportance[static_cast<int>(channel.importance)]}});
    // Registering the same id again replaces the channel in place, so channels can be registered
    // at each start without piling up.
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channel.id; });
    if (it != channels_.end())
        *it = std::move(channel);
    else
        channels_.push_back(std::move(channel));
    Save();
}

std::optional<int> LocalNotifications::Schedule(const LocalNotification& notification,
                                                const std::string& channelId) {
    ScheduledNotification item{0, channelId, notification};
    auto args = ToJson(item);
    // No id has been given out yet; the placeholder 0 would mislead a test that reads the record.
    args.erase("id");
    calls_.Add("Schedule", args);
    bool known = std::any_of(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channelId; });
    // The refused attempt stays in the call record but uses up no id.
    if (!known) {
        Log::Error("Notification channel is not registered, nothing scheduled: " + channelId);
        return std::nullopt;
    }
    // nextId_ is saved with the list, so an id is not handed out again after a restart. A fire
    // time already in the past is accepted and shows at the next Update.
    item.id = nextId_++;
    scheduled_.push_back(item);
    Save();
    return item.id;
}

void LocalNotifications::CancelAll() {
    calls_.Add("CancelAll");
    // nextId_ is kept, so an old id held by a caller cannot match a later notification.
    scheduled_.clear();
    displayed_.clear();
    Save();
}

void LocalNotifications::CancelAllDisplayed() {
    calls_.Add("CancelAllDisplayed");
    displayed_.clear();
    Save();
}

void LocalNotifications::CancelAllScheduled() {
    calls_.Add("CancelAllScheduled");
    scheduled_.clear();
    Save();
}

void LocalNotifications::Cancel(int id) {
    calls_.Add("Cancel", {{"id", id}});
    // A repeating item sits in both lists once it has been shown, so both are searched. An unknown
    // id changes nothing.
    std::erase_if(scheduled_, [id](auto& item) { return item.id == id; });
    std::erase_if(displayed_, [id](auto& item) { return item.id == id; });
    Save();
}

// Items of the channel that are already on display stay there.
void LocalNotifications::CancelScheduledOn(const std::string& channelId) {
    calls_.Add("CancelScheduledOn", {{"channel", channelId}});
    std::erase_if(scheduled_, [&](auto& item) { return item.channel == channelId; });
    Save();
}

// Works in two passes: due items are first copied out while the schedule is advanced, then
// displayed, saved and announced. Returns how many were shown.
int LocalNotifications::Update() {
    auto now = clock_();
    int shown = 0;
    std::vector<ScheduledNotification> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // An item whose time equals now is already due.
        if (it->notification.fireTime > now) {
            ++it;
            continue;
        }
        // Copied before the time moves on, so the displayed item keeps the time it was due. With
        // 10:00, an hourly repeat and now 12:30, the copy says 10:00 and the schedule moves to
        // 13:00.
        due.push_back(*it);
        if (auto repeat = it->notification.repeatInterval) {
            // Comes back at its next time after now; missed repeats show once, as on the phone.
            while (it->notification.fireTime <= now)
                it->notification.fireTime += *repeat;
            ++it;
        } else {
            it = scheduled_.erase(it);
        }
    }
    for (auto& item : due) {
        // The same notification id replaces its earlier copy on display.
        std::erase_if(displayed_, [&](auto& d) { return d.id == item.id; });
        displayed_.push_back(item);
        ++shown;
        Log::Info("Notification shown: " + item.notification.title);
    }
    if (shown > 0) {
        // State is saved and final before any handler runs. The loop walks the local copy, so a
        // handler may schedule or cancel without invalidating it.
        Save();
        for (auto& item : due)
            OnDisplayed.Invoke(item);
    }
    return shown;
}

bool LocalNotifications::SetOpenedBy(int id) {
    auto it = std::find_if(displayed_.begin(), displayed_.end(), [id](auto& d) { return d.id == id; });
    if (it == displayed_.end()) {
        Log::Warning("App opened by a notification that is not on display: " + std::to_string(id));
        return false;
    }
    // Copied before the erase destroys the element. A repeating notification stays in scheduled_
    // and will show again; opened_ is not written to the file.
    opened_ = *it;
    displayed_.erase(it);
    Save();
    return true;
}

void LocalNotifications::RequestPermission(std::function<void(NotificationPermission)> done) {
    calls_.Add("RequestPermission");
    if (permission_ != NotificationPermission::NotRequested &&
        permission_ != NotificationPermission::RequestPending) {
        // Already decided: the system answers at once without asking again.
        timer_.After(0, [done = std::move(done), status = permission_] {
            if (done)
                done(status);
        });
        return;
    }
    // A request made while another is pending also comes through here and gets its own timer
    // answer. With "never", the callback is dropped and the state stays pending.
    permission_ = NotificationPermission::RequestPending;
    if (answerNever_)
        return;
    timer_.After(permissionDelay_, [this, alive = std::weak_ptr<int>(alive_), done = std::move(done)] {
        if (alive.expired())
            return;
        // The answer is stored and saved before the callback, which can therefore rely on the
        // current permission.
        permission_ = configuredAnswer_;
        Save();
        if (done)
            done(permission_);
    });
}

// Keeps whatever is readable: a damaged entry is dropped and counted by itself, and the total is
// logged once at the end.
void LocalNotifications::Load() {
    auto state = ReadJsonFile(ScheduleFile());
    if (!state)
        return;
    if (!state->is_object()) {
        Log::Error("Notification schedule is not a JSON object, starting empty: " +
                   ScheduleFile().filename().string());
        return;
    }
    int dropped = 0;
    if (auto it = state->find("channels"); it != state->end() && it->is_array()) {
        for (auto& c : *it) {
            auto id = OptionalText(c, "id");
            // A missing importance is looked up as a blank name, which gives -1 and drops the
            // channel. A missing name or description only loads blank.
            auto importance = IndexOf(kImportance, OptionalText(c, "importance").value_or(""));
            if (!id || importance < 0) {
                ++dropped;
                continue;
            }
            channels_.push_back({*id, OptionalText(c, "name").value_or(""),
                                 OptionalText(c, "description").value_or(""),
                                 static_cast<NotificationImportance>(importance)});
        }
    }
    // Both lists share one entry format, so one loop fills them through pointers to the members.
    for (auto [name, list] : {std::pair{"scheduled", &scheduled_}, std::pair{"displayed", &displayed_}}) {
        auto it = state->find(name);
        if (it == state->end() || !it->is_array())
            continue;
        for (auto& entry : *it) {
            if (auto item = FromJson(entry))
                list->push_back(*item);
            else
                ++dropped;
        }
    }
    if (auto it = state->find("next_id"); it != state->end() && it->is_number_integer())
        nextId_ = it->get<int>();
    // Guards against a missing or outdated next_id: with next_id 4 and a stored id 7, the next id
    // becomes 8, so two notifications never share one.
    for (auto* list : {&scheduled_, &displayed_})
        for (auto& item : *list)
            nextId_ = std::max(nextId_, item.id + 1);
    // A saved pending request has no timer behind it after a restart, so it is ignored and
    // permission can be asked for again.
    if (auto permission = IndexOf(kPermission, OptionalText(*state, "permission").value_or(""));
        permission >= 0 && permission != static_cast<int>(NotificationPermission::RequestPending))
        permission_ = static_cast<NotificationPermission>(permission);
    if (dropped > 0)
        Log::Error("Damaged entries in the notification schedule were dropped: " + std::to_string(dropped));
}

void LocalNotifications::Save() const {
    // While batches_ is above zero, the write is skipped and unsaved_ remembers that one is owed;
    // otherwise the flag is cleared and the whole state is written.
    unsaved_ = batches_ > 0;
    if (unsaved_)
        return;
    nlohmann::json channels = nlohmann::json::array();
    for (auto& c : channels_)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", kImportance[static_cast<int>(c.importance)]}});
    nlohmann::json scheduled = nlohmann::json::array(), displayed = nlohmann::json::array();
    for (auto& item : scheduled_)
        scheduled.push_back(ToJson(item));
    for (auto& item : displayed_)
        displayed.push_back(ToJson(item));
    WriteJsonFile(ScheduleFile(), {{"next_id", nextId_},
                                   {"permission", kPermission[static_cast<int>(permission_)]},
                                   {"channels", channels},
                                   {"scheduled", scheduled},
                                   {"displayed", displayed}});
}

}  // namespace el
