#pragma once
// The client framework's reminder: one notification at the next 10:30 local time on its own
// channel, titled from the framework settings, unless the app was opened from a notification this
// run has not handled yet or the preference "notifications" says "false".
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace el {

class LocalNotifications;
class PreferenceStore;

// Today at 10:30:00 local time, or tomorrow once that moment has come.
std::chrono::system_clock::time_point NextDailyReminder(std::chrono::system_clock::time_point now);

class NotificationHandler : public Component {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    struct Services {
        LocalNotifications* notifications = nullptr;
        PreferenceStore* preferences = nullptr;
        std::filesystem::path dataDir;
        std::filesystem::path packageDir;
        Clock clock;
    };
    explicit NotificationHandler(Services services);

    static constexpr const char* _Channel_Id = "notify_daily_reminder";
    static constexpr const char* _Channel_Title = "Daily Reminders";
    static constexpr const char* _Channel_Description = "Get daily updates to see anything you missed.";
    static constexpr const char* _Icon_Small = "notify_icon_small";
    static constexpr const char* _Icon_Large = "notify_icon_large";

    std::vector<std::string> Handled_Ids;
    std::string m_Title = "We Miss You!";
    std::string m_Desc = "Come Back! Come Back! Come Back!";

    void NotificationInitialize();

private:
    void Setup_Notifications();
    void Initialize();
    void Schedule_Daily_Reminder();

    Services services_;
};

}  // namespace el
