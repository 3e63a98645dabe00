/*
 * Loads the reminder texts from a JSON asset and schedules thirty notifications from them at each
 * start. NotificationManager computes the fire times, picks a text for each and passes it to the
 * NotificationHelper singleton, which owns the channel, the permission request and the calls to
 * the platform service. The helper has to be initialised before the reminders are scheduled,
 * because that step registers the channel and clears the earlier schedule.
 */
#include "services/notifications/notification_manager.h"

#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "services/notifications/local_time.h"

namespace el {

std::optional<NotificationConfig> NotificationConfig::Load(const std::filesystem::path& packageDir) {
    std::filesystem::path file = packageDir / kPackagePath;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Notification texts are missing: " + file.filename().string());
        return std::nullopt;
    }
    // Parsing runs with exceptions off: malformed JSON gives a discarded value, which is not an
    // object and so ends in the "damaged" branch.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    auto rows = root.is_object() ? root.find("_notiContents") : root.end();
    // The order of these tests matters: rows may be dereferenced only once it is known to differ
    // from end().
    if (!root.is_object() || rows == root.end() || !rows->is_array()) {
        Log::Error("Notification texts are damaged: " + file.filename().string());
        return std::nullopt;
    }
    NotificationConfig config;
    for (const auto& row : *rows) {
        // A missing key yields a null, which fails the string test. The object test comes first
        // because value() throws on other JSON types. "Tittle" is the key as the asset must spell
        // it.
        if (!row.is_object() || !row.value("Tittle", nlohmann::json()).is_string() ||
            !row.value("Des", nlohmann::json()).is_string())
            continue;
        config._notiContents.push_back({row["Tittle"].get<std::string>(), row["Des"].get<std::string>()});
    }
    // The list may be empty here; ScheduleReminders handles that case itself.
    return config;
}

NotificationHelper::NotificationHelper(LocalNotifications* notifications, Clock clock)
    : notifications_(notifications),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {
    isDontDestroyOnLoad = true;
}

void NotificationHelper::Initialize(bool cancelPendingNotifications) {
    if (notifications_ == nullptr)
        return;
    if (!initialized) {
        notifications_->RegisterChannel(
            {channelID, "Default Channel", "Generic notifications", NotificationImportance::High});
        initialized = true;
    }
    if (cancelPendingNotifications) {
        notifications_->CancelAllDisplayed();
        notifications_->CancelScheduledOn(channelID);
    }
    // Runs on each call, not only the first, unlike the channel registration.
    RequestPermision(nullptr);
}

std::optional<int> NotificationHelper::SendNotification(const std::string& title, const std::string& text,
                                                        std::chrono::seconds timeDelayFromNow,
                                                        const std::optional<std::string>& smallIcon,
                                                        const std::optional<std::string>& largeIcon,
                                                        const std::optional<std::string>& customData,
                                                        std::optional<std::chrono::seconds> repeatInterval) {
    if (notifications_ == nullptr)
        return std::nullopt;
    LocalNotification n;
    n.title = title;
    n.text = text;
    if (repeatInterval)
        n.repeatInterval = repeatInterval;
    // The large icon counts only together with a small one; given alone it is ignored.
    if (smallIcon) {
        n.smallIcon = smallIcon;
        n.largeIcon = largeIcon;
    }
    if (customData)
        n.customData = customData;
    // The delay counts from this call, not from the moment the caller worked it out.
    n.fireTime = clock_() + timeDelayFromNow;
    return notifications_->Schedule(n, channelID);
}

void NotificationHelper::RequestPermision(std::function<void(NotificationPermission)> completeMethod) {
    if (notifications_ == nullptr)
        return;
    // Set before the request, so an answer given during the call still clears it.
    request = true;
    Ref<NotificationHelper> self = SelfRef<NotificationHelper>();
    notifications_->RequestPermission([self, completeMethod](NotificationPermission status) {
        if (NotificationHelper* helper = self.get()) {
            helper->request = false;
            helper->lastStatus_ = status;
        }
        // Runs even when the helper no longer exists; only the helper's own fields depend on the
        // Ref.
        if (completeMethod)
            completeMethod(status);
    });
}

bool NotificationHelper::IsPermissionGranted() const {
    // Stays false until a request made through this helper has been answered with Allowed.
    return lastStatus_ == NotificationPermission::Allowed;
}

std::optional<std::string> NotificationHelper::AppWasOpenFromNotification() const {
    if (notifications_ == nullptr)
        return std::nullopt;
    // Nothing is returned both when no notification was answered and when the answered one has no
    // custom data.
    if (auto opened = notifications_->LastRespondedNotification())
        return opened->notification.customData;
    return std::nullopt;
}

std::vector<std::chrono::system_clock::time_point> GameReminderTimes(
    std::chrono::system_clock::time_point now) {
    std::tm base = local_time::Local(now);
    std::vector<std::chrono::system_clock::time_point> out;
    // For a start at 14:20, day 1 gets 15:00, day 2 13:00, day 3 16:00 and day 4 12:00, then the
    // pattern repeats. Hours may leave the day: a start at 23:20 gives hour 24 on day 1, which
    // becomes 00:00 on day 2.
    for (int i = 1; i <= 30; ++i) {
        static constexpr int kOffsets[] = {-2, 1, -1, 2};  // by i modulo 4
        out.push_back(local_time::At(base, i, base.tm_hour + kOffsets[i % 4], 0, 0));
    }
    return out;
}

NotificationManager::NotificationManager(std::optional<NotificationConfig> data, Clock clock, Pick pick)
    : _data(std::move(data)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      pick_(std::move(pick)) {
    // The default pick owns its random engine, and the lambda is mutable because each draw
    // advances it. The distribution includes both ends, hence rows - 1.
    if (!pick_)
        pick_ = [engine = std::mt19937(std::random_device{}())](int rows) mutable {
            return std::uniform_int_distribution<int>(0, rows - 1)(engine);
        };
}

void NotificationManager::Start() {
    NotificationHelper* helper = NotificationHelper::Instance();
    // The batch is opened before Initialize and lives until the function returns, so the
    // cancelling and all the scheduling fall inside it.
    std::optional<LocalNotifications::Batch> oneWrite;
    if (helper != nullptr && helper->notifications() != nullptr)
        oneWrite.emplace(*helper->notifications());
    // Must come before ScheduleReminders: it cancels this channel's schedule and would otherwise
    // wipe the new reminders.
    if (helper != nullptr)
        helper->Initialize(true);
    ScheduleReminders();
}

void NotificationManager::ScheduleReminders() {
    auto now = clock_();
    for (auto fire : GameReminderTimes(now)) {
        NotificationHelper* helper = NotificationHelper::Instance();
        if (helper == nullptr) {
            Log::Error("Reminder not scheduled: no notification helper");
            continue;
        }
        if (!_data || _data->NotiContents().empty()) {
            Log::Error("Reminder not scheduled: no notification texts");
            continue;
        }
        const auto& rows = _data->NotiContents();
        // The list is not empty here, so pick_ gets at least 1. Its result is used unchecked, so a
        // supplied pick must return 0 to rows - 1.
        const NotiContent& row = rows[static_cast<std::size_t>(pick_(static_cast<int>(rows.size())))];
        // Fractions of a second are cut off: 2394.6 seconds become 2394, so a reminder can fall
        // slightly before the full hour.
        auto delay = std::chrono::duration_cast<std::chrono::seconds>(fire - now);
        helper->SendNotification(row.Tittle, row.Des, delay, std::nullopt, std::nullopt, std::string());
    }
}

}  // namespace el
