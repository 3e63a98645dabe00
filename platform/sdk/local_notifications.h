#pragma once
// Stand-in for the phone's local notifications. Channels, the schedule and the notifications on
// display live in "notifications.json" in the data folder, rewritten on every change, so a test (or
// a curious developer) can read exactly what was scheduled. Update() moves notifications whose time
// has come to the displayed list, as the system would while the app is closed; repeating ones come
// back at their next time. The notification that opened the app is set by the shell from the
// command line (a desktop has no notification tray to tap).
//
// Settings: notifications.permission ("allowed", "denied", "denied_dont_ask_again", "blocked";
// "never": the request stays pending), notifications.permission_delay_seconds.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/sdk/call_record.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"

namespace el {

enum class NotificationImportance { Low, Default, High };
enum class NotificationPermission {
    NotRequested,
    Allowed,
    Denied,
    DeniedDontAskAgain,
    RequestPending,
    NotificationsBlockedForApp,
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime{};
    std::optional<std::string> smallIcon;
    std::optional<std::string> largeIcon;
    std::optional<std::string> customData;
    std::optional<std::chrono::seconds> repeatInterval;
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

class LocalNotifications {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    LocalNotifications(SdkTimer& timer, const Settings& settings, std::filesystem::path dataFolder,
                       Clock clock = nullptr);

    // While one lives, the schedule file is written once, when the last one ends, not at every
    // change: a start that clears and schedules a month of reminders is one write, not thirty.
    class Batch {
    public:
        explicit Batch(LocalNotifications& notifications) : notifications_(notifications) {
            ++notifications_.batches_;
        }
        ~Batch() {
            if (--notifications_.batches_ == 0 && notifications_.unsaved_)
                notifications_.Save();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        LocalNotifications& notifications_;
    };

    // Registering an id again replaces its name, description and importance.
    void RegisterChannel(NotificationChannel channel);
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    // The new notification's id; nothing (and an error line) for a channel that was never registered.
    std::optional<int> Schedule(const LocalNotification& notification, const std::string& channelId);
    void CancelAll();
    void CancelAllDisplayed();
    void CancelAllScheduled();
    // One notification (scheduled or on display), or every scheduled one of a channel, so two
    // reminder systems can each clear only their own.
    void Cancel(int id);
    void CancelScheduledOn(const std::string& channelId);
    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
    const std::vector<ScheduledNotification>& Displayed() const { return displayed_; }

    // Shows what is due now; returns how many were shown.
    int Update();
    Event<const ScheduledNotification&> OnDisplayed;

    // The notification the player tapped to open the app this run, if any.
    std::optional<ScheduledNotification> LastRespondedNotification() const { return opened_; }
    // Only a displayed notification can be tapped; it leaves the display. False for an unknown id.
    bool SetOpenedBy(int id);

    NotificationPermission PermissionStatus() const { return permission_; }
    // Pending until the (configured) answer arrives on the main thread.
    void RequestPermission(std::function<void(NotificationPermission)> done = nullptr);

    const CallRecord& Calls() const { return calls_; }
    std::filesystem::path ScheduleFile() const { return dataFolder_ / "notifications.json"; }

private:
    void Load();
    void Save() const;

    SdkTimer& timer_;
    std::filesystem::path dataFolder_;
    Clock clock_;
    NotificationPermission configuredAnswer_ = NotificationPermission::Allowed;
    bool answerNever_ = false;
    double permissionDelay_ = 0;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    std::vector<ScheduledNotification> displayed_;
    std::optional<ScheduledNotification> opened_;
    NotificationPermission permission_ = NotificationPermission::NotRequested;
    int nextId_ = 1;
    int batches_ = 0;
    mutable bool unsaved_ = false;
    CallRecord calls_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace el
