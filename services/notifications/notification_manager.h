#pragma once
// The game's own reminders: thirty, one a day for the next thirty days at about the hour the game
// was started (an hour or two either side), each with a random text of the package's
// NotificationConfig, rescheduled at every start on the channel "channel_id".
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/local_notifications.h"
#include "shell/state/singleton.h"

namespace el {

struct NotiContent {
    std::string Tittle;
    std::string Des;
};

// The texts asset (config/notification_config.json in the package).
struct NotificationConfig {
    static constexpr const char* kPackagePath = "config/notification_config.json";
    std::vector<NotiContent> _notiContents;
    const std::vector<NotiContent>& NotiContents() const { return _notiContents; }
    // Nothing (logged) when the asset is missing or damaged; rows without both texts are skipped.
    static std::optional<NotificationConfig> Load(const std::filesystem::path& packageDir);
};

class NotificationHelper : public Singleton<NotificationHelper> {
public:
    static constexpr const char* channelID = "channel_id";

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    explicit NotificationHelper(LocalNotifications* notifications, Clock clock = nullptr);

    // Registers the channel once; with `cancelPendingNotifications` clears what is on display and
    // this channel's schedule (the framework's reminder has a channel of its own and stays).
    void Initialize(bool cancelPendingNotifications);
    // The new notification's id; nothing when the platform refused it.
    std::optional<int> SendNotification(const std::string& title, const std::string& text,
                                        std::chrono::seconds timeDelayFromNow,
                                        const std::optional<std::string>& smallIcon = std::nullopt,
                                        const std::optional<std::string>& largeIcon = std::nullopt,
                                        const std::optional<std::string>& customData = std::nullopt,
                                        std::optional<std::chrono::seconds> repeatInterval = std::nullopt);
    void RequestPermision(std::function<void(NotificationPermission)> completeMethod);
    bool IsPermissionGranted() const;
    LocalNotifications* notifications() const { return notifications_; }
    std::optional<std::string> AppWasOpenFromNotification() const;

    bool initialized = false;
    bool request = false;  // a permission request is pending

private:
    LocalNotifications* notifications_;
    Clock clock_;
    NotificationPermission lastStatus_ = NotificationPermission::NotRequested;
};

// The thirty fire times for a start at `now` (local time): day i at the start's hour plus +1, -1,
// +2 or -2 hours by i modulo 4, on the hour.
std::vector<std::chrono::system_clock::time_point> GameReminderTimes(
    std::chrono::system_clock::time_point now);

class NotificationManager : public Component {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Pick = std::function<int(int rows)>;  // a uniform index below rows

    NotificationManager(std::optional<NotificationConfig> data, Clock clock = nullptr, Pick pick = nullptr);

    void ScheduleReminders();

protected:
    void Start() override;

private:
    std::optional<NotificationConfig> _data;
    Clock clock_;
    Pick pick_;
};

}  // namespace el
